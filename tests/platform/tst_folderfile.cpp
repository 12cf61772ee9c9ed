// A file reached through a handle on its folder: what carries the name after the file was read
// is never written in its place.
#include "platform/folderfile.h"
#include "support/filebytes.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

namespace {
const QString fileName = QStringLiteral("settings.xml");
const QByteArray original("<original/>");
const QByteArray other("<elsewhere/>");
} // namespace

class tst_folderfile : public QObject
{
    Q_OBJECT
private slots:
    // Between the read and an in-place write, another file takes the name, as a link to a file
    // elsewhere (hard, so the name itself is no link) or a file renamed over it. The write goes
    // into neither; a replacement replaces the name and leaves the other file as it was.
    void onlyTheFileThatWasReadIsWrittenInPlace_data()
    {
        QTest::addColumn<bool>("hardLink");
        QTest::newRow("hard link to a file elsewhere") << true;
        QTest::newRow("another file renamed over the name") << false;
    }
    void onlyTheFileThatWasReadIsWrittenInPlace()
    {
        QFETCH(bool, hardLink);
        QTemporaryDir folder, elsewhere;
        const QString path = QDir(folder.path()).filePath(fileName);
        const QString otherPath = elsewhere.filePath(QStringLiteral("other"));
        QVERIFY(writeBytes(path, original));
        QVERIFY(writeBytes(otherPath, other));
        FolderFile file;
        QVERIFY(file.open(folder.path(), fileName));
        QByteArray bytes;
        QVERIFY(file.read(1024, &bytes));
        QCOMPARE(bytes, original);

        QVERIFY(QFile::remove(path));
        if (hardLink)
            QVERIFY(::link(QFile::encodeName(otherPath), QFile::encodeName(path)) == 0);
        else
            QVERIFY(QFile::rename(otherPath, path));
        QVERIFY(!file.writeInPlace("<new/>"));
        QCOMPARE(fileBytes(path), other);
        if (hardLink)
            QCOMPARE(fileBytes(otherPath), other);

        QCOMPARE(file.replace("<new/>"), FolderFile::Replacement::Replaced);
        QCOMPARE(fileBytes(path), QByteArray("<new/>"));
        if (hardLink)
            QCOMPARE(fileBytes(otherPath), other);
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{fileName});
    }

    void nameIsAPlainNameInTheFolder_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("name");
        QTest::newRow("no folder") << QString() << fileName;
        QTest::newRow("no name") << "." << QString();
        QTest::newRow("a path for a name") << "/"
                                           << "etc/passwd";
        QTest::newRow("the folder above") << "."
                                          << "..";
    }
    void nameIsAPlainNameInTheFolder()
    {
        QFETCH(QString, folder);
        QFETCH(QString, name);
        FolderFile file;
        QVERIFY(!file.open(folder, name));
        QByteArray bytes;
        QVERIFY(!file.read(1024, &bytes));
        QCOMPARE(file.replace("x"), FolderFile::Replacement::Failed);
    }
};

QTEST_GUILESS_MAIN(tst_folderfile)
#include "tst_folderfile.moc"
