#pragma once
// An inode flag of a folder (append-only, immutable) set while the object lives, as chattr sets
// it. Declared after the folder's QTemporaryDir, it is cleared before the folder is removed.

#include <QFile>
#include <QString>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

class FolderFlag
{
public:
    FolderFlag(const QString &path, int flag) : m_path(QFile::encodeName(path)), m_flag(flag)
    {
        m_set = change(true);
    }
    ~FolderFlag()
    {
        if (m_set)
            change(false);
    }
    FolderFlag(const FolderFlag &) = delete;
    FolderFlag &operator=(const FolderFlag &) = delete;

    // False where the file system or the user's rights refuse the flag.
    bool isSet() const { return m_set; }

private:
    bool change(bool on) const
    {
        const int handle = ::open(m_path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        int flags = 0;
        bool ok = handle >= 0 && ::ioctl(handle, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? flags | m_flag : flags & ~m_flag;
        ok = ok && ::ioctl(handle, FS_IOC_SETFLAGS, &flags) == 0;
        if (handle >= 0)
            ::close(handle);
        return ok;
    }

    QByteArray m_path;
    int m_flag;
    bool m_set = false;
};
