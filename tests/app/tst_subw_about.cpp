/*
 * Drives subw_about against a fresh temporary application folder per test. init points AppPaths
 * and the current directory at it, makes an empty lan subfolder, resets languageIndex, collects
 * notice texts and routes file, http, https, javascript and ftp URLs to UrlCatcher so nothing
 * reaches the desktop; cleanup undoes each step. The tests cover which manual the button opens per
 * language, the notice when none can be opened, the logo following logo.jpg at each show, supplier
 * texts read from the settings group of the language, which web addresses open, retranslation at
 * show, and the close keys.
 */
#include "windowkit/globals.h"
#include "windowkit/windowsupport.h"
#include "app/subw_about.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QUrl>

#include <memory>

namespace {
// Stands in for the desktop: records what would have been opened.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    // Every URL in order; tests compare the whole list, so a second open fails too.
    QList<QUrl> opened;
public slots:
    // A slot because setUrlHandler calls it by the name "open".
    void open(const QUrl &url) { opened << url; }
};

struct RenderedLink
{
    QString text;
    QString href;
};

// Parses rich text as the label would: text is the plain text, href the last anchor found, empty
// if none.
RenderedLink renderLink(const QString &richText)
{
    QTextDocument document;
    document.setHtml(richText);
    RenderedLink link{document.toPlainText(), QString()};
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isAnchor())
                link.href = it.fragment().charFormat().anchorHref();
    return link;
}

// Creates an empty file. QVERIFY in a void helper returns only from the helper, so a failure is
// recorded while the calling test goes on.
void touch(const QString &path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}
} // namespace

class TestSubwAbout : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void manualChoice_data();
    void manualChoice();
    void manualThatCannotBeOpened_data();
    void manualThatCannotBeOpened();
    void logoFollowsFile();
    void supplierTexts_data();
    void supplierTexts();
    void webLink_data();
    void webLink();
    void languageAtConstructionAndShow();
    void closeKeys_data();
    void closeKeys();

private:
    void writeSettings(int group, const QString &company, const QString &address);

    // Recreated in init and deleted in cleanup, so no file carries over between tests.
    std::unique_ptr<QTemporaryDir> dir;
    QString previousCurrent;
    UrlCatcher catcher;
    QStringList notices;
};

void TestSubwAbout::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    QVERIFY(QDir(dir->path()).mkpath(QStringLiteral("lan")));
    // The application folder and the current directory both point at the temporary folder, so
    // files found either way come from it.
    AppPaths::setAppDirForTests(dir->path());
    previousCurrent = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir->path()));
    languageIndex = 0;
    catcher.opened.clear();
    notices.clear();
    setNoticeHandlerForTests([this](QWidget *, const QString &text) { notices << text; });
    // Every scheme used in webLink gets a handler, those that must not open included, so any open
    // is recorded instead of reaching the system.
    for (const char *scheme : {"file", "http", "https", "javascript", "ftp"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &catcher, "open");
}

void TestSubwAbout::cleanup()
{
    for (const char *scheme : {"file", "http", "https", "javascript", "ftp"})
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    setNoticeHandlerForTests({});
    QDir::setCurrent(previousCurrent);
    AppPaths::setAppDirForTests(QString());
    languageIndex = 0;
    dir.reset();
}

// Company and address go under Label16 and Label17 in a group named by the language index; the
// UTF-8 codec keeps the Chinese company name intact.
void TestSubwAbout::writeSettings(int group, const QString &company, const QString &address)
{
    QSettings settings(AppPaths::settingsFile(), QSettings::IniFormat);
    settings.setIniCodec("UTF-8");
    settings.setValue(QStringLiteral("%1/Label16").arg(group), company);
    settings.setValue(QStringLiteral("%1/Label17").arg(group), address);
}

// Index 0 wants manual_cns.pdf, 1 manual_en.pdf, 2 manual_cnt.pdf, with manual_cns.pdf as the
// fallback: language 2 without manual_cnt.pdf opens manual_cns.pdf.
void TestSubwAbout::manualChoice_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QString>("expected");
    const QStringList all{"manual_cns.pdf", "manual_en.pdf", "manual_cnt.pdf"};
    QTest::newRow("simplified, all present") << 0 << all << "manual_cns.pdf";
    QTest::newRow("english present") << 1 << QStringList{"manual_cns.pdf", "manual_en.pdf"} << "manual_en.pdf";
    QTest::newRow("english absent") << 1 << QStringList{"manual_cns.pdf", "manual_cnt.pdf"} << "manual_cns.pdf";
    QTest::newRow("traditional present") << 2 << all << "manual_cnt.pdf";
    QTest::newRow("traditional absent") << 2 << QStringList{"manual_cns.pdf", "manual_en.pdf"} << "manual_cns.pdf";
}

void TestSubwAbout::manualChoice()
{
    QFETCH(int, language);
    QFETCH(QStringList, present);
    QFETCH(QString, expected);
    for (const QString &name : present)
        touch(dir->filePath(name));
    languageIndex = language;
    subw_about about;
    auto *button = about.findChild<QPushButton *>(QStringLiteral("pushButton"));
    QVERIFY(button);
    button->click();
    // Exactly one URL: the local file URL of the expected manual in the application folder.
    QCOMPARE(catcher.opened, QList<QUrl>{QUrl::fromLocalFile(dir->filePath(expected))});
    QVERIFY(notices.isEmpty());
}

// A manual that cannot be opened is reported in a box, in the chosen language, and nothing is
// handed to the desktop.
void TestSubwAbout::manualThatCannotBeOpened_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("folderNamed"); // a folder where the file should be
    QTest::addColumn<QString>("notice");
    QTest::newRow("none present") << 0 << QString() << "无法打开用户手册：manual_cns.pdf";
    QTest::newRow("english, none present") << 1 << QString() << "Cannot open the user manual: manual_cns.pdf";
    // A folder named like the manual does not count as the file.
    QTest::newRow("a folder by the manual's name")
        << 0 << "manual_cns.pdf" << "无法打开用户手册：manual_cns.pdf";
}

void TestSubwAbout::manualThatCannotBeOpened()
{
    QFETCH(int, language);
    QFETCH(QString, folderNamed);
    QFETCH(QString, notice);
    if (!folderNamed.isEmpty())
        QVERIFY(QDir(dir->path()).mkdir(folderNamed));
    // Only the English row needs a translation, copied from the build; the Chinese notices are the
    // source texts.
    if (language == 1)
        QVERIFY(QFile::copy(QStringLiteral(ABOUT_EN_QM), dir->filePath(QStringLiteral("lan/en.qm"))));
    languageIndex = language;
    subw_about about;
    about.findChild<QPushButton *>(QStringLiteral("pushButton"))->click();
    QVERIFY(catcher.opened.isEmpty());
    // The handler gets the message with noticeBlanks appended.
    QCOMPARE(notices, QStringList{notice + noticeBlanks});
}

// The logo button shows only while logo.jpg exists, and the file is looked up again at every show:
// absent, then a red 100x64 JPEG, then removed.
void TestSubwAbout::logoFollowsFile()
{
    subw_about about;
    auto *logo = about.findChild<QPushButton *>(QStringLiteral("pushButton_logo"));
    QVERIFY(logo);
    about.show();
    QVERIFY(!logo->isVisible());
    about.hide();

    QImage picture(100, 64, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QVERIFY(picture.save(dir->filePath(QStringLiteral("logo.jpg")), "JPG"));
    about.show();
    QVERIFY(logo->isVisible());
    const QColor shown = logo->icon().pixmap(QSize(100, 64)).toImage().pixelColor(50, 32);
    // Loose bounds because JPEG compression shifts the red slightly.
    QVERIFY2(shown.red() > 200 && shown.green() < 60 && shown.blue() < 60, qPrintable(shown.name()));
    about.hide();

    QVERIFY(QFile::remove(dir->filePath(QStringLiteral("logo.jpg"))));
    about.show();
    QVERIFY(!logo->isVisible());
}

void TestSubwAbout::supplierTexts_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<bool>("settingsPresent");
    QTest::addColumn<QString>("company");
    QTest::addColumn<QString>("address");
    QTest::newRow("simplified group") << 0 << true << QString("某某科技有限公司") << QString("https://example.com/");
    QTest::newRow("english group") << 1 << true << QString("Example Ltd.") << QString("http://example.org/en");
    // With no settings file both texts stay empty.
    QTest::newRow("no settings file") << 0 << false << QString() << QString();
}

void TestSubwAbout::supplierTexts()
{
    QFETCH(int, language);
    QFETCH(bool, settingsPresent);
    QFETCH(QString, company);
    QFETCH(QString, address);
    if (settingsPresent) {
        writeSettings(language, company, address);
        // The other group gets different values, so reading the wrong group fails the comparisons.
        writeSettings(language == 0 ? 1 : 0, QStringLiteral("other group"), QStringLiteral("https://other.example/"));
    }
    languageIndex = language;
    subw_about about;
    about.show();
    QCOMPARE(about.findChild<QLabel *>(QStringLiteral("label_company"))->text(), company);
    const RenderedLink link = renderLink(about.findChild<QLabel *>(QStringLiteral("labelWeb"))->text());
    QCOMPARE(link.text, address);
    QCOMPARE(link.href, address);
}

// Only http and https addresses open. Markup characters must show as written, and the injected row
// must give neither an image element nor an open.
void TestSubwAbout::webLink_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("opens");
    QTest::newRow("plain https") << "https://example.com/support" << true;
    QTest::newRow("http") << "http://example.com/" << true;
    QTest::newRow("markup characters") << "https://example.com/a?b='c'&d=<e>\"f\"" << true;
    QTest::newRow("injected markup") << "x'><img src='file:///etc/passwd'><a href='https://e.com/" << false;
    QTest::newRow("local file") << "file:///etc/passwd" << false;
    QTest::newRow("script") << "javascript:alert(1)" << false;
    QTest::newRow("ftp") << "ftp://example.com/manual.pdf" << false;
}

void TestSubwAbout::webLink()
{
    QFETCH(QString, address);
    QFETCH(bool, opens);
    writeSettings(0, QStringLiteral("Example"), address);
    subw_about about;
    about.show();
    auto *label = about.findChild<QLabel *>(QStringLiteral("labelWeb"));
    QVERIFY(label);
    // The label does not open links itself; activation goes through the window's handler, which
    // the emit below reaches.
    QVERIFY(!label->openExternalLinks());

    // The address shows as text: one link, no other element.
    const RenderedLink link = renderLink(label->text());
    QCOMPARE(link.text, address);
    QCOMPARE(link.href, address);
    QTextDocument document;
    document.setHtml(label->text());
    QVERIFY(!document.toHtml().contains(QStringLiteral("<img")));

    // Activating the link as the label does.
    emit label->linkActivated(link.href);
    if (opens)
        QCOMPARE(catcher.opened, QList<QUrl>{QUrl(address)});
    else
        QVERIFY(catcher.opened.isEmpty());
}

void TestSubwAbout::languageAtConstructionAndShow()
{
    // With en.qm present, the window made at index 1 shows English texts from construction on.
    QVERIFY(QFile::copy(QStringLiteral(ABOUT_EN_QM), dir->filePath(QStringLiteral("lan/en.qm"))));
    auto manual = [](subw_about &about) { return about.findChild<QPushButton *>(QStringLiteral("pushButton")); };

    languageIndex = 1;
    subw_about english;
    QCOMPARE(english.windowTitle(), QStringLiteral("About"));
    QCOMPARE(manual(english)->text(), QStringLiteral("User manual"));

    // No cns.qm here: the source texts stay until a show finds a translation to apply.
    languageIndex = 0;
    subw_about about;
    QCOMPARE(about.windowTitle(), QStringLiteral("关于"));
    // Changing the index after construction takes effect only at the next show.
    languageIndex = 1;
    about.show();
    QCOMPARE(about.windowTitle(), QStringLiteral("About"));
    QCOMPARE(manual(about)->text(), QStringLiteral("User manual"));
}

void TestSubwAbout::closeKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("closes");
    QTest::newRow("escape") << int(Qt::Key_Escape) << true;
    QTest::newRow("q") << int(Qt::Key_Q) << true;
    QTest::newRow("w") << int(Qt::Key_W) << false;
}

// Escape and Q hide the shown window, W leaves it open; the window also keeps a minimum size of
// 667 by 492. Waiting for exposure makes sure the key reaches a shown window.
void TestSubwAbout::closeKeys()
{
    QFETCH(int, key);
    QFETCH(bool, closes);
    subw_about about;
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    QCOMPARE(about.minimumSize(), QSize(667, 492));
    QTest::keyClick(&about, Qt::Key(key));
    QCOMPARE(about.isVisible(), !closes);
}

QTEST_MAIN(TestSubwAbout)
#include "tst_subw_about.moc"
