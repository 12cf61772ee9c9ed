#pragma once
// Redirects a standard stream into the hidden log widget, one whole line per paragraph.
//
// Threads: any thread may write to the stream; the widget is only touched on the thread that
// constructed the stream (the GUI thread). Lines completed on other threads are queued and
// appended there, in the order they were completed.

#include <QObject>
#include <QPointer>
#include <QString>

#include <atomic>
#include <deque>
#include <mutex>
#include <ostream>
#include <streambuf>
#include <string>

class QTextEdit;

// Asks the GUI thread to drain: a queued signal, so the request carries nothing of ours from the
// writing thread to the GUI thread. A posted functor would be written on one and read on the
// other, ordered only inside Qt's own event queue, which the thread sanitizer cannot see.
class QDebugStreamDrain : public QObject
{
    Q_OBJECT
signals:
    void wanted();
};

// A stream buffer without a buffer of its own: every character and block goes to write().
class WriteThroughBuffer : public std::basic_streambuf<char>
{
protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char *text, std::streamsize count) override;
    virtual void write(const char *text, std::size_t count) = 0;
};

// Keeps what is written to a stream from the program's start until the log stream takes its
// place, so the lines written before the log widget exists reach the log too. Threads: any thread
// may write; construction and destruction on the GUI thread.
class StartupLogBuffer : public WriteThroughBuffer
{
public:
    // Installs itself as the stream's buffer.
    explicit StartupLogBuffer(std::ostream &stream);
    // When no log stream took over, gives the stream its previous buffer back and writes what it
    // kept there.
    ~StartupLogBuffer() override;
    StartupLogBuffer(const StartupLogBuffer &) = delete;
    StartupLogBuffer &operator=(const StartupLogBuffer &) = delete;

protected:
    void write(const char *text, std::size_t count) override;

private:
    friend class QDebugStream;

    std::ostream &m_stream;
    std::streambuf *const m_oldBuffer;
    std::mutex m_mutex;
    std::string m_kept;               // guarded by m_mutex
    std::streambuf *m_next = nullptr; // the log stream once it took over, guarded by m_mutex
};

class QDebugStream : public WriteThroughBuffer
{
public:
    // The widget keeps at most this many paragraphs; older ones fall off the top.
    static constexpr int maxLogBlocks = 20000;

    // GUI thread. Installs itself as the stream's buffer; when that is a StartupLogBuffer, its
    // kept text comes first and the buffer before it is the one given back. When the environment
    // variable TOUCHFRAME_LOG_STDERR is "1", completed lines are also written to standard error.
    QDebugStream(std::ostream &stream, QTextEdit *textEdit);
    // GUI thread, after every other writer has ended: gives the stream its previous buffer back,
    // then appends what is still queued and the pending text of the unfinished line.
    ~QDebugStream() override;
    QDebugStream(const QDebugStream &) = delete;
    QDebugStream &operator=(const QDebugStream &) = delete;

protected:
    int sync() override;
    void write(const char *text, std::size_t count) override;

private:
    bool cutLines(const char *text, std::size_t count);
    void deliver();
    void drain();

    std::ostream &m_stream;
    std::streambuf *m_oldBuffer;
    std::string m_pending; // bytes of the unfinished line, guarded by m_mutex
    QPointer<QTextEdit> m_textEdit;

    std::mutex m_mutex; // a standard mutex, so the thread sanitizer sees it
    std::deque<QString> m_lines; // completed lines not yet in the widget, guarded by m_mutex
    std::atomic<bool> m_drainPosted{false};
    bool m_draining = false; // GUI thread only
    const bool m_mirror;
    QDebugStreamDrain m_context; // target of queued drains; they die with the stream
};
