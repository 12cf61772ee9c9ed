#pragma once
// A file reached by its name through a handle on its folder. The name is opened without
// following a symbolic link and without waiting (a named pipe there has no writer to wait for),
// and only a regular file is taken. A replacement is made under a fresh name in the same folder
// and renamed over the name, which replaces the name itself: whatever the name has been changed
// to meanwhile, nothing outside the folder is written. Any thread; one thread per object.
// setNoFallocateForTests and setSyncForTests are for a test alone, before any other thread uses
// a FolderFile.

#include <QByteArray>
#include <QString>

#include <functional>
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
        NameRefused,       // nor a rename over the name (append-only, immutable, sticky)
        OwnerRefused,      // the new file cannot be given the old one's owner and group
        AttributesRefused, // nor exactly the old one's extended attributes (an ACL, a label)
                           // and mode
        Failed,
    };
    // A new file under a fresh name in the folder, given the owner, group, mode and extended
    // attributes of the file that was opened and no others (none of the folder's default ACL),
    // written, synced and renamed over the name. Only a Replaced leaves the new file behind; where
    // the name is known to refuse a rename, no new file is made.
    Replacement replace(const QByteArray &content);
    // Writes over the file that was opened, which keeps its owner, group, ACL and other
    // attributes, but not a file capability, which the write clears (as it clears the set-id
    // bits for a user without CAP_FSETID): through a handle on the name opened for writing
    // without following a link, that must be the same file and have no other name. The space
    // for the content is reserved first: when it cannot be, the file is left as it was; when the
    // write or its sync fails after all, `previous` (the file as it was read) is written back, in
    // room the file still holds. Once the file is cut to the content's length, the content is
    // whole and stays, also when the last sync fails (false all the same). Read back afterwards
    // through the handle that was read.
    bool writeInPlace(const QByteArray &content, const QByteArray &previous);

    // Reserves the space as on a file system without fallocate, by writing it.
    static void setNoFallocateForTests(bool noFallocate);
    // Syncs a file through `sync`, which returns as fsync does, instead of fsync; empty for fsync.
    static void setSyncForTests(std::function<int(int handle)> sync);

private:
    void close();
    // False where the folder or the file is known to refuse a rename over the name.
    bool nameCanBeReplaced() const;
    // Replaced when the new file has the old one's owner and group.
    Replacement takeOwner(int handle) const;
    // Replaced when the new file has exactly the old one's extended attributes and mode.
    Replacement takeAttributesAndMode(int handle) const;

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
