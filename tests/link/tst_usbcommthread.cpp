// The link's I/O thread for real: quitting and the two threads sharing the rings. Also run
// these under the ThreadSanitizer build.
#include "link/usbcomm.h"

#include "support/capturedoutput.h"
#include "support/scriptedhidbackend.h"

#include <QtTest>

namespace {
constexpr quint8 inId = 2;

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
    }
};
} // namespace

class tst_usbcommthread : public QObject
{
    Q_OBJECT
private slots:
    void commandsAndReportsCrossThreads()
    {
        RunningLink f;
        const int reports = 200;
        {
            QMutexLocker lock(&f.backend.mutex);
            for (int i = 0; i < reports; ++i)
                f.backend.reads.push_back(std::vector<quint8>(64, inId));
        }
        f.link.start();
        // The GUI side queues while the I/O thread drains, and drains what it stores.
        int drained = 0;
        int read = 0;
        QElapsedTimer guard;
        guard.start();
        int queued = 0;
        while (guard.elapsed() < 20000) {
            if (queued < 100) {
                const quint8 marker = quint8(queued);
                f.link.sendCommand(BOOT_CMD_READ_INFO, &marker, 1);
                ++queued;
            }
            const int write = f.link.receivedWriteIndex();
            while (read != write) {
                QCOMPARE(int(f.link.currentDevice->rxRing[size_t(read)][0]), int(inId));
                read = (read + 1) % receiveRingSlots;
                ++drained;
            }
            f.link.releaseReceived(read);
            QThread::usleep(200);
            QMutexLocker lock(&f.backend.mutex);
            if (f.backend.writes.size() >= 100 && drained >= reports)
                break;
        }
        f.link.quitRequested = true;
        QVERIFY(f.link.wait(5000));
        QCOMPARE(drained, reports);
        QCOMPARE(f.link.rxDropped.load(), 0);
        const auto writes = f.backend.takeWrites();
        QCOMPARE(int(writes.size()), 100);
        for (int i = 0; i < 100; ++i)
            QCOMPARE(int(writes[size_t(i)][2]), i);
    }

    // Last: the quit request ends the test process's event loops for good.
    void quitWhileIdle()
    {
        RunningLink f;
        f.link.start();
        QTest::qWait(20);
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
