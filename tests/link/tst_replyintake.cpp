/*
 * Tests for ReplyIntake, which drains a ring of fixed-size report slots between a read and a write
 * index. It hands boot replies, joined app replies and joined AD frames to a ReplySink, and writes
 * log lines to standard output. Ring plays the writing side, with `push` copying one report into
 * the next slot and `drain` passing the ring to the intake and storing the read index it returns.
 * RecordingSink keeps copies of everything delivered, and LogCapture redirects std::cout so log
 * lines can be counted. Helper functions build each report family byte by byte.
 */
#include "link/replyintake.h"

#include <QtTest>

#include <iostream>
#include <numeric>
#include <sstream>

namespace {

// Report id written by every helper; drain is given this id, and reports carrying another one are
// skipped.
constexpr quint8 inputId = 0x07;

struct BootReply
{
    quint8 type;
    QByteArray record;
};

// Copies the bytes of each callback into lists, so tests can compare them after drain has
// returned.
struct RecordingSink : ReplySink
{
    QList<BootReply> boot;
    QList<QByteArray> app;
    QList<QByteArray> frames;
    std::function<void()> onBoot; // runs inside the handler, as a nested poll would

    void bootReplyReceived(quint8 type, const quint8 *record, int length) override
    {
        boot.append({type, QByteArray(reinterpret_cast<const char *>(record), length)});
        if (onBoot)
            onBoot();
    }
    void appReplyReceived(const quint8 *reply, int length) override
    {
        app.append(QByteArray(reinterpret_cast<const char *>(reply), length));
    }
    void adFrameReceived(const quint8 *frame, int length) override
    {
        frames.append(QByteArray(reinterpret_cast<const char *>(frame), length));
    }
};

// The receive ring as the I/O thread fills it: a slot is written, then the write index moves.
struct Ring
{
    // One zeroed block of ringSlots slots, each slotSize bytes long, in the layout that drain
    // reads.
    std::vector<quint8> bytes =
        std::vector<quint8>(ReplyIntake::ringSlots * ReplyIntake::slotSize, 0);
    int write = 0;
    int read = 0;

    // Both indices start at `start`, so a test can begin near the ring's end and make reports wrap
    // round to slot 0.
    explicit Ring(int start = 0) : write(start), read(start) {}

    void push(const QByteArray &report)
    {
        quint8 *slot = bytes.data() + write * ReplyIntake::slotSize;
        // Clearing the slot first means a short report leaves zeros behind it rather than older
        // bytes; anything longer than a slot is cut off.
        std::fill_n(slot, ReplyIntake::slotSize, 0);
        std::copy_n(reinterpret_cast<const quint8 *>(report.constData()),
                    std::min<int>(report.size(), ReplyIntake::slotSize), slot);
        write = (write + 1) % ReplyIntake::ringSlots;
    }
    // drain returns the new read index, and storing it here lets the next drain carry on from that
    // point.
    void drain(ReplyIntake &intake) { read = intake.drain(bytes.data(), inputId, read, write); }
};

// Captures the log stream (standard output) while it lives.
class LogCapture
{
public:
    // m_captured is declared before m_old, so it already exists when its buffer is swapped into
    // std::cout.
    LogCapture() : m_old(std::cout.rdbuf(m_captured.rdbuf())) {}
    // Restoring the old buffer matters, because std::cout would otherwise go on writing into the
    // destroyed string stream.
    ~LogCapture() { std::cout.rdbuf(m_old); }
    QString text() const { return QString::fromStdString(m_captured.str()); }
    // Counts occurrences of `needle` in everything logged since construction.
    int count(const QString &needle) const { return text().count(needle); }

private:
    std::ostringstream m_captured;
    std::streambuf *m_old;
};

// Byte pattern that depends on the seed, so pieces from different seeds differ and a misplaced
// piece shows in a comparison.
QByteArray filled(int count, int seed)
{
    QByteArray bytes(count, 0);
    for (int i = 0; i < count; ++i)
        bytes[i] = char((seed * 31 + i * 7) & 0xFF);
    return bytes;
}

// Boot report layout: id, reply type, one byte the intake skips, then the record bytes.
QByteArray bootReport(quint8 type, const QByteArray &record, quint8 id = inputId)
{
    QByteArray report(3, 0);
    report[0] = char(id);
    report[1] = char(type);
    report[2] = char(0x5A); // not interpreted
    return report + record;
}

// App piece layout: id, type (0x22 unless given), 16-bit offset little-endian, count byte, then
// the data.
QByteArray appPiece(int offset, int count, const QByteArray &data, quint8 type = 0x22)
{
    QByteArray report(5, 0);
    report[0] = char(inputId);
    report[1] = char(type);
    report[2] = char(offset & 0xFF);
    report[3] = char(offset >> 8);
    report[4] = char(count);
    return report + data;
}

// End report: id and type, zeros at bytes 2 and 3, 0xFF in the count position, and the byte sum at
// byte 5.
QByteArray appEnd(quint8 type, quint8 sum)
{
    QByteArray report(6, 0);
    report[0] = char(inputId);
    report[1] = char(type);
    report[4] = char(0xFF);
    report[5] = char(sum);
    return report;
}

// AD piece layout: id, 0x30 combined with the kind, count byte, then the data.
QByteArray adPiece(int kind, int count, const QByteArray &data)
{
    QByteArray report(3, 0);
    report[0] = char(inputId);
    report[1] = char(0x30 | kind);
    report[2] = char(count);
    return report + data;
}

// Sum modulo 256, the same width as the sum byte an end report carries.
quint8 byteSum(const QByteArray &bytes)
{
    return std::accumulate(bytes.cbegin(), bytes.cend(), quint8(0),
                           [](quint8 sum, char b) { return quint8(sum + quint8(b)); });
}

// One AD piece of a table row: kind (0 first, 1 middle, 2 last), count, repetitions.
struct Piece
{
    int kind = 0;
    int count = 0;
    int times = 1;
};

} // namespace

Q_DECLARE_METATYPE(QList<Piece>)

class tst_replyintake : public QObject
{
    Q_OBJECT
private slots:
    void adPiecesJoinIntoFrames_data()
    {
        QTest::addColumn<QList<Piece>>("pieces");
        QTest::addColumn<QList<int>>("frameLengths");
        QTest::addColumn<int>("lostLines");
        QTest::addColumn<int>("droppedLines");

        // 61 + 2 × 61 + 20 gives one frame of 203 bytes.
        QTest::newRow("first, two middle, last")
            << QList<Piece>{{0, 61}, {1, 61, 2}, {2, 20}} << QList<int>{203} << 0 << 0;
        // A second first piece drops the 61 bytes gathered so far and logs one lost line; 30 + 10
        // then make a frame of 40.
        QTest::newRow("two first pieces keep the second frame")
            << QList<Piece>{{0, 61}, {0, 30}, {2, 10}} << QList<int>{40} << 1 << 0;
        QTest::newRow("two frames in a row")
            << QList<Piece>{{0, 10}, {2, 5}, {0, 61}, {2, 61}} << QList<int>{15, 122} << 0 << 0;
        // 61 + 267 × 61 + 36 = 16384 bytes, which is accepted as one frame.
        QTest::newRow("frame filling its buffer exactly")
            << QList<Piece>{{0, 61}, {1, 61, 267}, {2, 36}} << QList<int>{16384} << 0 << 0;
        // What was gathered is given up; the frame then fails its sum test downstream.
        QTest::newRow("frame outgrowing its buffer")
            << QList<Piece>{{0, 61}, {1, 61, 268}, {2, 20}} << QList<int>{20} << 0 << 0;
        // A count of 200 exceeds the 61 data bytes a report holds, so the piece is dropped with a
        // log line and the gathered bytes go with it; the last piece alone then makes a 20-byte
        // frame.
        QTest::newRow("count beyond the report")
            << QList<Piece>{{0, 61}, {1, 200}, {2, 20}} << QList<int>{20} << 0 << 1;
        // A last piece whose count is too large yields no frame at all.
        QTest::newRow("last piece with a count beyond the report")
            << QList<Piece>{{0, 61}, {2, 62}} << QList<int>{} << 0 << 1;
        // The kind 3 piece contributes nothing, so 10 + 5 still join into a frame of 15.
        QTest::newRow("kinds above 2 are ignored")
            << QList<Piece>{{0, 10}, {3, 61}, {2, 5}} << QList<int>{15} << 0 << 0;
    }

    void adPiecesJoinIntoFrames()
    {
        QFETCH(QList<Piece>, pieces);
        QFETCH(QList<int>, frameLengths);
        QFETCH(int, lostLines);
        QFETCH(int, droppedLines);

        RecordingSink sink;
        ReplyIntake intake(&sink);
        // Start near the ring's end so that the pieces wrap round it.
        Ring ring(250);
        LogCapture log;
        int seed = 0;
        for (const Piece &piece : pieces) {
            for (int i = 0; i < piece.times; ++i) {
                // The data bytes a report can hold; a larger count must not read past them.
                ring.push(
                    adPiece(piece.kind, piece.count, filled(std::min(piece.count, 61), ++seed)));
                // Draining once 200 slots are unread keeps the writer from lapping the reader
                // during the long rows.
                if (ring.write == (ring.read + 200) % ReplyIntake::ringSlots)
                    ring.drain(intake);
            }
        }
        ring.drain(intake);

        QList<int> lengths;
        for (const QByteArray &frame : sink.frames)
            lengths.append(frame.size());
        QCOMPARE(lengths, frameLengths);
        QCOMPARE(log.count("previous pakage lost!"), lostLines);
        QCOMPARE(log.count("dropped"), droppedLines);
        // Every pushed slot was consumed, so the read index has caught up with the write index.
        QCOMPARE(ring.read, ring.write);
    }

    void joinedFrameHoldsThePiecesInOrder()
    {
        RecordingSink sink;
        ReplyIntake intake(&sink);
        Ring ring;
        const QByteArray first = filled(61, 1), middle1 = filled(61, 2), middle2 = filled(61, 3),
                         last = filled(20, 4);
        ring.push(adPiece(0, 61, first));
        ring.push(adPiece(1, 61, middle1));
        ring.push(adPiece(1, 61, middle2));
        // Data bytes after the count are not part of the frame.
        ring.push(adPiece(2, 20, last + QByteArray(41, char(0xEE))));
        ring.drain(intake);

        QCOMPARE(sink.frames.size(), 1);
        // The frame is the pieces' counted bytes, in the order they arrived.
        QCOMPARE(sink.frames[0], first + middle1 + middle2 + last);
    }

    void appReplyAssembly_data()
    {
        QTest::addColumn<QList<int>>("offsetsAndCounts");
        QTest::addColumn<int>("endType");
        QTest::addColumn<int>("sumError");
        QTest::addColumn<int>("expectedLength"); // -1: nothing delivered
        QTest::addColumn<int>("droppedLines");

        // Pairs of offset and count: (0,59), (59,59) and (118,20) end at 138.
        const QList<int> threePieces{0, 59, 59, 59, 118, 20};
        QTest::newRow("three pieces") << threePieces << 0x22 << 0 << 138 << 0;
        // The reply ends where its last piece ends.
        QTest::newRow("last piece not the furthest")
            << QList<int>{118, 20, 0, 59, 59, 59} << 0x22 << 0 << 118 << 0;
        // Adding 1 to the sum makes the end report disagree with the data, so nothing is
        // delivered.
        QTest::newRow("bad sum") << threePieces << 0x22 << 1 << -1 << 0;
        // An end type of 0x21 does not match pieces of type 0x22, so nothing is delivered.
        QTest::newRow("wrong end type") << threePieces << 0x21 << 0 << -1 << 0;
        // 16380 + 10 would pass the reply buffer, so the piece is dropped and one dropped line is
        // logged.
        QTest::newRow("longer than the buffer")
            << QList<int>{0, 59, 16380, 10} << 0x22 << 0 << -1 << 1;
        // offset + count no longer fits 16 bits: must not wrap round to a short length.
        QTest::newRow("offset and count past 16 bits")
            << QList<int>{0, 4, 0xFFFF, 5} << 0x22 << 0 << -1 << 1;
    }

    void appReplyAssembly()
    {
        QFETCH(QList<int>, offsetsAndCounts);
        QFETCH(int, endType);
        QFETCH(int, sumError);
        QFETCH(int, expectedLength);
        QFETCH(int, droppedLines);

        RecordingSink sink;
        ReplyIntake intake(&sink);
        Ring ring;
        // Mirror of what the intake should gather; pieces that would not fit are left out of it.
        QByteArray reply(ReplyIntake::appReplyCapacity, 0);
        int length = 0;
        for (int i = 0; i < offsetsAndCounts.size(); i += 2) {
            const int offset = offsetsAndCounts[i], count = offsetsAndCounts[i + 1];
            const QByteArray data = filled(count, i);
            ring.push(appPiece(offset, count, data));
            if (offset + count <= reply.size())
                reply.replace(offset, count, data);
            // Length follows the last piece rather than the furthest one, matching the row with
            // out-of-order pieces.
            length = offset + count;
        }
        // The end report carries the sum a 16-bit length would give, so that a length that
        // wrapped round would pass the sum test.
        const QByteArray expected = reply.left(std::min(length & 0xFFFF, reply.size()));
        ring.push(appEnd(quint8(endType), quint8(byteSum(expected) + sumError)));
        // The capture starts here, so it holds only the lines written during drain.
        LogCapture log;
        ring.drain(intake);

        if (expectedLength < 0) {
            QVERIFY(sink.app.isEmpty());
        } else {
            QCOMPARE(sink.app.size(), 1);
            QCOMPARE(sink.app[0].size(), expectedLength);
            QCOMPARE(sink.app[0], expected);
            // The log line shows the length modulo 256; for 138 it reads "App_Cmd data->:[138]".
            QCOMPARE(log.count(QStringLiteral("App_Cmd data->:[%1]").arg(expectedLength & 0xFF)),
                     1);
        }
        QCOMPARE(log.count("dropped"), droppedLines);
        // App pieces and end reports must not reach the boot or frame callbacks.
        QVERIFY(sink.boot.isEmpty());
        QVERIFY(sink.frames.isEmpty());
    }

    // Pieces of one device's reply are never joined with another's: after a reset (the current
    // device changed) the old pieces count for nothing, and a reply made of new pieces alone is
    // handed on with the old bytes cleared. restart() also drops the counts.
    void resetForgetsTheReplyPieces()
    {
        RecordingSink sink;
        ReplyIntake intake(&sink);
        Ring ring;
        const QByteArray old = filled(59, 1);
        ring.push(appPiece(0, 59, old));
        ring.drain(intake);
        // The reset falls between the piece and its end report. The end's sum matches the old
        // bytes, yet no reply is delivered.
        intake.reset();
        ring.push(appEnd(0x22, byteSum(old)));
        ring.drain(intake);
        QVERIFY(sink.app.isEmpty());

        const QByteArray fresh = filled(20, 7);
        ring.push(appPiece(40, 20, fresh));
        ring.push(appEnd(0x22, byteSum(fresh)));
        ring.drain(intake);
        QCOMPARE(sink.app.size(), 1);
        // The only fresh piece sits at offset 40, so the reply is 60 bytes, with the 40 before it
        // zeroed.
        QCOMPARE(sink.app[0], QByteArray(40, '\0') + fresh);
        // Four reports were handled: two pieces and two end reports.
        QCOMPARE(intake.usbPrc(), 4);
        intake.restart();
        QCOMPARE(intake.usbPrc(), 0);
    }

    void repliesAreRoutedByFamily()
    {
        RecordingSink sink;
        ReplyIntake intake(&sink);
        Ring ring;
        const QByteArray info = filled(61, 9);
        // Report id 0x08 is skipped and is not counted in usbPrc.
        ring.push(bootReport(0x10, filled(61, 1), 0x08)); // another report id: skipped
        ring.push(bootReport(0x10, info));
        // Type 0x45 is counted but not delivered.
        ring.push(bootReport(0x45, filled(61, 2))); // no family
        ring.push(bootReport(0x16, filled(12, 3)));
        LogCapture log;
        ring.drain(intake);

        QCOMPARE(sink.boot.size(), 2);
        QCOMPARE(sink.boot[0].type, quint8(0x10));
        QCOMPARE(sink.boot[0].record, info);
        QCOMPARE(sink.boot[1].type, quint8(0x16));
        // A 0x16 record built from 12 bytes still arrives as 61, because the rest of the slot is
        // zero.
        QCOMPARE(sink.boot[1].record.size(), 61);
        QCOMPARE(log.count("Bootloader_Cmd data->:[62]"), 2);
        // Three reports carry the right id, and all three are counted, including the undelivered
        // 0x45 one.
        QCOMPARE(intake.usbPrc(), 3);
        QCOMPARE(ring.read, ring.write);
    }

    void gainRecordJoinedFromTwoReports_data()
    {
        QTest::addColumn<int>("startSlot");
        QTest::addColumn<bool>("continuationLater");

        QTest::newRow("both in one poll") << 10 << false;
        QTest::newRow("continuation a poll later") << 10 << true;
        QTest::newRow("record in slot 255, continuation in slot 0") << 255 << false;
        QTest::newRow("slot 255, continuation a poll later") << 255 << true;
    }

    void gainRecordJoinedFromTwoReports()
    {
        QFETCH(int, startSlot);
        QFETCH(bool, continuationLater);

        RecordingSink sink;
        ReplyIntake intake(&sink);
        Ring ring(startSlot);
        const QByteArray head = filled(61, 5);
        // The continuation's second byte is record byte 62 (gains of two boards): 0x10 here,
        // which must not be taken for a device information reply.
        QByteArray continuation = filled(64, 6);
        continuation[0] = char(inputId);
        continuation[1] = char(0x10);
        // A 0x18 record does not fit in one report; the next report carries its remainder.
        ring.push(bootReport(0x18, head));
        if (continuationLater) {
            ring.drain(intake);
            QVERIFY(sink.boot.isEmpty());
            // Until its continuation arrives, the intake leaves the read index on the record's
            // slot.
            QCOMPARE(ring.read, startSlot); // the record waits in its slot
        }
        ring.push(continuation);
        ring.push(bootReport(0x16, filled(12, 7))); // the next reply is handled as usual
        ring.drain(intake);

        QCOMPARE(sink.boot.size(), 2);
        QCOMPARE(sink.boot[0].type, quint8(0x18));
        // The record is the 61 head bytes plus the first 46 bytes of the continuation report, its
        // id and 0x10 bytes included.
        QCOMPARE(sink.boot[0].record, head + continuation.left(46));
        QCOMPARE(sink.boot[1].type, quint8(0x16));
        // Record, continuation and the 0x16 reply count as three handled reports.
        QCOMPARE(intake.usbPrc(), 3);
        QCOMPARE(ring.read, ring.write);
    }

    void driftLine_data()
    {
        QTest::addColumn<int>("received");
        QTest::addColumn<int>("handled");
        QTest::addColumn<bool>("logged");

        // A line is logged only when received exceeds handled by more than 10: 13 and 11 do, 10
        // does not. Logging resets both counters to zero.
        QTest::newRow("25 against 12") << 25 << 12 << true;
        QTest::newRow("23 against 12") << 23 << 12 << true;
        QTest::newRow("22 against 12") << 22 << 12 << false;
        QTest::newRow("even") << 12 << 12 << false;
    }

    void driftLine()
    {
        QFETCH(int, received);
        QFETCH(int, handled);
        QFETCH(bool, logged);

        RecordingSink sink;
        ReplyIntake intake(&sink);
        Ring ring;
        for (int i = 0; i < handled; ++i)
            ring.push(bootReport(0x45, QByteArray()));
        ring.drain(intake);
        std::atomic<int> usbRev(received);
        LogCapture log;
        // checkDrift reads usbRev and zeroes it when it logs.
        intake.checkDrift(usbRev);

        const QString line = QStringLiteral("usbRev:%1  usbPrc:%2").arg(received).arg(handled);
        QCOMPARE(log.count(line), logged ? 1 : 0);
        QCOMPARE(usbRev.load(), logged ? 0 : received);
        QCOMPARE(intake.usbPrc(), logged ? 0 : handled);
    }

    void nestedPollDoesNotReenter()
    {
        RecordingSink sink;
        ReplyIntake intake(&sink);
        Ring ring;
        int nestedResult = -1;
        // A handler that ends up in a nested event loop, whose 20 ms poll drains again.
        sink.onBoot = [&] {
            // Runs inside the first boot callback while the outer drain is still under way.
            nestedResult = intake.drain(ring.bytes.data(), inputId, ring.read, ring.write);
        };
        ring.push(bootReport(0x10, filled(61, 1)));
        ring.push(bootReport(0x17, filled(61, 2)));
        ring.push(adPiece(0, 10, filled(10, 3)));
        ring.push(adPiece(2, 10, filled(10, 4)));
        ring.drain(intake);

        QCOMPARE(nestedResult, 0); // refused: the read index comes back unchanged
        QCOMPARE(sink.boot.size(), 2);
        QCOMPARE(sink.frames.size(), 1);
        // The outer drain handled all four reports, each one once.
        QCOMPARE(intake.usbPrc(), 4);
        QVERIFY(!intake.draining());
    }

    void indicesOutsideTheRingAreRefused()
    {
        RecordingSink sink;
        ReplyIntake intake(&sink);
        Ring ring;
        ring.push(bootReport(0x10, filled(61, 1)));
        // A write index of 256 lies outside the ring, so drain returns the read index 0 unchanged.
        QCOMPARE(intake.drain(ring.bytes.data(), inputId, 0, 256), 0);
        // A read index of -1 is returned as given, and nothing is delivered.
        QCOMPARE(intake.drain(ring.bytes.data(), inputId, -1, 1), -1);
        QVERIFY(sink.boot.isEmpty());
    }
};

// Runs the tests with a QCoreApplication, without any GUI.
QTEST_GUILESS_MAIN(tst_replyintake)
#include "tst_replyintake.moc"
