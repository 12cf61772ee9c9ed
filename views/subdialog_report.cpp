/*
 * Shows one PCBA report text file at a time in the dialog's text area. Each show by the program
 * resets the size, centres the dialog, reapplies the language texts, empties the text and loads
 * the diagnostic window's reportPath when that window exists and has one. The other-report button
 * opens a file dialog on the working directory's reports folder and, once the file reads, puts its
 * path after the window title. readReport does the reading for both routes; showReport turns a
 * failed read into a warning box and leaves the text as it was.
 */
#include "views/subdialog_report.h"

#include "windowkit/globals.h"
#include "windowkit/windowsupport.h"
#include "widgets/formtexts.h"
#include "ui_subdialog_report.h"
#include "views/subw_diagnostic.h"

#include <QDir>
#include <QFile>

subDialog_report::subDialog_report(QWidget *parent) : QDialog(parent), ui(new Ui::subDialog_report)
{
    ui->setupUi(this);
    setMinimumSize(640, 480);
    setCloseButtonOnly(this);
    LanguageScope language;
    applyFormTexts(language, *ui, this);
}

subDialog_report::~subDialog_report() = default;

QString subDialog_report::reportFilter()
{
    return QStringLiteral("text files(PCBA_report_*.txt PCBA_Report_*.txt)");
}

std::optional<QString> subDialog_report::readReport(const QString &path, QString *errorString)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        if (errorString)
            *errorString = file.errorString();
        return std::nullopt;
    }
    QString content;
    while (!file.atEnd()) {
        QByteArray line = file.readLine();
        // Truncating also drops the line's newline when the NUL comes before it: "ab\0c\n" gives
        // "ab", and the next line's text follows it directly.
        const int nul = line.indexOf('\0');
        if (nul >= 0)
            line.truncate(nul);
        content += QString::fromUtf8(line);
    }
    return content;
}

QString subDialog_report::text() const
{
    return ui->textEdit->toPlainText();
}


bool subDialog_report::showReport(const QString &path)
{
    QString error;
    const std::optional<QString> content = readReport(path, &error);
    if (!content) {
        warningBox(this, QStringLiteral("ERROR"), QStringLiteral("read file error:%1").arg(error));
        return false;
    }
    ui->textEdit->setPlainText(*content);
    return true;
}

void subDialog_report::showEvent(QShowEvent *event)
{
    resize(minimumSize());
    centreOnMainScreen(this);
    LanguageScope language;
    applyFormTexts(language, *ui, this);
    ui->textEdit->clear();
    const QString lastReport = diagnosticWindow ? diagnosticWindow->reportPath : QString();
    if (!lastReport.isEmpty())
        showReport(lastReport);
    QDialog::showEvent(event);
}

void subDialog_report::on_pushButton_reportOther_clicked()
{
    const QString path = openFileDialog(this, QStringLiteral("open"),
                                    QDir::currentPath() + QStringLiteral("/reports/"),
                                    reportFilter());
    if (path.isEmpty())
        return;
    if (!showReport(path))
        return;
    // The title before the first path is taken once, so a second pick replaces the first path
    // instead of adding to it.
    if (!titleBaseTaken) {
        titleBase = windowTitle();
        titleBaseTaken = true;
    }
    setWindowTitle(titleBase + QLatin1Char(' ') + path);
}
