#include "windowkit/globals.h"
#include "windowkit/windowsupport.h"
#include "support/filebytes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <QtTest>

#include <functional>
#include <memory>

namespace {
// Selects which of the four box helpers openBox calls.
enum class BoxKind { Notice, Information, Confirmation, Warning };
// How boxesOpenOnTheirWindow sets up the box's parent: a shown window, a hidden window while
// another is active, a hidden dialog inside a shown window, no parent, or a shown window near the
// screen's bottom right corner.
enum class Owner { Shown, HiddenWhileAnotherIsActive, HiddenInsideAShownWindow, None, NearTheEdge };

void openBox(BoxKind kind, QWidget *parent)
{
    // Each helper shows its box modally and returns only once the box closes; openedBoxGeometry
    // relies on this.
    switch (kind) {
    case BoxKind::Notice:
        noticeBox(parent, QStringLiteral("设备未连接") + noticeBlanks);
        break;
    case BoxKind::Information:
        informationBox(parent, QStringLiteral("Saved."));
        break;
    case BoxKind::Confirmation:
        confirmBox(parent, QStringLiteral("下载参数，请确认？"), ConfirmIcon::Information);
        break;
    case BoxKind::Warning:
        warningBox(parent, QStringLiteral("ERROR"), QStringLiteral("read file error"));
        break;
    }
}

// Where the real box stands once it is open; the box is closed right after.
QRect openedBoxGeometry(BoxKind kind, QWidget *parent)
{
    QRect seen;
    // Queued before the box opens, so it runs inside the box's own event loop; if no modal dialog
    // is active then, seen stays an empty rectangle and the caller's validity check fails.
    QTimer::singleShot(0, [&seen] {
        if (auto *box = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            seen = box->frameGeometry();
            // Ending the box lets openBox return, so the test does not block waiting for a user.
            box->done(0);
        }
    });
    openBox(kind, parent);
    return seen;
}

// Counts the language changes that reach a window.
class LanguageChangeCounter : public QWidget
{
public:
    // Public so the test can reset it after the window's own show events have arrived.
    int changes = 0;

protected:
    void changeEvent(QEvent *event) override
    {
        if (event->type() == QEvent::LanguageChange)
            ++changes;
        // The base handler still runs, so the widget treats every change event as usual.
        QWidget::changeEvent(event);
    }
};

// The Yes button's text of a confirmation as it would be shown.
QString confirmationYesText()
{
    QString yes;
    // The handler stands in for showing the box; answering No makes confirmBox return at once. An
    // empty string means the box had no Yes button.
    setMessageBoxHandlerForTests([&yes](QMessageBox &box) {
        yes = box.button(QMessageBox::Yes) ? box.button(QMessageBox::Yes)->text() : QString();
        return int(QMessageBox::No);
    });
    confirmBox(nullptr, QStringLiteral("?"));
    // Resets the hook so later boxes are shown for real.
    setMessageBoxHandlerForTests({});
    return yes;
}

// Centres itself when shown, as the program's dialogs do.
class CentredDialog : public QDialog
{
public:
    using QDialog::QDialog;

protected:
    void showEvent(QShowEvent *event) override
    {
        // Centring runs before the base show event on every show, not only the first.
        centreOnMainScreen(this);
        QDialog::showEvent(event);
    }
};
} // namespace

// QTest::addColumn needs these types registered with the meta type system.
Q_DECLARE_METATYPE(BoxKind)
Q_DECLARE_METATYPE(Owner)
Q_DECLARE_METATYPE(QMargins)

class tst_windowsupport : public QObject
{
    Q_OBJECT
private:
    // A fresh folder per case: QSettings keeps a parsed file while its size and time stamp stay
    // the same, and two cases can write same-sized files within one time stamp tick.
    std::unique_ptr<QTemporaryDir> folder;
    QString filePath(const QString &name) const { return folder->filePath(name); }

    // The QVERIFY returns from this function early on failure. The file closes when it leaves
    // scope, so its content is on disk before any case reads it.
    void writeSettings(const QByteArray &content)
    {
        QFile file(filePath("lan/lan.ini"));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }
    QByteArray readSettings()
    {
        QFile file(filePath("lan/lan.ini"));
        // An absent or unreadable file reads as empty bytes.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private slots:
    void init()
    {
        // Resetting the pointer deletes the previous case's folder with its files before the new
        // one is made.
        folder = std::make_unique<QTemporaryDir>();
        QVERIFY(folder->isValid());
        QVERIFY(QDir(folder->path()).mkpath("lan"));
        // Points the helpers' application folder at the fresh one, so lan/lan.ini resolves inside
        // it.
        AppPaths::setAppDirForTests(folder->path());
        languageIndex = 0;
    }

    void lanTextReadsGroupOfLanguage_data()
    {
        QTest::addColumn<bool>("fileExists");
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        // Group 1 holds Label17 with an empty value and group 2 has no Label17, so both rows
        // expect the default text.
        const QByteArray groups = "[0]\nLabel16=零号公司\n[1]\nLabel16=One Ltd\nLabel17=\n"
                                  "[2]\nLabel16=貳號公司\n";
        QTest::newRow("group 1") << true << groups << 1 << "Label16"
                                 << "One Ltd";
        QTest::newRow("group 0, UTF-8") << true << groups << 0 << "Label16"
                                        << "零号公司";
        QTest::newRow("group 2, UTF-8") << true << groups << 2 << "Label16"
                                        << "貳號公司";
        QTest::newRow("empty value") << true << groups << 1 << "Label17"
                                     << "default";
        QTest::newRow("absent key") << true << groups << 2 << "Label17"
                                    << "default";
        QTest::newRow("empty key") << true << groups << 1 << ""
                                   << "default";
        QTest::newRow("no file") << false << QByteArray() << 1 << "Label16"
                                 << "default";
        // An unquoted value with commas must come back whole and not be split into a list.
        QTest::newRow("value with a comma")
            << true << QByteArray("[1]\nLabel16=Foo Co., Ltd.\n") << 1 << "Label16"
            << "Foo Co., Ltd.";
        QTest::newRow("quoted value with a comma")
            << true << QByteArray("[1]\nLabel16=\"Foo, Inc.\"\n") << 1 << "Label16"
            << "Foo, Inc.";
    }
    void lanTextReadsGroupOfLanguage()
    {
        QFETCH(bool, fileExists);
        QFETCH(QByteArray, ini);
        QFETCH(int, language);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        // Without a file, the fresh folder holds only the empty lan folder.
        if (fileExists)
            writeSettings(ini);
        languageIndex = language;
        // lanText reads the key from the group named by languageIndex and falls back to the given
        // default.
        QCOMPARE(lanText(key, QStringLiteral("default")), expected);
    }

    void storedLanguage_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<int>("expected");
        // The Language key of the Default group is read; only 0, 1 and 2 are accepted, and
        // anything else reads as 0.
        QTest::newRow("0") << QByteArray("[Default]\nLanguage=0\n") << 0;
        QTest::newRow("1") << QByteArray("[Default]\nLanguage=1\n") << 1;
        QTest::newRow("2") << QByteArray("[Default]\nLanguage=2\n") << 2;
        QTest::newRow("absent") << QByteArray("[0]\nLabel16=x\n") << 0;
        QTest::newRow("out of range") << QByteArray("[Default]\nLanguage=7\n") << 0;
        QTest::newRow("negative") << QByteArray("[Default]\nLanguage=-1\n") << 0;
        QTest::newRow("not a number") << QByteArray("[Default]\nLanguage=abc\n") << 0;
        // The file starts with the UTF-8 byte order mark; the key must still be found behind it.
        QTest::newRow("byte order mark") << QByteArray("\xEF\xBB\xBF[Default]\nLanguage=2\n") << 2;
        QTest::newRow("no file") << QByteArray() << 0;
    }
    void storedLanguage()
    {
        QFETCH(QByteArray, ini);
        QFETCH(int, expected);
        // Empty bytes mean no file at all, so an empty but existing file is not one of the rows.
        if (!ini.isEmpty())
            writeSettings(ini);
        QCOMPARE(::storedLanguage(), expected);
    }

    void storingLanguageKeepsOtherTextsIntact()
    {
        const QString company = QStringLiteral("深圳市某某科技有限公司");
        // Groups 1 and 2 sit beside Default, so storing the language must rewrite only Language
        // and keep the other texts.
        writeSettings("[1]\nLabel16=" + company.toUtf8() +
                      "\n[2]\nLabel17=網址\n"
                      "[Default]\nLanguage=0\n");
        // storeLanguage reports success; the read-back checks that the new value replaced the old
        // one.
        QVERIFY(storeLanguage(1));
        QCOMPARE(::storedLanguage(), 1);
        languageIndex = 1;
        QCOMPARE(lanText("Label16", "default"), company);
        languageIndex = 2;
        QCOMPARE(lanText("Label17", "default"), QStringLiteral("網址"));
        // The file keeps the texts as UTF-8, readable by the installer's tools.
        const QByteArray bytes = readSettings();
        // On failure the file's bytes are printed for inspection.
        QVERIFY2(bytes.contains(company.toUtf8()), bytes.constData());
        QVERIFY2(bytes.contains("Language=1"), bytes.constData());
    }

    // lan.ini changed by another program within the time stamp's tick at the same size reads as
    // it is now, for the language and the texts alike.
    void settingsReadAsTheyAreNow()
    {
        // Both contents have the same length, so the rewrite keeps the file's size; the first
        // reads load the old content before it changes.
        writeSettings("[Default]\nLanguage=1\n[1]\nLabel16=One Ltd\n");
        languageIndex = 1;
        QCOMPARE(lanText("Label16", "default"), QStringLiteral("One Ltd"));
        QCOMPARE(::storedLanguage(), 1);
        // The rewrite must succeed, or the later comparisons would test nothing.
        QVERIFY(rewriteWithinOneTick(filePath("lan/lan.ini"),
                                     "[Default]\nLanguage=2\n[2]\nLabel16=Two Ltd\n"));
        QCOMPARE(::storedLanguage(), 2);
        languageIndex = 2;
        QCOMPARE(lanText("Label16", "default"), QStringLiteral("Two Ltd"));
    }

    void storingLanguageIntoUnwritableFolderFails()
    {
        // Owner rights are read and execute only, so no file can be made inside lan.
        QTemporaryDir readOnly;
        QVERIFY(QDir(readOnly.path()).mkpath("lan"));
        QFile::setPermissions(readOnly.filePath("lan"),
                              QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        // Where permissions are ignored, as with administrator rights, the case cannot fail and is
        // skipped.
        if (QFileInfo(readOnly.filePath("lan")).isWritable())
            QSKIP("running with rights that ignore folder permissions");
        AppPaths::setAppDirForTests(readOnly.path());
        const bool stored = storeLanguage(2);
        // The application folder and the permissions are restored before the check, so a failing
        // QVERIFY leaves neither pointing at nor blocking the removal of the read-only folder.
        AppPaths::setAppDirForTests(folder->path());
        QFile::setPermissions(readOnly.filePath("lan"), QFileDevice::ReadOwner |
                                                            QFileDevice::WriteOwner |
                                                            QFileDevice::ExeOwner);
        QVERIFY(!stored);
    }

    // The save dialog's answer as the file to write; "<dir>" stands for a test folder that holds
    // a folder "sub".
    void savedNameTakesTheFilterExtension_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("saved");
        // Rows: a bare name takes the filter's extension, a name with any extension keeps it,
        // trailing dots are dropped, only the first filter of a ";;" list counts, a filter of "*"
        // adds nothing, and a folder, a path ending in a slash, a name of only dots or a cancelled
        // dialog give an empty name.
        const QString cfg = QStringLiteral("cfg files(*.cfg)");
        const QString layout = QStringLiteral("配置文件(*.txt)");
        QTest::newRow("calibration export") << cfg << "<dir>/test1"
                                            << "<dir>/test1.cfg";
        QTest::newRow("layout export") << layout << "<dir>/layout1"
                                       << "<dir>/layout1.txt";
        QTest::newRow("extension kept") << cfg << "<dir>/test1.cfg"
                                        << "<dir>/test1.cfg";
        QTest::newRow("another extension kept") << cfg << "<dir>/notes.txt"
                                                << "<dir>/notes.txt";
        QTest::newRow("dotted folder, bare name") << layout << "<dir>/v1.2/layout1"
                                                  << "<dir>/v1.2/layout1.txt";
        QTest::newRow("trailing dot") << cfg << "<dir>/test1."
                                      << "<dir>/test1.cfg";
        QTest::newRow("trailing dots after an extension") << cfg << "<dir>/a.cfg.."
                                                          << "<dir>/a.cfg";
        QTest::newRow("first of two filters") << "layouts (*.txt);;all (*)"
                                              << "<dir>/x"
                                              << "<dir>/x.txt";
        QTest::newRow("filter without an extension") << "all (*)"
                                                     << "<dir>/x"
                                                     << "<dir>/x";
        QTest::newRow("an existing folder") << cfg << "<dir>/sub"
                                            << "";
        QTest::newRow("a folder path") << cfg << "<dir>/new/"
                                       << "";
        QTest::newRow("only dots") << cfg << "<dir>/..."
                                   << "";
        QTest::newRow("cancelled") << cfg << ""
                                   << "";
    }
    void savedNameTakesTheFilterExtension()
    {
        QFETCH(QString, filter);
        QFETCH(QString, typed);
        QFETCH(QString, saved);
        // Made in every case, so the row "an existing folder" finds sub already there.
        QVERIFY(QDir(folder->path()).mkpath("sub"));
        typed.replace(QLatin1String("<dir>"), folder->path());
        saved.replace(QLatin1String("<dir>"), folder->path());
        QString filterSeen;
        setSaveFileHandlerForTests(
            [&](QWidget *, const QString &, const QString &, const QString &dialogFilter) {
                filterSeen = dialogFilter;
                return typed;
            });
        const QString name = saveFileDialog(nullptr, "save as", folder->path(), filter);
        setSaveFileHandlerForTests({});
        // The filter must reach the dialog unchanged.
        QCOMPARE(filterSeen, filter);
        QCOMPARE(name, saved);
    }

    // The real dialog asks before replacing the file that will be written and about no other,
    // also where Qt itself adds no extension (a whole path typed whose folders hold a dot); the
    // question is the confirmation helper's, in Qt's words. No goes back to the dialog.
    void realSaveDialogAsksOnlyAboutTheFileWritten_data()
    {
        // Columns: the folder the dialog opens in, whether the whole path is typed instead of a
        // name, what is typed, the file made beforehand, the answer given to the replace question,
        // and whether that question is expected.
        QTest::addColumn<QString>("subfolder");
        QTest::addColumn<bool>("wholePath");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("existing");
        QTest::addColumn<bool>("replace");
        QTest::addColumn<bool>("asked");
        QTest::newRow("name") << "" << false << "layout1"
                              << "layout1.txt" << true << true;
        QTest::newRow("name in a dotted folder") << "v1.2" << false << "layout1"
                                                 << "layout1.txt" << true << true;
        QTest::newRow("whole path, dotted folder") << "v1.2" << true << "layout1"
                                                   << "layout1.txt" << true << true;
        QTest::newRow("whole path, dotted folder, not replaced") << "v1.2" << true << "layout1"
                                                                 << "layout1.txt" << false << true;
        QTest::newRow("whole path with the extension, not replaced")
            << "" << true << "layout1.txt"
            << "layout1.txt" << false << true;
        QTest::newRow("whole path, dotted folder, only the bare name exists")
            << "v1.2" << true << "layout1"
            << "layout1" << true << false;
        QTest::newRow("name in a dotted folder, only the bare name exists")
            << "v1.2" << false << "layout1"
            << "layout1" << true << false;
        QTest::newRow("nothing exists") << "" << false << "layout1"
                                        << "other.txt" << true << false;
    }
    void realSaveDialogAsksOnlyAboutTheFileWritten()
    {
        QFETCH(QString, subfolder);
        QFETCH(bool, wholePath);
        QFETCH(QString, typed);
        QFETCH(QString, existing);
        QFETCH(bool, replace);
        QFETCH(bool, asked);
        // With no subfolder, mkpath of "." only confirms the test folder exists.
        QVERIFY(QDir(folder->path()).mkpath(subfolder.isEmpty() ? "." : subfolder));
        const QString where = subfolder.isEmpty() ? folder->path() : filePath(subfolder);
        // Creates the existing file empty; the temporary QFile closes it at once.
        QVERIFY(QFile(QDir(where).filePath(existing)).open(QIODevice::WriteOnly));
        QStringList questions; // in the order asked; Qt's own ones marked
        int shown = 0;
        // A std::function so the lambda can queue itself again. It fills the real dialog's name
        // field and accepts it; after No brings the dialog back, the second showing is cancelled.
        std::function<void()> answer = [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialog) {
                QTimer::singleShot(0, answer); // the box is still closing
                return;
            }
            if (++shown > 1) {
                dialog->reject(); // shown again after No: cancel it
                return;
            }
            // Queued before accepting, so it runs if Qt opens its own overwrite box; that box's
            // text is recorded with a "Qt: " prefix and answered Yes.
            QTimer::singleShot(0, [&] {
                if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                    questions << "Qt: " + box->text();
                    box->button(QMessageBox::Yes)->click();
                }
            });
            // The dialog's name field is found by its object name; typing into it and accepting
            // acts like pressing Save.
            dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))
                ->setText(wholePath ? QDir(where).filePath(typed) : typed);
            static_cast<QDialog *>(dialog)->accept(); // as its Save button
        };
        // Records the helper's question; on No, queues answer again for the dialog shown once
        // more. The returned value is the answer to the question.
        setConfirmHandlerForTests([&](QWidget *, const QString &question) {
            questions << question;
            if (!replace)
                QTimer::singleShot(0, answer);
            return replace;
        });
        // Queued before the dialog starts, so it runs inside the dialog's modal loop.
        QTimer::singleShot(0, answer);
        const QString name =
            saveFileDialog(nullptr, "save as", where, QStringLiteral("配置文件(*.txt)"));
        setConfirmHandlerForTests({});
        // The expected question carries no "Qt: " prefix: it must come from the confirmation
        // helper, and only about the .txt file.
        const QStringList expected =
            asked ? QStringList{"layout1.txt already exists.\nDo you want to replace it?"}
                  : QStringList();
        QCOMPARE(questions, expected);
        QCOMPARE(name, replace ? QDir(where).filePath("layout1.txt") : QString());
        // One showing when the file is replaced or nothing is asked; two when No led back to the
        // dialog, which was then cancelled.
        QCOMPARE(shown, replace ? 1 : 2);
    }

    void screenNumberOutOfRangeFallsBackToPrimary_data()
    {
        QTest::addColumn<int>("screenNumber");
        QTest::newRow("first") << 0;
        // The number of screens is the first index past the end.
        QTest::newRow("past the end") << QGuiApplication::screens().size();
        QTest::newRow("negative") << -1;
    }
    void screenNumberOutOfRangeFallsBackToPrimary()
    {
        QFETCH(int, screenNumber);
        QVERIFY(QGuiApplication::primaryScreen());
        QCOMPARE(screenRect(screenNumber), QGuiApplication::primaryScreen()->geometry());
    }

    void centringKeepsLargeWindowsReachable_data()
    {
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QPoint>("position");
        const QRect first(0, 0, 1280, 1024);
        // Worked: (1280 − 400) / 2 = 440 and (1024 − 300) / 2 = 362. A 1409-wide window clamps x
        // to the screen's left while y is still (1024 − 800) / 2 = 112; too large on both axes, it
        // takes the second screen's top left corner.
        QTest::newRow("fits") << first << QSize(400, 300) << QPoint(440, 362);
        QTest::newRow("wider than the screen") << first << QSize(1409, 800) << QPoint(0, 112);
        QTest::newRow("larger than a second screen")
            << QRect(1280, 0, 1366, 768) << QSize(1409, 900) << QPoint(1280, 0);
    }
    // Qt's own texts follow the language through Qt's translation files; without the file the
    // program goes on with them in English.
    void qtTranslationsFollowLanguage_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<bool>("withFiles");
        QTest::addColumn<bool>("loads");
        QTest::addColumn<QString>("yes");
        // Both Chinese languages are expected to give the same Yes text here.
        QTest::newRow("Traditional Chinese") << 2 << true << true << "是(&Y)";
        QTest::newRow("Simplified Chinese") << 0 << true << true << "是(&Y)";
        QTest::newRow("English") << 1 << true << true << "&Yes";
        // The translations folder is pointed at the empty test folder, so loading fails and the
        // texts stay in English; English needs no file and still loads.
        QTest::newRow("Traditional Chinese, no file") << 2 << false << false << "&Yes";
        QTest::newRow("English, no file needed") << 1 << false << true << "&Yes";
    }

    void qtTranslationsFollowLanguage()
    {
        QFETCH(int, language);
        QFETCH(bool, withFiles);
        QFETCH(bool, loads);
        QFETCH(QString, yes);
        // Another language first: the swap must not leave its texts behind.
        QVERIFY(useQtTranslations(language == 2 ? 0 : 2));
        // An empty path means the default folder, as the reset just below shows.
        setQtTranslationsFolderForTests(withFiles ? QString() : folder->path());
        QCOMPARE(useQtTranslations(language), loads);
        setQtTranslationsFolderForTests(QString());
        QCOMPARE(confirmationYesText(), yes);
        // Returns to English for later cases; its result is not checked.
        useQtTranslations(1);
    }

    // A scope's translator comes and goes without telling the windows; the swap of Qt's own
    // translation tells them, so Qt's widgets re-apply their texts.
    void onlyTheProgramWideSwapAnnouncesALanguage_data()
    {
        QTest::addColumn<bool>("programWide");
        QTest::addColumn<bool>("announced");
        QTest::newRow("translator scope") << false << false;
        QTest::newRow("Qt's translation") << true << true;
    }

    void onlyTheProgramWideSwapAnnouncesALanguage()
    {
        QFETCH(bool, programWide);
        QFETCH(bool, announced);
        LanguageChangeCounter window;
        window.show();
        // Delivers the events posted by show, so only the swap's own events are counted.
        QCoreApplication::sendPostedEvents();
        window.changes = 0;
        if (programWide) {
            QVERIFY(useQtTranslations(2));
            useQtTranslations(1);
        } else {
            const TranslatorScope scope(QLibraryInfo::location(QLibraryInfo::TranslationsPath) +
                                        QStringLiteral("/qtbase_zh_TW.qm"));
            QVERIFY(scope.loaded());
        }
        // Change events are posted, so they are delivered here before counting.
        QCoreApplication::sendPostedEvents();
        QCOMPARE(window.changes > 0, announced);
    }

    void centringKeepsLargeWindowsReachable()
    {
        QFETCH(QRect, screen);
        QFETCH(QSize, size);
        QFETCH(QPoint, position);
        setScreenRectForTests([screen](int) { return screen; });
        QWidget window;
        window.resize(size);
        centreOnMainScreen(&window);
        setScreenRectForTests({});
        QCOMPARE(window.pos(), position);
    }

    // The frame, the client area grown by its margins, is centred; the client area goes inside
    // it. A frame larger than the screen keeps its top left corner on the screen.
    void centringPlacesTheFrame_data()
    {
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QSize>("client");
        QTest::addColumn<QMargins>("frame");
        QTest::addColumn<QPoint>("origin");
        const QRect fullHd(0, 0, 1920, 1080);
        // A title bar of 20 and borders of 1, as a window manager draws them.
        const QMargins titled(1, 20, 1, 1);
        // Worked: (1920 − 471) / 2 rounds down to 724 and (1080 − 375) / 2 = 352.
        QTest::newRow("no frame") << fullHd << QSize(471, 375) << QMargins() << QPoint(724, 352);
        // Worked: the frame is 473 by 396; (1920 − 473) / 2 rounds down to 723 plus the left
        // border of 1 gives 724, and (1080 − 396) / 2 = 342 plus the title bar of 20 gives 362.
        QTest::newRow("title bar and borders")
            << fullHd << QSize(471, 375) << titled << QPoint(724, 362);
        // Worked: the frame is 402 by 321; 1920 + 439 + 1 = 2360, and 351 + 20 = 371.
        QTest::newRow("on a second screen")
            << QRect(1920, 0, 1280, 1024) << QSize(400, 300) << titled << QPoint(2360, 371);
        // The 781-high frame is taller than 768, so its top stays at 0 and the client starts 20
        // below it, while x is still centred: 228 + 1 = 229.
        QTest::newRow("higher than the screen, title bar kept on it")
            << QRect(0, 0, 1366, 768) << QSize(907, 760) << titled << QPoint(229, 20);
        // The frame is larger on both axes, so its corner sits on the screen's corner and the
        // client starts at 1280 + 1, 0 + 20.
        QTest::newRow("larger than a second screen")
            << QRect(1280, 0, 1366, 768) << QSize(1409, 900) << titled << QPoint(1281, 20);
    }
    void centringPlacesTheFrame()
    {
        QFETCH(QRect, screen);
        QFETCH(QSize, client);
        QFETCH(QMargins, frame);
        QFETCH(QPoint, origin);
        QCOMPARE(centredClientOrigin(screen, client, frame), origin);
    }

    // A window shown, hidden and shown again opens where it opened first, its frame centred on
    // the screen: before the first opening, the frame of the window already on the screen
    // stands in for its own.
    void aWindowOpensAtTheSamePlaceEachTime()
    {
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        QWidget main;
        // The main window is placed near the screen's top left, away from the centre the dialog
        // must reach.
        main.setGeometry(screen.left() + 10, screen.top() + 30, 300, 200);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        // Without platform frames the frame and the client area coincide and the case would not
        // test frame centring.
        QVERIFY(main.frameGeometry() != main.geometry()); // the platform draws frames
        CentredDialog dialog(&main);
        setCloseButtonOnly(&dialog);
        dialog.resize(471, 375);
        QList<QRect> openings;
        for (int opening = 0; opening < 3; ++opening) {
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            openings << dialog.geometry();
            // Allows one pixel for rounding halves when centring.
            const QPoint offset = dialog.frameGeometry().center() - screen.center();
            QVERIFY2(
                offset.manhattanLength() <= 1,
                qPrintable(
                    QStringLiteral("frame off centre by %1,%2").arg(offset.x()).arg(offset.y())));
            dialog.hide();
        }
        QCOMPARE(openings.value(1), openings.value(0));
        QCOMPARE(openings.value(2), openings.value(0));
    }

    // A box opens centred on the window it belongs to, a box without one on the screen; either
    // way it stays on the screen.
    void boxesOpenOnTheirWindow_data()
    {
        QTest::addColumn<BoxKind>("kind");
        QTest::addColumn<Owner>("owner");
        // Each of the four kinds is paired with each of the five owners, giving twenty rows.
        const struct
        {
            const char *name;
            BoxKind kind;
        } kinds[] = {{"notice", BoxKind::Notice},
                     {"information", BoxKind::Information},
                     {"confirmation", BoxKind::Confirmation},
                     {"warning", BoxKind::Warning}};
        for (const auto &kind : kinds) {
            QTest::addRow("%s, shown window", kind.name) << kind.kind << Owner::Shown;
            QTest::addRow("%s, hidden window", kind.name) << kind.kind << Owner::HiddenWhileAnotherIsActive;
            QTest::addRow("%s, hidden child window", kind.name) << kind.kind << Owner::HiddenInsideAShownWindow;
            QTest::addRow("%s, no parent", kind.name) << kind.kind << Owner::None;
            QTest::addRow("%s, window at the edge", kind.name) << kind.kind << Owner::NearTheEdge;
        }
    }
    void boxesOpenOnTheirWindow()
    {
        QFETCH(BoxKind, kind);
        QFETCH(Owner, owner);
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        // Away from the screen's centre, so a box centred on the screen is told apart.
        QWidget window;
        window.setGeometry(screen.left() + 40, screen.top() + 50, 300, 200);
        QWidget other;
        other.setGeometry(screen.right() - 340, screen.bottom() - 260, 300, 220);
        QWidget hidden;
        hidden.setGeometry(screen.left(), screen.top(), 980, 616);
        QDialog hiddenChild(&other);
        hiddenChild.setGeometry(screen.left(), screen.top(), 980, 616);

        QWidget *parent = nullptr;
        // With no parent, the box is expected on the screen's centre.
        QRect expectedCentre = screen;
        switch (owner) {
        case Owner::Shown:
            window.show();
            parent = &window;
            expectedCentre = window.frameGeometry();
            break;
        case Owner::HiddenWhileAnotherIsActive:
            other.show();
            // Makes other the active window, so a box for the hidden window is expected on it.
            QApplication::setActiveWindow(&other);
            parent = &hidden;
            expectedCentre = other.frameGeometry();
            break;
        case Owner::HiddenInsideAShownWindow:
            other.show();
            // No active window: the box for the hidden dialog is expected on other, the shown
            // window that owns it.
            QApplication::setActiveWindow(nullptr);
            parent = &hiddenChild;
            expectedCentre = other.frameGeometry();
            break;
        case Owner::None:
            break;
        case Owner::NearTheEdge:
            // Most of the window lies past the screen's bottom right, so a box centred on it would
            // cross the edge; only staying on the screen is checked.
            window.move(screen.right() - 100, screen.bottom() - 60);
            window.show();
            parent = &window;
            break;
        }

        const QRect box = openedBoxGeometry(kind, parent);
        // An empty rectangle means no modal box was found open.
        QVERIFY(box.isValid());
        QVERIFY2(screen.contains(box), qPrintable(QStringLiteral("box at %1,%2 %3x%4")
                                                      .arg(box.x()).arg(box.y())
                                                      .arg(box.width()).arg(box.height())));
        if (owner != Owner::NearTheEdge) {
            const QPoint offset = box.center() - expectedCentre.center();
            // Allows up to four pixels of rounding between the box and the expected centre.
            QVERIFY2(offset.manhattanLength() <= 4,
                     qPrintable(QStringLiteral("off centre by %1,%2").arg(offset.x()).arg(offset.y())));
        }
    }
};

QTEST_MAIN(tst_windowsupport)
#include "tst_windowsupport.moc"
