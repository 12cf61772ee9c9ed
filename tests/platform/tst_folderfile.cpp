// A file reached through a handle on its folder: what carries the name after the file was read
// is never written in its place.
#include "platform/folderfile.h"
#include "support/filebytes.h"

#include <QDir>
#include <QMap>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {
const QString fileName = QStringLiteral("settings.xml");
const QByteArray original("<original/>");
const QByteArray other("<elsewhere/>");

// `length` bytes of a pattern, ending in a line break.
QByteArray filled(int length, const QByteArray &pattern)
{
    QByteArray bytes;
    while (bytes.size() < length - 1)
        bytes += pattern;
    bytes.resize(length - 1);
    return bytes + '\n';
}

// The exit code of `work` run in a child process; -1 when the child did not exit.
int exitCodeOfChild(const std::function<int()> &work)
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(work());
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

struct stat statusOf(const QString &path)
{
    struct stat status = {};
    ::stat(QFile::encodeName(path).constData(), &status);
    return status;
}

// The access ACL of a 0600 file that the user `reader` may read too, as the kernel keeps it:
// version 2, then tag, permissions and id of each entry, little-endian, ordered by tag.
QByteArray aclWithReader(quint32 reader)
{
    QByteArray acl(4, '\0');
    qToLittleEndian<quint32>(2, acl.data());
    const auto entry = [&acl](quint16 tag, quint16 permissions, quint32 id) {
        char bytes[8];
        qToLittleEndian<quint16>(tag, bytes);
        qToLittleEndian<quint16>(permissions, bytes + 2);
        qToLittleEndian<quint32>(id, bytes + 4);
        acl.append(bytes, 8);
    };
    const quint32 noId = 0xffffffff;
    entry(0x01, 6, noId);   // owner: rw
    entry(0x02, 4, reader); // the reader: r
    entry(0x04, 0, noId);   // group: none
    entry(0x10, 4, noId);   // mask: r
    entry(0x20, 0, noId);   // others: none
    return acl;
}

// Every extended attribute of a file this user may read, by name.
QMap<QByteArray, QByteArray> attributesOf(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    QMap<QByteArray, QByteArray> attributes;
    QByteArray names(4096, '\0');
    const ssize_t length = ::listxattr(name.constData(), names.data(), size_t(names.size()));
    if (length < 0)
        return attributes;
    names.resize(int(length));
    for (const QByteArray &attribute : names.split('\0')) {
        if (attribute.isEmpty())
            continue;
        QByteArray value(4096, '\0');
        const ssize_t size =
            ::getxattr(name.constData(), attribute.constData(), value.data(), size_t(value.size()));
        value.resize(size < 0 ? 0 : int(size));
        attributes.insert(attribute, size < 0 ? QByteArray("<unreadable>") : value);
    }
    return attributes;
}
} // namespace

class tst_folderfile : public QObject
{
    Q_OBJECT
private slots:
    // Between the read and an in-place write, another file takes the name, as a link to a file
    // elsewhere (hard, so the name itself is no link) or a file renamed over it; or the file read
    // has a second name elsewhere, through which it may be a file nobody meant to be written
    // here. The write goes into none of them; a replacement replaces the name and leaves the
    // other file as it was.
    void onlyTheFileThatWasReadIsWrittenInPlace_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("hard link to a file elsewhere") << "link elsewhere";
        QTest::newRow("another file renamed over the name") << "renamed over";
        QTest::newRow("the file read has a second name elsewhere") << "second name";
    }
    void onlyTheFileThatWasReadIsWrittenInPlace()
    {
        QFETCH(QString, change);
        QTemporaryDir folder, elsewhere;
        const QString path = QDir(folder.path()).filePath(fileName);
        const QString otherPath = elsewhere.filePath(QStringLiteral("other"));
        QVERIFY(writeBytes(path, original));
        if (change == "second name")
            QVERIFY(::link(QFile::encodeName(path), QFile::encodeName(otherPath)) == 0);
        else
            QVERIFY(writeBytes(otherPath, other));
        FolderFile file;
        QVERIFY(file.open(folder.path(), fileName));
        QByteArray bytes;
        QVERIFY(file.read(1024, &bytes));
        QCOMPARE(bytes, original);

        if (change == "link elsewhere") {
            QVERIFY(QFile::remove(path));
            QVERIFY(::link(QFile::encodeName(otherPath), QFile::encodeName(path)) == 0);
        } else if (change == "renamed over") {
            QVERIFY(QFile::remove(path));
            QVERIFY(QFile::rename(otherPath, path));
        }
        const QByteArray atTheName = change == "second name" ? original : other;
        const bool otherStays = change != "renamed over";
        QVERIFY(!file.writeInPlace("<new/>", original));
        QCOMPARE(fileBytes(path), atTheName);
        if (otherStays)
            QCOMPARE(fileBytes(otherPath), atTheName);

        QCOMPARE(file.replace("<new/>"), FolderFile::Replacement::Replaced);
        QCOMPARE(fileBytes(path), QByteArray("<new/>"));
        if (otherStays)
            QCOMPARE(fileBytes(otherPath), atTheName);
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{fileName});
    }

    // An in-place write that runs out of room, here a file size limit below the new length: the
    // file keeps its old bytes, whether the room was reserved by fallocate and the write failed
    // after all, or could not be taken on a file system without fallocate. Without a limit the
    // new bytes are written whole, longer or shorter than the old ones.
    void aFailedInPlaceWriteKeepsTheOldBytes_data()
    {
        QTest::addColumn<bool>("fallocate");
        QTest::addColumn<int>("newLength");
        QTest::addColumn<qint64>("limit");
        const qint64 none = -1;
        QTest::newRow("longer, limit below its length") << true << 5000 << qint64(4096);
        QTest::newRow("longer, limit below its length, no fallocate")
            << false << 5000 << qint64(4096);
        QTest::newRow("longer") << true << 5000 << none;
        QTest::newRow("longer, no fallocate") << false << 5000 << none;
        QTest::newRow("shorter") << true << 1000 << none;
    }
    void aFailedInPlaceWriteKeepsTheOldBytes()
    {
        QFETCH(bool, fallocate);
        QFETCH(int, newLength);
        QFETCH(qint64, limit);
        QTemporaryDir folder;
        const QString path = QDir(folder.path()).filePath(fileName);
        const QByteArray old = filled(3000, "<old/>");
        const QByteArray content = filled(newLength, "<new/>");
        QVERIFY(writeBytes(path, old));
        FolderFile file;
        QVERIFY(file.open(folder.path(), fileName));
        QByteArray bytes;
        QVERIFY(file.read(1024 * 1024, &bytes));

        // In a child, so that the limit and the ignored signal end with it.
        FolderFile::setNoFallocateForTests(!fallocate);
        const int written = exitCodeOfChild([&] {
            if (limit >= 0) {
                const rlimit size = {rlim_t(limit), rlim_t(limit)};
                if (std::signal(SIGXFSZ, SIG_IGN) == SIG_ERR || ::setrlimit(RLIMIT_FSIZE, &size))
                    return 2;
            }
            return file.writeInPlace(content, bytes) ? 0 : 1;
        });
        FolderFile::setNoFallocateForTests(false);
        QCOMPARE(written, limit >= 0 ? 1 : 0);
        QCOMPARE(fileBytes(path), limit >= 0 ? old : content);
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{fileName});
    }

    // The replacement is given the old file's extended attributes: the ACL through which the
    // service's account reads it, and the user's own.
    void aReplacementKeepsTheExtendedAttributes()
    {
        QTemporaryDir folder;
        const QString path = QDir(folder.path()).filePath(fileName);
        QVERIFY(writeBytes(path, original));
        const QByteArray name = QFile::encodeName(path);
        QVERIFY(::chmod(name.constData(), 0600) == 0);
        if (::setxattr(name.constData(), "user.keep", "1", 1, 0) != 0)
            QSKIP("the file system takes no user attributes");
        const QByteArray acl = aclWithReader(65534);
        if (::setxattr(name.constData(), "system.posix_acl_access", acl.constData(),
                       size_t(acl.size()), 0) != 0)
            QSKIP("the file system takes no ACL");
        const QMap<QByteArray, QByteArray> before = attributesOf(path);
        QCOMPARE(before.value("user.keep"), QByteArray("1"));
        QCOMPARE(before.value("system.posix_acl_access"), acl);
        const struct stat old = statusOf(path);

        FolderFile file;
        QVERIFY(file.open(folder.path(), fileName));
        QCOMPARE(file.replace("<new/>"), FolderFile::Replacement::Replaced);
        const struct stat replaced = statusOf(path);
        QVERIFY(replaced.st_ino != old.st_ino);
        QCOMPARE(fileBytes(path), QByteArray("<new/>"));
        QCOMPARE(attributesOf(path), before);
        QCOMPARE(uint(replaced.st_mode & 07777), uint(old.st_mode & 07777));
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
