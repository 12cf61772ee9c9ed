// The report viewer: the last run's report at show, other reports on request, and the reading
// rules (text mode, a NUL ends its line).

#include "windowkit/globals.h"
#include "windowkit/windowsupport.h"
#include "views/subdialog_report.h"
#include "views/subw_diagnostic.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// One warning prompt as the test handler received it, kept so tests can compare its title and
// text.
struct Warning
{
    QString title;
    QString text;
};

// The self-test window whose last report the viewer shows, the viewer, and answered prompts.
struct Viewer
{
    QTemporaryDir dir;
    subw_diagnostic window;
    // Members are built in declaration order, so the window exists before the dialog is given its
    // address; they are destroyed in reverse order, so the dialog goes first.
    subDialog_report dialog{&window};
    QList<Warning> warnings;
    QStringList answers; // files the open dialog returns in turn; empty text = cancelled
    // Each open-file prompt appends its caption, folder and filter here in call order; tests read
    // the first entry.
    QStringList askedFilters;
    QStringList askedFolders;
    QStringList askedCaptions;

    // Points the global diagnosticWindow at this window and routes warnings and open-file prompts
    // to lambdas that record them, so each prompt is answered from the answers queue.
    Viewer()
    {
        diagnosticWindow = &window;
        setWarningHandlerForTests(
            [this](QWidget *, const QString &title, const QString &text) {
                warnings << Warning{title, text};
            });
        setOpenFileHandlerForTests(
            [this](QWidget *, const QString &caption, const QString &folder, const QString &filter) {
                askedCaptions << caption;
                askedFolders << folder;
                askedFilters << filter;
                // Each prompt takes the next queued answer. Once the queue is empty it returns a
                // null QString, the same as an explicit cancel.
                return answers.isEmpty() ? QString() : answers.takeFirst();
            });
    }

    // The handler lambdas capture this, so they are cleared before the Viewer dies; otherwise a
    // later call would reach freed members.
    ~Viewer()
    {
        setWarningHandlerForTests({});
        setOpenFileHandlerForTests({});
        diagnosticWindow = nullptr;
    }

    // Returns an empty path if the file cannot be opened or the write is short, so callers QVERIFY
    // the result is non-empty.
    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return QString();
        return path;
    }

    // Calls the slot by name through the meta-object system, as a click on the button would,
    // without going through the button widget.
    void openOther() { QMetaObject::invokeMethod(&dialog, "on_pushButton_reportOther_clicked"); }
};

// An empty array means the data file could not be read. readsReportText checks this, so the golden
// row cannot pass against an empty expectation.
QByteArray goldenBytes()
{
    QFile file(QStringLiteral(TEST_DATA_DIR "/pcba_report_dead_emitter_x.txt"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

class tst_subdialog_report : public QObject
{
    Q_OBJECT
private slots:
    void readsReportText_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("expected");

        const QByteArray golden = goldenBytes();
        QTest::newRow("report with empty lines") << golden << QString::fromUtf8(golden);
        QTest::newRow("windows line ends") << QByteArray("检测时间：1\r\n\r\nX轴 2\r\n:\r\n")
                                           << QStringLiteral("检测时间：1\n\nX轴 2\n:\n");
        // The explicit size 20 keeps the bytes after the NUL: 9 for the three wide characters, 2
        // for AB, 1 for the NUL, 2 for CD, 1 for the line feed and 5 for next plus its line feed.
        // CD and its line feed are dropped.
        QTest::newRow("a NUL ends its line") << QByteArray("型号：AB\0CD\nnext\n", 20)
                                             << QStringLiteral("型号：ABnext\n");
        QTest::newRow("no final line feed") << QByteArray("a\nb") << QStringLiteral("a\nb");
        QTest::newRow("empty file") << QByteArray() << QString();
    }

    void readsReportText()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, expected);
        QVERIFY(!goldenBytes().isEmpty());

        Viewer viewer;
        // A report-style name in the temporary folder. Setting it as the window's reportPath makes
        // it the report the dialog shows on show.
        const QString path = viewer.writeFile(QStringLiteral("PCBA_Report_20220307_090502.txt"), bytes);
        QVERIFY(!path.isEmpty());
        viewer.window.reportPath = path;
        viewer.dialog.show();
        QCOMPARE(viewer.dialog.text(), expected);
        QVERIFY(viewer.warnings.isEmpty());
    }

    void missingLastReportWarnsWithItsError()
    {
        Viewer viewer;
        viewer.window.reportPath = viewer.dir.filePath(QStringLiteral("gone.txt"));
        // Opening the same path here yields the error string that the warning must carry after its
        // "read file error:" prefix.
        QFile missing(viewer.window.reportPath);
        QVERIFY(!missing.open(QIODevice::ReadOnly));

        viewer.dialog.show();
        QCOMPARE(viewer.warnings.size(), 1);
        QCOMPARE(viewer.warnings[0].title, QStringLiteral("ERROR"));
        QCOMPARE(viewer.warnings[0].text, "read file error:" + missing.errorString());
        QVERIFY(viewer.dialog.text().isEmpty());
    }

    void noLastReportShowsNothing()
    {
        Viewer viewer;
        viewer.dialog.show();
        QVERIFY(viewer.dialog.text().isEmpty());
        QVERIFY(viewer.warnings.isEmpty());
    }

    void otherReportsReplaceTextAndTitle()
    {
        Viewer viewer;
        viewer.dialog.show();
        const QString base = viewer.dialog.windowTitle();
        const QString first = viewer.writeFile(QStringLiteral("PCBA_Report_1.txt"), "first\n");
        const QString second = viewer.writeFile(QStringLiteral("PCBA_Report_2.txt"), "second\n");
        // Four answers for four prompts: two readable files, a path that does not exist, and a
        // cancel.
        viewer.answers = QStringList{first, second, viewer.dir.filePath(QStringLiteral("missing.txt")),
                                     QString()};

        viewer.openOther();
        // The title is the base title, a space, then the full path of the opened file.
        QCOMPARE(viewer.dialog.windowTitle(), base + ' ' + first);
        viewer.openOther();
        QCOMPARE(viewer.dialog.text(), QStringLiteral("second\n"));
        QCOMPARE(viewer.dialog.windowTitle(), base + ' ' + second);

        // A file that cannot be read warns and leaves what was shown; a cancel does nothing.
        viewer.openOther();
        QCOMPARE(viewer.warnings.size(), 1);
        viewer.openOther();
        QCOMPARE(viewer.warnings.size(), 1);
        QCOMPARE(viewer.dialog.text(), QStringLiteral("second\n"));
        QCOMPARE(viewer.dialog.windowTitle(), base + ' ' + second);
        QCOMPARE(viewer.askedCaptions.first(), QStringLiteral("open"));
        // The default folder is the reports subfolder of the current directory, with a trailing
        // slash.
        QCOMPARE(viewer.askedFolders.first(), QDir::currentPath() + QStringLiteral("/reports/"));
    }

    void filterFindsReportNamesOnCaseSensitiveFileSystem()
    {
        Viewer viewer;
        viewer.openOther();
        QCOMPARE(viewer.askedFilters.size(), 1);
        const QString filter = viewer.askedFilters.first();
        // The patterns inside the parentheses, as the file dialog reads them.
        const QRegularExpressionMatch match =
            QRegularExpression(QStringLiteral("\\(([^)]*)\\)")).match(filter);
        QVERIFY(match.hasMatch());
        // The patterns are split on spaces, as a file dialog filter lists them.
        const QStringList patterns = match.captured(1).split(' ', Qt::SkipEmptyParts);

        for (const char *name : {"PCBA_Report_20220307_090502.txt", "PCBA_report_old.txt",
                                 "notes.txt", "PCBA_Report_1.log"})
            QVERIFY(!viewer.writeFile(QString::fromLatin1(name), "x").isEmpty());
        QDir folder(viewer.dir.path());
        // CaseSensitive makes the patterns themselves cover both the Report and report spellings.
        // Name sorting puts PCBA_Report_ first because 'R' sorts before 'r'.
        folder.setFilter(QDir::Files | QDir::CaseSensitive);
        folder.setNameFilters(patterns);
        folder.setSorting(QDir::Name);
        QCOMPARE(folder.entryList(),
                 (QStringList{"PCBA_Report_20220307_090502.txt", "PCBA_report_old.txt"}));
    }
};

// QTEST_MAIN supplies main(). The moc include is needed because a Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(tst_subdialog_report)
#include "tst_subdialog_report.moc"
