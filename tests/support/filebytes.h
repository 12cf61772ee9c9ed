#pragma once
// Whole files as bytes, for tests that write or compare files.

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QString>

// The file's bytes; empty when it cannot be read.
inline QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// True when every byte was written.
inline bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Writes the bytes and sets the modification time back to the file's earlier one, as a rewrite
// within one time stamp tick leaves it.
inline bool rewriteWithinOneTick(const QString &path, const QByteArray &bytes)
{
    const QDateTime before = QFileInfo(path).lastModified();
    if (!before.isValid() || !writeBytes(path, bytes))
        return false;
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadWrite) ||
            !file.setFileTime(before, QFileDevice::FileModificationTime))
            return false;
    }
    return QFileInfo(path).lastModified() == before;
}
