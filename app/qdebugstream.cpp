#include "app/qdebugstream.h"

#include <QTextEdit>
#include <QThread>

#include <cstdio>

WriteThroughBuffer::int_type WriteThroughBuffer::overflow(int_type c)
{
    // An end-of-file "character" adds nothing; answering with it would mark the stream bad.
    if (traits_type::eq_int_type(c, traits_type::eof()))
        return traits_type::not_eof(c);
    const char byte = traits_type::to_char_type(c);
    write(&byte, 1);
    return c;
}

std::streamsize WriteThroughBuffer::xsputn(const char *text, std::streamsize count)
{
    if (count > 0)
        write(text, std::size_t(count));
    return count;
}

StartupLogBuffer::StartupLogBuffer(std::ostream &stream)
    : m_stream(stream), m_oldBuffer(stream.rdbuf())
{
    m_stream.rdbuf(this);
}

StartupLogBuffer::~StartupLogBuffer()
{
    if (m_next)
        return;
    m_stream.rdbuf(m_oldBuffer);
    if (m_oldBuffer)
        m_oldBuffer->sputn(m_kept.data(), std::streamsize(m_kept.size()));
}

void StartupLogBuffer::write(const char *text, std::size_t count)
{
    std::streambuf *next = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        next = m_next;
        if (!next) {
            m_kept.append(text, count);
            return;
        }
    }
    // A writer that took the stream's buffer before the log stream replaced it.
    next->sputn(text, std::streamsize(count));
}

QDebugStream::QDebugStream(std::ostream &stream, QTextEdit *textEdit)
    : m_stream(stream), m_oldBuffer(stream.rdbuf()), m_textEdit(textEdit),
      m_mirror(qEnvironmentVariable("TOUCHFRAME_LOG_STDERR") == QLatin1String("1"))
{
    if (m_textEdit)
        m_textEdit->document()->setMaximumBlockCount(maxLogBlocks);
    QObject::connect(
        &m_context, &QDebugStreamDrain::wanted, &m_context, [this] { drain(); },
        Qt::QueuedConnection);
    if (auto *startup = dynamic_cast<StartupLogBuffer *>(m_oldBuffer)) {
        // Under the start buffer's lock, so that what other threads still write through it
        // comes after what it kept.
        std::lock_guard<std::mutex> startupLock(startup->m_mutex);
        std::lock_guard<std::mutex> lock(m_mutex);
        cutLines(startup->m_kept.data(), startup->m_kept.size());
        startup->m_kept.clear();
        startup->m_next = this;
        m_oldBuffer = startup->m_oldBuffer;
    }
    m_stream.rdbuf(this);
    drain();
}

QDebugStream::~QDebugStream()
{
    m_stream.rdbuf(m_oldBuffer);
    drain();
    if (!m_pending.empty()) {
        const QString rest = QString::fromUtf8(m_pending.data(), int(m_pending.size()));
        if (m_mirror)
            std::fprintf(stderr, "%s\n", m_pending.c_str());
        m_pending.clear();
        if (m_textEdit)
            m_textEdit->append(rest);
    }
}

int QDebugStream::sync()
{
    return 0;
}

void QDebugStream::write(const char *text, std::size_t count)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!cutLines(text, count))
            return;
    }
    deliver();
}

// With m_mutex held. True when a line was completed.
bool QDebugStream::cutLines(const char *text, std::size_t count)
{
    m_pending.append(text, count);
    // Cut at '\n' bytes and decode whole lines only, so a character split across writes stays
    // intact.
    std::size_t start = 0;
    for (std::size_t newline = m_pending.find('\n'); newline != std::string::npos;
         newline = m_pending.find('\n', start)) {
        if (m_mirror)
            std::fprintf(stderr, "%.*s\n", int(newline - start), m_pending.data() + start);
        m_lines.push_back(QString::fromUtf8(m_pending.data() + start, int(newline - start)));
        start = newline + 1;
    }
    if (start == 0)
        return false;
    m_pending.erase(0, start);
    return true;
}

void QDebugStream::deliver()
{
    if (QThread::currentThread() == m_context.thread()) {
        drain();
        return;
    }
    if (!m_drainPosted.exchange(true))
        emit m_context.wanted();
}

void QDebugStream::drain()
{
    // A line logged while appending (a slot on the widget) is picked up by the running loop.
    if (m_draining)
        return;
    m_draining = true;
    m_drainPosted = false;
    for (;;) {
        QString line;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_lines.empty())
                break;
            line = std::move(m_lines.front());
            m_lines.pop_front();
        }
        // Never call the widget with the lock held: a write from one of its slots would deadlock.
        if (m_textEdit)
            m_textEdit->append(line);
    }
    m_draining = false;
}
