#pragma once
// The report viewer: the self-test window's last PCBA report when it opens, and any other report
// the user picks. GUI thread only.

#include <QDialog>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace Ui {
class subDialog_report;
}

class subDialog_report : public QDialog
{
    Q_OBJECT
public:
    explicit subDialog_report(QWidget *parent = nullptr);
    ~subDialog_report() override;

    // The text of a report file: text mode (CRLF read as LF), each line up to its first NUL.
    // Empty with the file's error string when it cannot be opened.
    static std::optional<QString> readReport(const QString &path, QString *errorString);

    // The name filter of the open dialog. Lists both spellings of the report names: file names
    // are case-sensitive here.
    static QString reportFilter();

    QString text() const;

private slots:
    void on_pushButton_reportOther_clicked();

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool showReport(const QString &path);

    std::unique_ptr<Ui::subDialog_report> ui;
    QString titleBase;
    bool titleBaseTaken = false;
};
