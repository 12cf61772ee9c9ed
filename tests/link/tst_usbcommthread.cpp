// The link's I/O thread for real: quitting and the two threads sharing the rings. Also run
// these under the ThreadSanitizer build.
#include "link/addatastore.h"
#include "link/usbcomm.h"
#include "sim/simulatedhidbackend.h"

#include "support/capturedoutput.h"
#include "support/recordinglinkhooks.h"
#include "support/scriptedhidbackend.h"

#include <QtTest>

#include <atomic>
#include <functional>

namespace {
constexpr quint8 inId = 2;

// Waits until the I/O thread has ended `count` more passes of those the counter counts; no set
// time goes by. The limit only ends the test of a thread that hangs.
bool awaitPasses(const std::atomic<quint64> &counter, quint64 count)
{
    const quint64 target = counter.load() + count;
    QDeadlineTimer limit(10000);
    while (counter.load() < target) {
        if (limit.hasExpired())
            return false;
        QThread::yieldCurrentThread();
    }
    return true;
}

struct RunningLink
{
    ScriptedHidBackend backend;
    usbcommuncation link{&backend, nullptr};

    RunningLink()
    {
        backend.interfaces = {frameInterface("/dev/hidraw4", inId, 3)};
        link.EnumerateHidDevice();
        if (link.Open_Device(&link.Devices.front()))
            link.connected = 1;
        link.infoDevicePath = link.Devices.front().path; // it has answered as a frame
    }
};
} // namespace

class tst_usbcommthread : public QObject
{
    Q_OBJECT
private slots:
    // The GUI side queues commands and starts a block write while the I/O thread writes, reads
    // and queues its reboots into the same ring; the GUI side drains what was read.
    void commandsBlockAndReportsCrossThreads()
    {
        RunningLink f;
        const int reports = 200;
        const int commands = 100;
        {
            std::lock_guard<std::mutex> lock(f.backend.mutex);
            for (int i = 0; i < reports; ++i)
                f.backend.reads.push_back(std::vector<quint8>(64, inId));
        }
        std::vector<quint8> block(112, 0x42);
        BlockWriteHeader header{BLOCK_USER_PARAM, BLOCK_FLAG, 0x800};
        f.link.start();
        int drained = 0;
        int read = 0;
        int queued = 0;
        bool blockStarted = false;
        QElapsedTimer guard;
        guard.start();
        while (guard.elapsed() < 20000) {
            if (queued < commands) {
                const quint8 marker = quint8(queued);
                f.link.sendCommand(BOOT_CMD_READ_INFO, &marker, 1);
                ++queued;
            }
            if (queued == commands / 2 && !blockStarted)
                blockStarted = f.link.startBulkWrite(1, 112, block.data(), 112, &header).has_value();
            const int write = f.link.receivedWriteIndex();
            while (read != write) {
                QCOMPARE(int(f.link.currentDevice->rxRing[size_t(read)][0]), int(inId));
                read = (read + 1) % receiveRingSlots;
                ++drained;
            }
            f.link.releaseReceived(read);
            // One I/O pass between two turns of this side: the rings are shared turn by turn.
            QVERIFY(awaitPasses(f.link.passesRun, 1));
            std::lock_guard<std::mutex> lock(f.backend.mutex);
            if (f.backend.writes.size() >= size_t(commands + 3 + 2) && drained >= reports &&
                f.link.bulkIdle == 1)
                break;
        }
        f.link.quitRequested = true;
        QVERIFY(f.link.wait(5000));
        QVERIFY(blockStarted);
        QCOMPARE(drained, reports);
        QCOMPARE(f.link.rxDropped.load(), 0);
        QVERIFY(f.link.bulkState == usbcommuncation::BulkState::Finished);
        int nextMarker = 0, chunks = 0, reboots = 0;
        for (const std::vector<quint8> &w : f.backend.takeWrites()) {
            if (w[1] == BOOT_CMD_READ_INFO)
                QCOMPARE(int(w[2]), nextMarker++);
            else if (w[1] == BLOCK_USER_PARAM)
                ++chunks;
            else if (w[1] == BOOT_CMD_REBOOT)
                ++reboots;
            else
                QFAIL("unexpected report");
        }
        QCOMPARE(nextMarker, commands);
        QCOMPARE(chunks, 3);
        QCOMPARE(reboots, 2);
    }

    // The program's own wiring: the I/O thread for real, and the receive poll (20 ms), the probe
    // and the status query on this thread as their timers would run them. The frame's time moves
    // by hand, 10 ms a step, once the I/O thread has caught up with the last step.
    void wholeLinkOverTheSimulatedFrame()
    {
        SimulatedHidBackend backend;
        backend.setInstantTimeouts(true);
        auto frame = backend.addFrame();
        RecordingLinkHooks hooks;
        usbcommuncation link(&backend, &hooks);
        link.start();
        qint64 now = 0;
        const auto stepUntil = [&](const std::function<bool()> &condition, int milliseconds) {
            for (int t = 0; t < milliseconds && !condition(); t += 10) {
                backend.advance(10);
                now += 10;
                if (!awaitPasses(link.idlePassesRun, 2))
                    return false;
                if (now % 20 == 0)
                    link.dataLink();
                if (now % usbcommuncation::probeIntervalMs == 0 && link.probeRunning())
                    link.probeStep();
                if (now % usbcommuncation::statusIntervalMs == 0 && link.statusQueryRunning())
                    link.getDevStaOnTimer();
            }
            return condition();
        };
        link.refreshDevices();
        QVERIFY2(stepUntil([&] { return link.deviceReady == 1 && !link.probeRunning(); }, 3000),
                 qPrintable(QStringLiteral("devices %1, connected %2, probe %3, query %4")
                                .arg(link.Devices.size())
                                .arg(link.connected.load())
                                .arg(link.probeRunning())
                                .arg(link.statusQueryRunning())));
        QCOMPARE(link.currentDevice->path, frame->path());
        QCOMPARE(link.serialNumberText, QString::fromLatin1(FrameSim::ShipInfo().serial));
        QCOMPARE(int(link.xBoardCount), 3);
        QVERIFY(link.infoReceived);

        link.startAdStream();
        QVERIFY(stepUntil([] { return adDataStore.frameCount() >= AD_SEED_FRAMES; }, 3000));
        QCOMPARE(adDataStore.xLedCount(), int(frame->geometry().xLedCount));
        QCOMPARE(adDataStore.yScanCount(), frame->geometry().yScanCount());
        QVERIFY(frame->protocolErrors().isEmpty());
    }

    // Last: the quit request ends the test process's event loops for good.
    void quitWhileIdle()
    {
        RunningLink f;
        f.link.start();
        QVERIFY(awaitPasses(f.link.idlePassesRun, 2)); // settled into its idle passes
        CapturedOutput log;
        QEventLoop loop;
        QTimer::singleShot(5000, &loop, [&loop] { loop.exit(1); });
        f.link.quitRequested = true;
        QCOMPARE(loop.exec(), 0); // the link asked the application to quit with code 0
        QVERIFY(f.link.wait(1000));
        QVERIFY(f.link.currentDevice == nullptr);
        QVERIFY(f.backend.openHandles.empty());
        QVERIFY(log.text().contains("\nQuit!\n"));
    }
};

QTEST_GUILESS_MAIN(tst_usbcommthread)
#include "tst_usbcommthread.moc"
