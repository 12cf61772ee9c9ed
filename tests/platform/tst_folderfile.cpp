// A file reached through a handle on its folder: what carries the name after the file was read
// is never written in its place.
#include "platform/folderfile.h"
#include "support/filebytes.h"
#include "support/folderflag.h"

#include <QDir>
#include <QMap>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <linux/capability.h>
#include <optional>
#include <sys/fsuid.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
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

// An ACL as the kernel keeps it: version 2, then tag, permissions and id of each entry,
// little-endian, ordered by tag.
struct AclEntry
{
    quint16 tag;
    quint16 permissions;
    quint32 id;
};
const quint16 owner = 0x01, namedUser = 0x02, group = 0x04, mask = 0x10, others = 0x20;
const quint32 noId = 0xffffffff;

QByteArray aclBytes(std::initializer_list<AclEntry> entries)
{
    QByteArray acl(4, '\0');
    qToLittleEndian<quint32>(2, acl.data());
    for (const AclEntry &entry : entries) {
        char bytes[8];
        qToLittleEndian<quint16>(entry.tag, bytes);
        qToLittleEndian<quint16>(entry.permissions, bytes + 2);
        qToLittleEndian<quint32>(entry.id, bytes + 4);
        acl.append(bytes, 8);
    }
    return acl;
}

// The access ACL of a 0600 file that the user `reader` may read too.
QByteArray aclWithReader(quint32 reader)
{
    return aclBytes({{owner, 6, noId},
                     {namedUser, 4, reader},
                     {group, 0, noId},
                     {mask, 4, noId},
                     {others, 0, noId}});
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
bool setAttribute(const QString &path, const char *name, const QByteArray &value)
{
    return ::setxattr(QFile::encodeName(path).constData(), name, value.constData(),
                      size_t(value.size()), 0) == 0;
}

// What a user whose group is `group` may do with a file: "rw", "r-", "-w" or "--", as the file
// system decides it (root's own rights set aside while it asks).
QString accessOf(const QString &path, uid_t user, gid_t group)
{
    ::setfsgid(group);
    ::setfsuid(user);
    const QByteArray name = QFile::encodeName(path);
    QString access;
    for (const int flags : {O_RDONLY, O_WRONLY}) {
        const int handle = ::open(name.constData(), flags | O_NOFOLLOW | O_CLOEXEC);
        access += handle < 0 ? '-' : flags == O_RDONLY ? 'r' : 'w';
        if (handle >= 0)
            ::close(handle);
    }
    ::setfsuid(0);
    ::setfsgid(0);
    return access;
}

// Takes CAP_FOWNER out of the process's effective set, as root runs in some containers.
bool dropOwnerOverride()
{
    __user_cap_header_struct header = {_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    if (::syscall(SYS_capget, &header, data) != 0)
        return false;
    data[CAP_TO_INDEX(CAP_FOWNER)].effective &= ~CAP_TO_MASK(CAP_FOWNER);
    return ::syscall(SYS_capset, &header, data) == 0;
}

// Writes a new file until the file system has no room left; true when it ran out of room.
bool takeAllRoom(const QString &path)
{
    const int handle =
        ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    const QByteArray block(4096, 'x');
    while (handle >= 0 && ::write(handle, block.constData(), size_t(block.size())) > 0) {
    }
    const bool full = handle >= 0 && errno == ENOSPC;
    if (handle >= 0)
        ::close(handle);
    return full;
}
// Replaces the file in the folder with new bytes, and checks that the new file has exactly the
// old one's extended attributes and mode.
void replaceKeepingAttributesAndMode(const QString &folder)
{
    const QString path = QDir(folder).filePath(fileName);
    const QMap<QByteArray, QByteArray> attributes = attributesOf(path);
    const struct stat old = statusOf(path);
    FolderFile file;
    QVERIFY(file.open(folder, fileName));
    QCOMPARE(file.replace("<new/>"), FolderFile::Replacement::Replaced);
    const struct stat replaced = statusOf(path);
    QVERIFY(replaced.st_ino != old.st_ino);
    QCOMPARE(fileBytes(path), QByteArray("<new/>"));
    QCOMPARE(attributesOf(path).keys(), attributes.keys()); // names the one too many or missing
    QCOMPARE(attributesOf(path), attributes);
    QCOMPARE(uint(replaced.st_mode & 07777), uint(old.st_mode & 07777));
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
        replaceKeepingAttributesAndMode(folder.path());
    }

    // The folder has a default ACL naming another account, which a new file made in it takes.
    // The replacement has exactly the old file's ACL (none, or its own) and mode, so that neither
    // that account nor a member of the file's group may do more or less with it than before.
    void aReplacementTakesNoneOfTheFoldersDefaultAcl_data()
    {
        QTest::addColumn<uint>("mode");
        QTest::addColumn<QByteArray>("acl");
        QTest::newRow("0664, no ACL") << 0664u << QByteArray();
        QTest::newRow("0640, no ACL: the account may not read it") << 0640u << QByteArray();
        QTest::newRow("an ACL of its own") << 0600u << aclWithReader(4102);
    }
    void aReplacementTakesNoneOfTheFoldersDefaultAcl()
    {
        if (::geteuid() != 0)
            QSKIP("giving a file to another group and asking as other users needs root");
        QFETCH(uint, mode);
        QFETCH(QByteArray, acl);
        const uid_t account = 4102, member = 4300;
        const gid_t fileGroup = 4200;
        QTemporaryDir folder;
        const QString path = QDir(folder.path()).filePath(fileName);
        const QByteArray name = QFile::encodeName(path);
        QVERIFY(writeBytes(path, original));
        QVERIFY(::chown(name.constData(), 0, fileGroup) == 0 &&
                ::chmod(name.constData(), mode) == 0);
        QVERIFY(::chmod(QFile::encodeName(folder.path()).constData(), 0755) == 0);
        if (!acl.isEmpty() && !setAttribute(path, "system.posix_acl_access", acl))
            QSKIP("the file system takes no ACL");
        const QByteArray folderDefault = aclBytes({{owner, 7, noId},
                                                   {namedUser, 7, account},
                                                   {group, 5, noId},
                                                   {mask, 7, noId},
                                                   {others, 5, noId}});
        if (!setAttribute(folder.path(), "system.posix_acl_default", folderDefault))
            QSKIP("the file system takes no ACL");
        const QString accountMay = accessOf(path, account, account);
        const QString memberMay = accessOf(path, member, fileGroup);
        replaceKeepingAttributesAndMode(folder.path());
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(accessOf(path, account, account), accountMay);
        QCOMPARE(accessOf(path, member, fileGroup), memberMay);
    }

    // A folder where a new file could be made but never renamed over the name nor removed again:
    // nothing is made, and the file is written in place. Root may still replace a file of
    // another user's in a sticky folder as long as it overrides file owners.
    void aFolderThatKeepsItsNamesIsWrittenInPlace_data()
    {
        QTest::addColumn<QString>("folderKind");
        QTest::addColumn<bool>("ownerOverride");
        QTest::addColumn<int>("result");
        const int refused = int(FolderFile::Replacement::NameRefused);
        QTest::newRow("append-only") << "append-only" << true << refused;
        QTest::newRow("sticky and another's, without CAP_FOWNER") << "sticky" << false << refused;
        QTest::newRow("sticky and another's, with CAP_FOWNER")
            << "sticky" << true << int(FolderFile::Replacement::Replaced);
    }
    void aFolderThatKeepsItsNamesIsWrittenInPlace()
    {
        if (::geteuid() != 0)
            QSKIP("flagging a folder or giving it to another user needs root");
        QFETCH(QString, folderKind);
        QFETCH(bool, ownerOverride);
        QFETCH(int, result);
        const uid_t other = 4102;
        QTemporaryDir folder;
        const QString path = QDir(folder.path()).filePath(fileName);
        const QByteArray folderName = QFile::encodeName(folder.path());
        QVERIFY(writeBytes(path, original));
        const bool appendOnly = folderKind == "append-only";
        std::optional<FolderFlag> flag;
        if (appendOnly && !flag.emplace(folder.path(), FS_APPEND_FL).isSet())
            QSKIP("the file system takes no append-only flag");
        if (!appendOnly) {
            QVERIFY(::chown(folderName.constData(), other, other) == 0 &&
                    ::chmod(folderName.constData(), 01777) == 0);
            QVERIFY(::chown(QFile::encodeName(path).constData(), other, other) == 0);
        }
        FolderFile file;
        QVERIFY(file.open(folder.path(), fileName));
        QByteArray bytes;
        QVERIFY(file.read(1024, &bytes));
        const ino_t inode = statusOf(path).st_ino;

        // In a child, so that the dropped capability ends with it.
        const int replaced = exitCodeOfChild([&] {
            if (!ownerOverride && !dropOwnerOverride())
                return 100;
            return int(file.replace("<new/>"));
        });
        QCOMPARE(replaced, result);
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{fileName});
        if (replaced == int(FolderFile::Replacement::Replaced)) {
            QVERIFY(statusOf(path).st_ino != inode);
        } else {
            QVERIFY(file.writeInPlace("<new/>", bytes));
            QCOMPARE(statusOf(path).st_ino, inode);
        }
        QCOMPARE(fileBytes(path), QByteArray("<new/>"));
        QCOMPARE(uint(statusOf(path).st_uid), appendOnly ? 0u : uint(other));
    }

    // A shorter text written in place on a small file system of the test's own, where another
    // process takes all the room left just as a sync fails. The first sync is before the cut: the
    // old text is written back whole, into room the file has kept. The second is after it: the
    // new text is whole already, and writing the old one back would need the room given away.
    // Either way the save reports the failure.
    void aFailedShorterInPlaceWriteLeavesOneWholeTextOnAFullDisk_data()
    {
        QTest::addColumn<int>("failingSync");
        QTest::addColumn<bool>("oldTextStays");
        QTest::newRow("the sync before the cut fails") << 1 << true;
        QTest::newRow("the sync after the cut fails") << 2 << false;
    }
    void aFailedShorterInPlaceWriteLeavesOneWholeTextOnAFullDisk()
    {
        if (::geteuid() != 0)
            QSKIP("mounting a small file system needs root");
        QFETCH(int, failingSync);
        QFETCH(bool, oldTextStays);
        QTemporaryDir folder;
        const QByteArray mountPoint = QFile::encodeName(folder.path());
        if (::mount("tst_folderfile", mountPoint.constData(), "tmpfs",
                    MS_NOSUID | MS_NODEV | MS_NOEXEC, "size=64k") != 0)
            QSKIP("no file system can be mounted here");
        const auto unmount = qScopeGuard([&] { ::umount2(mountPoint.constData(), MNT_DETACH); });
        const QString path = QDir(folder.path()).filePath(fileName);
        const QByteArray old = filled(8729, "<old/>");
        const QByteArray content = filled(5657, "<new/>");
        QVERIFY(writeBytes(path, old));
        FolderFile file;
        QVERIFY(file.open(folder.path(), fileName));
        QByteArray bytes;
        QVERIFY(file.read(1024 * 1024, &bytes));

        int syncs = 0;
        bool full = false;
        const QString filler = QDir(folder.path()).filePath(QStringLiteral("other"));
        FolderFile::setSyncForTests([&](int handle) {
            if (++syncs != failingSync)
                return ::fsync(handle);
            full = takeAllRoom(filler);
            errno = EIO;
            return -1;
        });
        const auto realSync = qScopeGuard([] { FolderFile::setSyncForTests({}); });
        QVERIFY(!file.writeInPlace(content, bytes));
        QVERIFY(full);
        const QByteArray left = fileBytes(path);
        QCOMPARE(left.size(), oldTextStays ? old.size() : content.size());
        QCOMPARE(left, oldTextStays ? old : content);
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
