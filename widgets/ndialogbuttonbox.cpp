#include "widgets/ndialogbuttonbox.h"

#include "windowkit/windowsupport.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPushButton>

NDialogButtonBox::NDialogButtonBox(QWidget *parent) : QDialogButtonBox(parent)
{
    setStyleSheet(QStringLiteral("         QPushButton {background-color:lightBlue; color:black;  border-radius:0px ; border:0px ;}         QPushButton:hover { background-color:#A0D0E0;   }         "));
}

void NDialogButtonBox::applyOkText(const LanguageScope &)
{
    okText = QCoreApplication::translate("QDialogButtonBox", "OK");
    restyleOk();
}

// Only what changed is touched: each change schedules a paint and may move the row's widgets,
// which must not happen while the window paints.
void NDialogButtonBox::restyleOk()
{
    QPushButton *ok = button(QDialogButtonBox::Ok);
    if (!ok)
        return;
    const QSize okSize(80, 20);
    if (ok->minimumSize() != okSize || ok->maximumSize() != okSize)
        ok->setFixedSize(okSize);
    if (!ok->isFlat())
        ok->setFlat(true);
    if (!okText.isEmpty() && ok->text() != okText)
        ok->setText(okText);
}

bool NDialogButtonBox::event(QEvent *event)
{
    const bool handled = QDialogButtonBox::event(event);
    // Qt has just put back its own "OK"; ours stays.
    if (event->type() == QEvent::LanguageChange)
        restyleOk();
    return handled;
}

void NDialogButtonBox::paintEvent(QPaintEvent *)
{
    restyleOk();
}

void applyButtonBoxTexts(const LanguageScope &language, QWidget *window)
{
    for (NDialogButtonBox *box : window->findChildren<NDialogButtonBox *>()) {
        if (box->window() == window)
            box->applyOkText(language);
    }
}
