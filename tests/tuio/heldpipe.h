#pragma once
// A named pipe the test holds open at both ends: opening it never waits, and what was written
// into it stays there until someone reads it, so a test sees whether a reader took any of it.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

class HeldPipe
{
public:
    HeldPipe(const QString &path, const QByteArray &content)
    {
        const QByteArray name = QFile::encodeName(path);
        if (::mkfifo(name.constData(), 0666) != 0)
            return;
        m_handle = ::open(name.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        if (m_handle >= 0 && ::write(m_handle, content.constData(), size_t(content.size())) !=
                                 ssize_t(content.size()))
            release();
    }
    ~HeldPipe() { release(); }
    HeldPipe(const HeldPipe &) = delete;
    HeldPipe &operator=(const HeldPipe &) = delete;

    bool isOpen() const { return m_handle >= 0; }
    // Takes what is still in the pipe.
    QByteArray unread()
    {
        QByteArray bytes;
        char buffer[4096];
        ssize_t count = 0;
        while (m_handle >= 0 && (count = ::read(m_handle, buffer, sizeof buffer)) > 0)
            bytes.append(buffer, int(count));
        return bytes;
    }
    // From now on the pipe has no writer: a blocking open for reading would wait for ever.
    void release()
    {
        if (m_handle >= 0)
            ::close(m_handle);
        m_handle = -1;
    }

private:
    int m_handle = -1;
};
