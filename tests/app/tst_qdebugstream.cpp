/*
 * Checks QDebugStream, which takes over an std::ostream's buffer and turns the bytes written to it
 * into paragraphs of a QTextEdit, and StartupLogBuffer, which holds output written before that log
 * stream exists. Most tests build a stream over a std::stringbuf and a QTextEdit that starts with
 * initialText, write, then compare the widget's paragraphs both while the redirect lives and after
 * its destructor. The destructor must flush a pending unfinished line and give the stream its
 * previous buffer back. Further tests cover UTF-8 cut across writes, lines from two threads, a
 * bounded history and a mirror to standard error.
 */
#include "app/qdebugstream.h"
#include "platform/logline.h"

#include <QTemporaryFile>
#include <QTextEdit>
#include <QThread>
#include <QtTest>

#include <iostream>
#include <sstream>
#include <thread>

#include <unistd.h>

namespace {
// The widget's starting text and so its first paragraph; paragraphs() strips it so the expected
// lists hold only redirected output.
const QString initialText = QStringLiteral("coutTextEdit");

// The widget's paragraphs after its initial one.
QStringList paragraphs(const QTextEdit &edit)
{
    // Text "coutTextEdit\na" splits to {"coutTextEdit","a"} and gives {"a"}; the bare starting
    // text gives {}. The first entry is checked, not just dropped, because the bounded history can
    // push the starting text out.
    QStringList lines = edit.toPlainText().split('\n');
    if (!lines.isEmpty() && lines.first() == initialText)
        lines.removeFirst();
    return lines;
}

// How splitsLines feeds each write: CharByChar through single put calls, Blocks through one write
// call; carried as an int in the data column.
enum EntryPoint { CharByChar, Blocks };

// Exposes the protected overflow for the end-of-file case.
class OpenStream : public QDebugStream
{
public:
    using QDebugStream::overflow;
    using QDebugStream::QDebugStream;
};
} // namespace

class tst_qdebugstream : public QObject
{
    Q_OBJECT
private slots:
    // Every row runs once per entry point, named after overflow and xsputn. whileOpen is what the
    // widget must hold before the redirect ends, afterClose what it holds once the destructor has
    // flushed the pending rest: for "a\nb\nc\nrest", three lines appear at once and "rest" only at
    // the end.
    void splitsLines_data()
    {
        QTest::addColumn<int>("entry");
        QTest::addColumn<QStringList>("writes");
        QTest::addColumn<QStringList>("whileOpen");
        QTest::addColumn<QStringList>("afterClose");
        for (int entry : {CharByChar, Blocks}) {
            const char *name = entry == CharByChar ? "overflow" : "xsputn";
            QTest::addRow("%s: three lines and a rest", name)
                << entry << QStringList{"a\nb\nc\nrest"} << QStringList{"a", "b", "c"}
                << QStringList{"a", "b", "c", "rest"};
            QTest::addRow("%s: no newline stays pending", name)
                << entry << QStringList{"pending"} << QStringList{} << QStringList{"pending"};
            QTest::addRow("%s: line split over writes", name)
                << entry << QStringList{"ab", "c\nd", "e\n"} << QStringList{"abc", "de"}
                << QStringList{"abc", "de"};
            QTest::addRow("%s: empty lines", name)
                << entry << QStringList{"\n\n"} << QStringList{"", ""} << QStringList{"", ""};
            // A leading newline ends the line before it: "\nfirst" adds an empty paragraph at once
            // and keeps "first" pending until "\nsecond" ends it.
            QTest::addRow("%s: log lines start with their newline", name)
                << entry << QStringList{"\nfirst", "\nsecond"} << QStringList{"", "first"}
                << QStringList{"", "first", "second"};
        }
    }
    void splitsLines()
    {
        QFETCH(int, entry);
        QFETCH(QStringList, writes);
        QFETCH(QStringList, whileOpen);
        QFETCH(QStringList, afterClose);

        std::stringbuf previous;
        std::ostream stream(&previous);
        QTextEdit edit(initialText);
        {
            QDebugStream redirect(stream, &edit);
            // Constructing the redirect installs it as the stream's buffer.
            QCOMPARE(stream.rdbuf(), static_cast<std::streambuf *>(&redirect));
            for (const QString &write : writes) {
                const QByteArray bytes = write.toUtf8();
                if (entry == CharByChar) {
                    for (char c : bytes)
                        stream.put(c);
                } else {
                    stream.write(bytes.constData(), bytes.size());
                }
            }
            QVERIFY(stream.good());
            QCOMPARE(paragraphs(edit), whileOpen.isEmpty() ? QStringList{} : whileOpen);
        }
        QCOMPARE(paragraphs(edit), afterClose);
        // After the destructor the stream writes to its old buffer again, and that buffer got none
        // of the text.
        QCOMPARE(stream.rdbuf(), static_cast<std::streambuf *>(&previous));
        QVERIFY(previous.str().empty());
    }

    void characterSplitAcrossWritesArrivesWhole()
    {
        std::stringbuf previous;
        std::ostream stream(&previous);
        QTextEdit edit(initialText);
        QDebugStream redirect(stream, &edit);
        // Five characters of three UTF-8 bytes each plus the newline make 16 bytes; cutting after
        // 4 leaves one byte of the second character in the first write.
        const QByteArray bytes = QStringLiteral("设备未连接\n").toUtf8();
        // Cut inside the second character's three bytes.
        stream.write(bytes.constData(), 4);
        stream.write(bytes.constData() + 4, bytes.size() - 4);
        // One whole paragraph with no replacement characters: the partial bytes of a write wait
        // for the rest.
        QCOMPARE(paragraphs(edit), QStringList{QStringLiteral("设备未连接")});
    }

    // What is written before the log stream exists waits for it and comes first, also from a
    // writer that still holds the start's buffer; standard output gets nothing, and its own
    // buffer back at the end.
    void linesFromTheStartReachTheLogFirst()
    {
        std::stringbuf console;
        std::ostream stream(&console);
        QTextEdit edit(initialText);
        // From here the stream writes into the startup buffer, so console gets nothing.
        StartupLogBuffer startup(stream);
        stream << "\nfirst"
               << "\nsecond"
               << "\nthi";
        QVERIFY(stream.good());
        {
            QDebugStream redirect(stream, &edit);
            // The lines held since the start arrive as the redirect is made; "thi" is still open
            // until "rd\n" ends it.
            QCOMPARE(paragraphs(edit), (QStringList{"", "first", "second"}));
            stream << "rd\nfourth";
            // Writing straight into the startup buffer object, as a holder of the old pointer
            // would, still reaches the log, as a pending line flushed when the redirect ends.
            startup.sputn("\nlate", 5);
            QCOMPARE(paragraphs(edit), (QStringList{"", "first", "second", "third", "fourth"}));
        }
        QCOMPARE(paragraphs(edit), (QStringList{"", "first", "second", "third", "fourth", "late"}));
        QCOMPARE(stream.rdbuf(), static_cast<std::streambuf *>(&console));
        QCOMPARE(QString::fromStdString(console.str()), QString());
    }

    // Never taken over, the start's buffer hands what it kept to the stream's own buffer.
    void startBufferWithoutLogStreamLosesNothing()
    {
        std::stringbuf console;
        std::ostream stream(&console);
        {
            StartupLogBuffer startup(stream);
            stream << "\nkept";
            // Held, not passed through, while the startup buffer lives.
            QVERIFY(console.str().empty());
        }
        QCOMPARE(stream.rdbuf(), static_cast<std::streambuf *>(&console));
        // On its destruction the held text, leading newline included, goes to the stream's own
        // buffer.
        QCOMPARE(QString::fromStdString(console.str()), QString("\nkept"));
    }

    void endOfFileKeepsStreamGood()
    {
        std::stringbuf previous;
        std::ostream stream(&previous);
        QTextEdit edit(initialText);
        {
            OpenStream redirect(stream, &edit);
            // Under the streambuf contract a result other than eof means success; the stream must
            // then still accept the next line.
            QVERIFY(!std::stringbuf::traits_type::eq_int_type(
                redirect.overflow(std::stringbuf::traits_type::eof()),
                std::stringbuf::traits_type::eof()));
            stream << "after\n" << std::flush;
            QVERIFY(stream.good());
        }
        QCOMPARE(paragraphs(edit), QStringList{"after"});
    }

    // A std::thread and the GUI thread each write 1000 numbered lines through writeLogText;
    // processEvents every 50 lines lets queued deliveries run midway. The textChanged watcher
    // flags any widget change made off the GUI thread. Order between the two threads is free, but
    // each prefix's numbers must come whole, once each and ascending.
    void linesFromTwoThreadsArriveWholeAndInOrder()
    {
        QTextEdit edit(initialText);
        bool appendedOffGuiThread = false;
        connect(&edit, &QTextEdit::textChanged, this, [&] {
            if (QThread::currentThread() != qApp->thread())
                appendedOffGuiThread = true;
        });
        const int count = 1000;
        {
            QDebugStream redirect(std::cout, &edit);
            std::thread io([count] {
                for (int i = 0; i < count; ++i)
                    writeLogText(QStringLiteral("io-%1\n").arg(i));
            });
            for (int i = 0; i < count; ++i) {
                writeLogText(QStringLiteral("gui-%1\n").arg(i));
                if (i % 50 == 0)
                    QCoreApplication::processEvents();
            }
            io.join();
            // Both threads are done: every line is in the stream or in a queued call now.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
            QCOMPARE(paragraphs(edit).size(), 2 * count);
        }
        QVERIFY(!appendedOffGuiThread);
        // next[0] counts gui lines, next[1] io lines, indexed by the bool from the prefix test.
        int next[2] = {0, 0};
        for (const QString &line : paragraphs(edit)) {
            // A torn or merged line would not split into exactly two parts.
            const QStringList parts = line.split('-');
            QCOMPARE(parts.size(), 2);
            QVERIFY2(parts[0] == "gui" || parts[0] == "io", qPrintable(line));
            int &expected = next[parts[0] == "io"];
            QCOMPARE(parts[1].toInt(), expected);
            ++expected;
        }
        QCOMPARE(next[0], count);
        QCOMPARE(next[1], count);
    }

    void earlierLineFromOtherThreadStaysAhead()
    {
        QTextEdit edit(initialText);
        QDebugStream redirect(std::cout, &edit);
        std::thread io([] { writeLogText(QStringLiteral("io first\n")); });
        io.join();
        // No event loop ran: the queued line is still waiting when the GUI thread writes.
        QCOMPARE(paragraphs(edit), QStringList{});
        // The test requires this GUI-thread write to deliver the waiting io line ahead of its own,
        // keeping write order.
        writeLogText(QStringLiteral("gui second\n"));
        QCOMPARE(paragraphs(edit), (QStringList{"io first", "gui second"}));
    }

    // Writes maxLogBlocks + 25 lines: the document keeps exactly maxLogBlocks blocks, the oldest
    // dropped, and the newest line is last.
    void widgetKeepsBoundedHistory()
    {
        std::stringbuf previous;
        std::ostream stream(&previous);
        QTextEdit edit(initialText);
        QDebugStream redirect(stream, &edit);
        const int lines = QDebugStream::maxLogBlocks + 25;
        for (int i = 0; i < lines; ++i)
            stream << "line " << i << '\n';
        QCOMPARE(edit.document()->blockCount(), QDebugStream::maxLogBlocks);
        QCOMPARE(paragraphs(edit).constLast(), QStringLiteral("line %1").arg(lines - 1));
    }

    // Standard error's descriptor is swapped for a temporary file with dup and dup2; stderr is
    // flushed before the swap and before the restore so buffered bytes land on the right side.
    // TOUCHFRAME_LOG_STDERR is set for the redirect's whole life. The expected capture shows the
    // unfinished rest flushed at the end with a newline added.
    void mirrorsToStandardErrorWhenAsked()
    {
        QTemporaryFile capture;
        QVERIFY(capture.open());
        const int savedError = dup(STDERR_FILENO);
        QVERIFY(savedError >= 0);
        fflush(stderr);
        QVERIFY(dup2(capture.handle(), STDERR_FILENO) >= 0);
        qputenv("TOUCHFRAME_LOG_STDERR", "1");
        {
            std::stringbuf previous;
            std::ostream stream(&previous);
            QTextEdit edit(initialText);
            QDebugStream redirect(stream, &edit);
            stream << "mirrored line\nunfinished";
        }
        qunsetenv("TOUCHFRAME_LOG_STDERR");
        fflush(stderr);
        dup2(savedError, STDERR_FILENO);
        close(savedError);
        capture.seek(0);
        QCOMPARE(capture.readAll(), QByteArray("mirrored line\nunfinished\n"));
    }
};

QTEST_MAIN(tst_qdebugstream)
#include "tst_qdebugstream.moc"
