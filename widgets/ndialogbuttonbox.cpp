#include "widgets/ndialogbuttonbox.h"

#include <QCoreApplication>
#include <QPushButton>

NDialogButtonBox::NDialogButtonBox(QWidget *parent) : QDialogButtonBox(parent)
{
    setStyleSheet(QStringLiteral("         QPushButton {background-color:lightBlue; color:black;  border-radius:0px ; border:0px ;}         QPushButton:hover { background-color:#A0D0E0;   }         "));
}

void NDialogButtonBox::paintEvent(QPaintEvent *)
{
    QPushButton *ok = button(QDialogButtonBox::Ok);
    if (!ok)
        return;
    // Only touch what changed: each change schedules another paint.
    const QSize okSize(80, 20);
    if (ok->minimumSize() != okSize || ok->maximumSize() != okSize)
        ok->setFixedSize(okSize);
    ok->setFlat(true);
    ok->setText(QCoreApplication::translate("QDialogButtonBox", "OK"));
}
