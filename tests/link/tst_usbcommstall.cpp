// The link's I/O thread against a frame whose writes stall: the window thread never waits for
// the device, a block write without progress is given up, and closing the program during a block
// write lets a frame that answers take the whole block first. The I/O thread runs for real; the
// frame's manual clock only moves when the test moves it, so a stalled write stays stalled for
// exactly as long as the test says.
#include "link/usbcomm.h"
#include "sim/simulatedhidbackend.h"
#include "sim/wordcrc.h"

#include "support/capturedoutput.h"
#include "support/simulatedlinkrig.h"

#include <QtEndian>
#include <QtTest>

#include <memory>

namespace {
using SimLink = SimulatedLinkRig<>;
constexpr int stallMs = 5000; // as long as hidapi's write waits for the kernel
constexpr int realWaitMs = 10000;

// A calibration block with its word CRC, as the frame commits it.
std::vector<quint8> calibrationBlock(int size)
{
    std::vector<quint8> block(static_cast<size_t>(size), 0);
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = quint8(i * 7);
    const quint32 crc = wordCrc32(block.data(), size / 4 - 1);
    qToLittleEndian<quint32>(crc, block.data() + size - 4);
    return block;
}

// A connected, queried frame, the link on the frame's clock, and a calibration block whose
// writes start stalling: run() starts the I/O thread and the block and returns once its first
// stalled write waits. Each test makes its own on the heap: a stack slot reused by the next test
// would still carry the previous test's I/O thread, whose end only QThread::wait orders, out of
// the thread sanitizer's sight.
struct StallingBlock
{
    SimLink s;
    std::shared_ptr<FrameSim> frame = s.backend.addFrame();
    std::vector<quint8> block = calibrationBlock(2048);
    BlockWriteHeader header{BLOCK_CALIBRATION, BLOCK_FLAG, 0};

    bool connect()
    {
        const std::shared_ptr<SimClock> clock = s.backend.clock();
        s.link.setClock([clock] { return clock->nowMicroseconds() / 1000; });
        header.flashAddress = frame->regions().calibrationAddress;
        return s.connect();
    }

    bool run(int stalledWrites, int stallLength)
    {
        frame->stallNextWrites(stalledWrites, stallLength);
        s.link.start();
        return s.link.startBulkWrite(1, int(block.size()), block.data(), int(block.size()), &header)
            && frame->waitForStalledWrite(realWaitMs);
    }

    QByteArray flash() const { return frame->flash(frame->regions().calibrationAddress, 2048); }

    // A second frame beside the first, which stays current; null when the link did not come
    // about so.
    std::shared_ptr<FrameSim> connectWithSecondFrame()
    {
        const std::shared_ptr<FrameSim> second = s.backend.addFrame();
        return connect() && s.currentPath() == frame->path() ? second : nullptr;
    }
};

int committedBlocks(const FrameSim &frame)
{
    int committed = 0;
    for (const FrameSim::BlockEvent &event : frame.blockEvents())
        committed += event.kind == FrameSim::BlockEvent::Committed ? 1 : 0;
    return committed;
}

// Waits until the running I/O thread has brought the condition about; the limit only ends a
// test whose thread hangs.
template <class Condition> bool awaitIoThread(Condition condition)
{
    QDeadlineTimer limit(realWaitMs);
    while (!condition()) {
        if (limit.hasExpired())
            return false;
        QThread::yieldCurrentThread();
    }
    return true;
}

// Ends the I/O thread after its current pass; false when it did not end.
bool stopThread(usbcommuncation &link)
{
    link.quitRequested = true;
    return link.wait(realWaitMs);
}
} // namespace

class tst_usbcommstall : public QObject
{
    Q_OBJECT
private slots:
    // While the I/O thread waits in a stalled chunk write, a scan, a close and an open on the
    // window thread each return at once: the write is still stalled when they are done. Had one
    // of them waited for the write, the write would have ended first (the frame gives it up after
    // a long real-time limit), or the test would hang. A close under the write (an unplug, a
    // probe) abandons the block; the product information window's switch waits for its end.
    void stalledWriteLeavesTheWindowThreadFree()
    {
        const auto block = std::make_unique<StallingBlock>();
        StallingBlock &f = *block;
        SimLink &s = f.s;
        QVERIFY(f.connect());
        const QByteArray flashBefore = f.flash();
        CapturedOutput log;
        QVERIFY(f.run(1, stallMs));
        const std::shared_ptr<FrameSim> &frame = f.frame;

        QVERIFY(s.link.refreshDevices());
        QCOMPARE(frame->stalledWrites(), 1);
        s.link.Close_Current_Hid();
        QCOMPARE(frame->stalledWrites(), 1);
        QVERIFY(s.link.currentDevice == nullptr);
        QVERIFY(s.link.Open_Device(&s.link.Devices.front()));
        QCOMPARE(frame->stalledWrites(), 1);
        QCOMPARE(s.link.bulkIdle.load(), 0); // the block write is still running

        s.backend.advance(stallMs); // the write times out
        QVERIFY(stopThread(s.link));
        QVERIFY(s.link.bulkState == usbcommuncation::BulkState::Abandoned);
        QCOMPARE(s.link.bulkSent.load(), 0);
        QVERIFY(log.text().contains("block write abandoned at 0 of 2048 bytes"));
        QCOMPARE(committedBlocks(*frame), 0);
        QCOMPARE(f.flash(), flashBefore);
        QCOMPARE(frame->stalledWrites(), 0);
    }

    // Frame 0 is unplugged while a chunk of its block is out, and the rescan that the unplug
    // notice runs opens frame 1: the block is abandoned, and frame 1, which took none of it, is
    // not restarted.
    void unpluggedFramesRebootsDoNotReachTheNextFrame()
    {
        const auto block = std::make_unique<StallingBlock>();
        StallingBlock &f = *block;
        SimLink &s = f.s;
        const std::shared_ptr<FrameSim> second = f.connectWithSecondFrame();
        QVERIFY(second);
        const int rebootsBefore = second->rebootCount();
        CapturedOutput log;
        QVERIFY(f.run(1, stallMs));

        f.frame->unplug();
        QVERIFY(s.link.refreshDevices());
        QCOMPARE(s.currentPath(), QByteArray("sim:frame1"));
        s.backend.advance(stallMs); // the chunk comes back
        QVERIFY(awaitIoThread([&] { return s.link.bulkIdle == 1 && s.link.queuedReports() == 0; }));
        QVERIFY(stopThread(s.link));
        QVERIFY(s.link.bulkState == usbcommuncation::BulkState::Abandoned);
        QVERIFY(log.text().contains("block write abandoned at 0 of 2048 bytes"));
        QCOMPARE(second->rebootCount(), rebootsBefore);
        QVERIFY(second->blockEvents().empty());
    }

    // A block accepted while the I/O thread waits in a command write, and before it gets to the
    // block the frame is unplugged and the scan opens the next frame: the block goes to neither,
    // and the next frame gets no chunk and no reboot.
    void blockAcceptedDuringAStalledCommandGoesToNoOtherFrame()
    {
        const auto block = std::make_unique<StallingBlock>();
        StallingBlock &f = *block;
        SimLink &s = f.s;
        const std::shared_ptr<FrameSim> second = f.connectWithSecondFrame();
        QVERIFY(second);
        second->clearReceived();
        const int rebootsBefore = second->rebootCount();
        f.frame->stallNextWrites(1, stallMs);
        s.link.sendCommand(BOOT_CMD_READ_INFO, nullptr, 0);
        s.link.start();
        QVERIFY(f.frame->waitForStalledWrite(realWaitMs));
        const std::optional<usbcommuncation::BulkJob> job = s.link.startBulkWrite(
            1, int(f.block.size()), f.block.data(), int(f.block.size()), &f.header);
        QVERIFY(job);

        f.frame->unplug();
        QVERIFY(s.link.refreshDevices());
        QCOMPARE(s.currentPath(), QByteArray("sim:frame1"));
        s.backend.advance(stallMs); // the command write comes back
        QVERIFY(awaitIoThread([&] { return s.link.bulkJobOutcome(*job).has_value(); }));
        QVERIFY(awaitIoThread([&] { return s.link.queuedReports() == 0; }));
        QVERIFY(stopThread(s.link));
        QVERIFY(s.link.bulkJobOutcome(*job) == usbcommuncation::BulkState::Abandoned);
        QCOMPARE(s.link.bulkSent.load(), 0);
        QCOMPARE(second->receivedCount(BLOCK_CALIBRATION), 0);
        QVERIFY(second->blockEvents().empty());
        QCOMPARE(second->rebootCount(), rebootsBefore);
    }

    // A frame whose every write stalls for 5 s: the first chunk's time-out already exceeds the
    // bound without progress, so the block is abandoned there rather than tried 50 times.
    void blockOnAStalledFrameIsAbandoned()
    {
        const auto block = std::make_unique<StallingBlock>();
        StallingBlock &f = *block;
        SimLink &s = f.s;
        QVERIFY(f.connect());
        QVERIFY(f.run(1000, stallMs));
        s.link.quitRequested = true; // the pass that holds the block still ends it first
        s.backend.advance(stallMs);
        QVERIFY(s.link.wait(realWaitMs));
        QVERIFY(s.link.bulkState == usbcommuncation::BulkState::Abandoned);
        QCOMPARE(s.link.bulkSent.load(), 0);
        QCOMPARE(committedBlocks(*f.frame), 0);
        f.frame->stallNextWrites(0, 0);
    }

    // Last: the quit request ends the test process's event loops for good.
    // Closing the program while a chunk write waits on a frame that then answers: the whole block
    // is written and committed, then the link closes the device and the program quits with 0.
    void quitDuringABlockWriteFinishesTheBlock()
    {
        const auto block = std::make_unique<StallingBlock>();
        StallingBlock &f = *block;
        SimLink &s = f.s;
        QVERIFY(f.connect());
        CapturedOutput log;
        QVERIFY(f.run(1, 200));
        s.link.quitRequested = true; // the main window's close handler
        QEventLoop loop;
        QTimer::singleShot(realWaitMs, &loop, [&loop] { loop.exit(1); });
        s.backend.advance(200); // the frame answers again
        QCOMPARE(loop.exec(), 0);
        QVERIFY(s.link.wait(realWaitMs));
        QVERIFY(s.link.bulkState == usbcommuncation::BulkState::Finished);
        QCOMPARE(s.link.bulkSent.load(), 2048);
        QCOMPARE(committedBlocks(*f.frame), 1);
        QCOMPARE(f.flash(), QByteArray(reinterpret_cast<const char *>(f.block.data()), 2048));
        QVERIFY(s.link.currentDevice == nullptr);
        QVERIFY(log.text().contains("\nQuit!\n"));
    }
};

QTEST_GUILESS_MAIN(tst_usbcommstall)
#include "tst_usbcommstall.moc"
