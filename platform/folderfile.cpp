#include "platform/folderfile.h"

#include <QFile>
#include <QRandomGenerator>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <linux/capability.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {
// The name is never followed as a link nor waited on (a named pipe without a writer); a device
// there never becomes the controlling terminal; no handle outlives an exec.
constexpr int nameFlags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

std::atomic<bool> noFallocate{false};

std::function<int(int)> &syncForTests()
{
    static std::function<int(int)> sync;
    return sync;
}

bool syncFile(int handle)
{
    return (syncForTests() ? syncForTests()(handle) : ::fsync(handle)) == 0;
}

// The access ACL the kernel keeps in the mode's place, and gives a new file from its folder's
// default ACL.
constexpr char accessAcl[] = "system.posix_acl_access";

bool writeWhole(int handle, const QByteArray &content, off_t offset)
{
    qint64 done = 0;
    while (done < content.size()) {
        const ssize_t written = ::pwrite(handle, content.constData() + done,
                                         size_t(content.size() - done), offset + done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        done += written;
    }
    return true;
}

// Room for `length` bytes before the file's bytes are touched, so that a full disk refuses the
// write instead of cutting the file. fallocate reserves it without changing the file; where the
// file system has none, zeros written past the end take it, and are cut off again when they fail.
bool reserve(int handle, off_t size, off_t length)
{
    if (length <= size)
        return true;
    if (!noFallocate) {
        int result = 0;
        do
            result = ::fallocate(handle, FALLOC_FL_KEEP_SIZE, 0, length);
        while (result != 0 && errno == EINTR);
        if (result == 0)
            return true;
        if (errno != EOPNOTSUPP && errno != ENOSYS) {
            ::ftruncate(handle, size); // gives back what it did reserve past the end
            return false;
        }
    }
    if (writeWhole(handle, QByteArray(int(length - size), '\0'), size))
        return true;
    ::ftruncate(handle, size);
    return false;
}

// The bytes a call of the xattr family fills, asked for its size first; a list or value that
// grows in between is asked for again.
template <typename Call> bool attributeBytes(Call call, QByteArray *bytes)
{
    for (int attempt = 0; attempt < 8; ++attempt) {
        const ssize_t size = call(nullptr, 0);
        if (size < 0)
            return false;
        bytes->resize(int(size));
        const ssize_t got = call(bytes->data(), size_t(bytes->size()));
        if (got >= 0) {
            bytes->resize(int(got));
            return true;
        }
        if (errno != ERANGE)
            return false;
    }
    return false;
}

// The names of a file's extended attributes this user may see; none on a file system without them.
bool attributeNames(int handle, QList<QByteArray> *names)
{
    QByteArray bytes;
    const auto list = [handle](char *buffer, size_t size) {
        return ::flistxattr(handle, buffer, size);
    };
    names->clear();
    if (!attributeBytes(list, &bytes))
        return errno == ENOTSUP;
    for (const QByteArray &name : bytes.split('\0')) {
        if (!name.isEmpty())
            names->append(name);
    }
    return true;
}

// Every extended attribute of `to` that `from` lacks removed, the access ACL first: a new file
// has the folder's default ACL, and while it has one, fchmod sets the ACL's mask instead of the
// group's bits. False when one of them stays.
bool removeAttributesLacking(int from, int to)
{
    QList<QByteArray> kept, names;
    if (!attributeNames(from, &kept) || !attributeNames(to, &names))
        return false;
    std::stable_partition(names.begin(), names.end(),
                          [](const QByteArray &name) { return name == accessAcl; });
    for (const QByteArray &name : qAsConst(names)) {
        if (!kept.contains(name) && ::fremovexattr(to, name.constData()) != 0 && errno != ENODATA)
            return false;
    }
    return true;
}

// Every extended attribute of one file set on another: its ACL, the user's attributes, the
// security labels where this user may set them. False when one of them cannot be set.
bool copyAttributes(int from, int to)
{
    QList<QByteArray> names;
    if (!attributeNames(from, &names))
        return false;
    for (const QByteArray &name : qAsConst(names)) {
        QByteArray value, current;
        const auto valueOf = [&name](int handle) {
            return [handle, &name](char *bytes, size_t size) {
                return ::fgetxattr(handle, name.constData(), bytes, size);
            };
        };
        if (!attributeBytes(valueOf(from), &value)) {
            if (errno == ENODATA) // removed meanwhile
                continue;
            return false;
        }
        // The new file may have it already (a label the folder gives): setting it anew could be
        // refused where it needs no change.
        if (attributeBytes(valueOf(to), &current) && current == value)
            continue;
        if (::fsetxattr(to, name.constData(), value.constData(), size_t(value.size()), 0) != 0)
            return false;
    }
    return true;
}

// Whether an append-only or immutable flag keeps the names of a folder, or the file its name;
// false where the file system does not tell.
bool keepsItsNames(int handle, struct statx *status)
{
    const unsigned wanted = STATX_MODE | STATX_UID;
    if (::statx(handle, "", AT_EMPTY_PATH | AT_SYMLINK_NOFOLLOW, wanted, status) != 0)
        return false;
    const __u64 fixed = STATX_ATTR_APPEND | STATX_ATTR_IMMUTABLE;
    return (status->stx_attributes & status->stx_attributes_mask & fixed) != 0;
}

bool hasOwnerOverride()
{
    __user_cap_header_struct header = {_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    return ::syscall(SYS_capget, &header, data) == 0 &&
           (data[CAP_TO_INDEX(CAP_FOWNER)].effective & CAP_TO_MASK(CAP_FOWNER)) != 0;
}

int closeHandle(int handle)
{
    return handle >= 0 ? ::close(handle) : 0;
}

// The new file's name beside the old one, as Qt's own save names it: the name and six letters.
QByteArray freshName(const QByteArray &name)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QByteArray fresh = name + '.';
    for (int i = 0; i < 6; ++i)
        fresh += letters[QRandomGenerator::system()->bounded(int(sizeof letters) - 1)];
    return fresh;
}
} // namespace

FolderFile::~FolderFile()
{
    close();
}

void FolderFile::close()
{
    closeHandle(m_file);
    closeHandle(m_folder);
    m_file = m_folder = -1;
}

bool FolderFile::open(const QString &folder, const QString &name)
{
    close();
    m_name = QFile::encodeName(name);
    if (folder.isEmpty() || m_name.isEmpty() || m_name.contains('/') || m_name == "." ||
        m_name == "..")
        return false;
    m_folder = ::open(QFile::encodeName(folder).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (m_folder < 0)
        return false;
    m_file = ::openat(m_folder, m_name.constData(), O_RDONLY | nameFlags);
    struct stat status = {};
    if (m_file < 0 || ::fstat(m_file, &status) != 0 || !S_ISREG(status.st_mode)) {
        close();
        return false;
    }
    m_device = status.st_dev;
    m_inode = status.st_ino;
    m_owner = status.st_uid;
    m_group = status.st_gid;
    m_mode = status.st_mode & 07777;
    m_size = status.st_size;
    return true;
}

bool FolderFile::read(qint64 maxBytes, QByteArray *bytes) const
{
    if (m_file < 0 || maxBytes < 0)
        return false;
    // No buffer of the whole limit for a file of a few hundred bytes.
    const qint64 wanted = maxBytes + 1;
    QByteArray buffer(int(qBound<qint64>(0, m_size, maxBytes) + 1), Qt::Uninitialized);
    qint64 done = 0;
    while (done < wanted) {
        if (done == buffer.size())
            buffer.resize(int(qMin(wanted, qint64(buffer.size()) * 2)));
        const ssize_t count =
            ::pread(m_file, buffer.data() + done, size_t(buffer.size() - done), done);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return false;
        if (count == 0)
            break;
        done += count;
    }
    buffer.resize(int(done));
    *bytes = buffer;
    return true;
}

FolderFile::Replacement FolderFile::replace(const QByteArray &content)
{
    if (m_file < 0)
        return Replacement::Failed;
    // Where the rename is refused, so mostly is the new file's removal: none is made there.
    if (!nameCanBeReplaced())
        return Replacement::NameRefused;
    QByteArray fresh;
    int handle = -1;
    for (int attempt = 0; attempt < 100 && handle < 0; ++attempt) {
        fresh = freshName(m_name);
        // O_EXCL creates the name or fails; it never follows a link there.
        handle =
            ::openat(m_folder, fresh.constData(), O_WRONLY | O_CREAT | O_EXCL | nameFlags, 0600);
        if (handle < 0 && errno != EEXIST)
            break;
    }
    if (handle < 0)
        return errno == EACCES || errno == EPERM ? Replacement::FolderRefused : Replacement::Failed;

    Replacement result = takeOwner(handle);
    if (result == Replacement::Replaced && !writeWhole(handle, content, 0))
        result = Replacement::Failed;
    // After the write, which would clear a file capability and, written by a user without
    // CAP_FSETID, the set-id bits.
    if (result == Replacement::Replaced)
        result = takeAttributesAndMode(handle);
    if (result == Replacement::Replaced && !syncFile(handle))
        result = Replacement::Failed;
    if (closeHandle(handle) != 0 && result == Replacement::Replaced)
        result = Replacement::Failed;
    if (result == Replacement::Replaced &&
        ::renameat(m_folder, fresh.constData(), m_folder, m_name.constData()) != 0)
        result = errno == EPERM || errno == EACCES ? Replacement::NameRefused : Replacement::Failed;
    if (result != Replacement::Replaced)
        ::unlinkat(m_folder, fresh.constData(), 0);
    return result;
}

// Append-only and immutable flags are checked on the folder and the file; a sticky folder lets
// only the folder's owner, the file's (whom the new file is given to) or a user with CAP_FOWNER
// rename over the name or remove the new file.
bool FolderFile::nameCanBeReplaced() const
{
    struct statx folder = {}, file = {};
    if (keepsItsNames(m_folder, &folder) || keepsItsNames(m_file, &file))
        return false;
    if (!(folder.stx_mask & STATX_MODE) || !(folder.stx_mode & S_ISVTX))
        return true;
    // The file system checks the file access user, which is the effective one unless changed.
    const uid_t user = uid_t(::setfsuid(uid_t(-1)));
    return user == folder.stx_uid || user == m_owner || hasOwnerOverride();
}

// The service may run as its own user and read the file alone: a replacement of root's would
// shut it out.
FolderFile::Replacement FolderFile::takeOwner(int handle) const
{
    struct stat status = {};
    if (::fstat(handle, &status) != 0)
        return Replacement::Failed;
    if ((status.st_uid != m_owner || status.st_gid != m_group) &&
        ::fchown(handle, m_owner, m_group) != 0)
        return errno == EPERM ? Replacement::OwnerRefused : Replacement::Failed;
    return Replacement::Replaced;
}

// The mode last: chown and the write clear the set-id bits, and only once the folder's default
// ACL is gone does fchmod set the group's bits. The ACL of the service's account goes with the
// name, or the name is written in place.
FolderFile::Replacement FolderFile::takeAttributesAndMode(int handle) const
{
    if (!removeAttributesLacking(m_file, handle) || !copyAttributes(m_file, handle))
        return Replacement::AttributesRefused;
    struct stat status = {};
    if (::fchmod(handle, m_mode) != 0 || ::fstat(handle, &status) != 0)
        return Replacement::Failed;
    // A set-group-id bit for a group the user is not in is dropped without an error.
    return (status.st_mode & 07777) == m_mode ? Replacement::Replaced
                                              : Replacement::AttributesRefused;
}

bool FolderFile::writeInPlace(const QByteArray &content, const QByteArray &previous)
{
    if (m_file < 0)
        return false;
    const int handle = ::openat(m_folder, m_name.constData(), O_WRONLY | nameFlags);
    if (handle < 0)
        return false;
    // Written only once it shows as the file that was read, with this name alone: through a
    // second name it would be a file elsewhere.
    struct stat status = {};
    bool ok = ::fstat(handle, &status) == 0 && S_ISREG(status.st_mode) &&
              status.st_dev == m_device && status.st_ino == m_inode && status.st_nlink == 1 &&
              reserve(handle, status.st_size, content.size());
    if (ok) {
        // Over the old bytes, synced, then cut to length: the room a cut gives back may be taken
        // at once, and writing the old bytes back must never need it. Once cut, the file holds
        // the new bytes whole, which the sync before the cut has made so: a failure after it is
        // reported, and nothing is written back into room the file no longer holds.
        const bool cut = writeWhole(handle, content, 0) && syncFile(handle) &&
                         ::ftruncate(handle, content.size()) == 0;
        if (!cut && writeWhole(handle, previous, 0) && ::ftruncate(handle, previous.size()) == 0)
            syncFile(handle);
        ok = cut && syncFile(handle);
    }
    ok = closeHandle(handle) == 0 && ok;
    QByteArray written;
    return ok && read(content.size(), &written) && written == content;
}

void FolderFile::setNoFallocateForTests(bool noFallocateForTests)
{
    noFallocate = noFallocateForTests;
}

void FolderFile::setSyncForTests(std::function<int(int)> syncForTest)
{
    syncForTests() = std::move(syncForTest);
}
