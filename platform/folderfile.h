#pragma once
// A file reached by its name through a handle on its folder. The name is opened without
// following a symbolic link and without waiting (a named pipe there has no writer to wait for),
// and only a regular file is taken. A replacement is made under a fresh name in the same folder
// and renamed over the name, which replaces the name itself: whatever the name has been changed
// to meanwhile, nothing outside the folder is written. Any thread; one thread per object.
// setNoFallocateForTests is for a test alone, before any other thread uses a FolderFile.

#include <QByteArray>
#include <QString>

#include <sys/types.h>

class FolderFile
{
public:
    FolderFile() = default;
    FolderFile(const FolderFile &) = delete;
    FolderFile &operator=(const FolderFile &) = delete;
    ~FolderFile();

    // The folder's path is resolved once, here; the name is a plain name within it. False when
    // either cannot be opened, or the name is a link or no regular file.
    bool open(const QString &folder, const QString &name);
    // The file's bytes from its start, no more than maxBytes + 1 of them, so that a larger file
    // shows as one. False on a read error.
    bool read(qint64 maxBytes, QByteArray *bytes) const;

    enum class Replacement {
        Replaced,
        FolderRefused,     // the folder takes no new file from this user
        OwnerRefused,      // the new file cannot be given the old one's owner and group
        AttributesRefused, // nor one of the old one's extended attributes (an ACL, a label)
        Failed,
    };
    // A new file under a fresh name in the folder, given the owner, group, mode and extended
    // attributes of the file that was opened, written, synced and renamed over the name. Only a
    // Replaced leaves the new file behind.
    Replacement replace(const QByteArray &content);
    // Writes over the file that was opened, which keeps its owner, mode and attributes: through a
    // handle on the name opened for writing without following a link, that must be the same file
    // and have no other name. The space for the content is reserved first: when it cannot be, the
    // file is left as it was; when the write fails after all, `previous` (the file as it was read)
    // is written back. Read back afterwards through the handle that was read.
    bool writeInPlace(const QByteArray &content, const QByteArray &previous);

    // Reserves the space as on a file system without fallocate, by writing it.
    static void setNoFallocateForTests(bool noFallocate);

private:
    void close();
    // Replaced when the new file has the old one's owner, group and mode.
    Replacement takeOwnerAndMode(int handle) const;

    int m_folder = -1;
    int m_file = -1;
    QByteArray m_name;
    dev_t m_device = 0;
    ino_t m_inode = 0;
    uid_t m_owner = 0;
    gid_t m_group = 0;
    mode_t m_mode = 0;
    off_t m_size = 0;
};
