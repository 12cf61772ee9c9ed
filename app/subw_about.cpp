#include "app/subw_about.h"

#include "windowkit/globals.h"
#include "windowkit/windowsupport.h"
#include "widgets/formtexts.h"
#include "platform/logline.h"
#include "ui_subw_about.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QUrl>

namespace {
QString currentDirFile(const QString &name)
{
    return QDir::current().absoluteFilePath(name);
}

// The manual of the current language when it is there, else the Simplified Chinese one.
QString manualFileName()
{
    QString localised;
    if (languageIndex == 1)
        localised = QStringLiteral("manual_en.pdf");
    else if (languageIndex == 2)
        localised = QStringLiteral("manual_cnt.pdf");
    if (!localised.isEmpty() && QFileInfo::exists(currentDirFile(localised)))
        return localised;
    return QStringLiteral("manual_cns.pdf");
}
} // namespace

subw_about::subw_about(QWidget *parent) : QDialog(parent), ui(new Ui::subw_about)
{
    ui->setupUi(this);
    setMinimumSize(size());
    LanguageScope language;
    applyFormTexts(language, *ui, this);
    setCloseButtonOnly(this);
}

subw_about::~subw_about() = default;

void subw_about::showEvent(QShowEvent *event)
{
    resize(minimumSize());
    centreOnMainScreen(this);
    LanguageScope language;
    applyFormTexts(language, *ui, this);
    ui->label_company->setText(lanText(QStringLiteral("Label16"), QString()));
    // The address comes from a file anyone can edit: escape it, so it stays a plain link.
    const QString address = lanText(QStringLiteral("Label17"), QString()).toHtmlEscaped();
    ui->labelWeb->setText(QStringLiteral("<a style='color: green;' href=\"%1\">%1</a>").arg(address));
    const QString logo = currentDirFile(QStringLiteral("logo.jpg"));
    if (QFileInfo::exists(logo)) {
        ui->pushButton_logo->setIcon(QIcon(logo));
        ui->pushButton_logo->show();
    } else {
        ui->pushButton_logo->hide();
    }
    QDialog::showEvent(event);
}

void subw_about::on_labelWeb_linkActivated(const QString &link)
{
    const QUrl url(link);
    if (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")) {
        LOG_LINE(QStringLiteral("not a web address, not opened: ") + link);
        return;
    }
    QDesktopServices::openUrl(url);
}

void subw_about::on_pushButton_clicked()
{
    const QString name = manualFileName();
    const QFileInfo file(currentDirFile(name));
    // A manual that is not there, or a desktop that has nothing to open it with, would
    // otherwise leave the button looking dead.
    if (file.isFile() && file.isReadable() &&
        QDesktopServices::openUrl(QUrl::fromLocalFile(file.absoluteFilePath())))
        return;
    LanguageScope language;
    noticeBox(this, tr("无法打开用户手册：%1").arg(name) + noticeBlanks);
}

void subw_about::keyPressEvent(QKeyEvent *event)
{
    if (!closeOnEscapeOrQ(this, event))
        QDialog::keyPressEvent(event);
}
