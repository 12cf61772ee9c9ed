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

    // The open-file dialog and the warning box go through replaceable handlers, so tests answer
    // them without a modal loop. An empty function restores the real dialog.
    using OpenFileHandler = std::function<QString(QWidget *parent, const QString &caption,
                                                  const QString &folder, const QString &filter)>;
    using WarningHandler =
        std::function<void(QWidget *parent, const QString &title, const QString &text)>;
    static void setOpenFileHandlerForTests(OpenFileHandler handler);
    static void setWarningHandlerForTests(WarningHandler handler);

    QString text() const;

private slots:
    void on_pushButton_reportOther_clicked();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void applyLanguage();
    bool showReport(const QString &path);

    std::unique_ptr<Ui::subDialog_report> ui;
    QString titleBase;
    bool titleBaseTaken = false;
};
