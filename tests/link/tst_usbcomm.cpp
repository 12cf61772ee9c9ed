/*
 * Drives the usbcommuncation link against a scripted HID backend and recording hooks, and checks
 * each behaviour through what reaches the backend. A test scripts write outcomes, queued reads and
 * listed interfaces on ScriptedHidBackend, calls the link's public entry points, then runs I/O
 * passes and inspects the recorded reports with the link's counters and state. Most tests build a
 * ConnectedLink fixture, whose pass() runs one runPass and takes only that pass's writes, so each
 * assertion sees exactly one pass. The tests cover the send ring, mode commands, block writes and
 * the reboots after them, the receive ring, enumeration, opening and closing, and status hooks.
 */
#include "link/linkglobals.h"
#include "link/usbcomm.h"
#include "platform/displayinfo.h"

#include "support/capturedoutput.h"
#include "support/recordinglinkhooks.h"
#include "support/scriptedhidbackend.h"

#include <QtTest>

#include <numeric>

using Bytes = std::vector<quint8>;
using Outcome = ScriptedHidBackend::WriteOutcome;
using OutcomeList = std::vector<Outcome>;
// QTest::addColumn and QFETCH need these types registered as meta-types; an OutcomeList scripts
// the results of successive writes, one entry per write.
Q_DECLARE_METATYPE(OutcomeList)
Q_DECLARE_METATYPE(HidInterfaceInfo)

namespace {
// Report ids the fixture gives each frame it lists: every write is expected to start with outId,
// and only reads starting with inId are kept.
constexpr quint8 inId = 2;
constexpr quint8 outId = 3;

// A link with one frame enumerated, opened and connected.
struct ConnectedLink
{
    // Declared before link, so both exist when link's initializer takes their addresses and are
    // destroyed only after link.
    ScriptedHidBackend backend;
    RecordingLinkHooks hooks;
    usbcommuncation link{&backend, &hooks};

    ConnectedLink()
    {
        // One frame is listed, and connected is set only if opening it succeeds, so a failed open
        // leaves the fixture disconnected.
        backend.interfaces = {frameInterface("/dev/hidraw4", inId, outId)};
        link.EnumerateHidDevice();
        if (link.Open_Device(&link.Devices.front()))
            link.connected = 1;
        // Marks the opened frame's path as the one that has answered, as a frame that has
        // identified itself would be.
        link.infoDevicePath = link.Devices.front().path; // it has answered as a frame
    }

    // Runs one I/O pass and returns the writes it produced; tests expecting one write per pass
    // rely on takeWrites leaving none behind for the next pass.
    std::vector<Bytes> pass()
    {
        link.runPass();
        return backend.takeWrites();
    }

    // A second frame, listed but not opened: Devices[1].
    void listSecondFrame()
    {
        // Same report ids as the first frame; enumeration keeps existing entries first, so this
        // one becomes Devices[1] and is not opened.
        backend.interfaces.push_back(frameInterface("/dev/hidraw5", inId, outId));
        link.EnumerateHidDevice();
    }
};

// Builds a read of length bytes: byte 0 the report id, byte 1 the type when there is room, and
// every later byte equal to its own index, so a shifted or truncated copy shows. With length 10,
// bytes 2 to 9 hold 2 to 9.
Bytes inputReport(quint8 id, quint8 type, int length = 64)
{
    Bytes report(size_t(length), 0);
    report[0] = id;
    if (length > 1)
        report[1] = type;
    for (int i = 2; i < length; ++i)
        report[size_t(i)] = quint8(i);
    return report;
}

// A write that times out with nothing written.
Outcome timeoutOutcome()
{
    return {HidIoStatus::Timeout, 0};
}

// What happens after a calibration block, before its writer sends the reboots it owes.
enum class Afterwards { Nothing, Reopened, OtherOpened, Unplugged, LaterBlock };
} // namespace
// Lets Afterwards be a data column.
Q_DECLARE_METATYPE(Afterwards)

class tst_usbcomm : public QObject
{
    Q_OBJECT
private slots:
    // Runs before every test function; modeSenders sets the global oldAdMode per row, and
    // resetting it keeps one row's value out of the next test.
    void init() { oldAdMode = 0; }

    // Commands queued before any pass leave one per pass in the order sendCommand was called, each
    // as a 63-byte report with outId first and the command second; a fourth pass writes nothing.
    void commandsGoOutOnePerPassInOrder()
    {
        ConnectedLink f;
        const quint8 payload[2] = {0xAB, 0xCD};
        f.link.sendCommand(BOOT_CMD_READ_INFO, nullptr, 0);
        f.link.sendCommand(APP_CMD_SET_MODE, payload, 2);
        f.link.sendCommand(BOOT_CMD_CPUID, nullptr, 0);
        // The bytes expected in the command position for the three calls above, in the order they
        // were queued.
        const quint8 expected[3] = {0x10, 0x21, 0x16};
        for (quint8 command : expected) {
            const std::vector<Bytes> writes = f.pass();
            QCOMPARE(writes.size(), size_t(1));
            QCOMPARE(writes[0].size(), size_t(63));
            QCOMPARE(int(writes[0][0]), int(outId));
            QCOMPARE(int(writes[0][1]), int(command));
        }
        QVERIFY(f.pass().empty());
    }

    // Both rows lack one of the two conditions sendCommand needs: an open device and the connected
    // flag.
    void sendCommandNeedsConnection_data()
    {
        QTest::addColumn<bool>("connected");
        QTest::addColumn<bool>("open");
        QTest::newRow("open but not connected") << false << true;
        QTest::newRow("connected without a device") << true << false;
    }
    // Refused commands are dropped, not held: once the link is open and connected again, a pass
    // writes nothing, so neither the command nor setDrawReport's mode command was queued.
    void sendCommandNeedsConnection()
    {
        QFETCH(bool, connected);
        QFETCH(bool, open);
        ConnectedLink f;
        if (!open)
            f.link.Close_Current_Hid();
        f.link.connected = connected ? 1 : 0;
        f.link.sendCommand(BOOT_CMD_READ_INFO, nullptr, 0);
        f.link.setDrawReport();
        // Whatever was refused must not surface once the link is connected again.
        if (!open)
            QVERIFY(f.link.Open_Device(&f.link.Devices.front()));
        f.link.connected = 1;
        QVERIFY(f.pass().empty());
    }

    // sender picks the call: 0 stopReport, 1 setCalibrationReport, 2 setDrawReport, 3
    // startAdStream; old sets oldAdMode; payloadStart is the two bytes after the command. The rows
    // show oldAdMode changing the payload of the draw and AD stream commands.
    void modeSenders_data()
    {
        QTest::addColumn<int>("sender");
        QTest::addColumn<int>("old");
        QTest::addColumn<Bytes>("payloadStart");
        QTest::newRow("stop") << 0 << 0 << Bytes{0x00, 0x00};
        QTest::newRow("calibration") << 1 << 1 << Bytes{0x03, 0xAA};
        QTest::newRow("draw") << 2 << 0 << Bytes{0x05, 0xAA};
        QTest::newRow("draw old") << 2 << 1 << Bytes{0x03, 0xAA};
        QTest::newRow("ad stream") << 3 << 0 << Bytes{0x04, 0x31};
        QTest::newRow("ad stream old") << 3 << 1 << Bytes{0x01, 0x31};
    }
    void modeSenders()
    {
        QFETCH(int, sender);
        QFETCH(int, old);
        QFETCH(Bytes, payloadStart);
        ConnectedLink f;
        // Set after the fixture is built and before the sender runs, so the payload is chosen when
        // the command is queued.
        oldAdMode = old;
        switch (sender) {
        case 0:
            f.link.stopReport();
            break;
        case 1:
            f.link.setCalibrationReport();
            break;
        case 2:
            f.link.setDrawReport();
            break;
        default:
            f.link.startAdStream();
            break;
        }
        const std::vector<Bytes> writes = f.pass();
        QCOMPARE(writes.size(), size_t(1));
        const Bytes &report = writes[0];
        QCOMPARE(int(report[1]), int(APP_CMD_SET_MODE));
        // Bytes 2 and 3 are the first two payload bytes, right after the report id and command.
        QCOMPARE(Bytes(report.begin() + 2, report.begin() + 4), payloadStart);
        // Everything after the two mode bytes is zero, the AD stream's 58 bytes included.
        QVERIFY(std::all_of(report.begin() + 4, report.end(), [](quint8 b) { return b == 0; }));
    }

    // attemptsOfFirst is how many passes carry the first command before the second appears.
    // Outcome{} is a full write; an Ok result with 40 of 63 bytes written counts as a failure.
    // After four failed attempts the command is dropped; a success on any attempt ends the
    // retries.
    void failedWritesRetryThenDrop_data()
    {
        QTest::addColumn<OutcomeList>("outcomes");
        QTest::addColumn<int>("attemptsOfFirst");
        const Outcome shortWrite{HidIoStatus::Ok, 40};
        const Outcome error{HidIoStatus::Error, 0};
        QTest::newRow("four time-outs drop it") << OutcomeList(4, timeoutOutcome()) << 4;
        QTest::newRow("four errors drop it") << OutcomeList(4, error) << 4;
        QTest::newRow("short writes count as failures") << OutcomeList(4, shortWrite) << 4;
        QTest::newRow("fourth attempt delivers")
            << OutcomeList{timeoutOutcome(), timeoutOutcome(), timeoutOutcome(), Outcome{}} << 4;
        QTest::newRow("second attempt delivers") << OutcomeList{timeoutOutcome(), Outcome{}} << 2;
    }
    void failedWritesRetryThenDrop()
    {
        QFETCH(OutcomeList, outcomes);
        QFETCH(int, attemptsOfFirst);
        ConnectedLink f;
        // Script entries are consumed one per write; writes past the end of the script get the
        // backend's default outcome.
        f.backend.writeScript.assign(outcomes.begin(), outcomes.end());
        f.link.sendCommand(BOOT_CMD_READ_INFO, nullptr, 0);
        f.link.sendCommand(BOOT_CMD_READ_SHIP_INFO, nullptr, 0);
        // A failed command is retried on the following pass, never twice within one pass: every
        // pass shows exactly one write.
        for (int i = 0; i < attemptsOfFirst; ++i) {
            const std::vector<Bytes> writes = f.pass();
            QCOMPARE(writes.size(), size_t(1));
            QCOMPARE(int(writes[0][1]), int(BOOT_CMD_READ_INFO));
        }
        const std::vector<Bytes> next = f.pass();
        QCOMPARE(next.size(), size_t(1));
        QCOMPARE(int(next[0][1]), int(BOOT_CMD_READ_SHIP_INFO));
    }

    // The send ring holds sendRingSlots - 1 commands. Once full, sendCommand refuses the newest
    // one and counts it in sendRefused; the queued commands are neither overwritten nor reordered.
    void fullSendRingRefusesTheNewest()
    {
        ConnectedLink f;
        for (int i = 0; i < 300; ++i) {
            // Encodes i as two little-endian payload bytes so each write can be matched to its
            // call: i = 258 gives 0x02, 0x01.
            const quint8 marker[2] = {quint8(i), quint8(i >> 8)};
            f.link.sendCommand(BOOT_CMD_READ_INFO, marker, 2);
        }
        QCOMPARE(f.link.sendRefused.load(), 300 - (sendRingSlots - 1));
        for (int i = 0; i < sendRingSlots - 1; ++i) {
            const std::vector<Bytes> writes = f.pass();
            QCOMPARE(writes.size(), size_t(1));
            // Reassembles the marker from payload bytes 2 and 3; the i-th pass must carry the i-th
            // accepted command.
            QCOMPARE(int(writes[0][2]) | int(writes[0][3]) << 8, i);
        }
        QVERIFY(f.pass().empty());
    }

    // Whether the gain-table hook reports a table decides whether deviceReady is cleared once the
    // block has ended.
    void blockGoesOutInOnePassThenTwoReboots_data()
    {
        QTest::addColumn<bool>("gainTable");
        QTest::newRow("gain table exists") << true;
        QTest::newRow("no gain table") << false;
    }
    void blockGoesOutInOnePassThenTwoReboots()
    {
        QFETCH(bool, gainTable);
        ConnectedLink f;
        f.hooks.gainTable = gainTable;
        f.link.deviceReady = 1;
        Bytes block(2048);
        std::iota(block.begin(), block.end(), quint8(0));
        // Block type, flag and start address 0x4800; startBulkWrite keeps the header and advances
        // its flashAddress as chunks go out.
        BlockWriteHeader header{BLOCK_CALIBRATION, BLOCK_FLAG, 0x4800};
        // The returned job is truthy when the block is accepted, and bulkIdle drops to 0 at once,
        // before any pass.
        QVERIFY(f.link.startBulkWrite(1, 2048, block.data(), int(block.size()), &header));
        QCOMPARE(f.link.bulkIdle.load(), 0); // busy from acceptance on

        // Collects the log output for this scope; one '.' is logged per chunk written.
        CapturedOutput log;
        const std::vector<Bytes> chunks = f.pass();
        // The whole block goes out within one pass. The byte counts in blockEnds (156 after 3
        // chunks, 260 after 5) fit 52 data bytes per chunk: 39 × 52 = 2028, and the 40th chunk
        // carries the last 20.
        QCOMPARE(chunks.size(), size_t(40));
        quint32 address = 0x4800;
        int offset = 0;
        // Chunk layout: byte 0 outId, byte 1 the block type, byte 2 the constant 0x10, bytes 3 to
        // 6 the flash address little-endian, byte 7 the data length n, then n data bytes. Address
        // and offset both advance by n, so chunks must be contiguous in the block and in flash.
        for (const Bytes &chunk : chunks) {
            QCOMPARE(chunk.size(), size_t(63));
            QCOMPARE(int(chunk[0]), int(outId));
            QCOMPARE(int(chunk[1]), int(BLOCK_CALIBRATION));
            QCOMPARE(int(chunk[2]), 0x10);
            QCOMPARE(qFromLittleEndian<quint32>(chunk.data() + 3), address);
            const int n = chunk[7];
            QCOMPARE(Bytes(chunk.begin() + 8, chunk.begin() + 8 + n),
                     Bytes(block.begin() + offset, block.begin() + offset + n));
            address += quint32(n);
            offset += n;
        }
        QCOMPARE(offset, 2048);
        QCOMPARE(header.flashAddress, 0x4800u + 2048);
        QCOMPARE(f.link.bulkSent.load(), 2048);
        QVERIFY(f.link.bulkState == usbcommuncation::BulkState::Finished);
        QCOMPARE(log.text().count('.'), 40);
        // The pass that writes the block leaves deviceReady alone; the end of the block is handled
        // on the next pass.
        QCOMPARE(f.link.deviceReady.load(), 1); // not before the pass after the block

        // The pass after a finished block writes nothing itself: it queues two reboots, sets
        // bulkIdle, and clears deviceReady only when the hook reports a gain table.
        QVERIFY(f.pass().empty()); // queues the reboots
        QCOMPARE(f.link.bulkIdle.load(), 1);
        QCOMPARE(f.link.deviceReady.load(), gainTable ? 0 : 1);
        // The reboots leave like commands, one per pass, then the queue is empty.
        for (int i = 0; i < 2; ++i) {
            const std::vector<Bytes> writes = f.pass();
            QCOMPARE(writes.size(), size_t(1));
            QCOMPARE(int(writes[0][0]), int(outId));
            QCOMPARE(int(writes[0][1]), int(BOOT_CMD_REBOOT));
        }
        QVERIFY(f.pass().empty());
    }

    // Each row breaks one precondition of startBulkWrite: a nonzero length, length and address
    // multiples of 4, a length within the buffer, and non-null data.
    void startBulkWriteRefuses_data()
    {
        QTest::addColumn<int>("total");
        QTest::addColumn<quint32>("address");
        QTest::addColumn<int>("bufferSize");
        QTest::addColumn<bool>("nullData");
        QTest::newRow("zero length") << 0 << 0x800u << 2048 << false;
        QTest::newRow("length not a multiple of 4") << 110 << 0x800u << 2048 << false;
        QTest::newRow("address not a multiple of 4") << 112 << 0x801u << 2048 << false;
        QTest::newRow("longer than the buffer") << 2052 << 0x800u << 2048 << false;
        QTest::newRow("no data") << 112 << 0x800u << 2048 << true;
    }
    // A refusal leaves no trace: the link stays idle, bulkState stays None and a pass writes
    // nothing.
    void startBulkWriteRefuses()
    {
        QFETCH(int, total);
        QFETCH(quint32, address);
        QFETCH(int, bufferSize);
        QFETCH(bool, nullData);
        ConnectedLink f;
        Bytes block(size_t(bufferSize), 0x5A);
        BlockWriteHeader header{BLOCK_USER_PARAM, BLOCK_FLAG, address};
        QVERIFY(!f.link.startBulkWrite(1, total, nullData ? nullptr : block.data(), bufferSize,
                                       &header));
        QCOMPARE(f.link.bulkIdle.load(), 1);
        QVERIFY(f.link.bulkState == usbcommuncation::BulkState::None);
        QVERIFY(f.pass().empty());
    }

    // Only one block at a time: a second block is refused while the first is accepted, while it is
    // written, and after it has finished but before the pass that queues its reboots. 112 bytes
    // take 3 chunks (52 + 52 + 8).
    void secondBlockRefusedWhileBusy()
    {
        ConnectedLink f;
        Bytes first(112, 1), second(112, 2);
        BlockWriteHeader firstHeader{BLOCK_FACTORY_PARAM, BLOCK_FLAG, 0x800};
        BlockWriteHeader secondHeader{BLOCK_USER_PARAM, BLOCK_FLAG, 0xC00};
        QVERIFY(f.link.startBulkWrite(1, 112, first.data(), 112, &firstHeader));
        QVERIFY(!f.link.startBulkWrite(1, 112, second.data(), 112, &secondHeader));
        const std::vector<Bytes> chunks = f.pass();
        QCOMPARE(chunks.size(), size_t(3));
        for (const Bytes &chunk : chunks)
            QCOMPARE(int(chunk[1]), int(BLOCK_FACTORY_PARAM));
        // Finished but its reboots are not queued yet: still busy.
        QVERIFY(!f.link.startBulkWrite(1, 112, second.data(), 112, &secondHeader));
        // This pass queues the first block's reboots and makes the link idle, so the next
        // startBulkWrite is accepted.
        f.pass();
        QVERIFY(f.link.startBulkWrite(1, 112, second.data(), 112, &secondHeader));
    }

    // Columns: the write script, whether the connection drops after the fifth write, the writes
    // made in the one block pass, the bytes counted in bulkSent, and whether the block ends
    // Finished or Abandoned.
    void blockEnds_data()
    {
        QTest::addColumn<OutcomeList>("outcomes");
        QTest::addColumn<bool>("dropConnection");
        QTest::addColumn<int>("expectedWrites");
        QTest::addColumn<int>("expectedSent");
        QTest::addColumn<bool>("finished");
        const Outcome ok{};
        const Outcome error{HidIoStatus::Error, 0};
        // Three chunks go out, and the hard error on the fourth write ends the block at once: 3 ×
        // 52 = 156 bytes sent, and the failed chunk is neither counted nor retried.
        QTest::newRow("hard error abandons")
            << OutcomeList{ok, ok, ok, error} << false << 4 << 156 << false;
        // A timed-out chunk is sent again within the same pass: two time-outs add two writes to
        // the 40, and all 2048 bytes arrive.
        QTest::newRow("time-out repeats the chunk")
            << OutcomeList{ok, timeoutOutcome(), timeoutOutcome()} << false << 42 << 2048 << true;
        // A write of 20 of 63 bytes counts as not sent, so that chunk is repeated: 41 writes.
        QTest::newRow("short write repeats the chunk")
            << OutcomeList{Outcome{HidIoStatus::Ok, 20}} << false << 41 << 2048 << true;
        // maxChunkTimeouts time-outs in a row on the first chunk give the block up with nothing
        // counted.
        QTest::newRow("a stalled device is given up")
            << OutcomeList(size_t(usbcommuncation::maxChunkTimeouts), timeoutOutcome()) << false
            << usbcommuncation::maxChunkTimeouts << 0 << false;
        // The time-out count is per chunk and resets once a chunk goes through: three runs of
        // maxChunkTimeouts - 1 time-outs each, each ending in a success, add 3 × (maxChunkTimeouts
        // - 1) writes and the block still finishes.
        QTest::newRow("time-outs that recover do not add up") <<
            [] {
                OutcomeList list;
                for (int i = 0; i < 3; ++i) {
                    list.insert(list.end(), size_t(usbcommuncation::maxChunkTimeouts - 1),
                                timeoutOutcome());
                    list.push_back(Outcome{});
                }
                return list;
            }() << false << 40 + 3 * (usbcommuncation::maxChunkTimeouts - 1)
                                                              << 2048 << true;
        // The connection drops after the fifth write, so five chunks are counted, 5 × 52 = 260
        // bytes, and the pass stops writing.
        QTest::newRow("lost connection abandons") << OutcomeList{} << true << 5 << 260 << false;
    }
    void blockEnds()
    {
        QFETCH(OutcomeList, outcomes);
        QFETCH(bool, dropConnection);
        QFETCH(int, expectedWrites);
        QFETCH(int, expectedSent);
        QFETCH(bool, finished);
        ConnectedLink f;
        f.backend.writeScript.assign(outcomes.begin(), outcomes.end());
        // afterWrite receives the running count of writes and runs once each write's outcome is
        // decided.
        if (dropConnection)
            f.backend.afterWrite = [&f](int writes) {
                if (writes == 5)
                    f.link.connected = 0;
            };
        Bytes block(2048, 0x77);
        BlockWriteHeader header{BLOCK_CALIBRATION, BLOCK_FLAG, 0x4800};
        QVERIFY(f.link.startBulkWrite(1, 2048, block.data(), 2048, &header));
        CapturedOutput log;
        QCOMPARE(int(f.pass().size()), expectedWrites);
        QCOMPARE(f.link.bulkSent.load(), expectedSent);
        // flashAddress advances by exactly what bulkSent counts, so failed or repeated chunks
        // never move it.
        QCOMPARE(header.flashAddress, 0x4800u + quint32(expectedSent));
        QVERIFY(f.link.bulkState == (finished ? usbcommuncation::BulkState::Finished
                                              : usbcommuncation::BulkState::Abandoned));
        // Only an abandoned block logs the word "abandoned".
        QCOMPARE(log.text().contains("abandoned"), !finished);
        QCOMPARE(f.link.bulkIdle.load(), 0);
        // Either way the reboots follow on the next pass while connected, and the link is idle.
        f.pass();
        QCOMPARE(f.link.bulkIdle.load(), 1);
        const int reboots = dropConnection ? 0 : 2;
        int seen = 0;
        // Three passes are enough for both reboots plus one more pass that shows nothing further
        // was queued.
        for (int i = 0; i < 3; ++i)
            for (const Bytes &w : f.pass())
                seen += w[1] == BOOT_CMD_REBOOT ? 1 : 0;
        QCOMPARE(seen, reboots);
    }

    // The reboots after a block go only to the device it was written to. Another device opened
    // while a chunk was out (the I/O thread's write runs without the lock, so the window thread
    // can switch meanwhile) takes none; nor does one opened after the reboots were queued and
    // before they went out.
    void rebootsStayWithTheBlocksDevice_data()
    {
        // duringChunk opens the second frame inside the block pass, which abandons the block;
        // otherwise the switch comes after the reboots were queued.
        QTest::addColumn<bool>("duringChunk");
        QTest::addColumn<bool>("finished");
        QTest::newRow("opened while a chunk was out") << true << false;
        QTest::newRow("opened after the reboots were queued") << false << true;
    }
    void rebootsStayWithTheBlocksDevice()
    {
        QFETCH(bool, duringChunk);
        QFETCH(bool, finished);
        ConnectedLink f;
        f.listSecondFrame();
        QCOMPARE(int(f.link.Devices.size()), 2);
        // Closes the current frame and opens the second one listed (/dev/hidraw5), returning
        // whether the open succeeded.
        const auto openSecond = [&f] {
            f.link.Close_Current_Hid();
            return f.link.Open_Device(&f.link.Devices.back());
        };
        bool opened = false;
        // Runs right after the third chunk's write, while the block pass is still going.
        if (duringChunk)
            f.backend.afterWrite = [&](int writes) {
                if (writes == 3)
                    opened = openSecond();
            };
        Bytes block(2048, 0x77);
        BlockWriteHeader header{BLOCK_CALIBRATION, BLOCK_FLAG, 0x4800};
        QVERIFY(f.link.startBulkWrite(1, 2048, block.data(), 2048, &header));
        f.pass();
        // Cleared so that later passes cannot trigger another switch.
        f.backend.afterWrite = {};
        QVERIFY(f.link.bulkState == (finished ? usbcommuncation::BulkState::Finished
                                              : usbcommuncation::BulkState::Abandoned));
        f.pass(); // queues the reboots for the block's device, if it is still current
        QCOMPARE(f.link.bulkIdle.load(), 1);
        if (!duringChunk)
            opened = openSecond();
        QVERIFY(opened);
        // currentDevice points at the link's open copy, whose path is now the second frame's.
        QCOMPARE(f.link.currentDevice->path, QByteArray("/dev/hidraw5"));
        int seen = 0;
        for (int i = 0; i < 3; ++i)
            for (const Bytes &w : f.pass())
                seen += w[1] == BOOT_CMD_REBOOT ? 1 : 0;
        QCOMPARE(seen, 0);
        // Commands for whichever device is current still go out.
        f.link.sendCommand(BOOT_CMD_READ_INFO, nullptr, 0);
        const std::vector<Bytes> writes = f.pass();
        QCOMPARE(writes.size(), size_t(1));
        QCOMPARE(int(writes[0][1]), int(BOOT_CMD_READ_INFO));
    }

    // The calibration download owes its own reboots after its block: a device switch waits for
    // them while the block's frame is the one worked with, also when it was closed and opened
    // again, but not for a block that was given up (whatever ran after it), nor once another
    // frame is open or the frame has left the list.
    void rebootAfterDownloadPending_data()
    {
        // pending is what rebootAfterDownloadPending and frameOwed should both report once the
        // block and whatever follows it are done.
        QTest::addColumn<OutcomeList>("outcomes");
        QTest::addColumn<Afterwards>("afterwards");
        QTest::addColumn<bool>("pending");
        // One error fails the block's first chunk, so the block is abandoned with nothing sent.
        const OutcomeList fails{Outcome{HidIoStatus::Error, 0}};
        QTest::newRow("finished") << OutcomeList{} << Afterwards::Nothing << true;
        QTest::newRow("abandoned") << fails << Afterwards::Nothing << false;
        QTest::newRow("abandoned, then another block finished") << fails << Afterwards::LaterBlock
                                                                << false;
        QTest::newRow("same frame opened again") << OutcomeList{} << Afterwards::Reopened << true;
        QTest::newRow("another frame opened") << OutcomeList{} << Afterwards::OtherOpened << false;
        QTest::newRow("frame unplugged") << OutcomeList{} << Afterwards::Unplugged << false;
    }
    void rebootAfterDownloadPending()
    {
        QFETCH(OutcomeList, outcomes);
        QFETCH(Afterwards, afterwards);
        QFETCH(bool, pending);
        ConnectedLink f;
        f.listSecondFrame();
        // Nothing is pending before expectRebootAfterDownload has tied a job to the link.
        QVERIFY(!f.link.rebootAfterDownloadPending());
        f.backend.writeScript.assign(outcomes.begin(), outcomes.end());
        Bytes block(112, 0x5A);
        BlockWriteHeader header{BLOCK_CALIBRATION, BLOCK_FLAG, 0x4800};
        // The job identifies this one block; expectRebootAfterDownload links the pending reboots
        // to it rather than to whichever block is current later.
        const std::optional<usbcommuncation::BulkJob> job =
            f.link.startBulkWrite(1, 112, block.data(), 112, &header);
        QVERIFY(job);
        f.link.expectRebootAfterDownload(*job);
        QVERIFY(f.link.rebootAfterDownloadPending()); // while the block is written, too
        // Four passes cover the block pass, the pass that queues the link's own reboots and the
        // two reboot passes, so the link is idle in both the finished and the abandoned rows.
        for (int i = 0; i < 4; ++i)
            f.pass();
        QCOMPARE(f.link.bulkIdle.load(), 1);
        switch (afterwards) {
        case Afterwards::Nothing:
            break;
        case Afterwards::Reopened:
        case Afterwards::OtherOpened:
            f.link.Close_Current_Hid();
            QVERIFY(f.link.Open_Device(
                &f.link.Devices[afterwards == Afterwards::Reopened ? 0 : 1]));
            break;
        case Afterwards::Unplugged:
            // The first frame disappears from the system list, and refreshDevices brings the
            // link's list up to date.
            f.backend.interfaces.erase(f.backend.interfaces.begin());
            f.link.refreshDevices();
            break;
        case Afterwards::LaterBlock: {
            Bytes later(112, 0x33);
            BlockWriteHeader laterHeader{BLOCK_CALIBRATION, BLOCK_FLAG, 0x4800};
            QVERIFY(f.link.startBulkWrite(1, 112, later.data(), 112, &laterHeader));
            for (int i = 0; i < 4; ++i)
                f.pass();
            // bulkJobOutcome reports the state of the given job, not of the latest block: the
            // earlier job stays Abandoned though the later block Finished, so nothing is pending
            // for it.
            QVERIFY(f.link.bulkJobOutcome(*job) == usbcommuncation::BulkState::Abandoned);
            QVERIFY(f.link.bulkState == usbcommuncation::BulkState::Finished);
            break;
        }
        }
        QCOMPARE(f.link.rebootAfterDownloadPending(), pending);
        // frameOwed agrees with rebootAfterDownloadPending in every row.
        QCOMPARE(f.link.frameOwed(), pending);
    }

    // A block write that makes no progress is given up after a bounded time, measured on the
    // link's clock: each time-out here takes the time given (hidapi's write waits about 5 s for
    // the kernel; an overlapped write 100 ms).
    void stalledBlockIsGivenUpInBoundedTime_data()
    {
        // Columns: milliseconds each failing write costs on the link's clock, how often a write
        // succeeds, the writes expected in the one pass, and whether the block finishes.
        QTest::addColumn<int>("timeoutMs");
        QTest::addColumn<int>("okEvery"); // every n-th write goes through; 0: none
        QTest::addColumn<int>("expectedWrites");
        QTest::addColumn<bool>("finished");
        // 5000 ms already passes the limit after one write; 700 ms reaches 1400 after two writes
        // and 2100 after three; 100 ms reaches 2000 at the 20th. All three rows fit a limit of
        // 2000 ms without a chunk going through.
        QTest::newRow("5 s time-outs: given up after the first")
            << 5000 << 0 << 1 << false;
        QTest::newRow("700 ms time-outs: given up after 2.1 s") << 700 << 0 << 3 << false;
        QTest::newRow("100 ms time-outs: given up after 2 s") << 100 << 0 << 20 << false;
        // Writes 1, 4 and 7 succeed, with two 500 ms time-outs between them, so at most 1500 ms
        // pass without progress and the three chunks finish in 7 writes.
        QTest::newRow("slow but moving: finished") << 500 << 3 << 7 << true;
    }
    void stalledBlockIsGivenUpInBoundedTime()
    {
        QFETCH(int, timeoutMs);
        QFETCH(int, okEvery);
        QFETCH(int, expectedWrites);
        QFETCH(bool, finished);
        ConnectedLink f;
        // The link's clock, in milliseconds, is this local variable, so time moves only when
        // afterWrite advances it.
        qint64 now = 1000;
        f.link.setClock([&now] { return now; });
        // Writes with no script entry fail, so only the pushed entries succeed.
        f.backend.defaultWriteOk = false;
        f.backend.afterWrite = [&](int writes) {
            now += timeoutMs;
            if (okEvery > 0 && writes % okEvery == 0)
                f.backend.writeScript.push_back(Outcome{});
        };
        // The outcome of a write is decided before afterWrite runs: the script entry it pushes
        // serves the next write, so the first write of each group of okEvery goes through.
        if (okEvery > 0)
            f.backend.writeScript.push_back(Outcome{});
        Bytes block(112, 0x5A); // 3 chunks
        BlockWriteHeader header{BLOCK_USER_PARAM, BLOCK_FLAG, 0x800};
        QVERIFY(f.link.startBulkWrite(1, 112, block.data(), 112, &header));
        CapturedOutput log;
        QCOMPARE(int(f.pass().size()), expectedWrites);
        QVERIFY(f.link.bulkState == (finished ? usbcommuncation::BulkState::Finished
                                              : usbcommuncation::BulkState::Abandoned));
        QCOMPARE(f.link.bulkSent.load(), finished ? 112 : 0);
        // The abandonment message gives bytes sent and the block's total, here 0 of 112.
        QCOMPARE(log.text().contains("block write abandoned at 0 of 112 bytes"), !finished);
    }

    // abortBulkWrite before any pass: the next pass writes nothing, the block ends Abandoned with
    // nothing counted, and the link is idle.
    void abortBeforeTheFirstChunk()
    {
        ConnectedLink f;
        Bytes block(112, 3);
        BlockWriteHeader header{BLOCK_USER_PARAM, BLOCK_FLAG, 0x800};
        QVERIFY(f.link.startBulkWrite(1, 112, block.data(), 112, &header));
        f.link.abortBulkWrite();
        QVERIFY(f.pass().empty());
        QVERIFY(f.link.bulkState == usbcommuncation::BulkState::Abandoned);
        QCOMPARE(f.link.bulkIdle.load(), 1);
        QCOMPARE(f.link.bulkSent.load(), 0);
    }

    // Rows: a full input report, a 10-byte read that is zero-filled to the slot size, a 200-byte
    // read cut to the slot, and a report with another id, which is discarded.
    void reportsReachTheReceiveRing_data()
    {
        QTest::addColumn<int>("firstByte");
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("kept");
        QTest::newRow("input report") << int(inId) << 64 << true;
        QTest::newRow("short report is zero-filled") << int(inId) << 10 << true;
        QTest::newRow("longer read keeps 64 bytes") << int(inId) << 200 << true;
        QTest::newRow("other report id") << 9 << 64 << false;
    }
    void reportsReachTheReceiveRing()
    {
        QFETCH(int, firstByte);
        QFETCH(int, length);
        QFETCH(bool, kept);
        ConnectedLink f;
        // The open device's input length follows the row's read, never below 64 bytes.
        f.link.openDevice.caps.inputReportLength = std::max(length, 64);
        // 0xEE in the first two slots shows exactly which bytes the pass wrote.
        f.link.openDevice.rxRing[0].fill(0xEE);
        f.link.openDevice.rxRing[1].fill(0xEE);
        const Bytes report = inputReport(quint8(firstByte), 0x31, length);
        f.backend.reads.push_back(report);
        // received is true for every row, the discarded report id included: it reports that a read
        // returned data, not that a slot was filled.
        QVERIFY(f.link.runPass().received);
        // Only a kept report moves the write index to 1 and increments usbRev.
        QCOMPARE(f.link.receivedWriteIndex(), kept ? 1 : 0);
        QCOMPARE(f.link.usbRev.load(), kept ? 1 : 0);
        const ReportBytes &slot = f.link.openDevice.rxRing[0];
        if (kept) {
            for (int i = 0; i < reportSlotSize; ++i)
                QCOMPARE(int(slot[size_t(i)]), i < length ? int(report[size_t(i)]) : 0);
        }
        // Nothing beyond the 64-byte slot was touched.
        QVERIFY(std::all_of(f.link.openDevice.rxRing[1].begin(), f.link.openDevice.rxRing[1].end(),
                            [](quint8 b) { return b == 0xEE; }));
    }

    // With nothing to read, a pass makes one read call and reports neither a received report nor
    // written chunks.
    void passWithoutReportAsksForSleep()
    {
        ConnectedLink f;
        const usbcommuncation::PassResult result = f.link.runPass();
        QVERIFY(!result.received);
        QVERIFY(!result.wroteChunks);
        QCOMPARE(f.backend.readCalls, 1);
    }

    // 300 reports arrive, one per pass, with nothing drained. The ring keeps the first
    // receiveRingSlots - 1, counts each later one in rxDropped, and usbRev counts only the kept
    // ones.
    void fullReceiveRingDropsAndCounts()
    {
        ConnectedLink f;
        for (int i = 0; i < 300; ++i) {
            Bytes report = inputReport(inId, 0x20);
            report[2] = quint8(i);
            report[3] = quint8(i >> 8);
            f.backend.reads.push_back(report);
        }
        for (int i = 0; i < 300; ++i)
            f.link.runPass();
        QCOMPARE(f.link.rxDropped.load(), 300 - (receiveRingSlots - 1));
        QCOMPARE(f.link.usbRev.load(), receiveRingSlots - 1);
        QCOMPARE(f.link.receivedWriteIndex(), receiveRingSlots - 1);
        // The oldest undrained reports are intact, not overwritten.
        for (int i = 0; i < receiveRingSlots - 1; ++i) {
            const ReportBytes &slot = f.link.openDevice.rxRing[size_t(i)];
            QCOMPARE(int(slot[2]) | int(slot[3]) << 8, i);
        }
        // Once the reader catches up the ring takes reports again.
        f.link.releaseReceived(receiveRingSlots - 1);
        f.backend.reads.push_back(inputReport(inId, 0x21));
        f.link.runPass();
        QCOMPARE(f.link.receivedWriteIndex(), 0);
        QCOMPARE(int(f.link.openDevice.rxRing[receiveRingSlots - 1][1]), 0x21);
    }

    // The entry for hidraw1 gets its ids and 63-byte output length from the interface, and is
    // marked new and present on first sight.
    void enumerateKeepsOrderAndMarks()
    {
        ScriptedHidBackend backend;
        RecordingLinkHooks hooks;
        usbcommuncation link(&backend, &hooks);
        backend.interfaces = {frameInterface("/dev/hidraw1", 5, 6)};
        link.EnumerateHidDevice();
        QCOMPARE(link.Devices.size(), size_t(1));
        QVERIFY(link.Devices[0].isNew);
        QVERIFY(link.Devices[0].present);
        QCOMPARE(int(link.Devices[0].inputReportId), 5);
        QCOMPARE(int(link.Devices[0].outputReportId), 6);
        QCOMPARE(int(link.Devices[0].outputReportLength), 63);
        // The probe open made while enumerating is closed again before EnumerateHidDevice returns.
        QVERIFY(backend.openHandles.empty()); // the test open is closed again
        // Changed by hand so the next enumeration can show it keeps the same entry, ring position
        // included, and marks it present again.
        link.Devices[0].rxWrite = 7;
        link.Devices[0].present = false;

        // A second frame arrives and is listed first by the system.
        backend.interfaces = {frameInterface("/dev/hidraw9", 1, 1),
                              frameInterface("/dev/hidraw1", 5, 6)};
        link.EnumerateHidDevice();
        QCOMPARE(link.Devices.size(), size_t(2));
        QCOMPARE(link.Devices[0].path, QByteArray("/dev/hidraw1"));
        QVERIFY(!link.Devices[0].isNew);
        QVERIFY(link.Devices[0].present);
        QCOMPARE(link.Devices[0].rxWrite, 7); // the same entry, ring and all
        QCOMPARE(link.Devices[1].path, QByteArray("/dev/hidraw9"));
        QVERIFY(link.Devices[1].isNew);
    }

    // Each row differs from a frame in a single field: usage page 0x01, a 64-byte output report,
    // no input button, or no output value.
    void enumerateSkipsOtherShapes_data()
    {
        QTest::addColumn<HidInterfaceInfo>("info");
        HidInterfaceInfo keyboard = frameInterface("/dev/hidraw0");
        keyboard.usagePage = 0x01;
        HidInterfaceInfo wide = frameInterface("/dev/hidraw0");
        wide.outputReportLength = 64;
        HidInterfaceInfo noButton = frameInterface("/dev/hidraw0");
        noButton.hasInputButton = false;
        HidInterfaceInfo noValue = frameInterface("/dev/hidraw0");
        noValue.hasOutputValue = false;
        QTest::newRow("keyboard") << keyboard;
        QTest::newRow("64-byte output") << wide;
        QTest::newRow("no input button") << noButton;
        QTest::newRow("no output value") << noValue;
    }
    void enumerateSkipsOtherShapes()
    {
        QFETCH(HidInterfaceInfo, info);
        ScriptedHidBackend backend;
        // A null hooks pointer is accepted by the constructor.
        usbcommuncation link(&backend, nullptr);
        backend.interfaces = {info};
        link.EnumerateHidDevice();
        // Shapes that do not match are skipped before any probe open is attempted.
        QVERIFY(link.Devices.empty());
        QCOMPARE(backend.openAttempts, 0);
    }

    // A listed frame that cannot be opened is logged once while it stays listed, is logged again
    // after it disappears and comes back, and is listed only once it can be opened.
    void unopenableNodeIsNamedOnceAndNotOffered()
    {
        ScriptedHidBackend backend;
        usbcommuncation link(&backend, nullptr);
        backend.interfaces = {frameInterface("/dev/hidraw3")};
        backend.refuseOpen.insert("/dev/hidraw3");
        CapturedOutput log;
        link.EnumerateHidDevice();
        link.EnumerateHidDevice();
        QVERIFY(link.Devices.empty());
        QCOMPARE(log.text().count("cannot open /dev/hidraw3: Permission denied"), 1);
        // Gone and back: named again.
        backend.interfaces.clear();
        link.EnumerateHidDevice();
        backend.interfaces = {frameInterface("/dev/hidraw3")};
        link.EnumerateHidDevice();
        QCOMPARE(log.text().count("cannot open /dev/hidraw3"), 2);
        // Access granted: offered.
        backend.refuseOpen.clear();
        link.EnumerateHidDevice();
        QCOMPARE(link.Devices.size(), size_t(1));
    }

    // At most 128 interfaces are looked at; when more remain and none was accepted, the link
    // counts as disconnected.
    void enumerateLooksAtMost128Interfaces_data()
    {
        QTest::addColumn<int>("interfaces");
        QTest::addColumn<int>("leadingKeyboards");
        QTest::addColumn<int>("listed");
        QTest::addColumn<int>("connected");
        QTest::newRow("130 frames") << 130 << 0 << maxScannedInterfaces << 1;
        QTest::newRow("frames only past the 128th") << 130 << 128 << 0 << 0;
        QTest::newRow("one frame as the 128th") << 130 << 127 << 1 << 1;
        QTest::newRow("128 keyboards, nothing more") << 128 << 128 << 0 << 1;
    }
    void enumerateLooksAtMost128Interfaces()
    {
        QFETCH(int, interfaces);
        QFETCH(int, leadingKeyboards);
        QFETCH(int, listed);
        QFETCH(int, connected);
        ScriptedHidBackend backend;
        usbcommuncation link(&backend, nullptr);
        for (int i = 0; i < interfaces; ++i) {
            HidInterfaceInfo info = frameInterface("/dev/hidraw" + QByteArray::number(i));
            if (i < leadingKeyboards)
                info.usagePage = 0x01;
            backend.interfaces.push_back(info);
        }
        // Set beforehand so the rows can show whether enumeration clears it.
        link.connected = 1;
        link.EnumerateHidDevice();
        QCOMPARE(link.Devices.size(), size_t(listed));
        if (listed > 0)
            QCOMPARE(link.Devices.back().path, QByteArray("/dev/hidraw127"));
        QCOMPARE(link.connected.load(), connected);
    }

    void openAndClose()
    {
        ScriptedHidBackend backend;
        usbcommuncation link(&backend, nullptr);
        backend.interfaces = {frameInterface("/dev/hidraw1"), frameInterface("/dev/hidraw2")};
        link.EnumerateHidDevice();
        // Opening a null device fails.
        QVERIFY(!link.Open_Device(nullptr));

        CapturedOutput log;
        QVERIFY(link.Open_Device(&link.Devices[0]));
        QCOMPARE(link.currentDevice, &link.openDevice);
        QCOMPARE(link.openDevice.path, QByteArray("/dev/hidraw1"));
        // The log names the path followed by a space, and no unfilled "%s" placeholder remains.
        QVERIFY(log.text().contains("Open_Device:/dev/hidraw1 "));
        QVERIFY(!log.text().contains("%s"));
        const HidHandle handle = link.openDevice.handle;
        QVERIFY(backend.openHandles.count(handle));

        // A failed open changes nothing.
        backend.refuseOpen.insert("/dev/hidraw2");
        // After a failed open the current device, its path and the list entry's handle are all
        // unchanged.
        const HidHandle entryHandle = link.Devices[1].handle;
        QVERIFY(!link.Open_Device(&link.Devices[1]));
        QCOMPARE(link.currentDevice, &link.openDevice);
        QCOMPARE(link.openDevice.path, QByteArray("/dev/hidraw1"));
        QCOMPARE(link.Devices[1].handle, entryHandle);

        // The open copy keeps its own path when the list entry goes.
        link.Devices.erase(link.Devices.begin());
        QCOMPARE(link.openDevice.path, QByteArray("/dev/hidraw1"));

        link.connected = 1;
        const size_t closedBefore = backend.closedHandles.size();
        link.Close_Current_Hid();
        QVERIFY(link.currentDevice == nullptr);
        QVERIFY(!backend.openHandles.count(handle));
        QCOMPARE(link.connected.load(), 1); // closing does not decide the connection
        link.Close_Current_Hid();           // nothing open: nothing happens
        // The second close issues no close on the backend: only one handle is ever closed.
        QCOMPARE(backend.closedHandles.size(), closedBefore + 1);
    }

    // One frame handle at a time: a device opened over another closes the one open before.
    void aSecondDeviceOpenedOverTheFirstLeavesOneHandle()
    {
        // Opening a second frame without closing the first still leaves a single open handle, that
        // of the second frame.
        ScriptedHidBackend backend;
        usbcommuncation link(&backend, nullptr);
        backend.interfaces = {frameInterface("/dev/hidraw1"), frameInterface("/dev/hidraw2")};
        link.EnumerateHidDevice();
        QVERIFY(link.Open_Device(&link.Devices[0]));
        const HidHandle first = link.openDevice.handle;
        QVERIFY(link.Open_Device(&link.Devices[1]));
        QCOMPARE(link.openDevice.path, QByteArray("/dev/hidraw2"));
        QVERIFY(link.openDevice.handle != first);
        QCOMPARE(backend.openHandles, std::set<HidHandle>{link.openDevice.handle});
    }

    // The block's own reboots are out before rebootAfterDownload runs, so reboots counts only the
    // download's. The rows vary the connection, the gain table and which frame is current at the
    // call.
    void rebootAfterDownload_data()
    {
        QTest::addColumn<bool>("connected");
        QTest::addColumn<bool>("gainTable");
        QTest::addColumn<Afterwards>("afterwards");
        QTest::addColumn<int>("reboots");
        QTest::addColumn<int>("deviceReady");
        QTest::newRow("connected, gain table") << true << true << Afterwards::Nothing << 2 << 0;
        QTest::newRow("connected, no gain table") << true << false << Afterwards::Nothing << 2 << 1;
        QTest::newRow("not connected, gain table") << false << true << Afterwards::Nothing << 0 << 0;
        QTest::newRow("same frame opened again since the block")
            << true << true << Afterwards::Reopened << 2 << 0;
        QTest::newRow("another frame opened since the block")
            << true << true << Afterwards::OtherOpened << 0 << 0;
    }
    void rebootAfterDownload()
    {
        QFETCH(bool, connected);
        QFETCH(bool, gainTable);
        QFETCH(Afterwards, afterwards);
        QFETCH(int, reboots);
        QFETCH(int, deviceReady);
        ConnectedLink f;
        f.listSecondFrame();
        // The block whose end the download's reboots follow, with the link's own reboots.
        Bytes block(112, 0x5A);
        BlockWriteHeader header{BLOCK_CALIBRATION, BLOCK_FLAG, 0x4800};
        const std::optional<usbcommuncation::BulkJob> job =
            f.link.startBulkWrite(1, 112, block.data(), 112, &header);
        QVERIFY(job);
        f.link.expectRebootAfterDownload(*job);
        // Writes the block, queues the link's own reboots and sends both, leaving the link idle.
        for (int i = 0; i < 4; ++i)
            f.pass();
        QCOMPARE(f.link.bulkIdle.load(), 1);
        QVERIFY(f.link.rebootAfterDownloadPending());
        if (afterwards != Afterwards::Nothing) {
            f.link.Close_Current_Hid();
            QVERIFY(f.link.Open_Device(
                &f.link.Devices[afterwards == Afterwards::Reopened ? 0 : 1]));
        }
        // Set just before the call; deviceReady is set to 1 so that clearing it is visible.
        f.link.connected = connected ? 1 : 0;
        f.hooks.gainTable = gainTable;
        f.link.deviceReady = 1;
        // Clears the pending state in every row, clears deviceReady whenever the hook reports a
        // gain table (even when not connected), and queues two reboots only when connected and the
        // block's frame is current again.
        f.link.rebootAfterDownload(*job);
        QVERIFY(!f.link.rebootAfterDownloadPending());
        QCOMPARE(f.link.deviceReady.load(), deviceReady);
        // Reconnected so that anything queued would go out; the not-connected row shows that
        // nothing was queued.
        f.link.connected = 1;
        int seen = 0;
        for (int i = 0; i < 3; ++i)
            for (const Bytes &w : f.pass())
                seen += (w[0] == outId && w[1] == BOOT_CMD_REBOOT) ? 1 : 0;
        QCOMPARE(seen, reboots);
    }

    void panelUnconnect_data()
    {
        QTest::addColumn<bool>("gainTable");
        QTest::newRow("gain table exists") << true;
        QTest::newRow("no gain table") << false;
    }
    // panelUnconnect sets the status text in every case, and calls the showNotConnected hook only
    // when a gain table exists.
    void panelUnconnect()
    {
        QFETCH(bool, gainTable);
        ScriptedHidBackend backend;
        RecordingLinkHooks hooks;
        hooks.gainTable = gainTable;
        usbcommuncation link(&backend, &hooks);
        link.panelUnconnect();
        QCOMPARE(link.linkStatusText, QStringLiteral("PanelUnconnect"));
        QCOMPARE(hooks.calls, gainTable ? QStringList{"showNotConnected"} : QStringList{});
    }

    // The orientation is read once, in the constructor: changing the display value afterwards has
    // no effect, and a reported 7 is stored as 0.
    void displayOrientationIsReadOnce()
    {
        ScriptedHidBackend backend;
        FakeDisplayInfo display(3);
        usbcommuncation link(&backend, nullptr, &display);
        display.value = 1;
        QCOMPARE(link.displayOrientation, 3);
        FakeDisplayInfo odd(7);
        usbcommuncation other(&backend, nullptr, &odd);
        QCOMPARE(other.displayOrientation, 0);
    }
};

// Runs every private slot as a test function under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(tst_usbcomm)
#include "tst_usbcomm.moc"
