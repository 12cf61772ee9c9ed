// Seeded interleavings of what the windows do over two or three simulated frames, on one
// hand-moved time: commands, gain and calibration downloads, writes that time out or fail, an
// I/O thread held up in a write, unplug and replug with the main window's scan after them, the
// probe of a frame plugged in, and the product information window's deferred switch. Per frame it checks that:
// - a block's chunks reach only the frame that accepted it;
// - reboots follow only blocks that frame took: two each, and two more after a finished
//   calibration download; none of them is lost while the frame stays attached;
// - every command queued is written at most once, and once unless a write failed or a frame
//   went after it was queued;
// - no deferred switch waits for long with nothing owed.
// TOUCHFRAME_INTERLEAVING_SEEDS sets how many seeds run (200 by default),
// TOUCHFRAME_INTERLEAVING_FIRST_SEED the first of them; with TOUCHFRAME_INTERLEAVING_TRACE set, a
// failing seed prints what was done when. Thousands of seeds take longer than Qt Test's five
// minutes for one test function: raise QTEST_FUNCTION_TIMEOUT (milliseconds) for them.

#include "calibration/subw_calibrateconf.h"
#include "platform/displayinfo.h"
#include "sim/simulatedhidbackend.h"

#include "deviceinfo/framelinkfixture.h"

#include <QComboBox>
#include <QPushButton>
#include <QtTest>

#include <map>
#include <random>

namespace {

constexpr quint8 commandMark = 0xA5;
constexpr int tickMs = 10;
constexpr int scanDelayMs = 1000;  // the main window scans this long after a device change
constexpr int longestSwitchWaitMs = 5000;

int environmentNumber(const char *name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value >= 0 ? value : fallback;
}

int frameNumber(const QByteArray &path)
{
    const QByteArray prefix("sim:frame");
    return path.startsWith(prefix) ? path.mid(prefix.size()).toInt() : -1;
}

struct FrameLedger
{
    int rebootsAtStart = 0;
    int rebootBudget = 0;      // two per block job for it, two more per finished calibration
    // Unplugged after a job for it, or made to fail writes: what it was owed may be gone.
    bool mayHaveLost = false;
    int chunksSeen = 0;
    bool plugged = true;
    qint64 failuresEndAt = -1; // writes to it fail until then
};

struct Job
{
    usbcommuncation::BulkJob id = 0;
    int frame = -1;
    bool calibration = false;
    bool ended = false;
};

struct QueuedCommand
{
    int sequence = 0;
    qint64 queuedAt = 0;
    bool toAFrameGone = false; // queued for a frame unplugged that the link has not scanned for
};

class Interleaving
{
public:
    explicit Interleaving(unsigned seed)
        : random(seed), frames(2 + int(random() % 2)), f(frames), ledger(size_t(frames))
    {
    }

    ~Interleaving() { calibrateConfWindow = nullptr; }

    // Runs one seed; an empty result when every check held.
    QString run()
    {
        f.start();
        if (!f.runUntilRead())
            return QStringLiteral("the first frame was never read");
        productInfoWindow = new subw_productInfo;
        productInfoWindow->show();
        devices = productInfoWindow->findChild<QComboBox *>("cmbx_devices");
        settings = std::make_unique<subw_calibrateConf>(nullptr, &display);
        calibrateConfWindow = settings.get();
        for (int frame = 0; frame < frames; ++frame)
            ledger[size_t(frame)].rebootsAtStart = f.sim.rebootCount(frame);

        const int actions = 30 + int(random() % 30);
        for (int action = 0; action < actions && failure.isEmpty(); ++action) {
            act();
            advance(tickMs * (1 + int(random() % 25)));
        }
        // No fault left, everything plugged back in, and time for every job, probe and wait to
        // end. A probe whose frames all went unanswered keeps waiting for one: the scans find
        // them again, as the technician's replug or double click would.
        ioReleaseAt = now;
        for (int frame = 0; frame < frames; ++frame) {
            ledger[size_t(frame)].failuresEndAt = std::min<qint64>(
                ledger[size_t(frame)].failuresEndAt, now);
            if (!ledger[size_t(frame)].plugged)
                plugIn(frame);
        }
        for (int round = 0; round < 2; ++round) {
            scanDueAt = now;
            advance(4000);
        }
        if (failure.isEmpty())
            checkTheEnd();
        return failure;
    }

private:
    void act()
    {
        usbcommuncation &link = f.rig.link;
        const int frame = int(random() % unsigned(frames));
        const unsigned choice = random() % 11;
        trace << QStringLiteral("%1 ms: action %2 frame %3; current %4, idle %5, probe %6")
                     .arg(now)
                     .arg(choice)
                     .arg(frame)
                     .arg(QString::fromLatin1(f.rig.currentPath()))
                     .arg(link.bulkIdle.load())
                     .arg(link.probeRunning());
        switch (choice) {
        case 0:
        case 1:
            queueCommand();
            break;
        case 2:
            startGainBlock();
            break;
        case 3: {
            const bool idle = link.bulkIdle == 1;
            const int current = frameNumber(f.rig.currentPath());
            settings->findChild<QPushButton *>("pushButton_returnDefault")->click();
            if (idle && link.bulkIdle == 0)
                accepted({settings->downloadJob, current, true});
            break;
        }
        case 4:
            // Writes that fail for a while: a reboot's may be among them.
            disturbedAt = now;
            ledger[size_t(frame)].mayHaveLost = true;
            ledger[size_t(frame)].failuresEndAt = now + tickMs * (1 + int(random() % 50));
            f.rig.backend.interfaceAt(frame)->failNextWrites(
                1 + int(random() % 60), random() % 3 ? HidIoStatus::Timeout : HidIoStatus::Error);
            break;
        case 5:
            if (ledger[size_t(frame)].plugged && pluggedCount() > 1)
                unplug(frame);
            break;
        case 6:
            if (!ledger[size_t(frame)].plugged && !listed(frame))
                plugIn(frame);
            break;
        case 7:
            scanDueAt = now; // a scan of its own (double click, refresh)
            break;
        case 8:
        case 9:
            if (devices->count() > 1)
                devices->setCurrentIndex(int(random() % unsigned(devices->count())));
            break;
        case 10:
            f.rig.ioHeld = true;
            ioReleaseAt = now + tickMs * (5 + int(random() % 150));
            break;
        }
    }

    void queueCommand()
    {
        usbcommuncation &link = f.rig.link;
        if (!link.connected || !link.currentDevice || commands.size() >= 200)
            return;
        const int sequence = int(commands.size());
        const quint8 payload[2] = {commandMark, quint8(sequence)};
        const int before = link.queuedReports();
        link.sendCommand(BOOT_CMD_READ_INFO, payload, 2);
        if (link.queuedReports() > before) {
            const int current = frameNumber(f.rig.currentPath());
            commands.push_back({sequence, now, current < 0 || !ledger[size_t(current)].plugged});
            trace << QStringLiteral("%1 ms: command %2 queued for %3, %4 queued")
                         .arg(now)
                         .arg(sequence)
                         .arg(QString::fromLatin1(f.rig.currentPath()))
                         .arg(link.queuedReports());
        }
    }

    void startGainBlock()
    {
        usbcommuncation &link = f.rig.link;
        const FlashMap map = link.flashMap;
        if (link.bulkIdle != 1 || !map.userParamWritable())
            return;
        gainBlock.assign(map.paramBlockSize, quint8(random()));
        gainHeader = BlockWriteHeader{BLOCK_USER_PARAM, BLOCK_FLAG, map.userParamAddress};
        const int current = frameNumber(f.rig.currentPath());
        if (const std::optional<usbcommuncation::BulkJob> job =
                link.startBulkWrite(1, int(gainBlock.size()), gainBlock.data(),
                                    int(gainBlock.size()), &gainHeader))
            accepted({*job, current, false});
    }

    void accepted(const Job &job)
    {
        if (job.frame < 0) {
            failure = QStringLiteral("a block was accepted with no frame open");
            return;
        }
        // Accepted for a frame already unplugged that the link has not scanned for yet.
        if (!ledger[size_t(job.frame)].plugged)
            ledger[size_t(job.frame)].mayHaveLost = true;
        jobs.push_back(job);
    }

    void unplug(int frame)
    {
        f.sim.unplug(frame);
        ledger[size_t(frame)].plugged = false;
        for (const Job &job : jobs) {
            if (job.frame == frame)
                ledger[size_t(frame)].mayHaveLost = true;
        }
        disturbedAt = now;
        scanDueAt = now + scanDelayMs;
    }

    void plugIn(int frame)
    {
        f.rig.backend.interfaceAt(frame)->plugIn();
        ledger[size_t(frame)].plugged = true;
        scanDueAt = now + scanDelayMs;
    }

    int pluggedCount() const
    {
        int count = 0;
        for (const FrameLedger &frame : ledger)
            count += frame.plugged ? 1 : 0;
        return count;
    }

    bool listed(int frame) const
    {
        for (const HidDevice &device : f.rig.link.Devices) {
            if (frameNumber(device.path) == frame)
                return true;
        }
        return false;
    }

    // The main window's scan.
    void scan()
    {
        usbcommuncation &link = f.rig.link;
        const size_t before = link.Devices.size();
        link.refreshDevices();
        productInfoWindow->refreshDeviceList();
        if (link.Devices.size() != before) {
            if (link.connected)
                link.panelConnect();
            else
                link.panelUnconnect();
        }
    }

    void advance(int milliseconds)
    {
        for (int t = 0; t < milliseconds && failure.isEmpty(); t += tickMs) {
            for (int frame = 0; frame < frames; ++frame) {
                FrameLedger &frameLedger = ledger[size_t(frame)];
                if (frameLedger.failuresEndAt >= 0 && now >= frameLedger.failuresEndAt) {
                    frameLedger.failuresEndAt = -1;
                    f.rig.backend.interfaceAt(frame)->failNextWrites(0);
                    disturbedAt = now;
                }
            }
            if (ioReleaseAt >= 0 && now >= ioReleaseAt) {
                ioReleaseAt = -1;
                f.rig.ioHeld = false;
            }
            if (scanDueAt >= 0 && now >= scanDueAt) {
                scanDueAt = -1;
                scan();
                trace << QStringLiteral("%1 ms: scan; current %2").arg(now).arg(
                             QString::fromLatin1(f.rig.currentPath()));
            }
            const int lastJobFrame = jobs.empty() ? -1 : jobs.back().frame;
            f.rig.run(tickMs);
            now += tickMs;
            checkTick(lastJobFrame);
        }
    }

    void checkTick(int lastJobFrame)
    {
        usbcommuncation &link = f.rig.link;
        for (int frame = 0; frame < frames; ++frame) {
            FrameLedger &frameLedger = ledger[size_t(frame)];
            const FrameSim &sim = *f.rig.backend.interfaceAt(frame);
            const int chunks = sim.receivedCount(BLOCK_FACTORY_PARAM) +
                               sim.receivedCount(BLOCK_USER_PARAM) +
                               sim.receivedCount(BLOCK_CALIBRATION);
            if (chunks != frameLedger.chunksSeen && frame != lastJobFrame)
                failure = QStringLiteral("frame %1 took chunks of a block accepted for frame %2")
                              .arg(frame)
                              .arg(lastJobFrame);
            frameLedger.chunksSeen = chunks;
        }
        for (Job &job : jobs) {
            if (job.ended)
                continue;
            const std::optional<usbcommuncation::BulkState> outcome = link.bulkJobOutcome(job.id);
            if (!outcome)
                continue;
            job.ended = true;
            const bool writerReboots =
                job.calibration && *outcome == usbcommuncation::BulkState::Finished;
            trace << QStringLiteral("%1 ms: job %2 for frame %3 ended %4")
                         .arg(now)
                         .arg(job.id)
                         .arg(job.frame)
                         .arg(int(*outcome));
            ledger[size_t(job.frame)].rebootBudget += writerReboots ? 4 : 2;
        }
        for (int frame = 0; frame < frames; ++frame) {
            const FrameLedger &frameLedger = ledger[size_t(frame)];
            const int reboots = f.sim.rebootCount(frame) - frameLedger.rebootsAtStart;
            if (reboots > frameLedger.rebootBudget)
                failure = QStringLiteral("frame %1 had %2 reboots after blocks worth %3")
                              .arg(frame)
                              .arg(reboots)
                              .arg(frameLedger.rebootBudget);
        }
        switchWaitMs = productInfoWindow->switchPending() ? switchWaitMs + tickMs : 0;
        if (switchWaitMs > longestSwitchWaitMs)
            failure = QStringLiteral("a switch waited %1 ms (owed: %2, queued: %3)")
                          .arg(switchWaitMs)
                          .arg(link.frameOwed())
                          .arg(link.queuedReports());
    }

    void checkTheEnd()
    {
        usbcommuncation &link = f.rig.link;
        if (link.probeRunning() || link.bulkIdle != 1 || settings->downloadTimer.isActive() ||
            productInfoWindow->switchPending()) {
            failure = QStringLiteral("still busy after the last action: probe %1, idle %2, "
                                     "download %3, switch %4")
                          .arg(link.probeRunning())
                          .arg(link.bulkIdle.load())
                          .arg(settings->downloadTimer.isActive())
                          .arg(productInfoWindow->switchPending());
            return;
        }
        for (const Job &job : jobs) {
            if (!job.ended)
                failure = QStringLiteral("job %1 never ended").arg(job.id);
        }
        for (int frame = 0; frame < frames && failure.isEmpty(); ++frame) {
            const FrameLedger &frameLedger = ledger[size_t(frame)];
            const int reboots = f.sim.rebootCount(frame) - frameLedger.rebootsAtStart;
            if (!frameLedger.mayHaveLost && reboots != frameLedger.rebootBudget)
                failure = QStringLiteral("frame %1 stayed attached and had %2 of its %3 reboots")
                              .arg(frame)
                              .arg(reboots)
                              .arg(frameLedger.rebootBudget);
        }
        std::map<int, int> written;
        for (int frame = 0; frame < frames; ++frame) {
            for (const FrameSim::ReceivedReport &report :
                 f.rig.backend.interfaceAt(frame)->received()) {
                const QByteArray &bytes = report.bytes;
                if (bytes.size() > 3 && quint8(bytes[1]) == BOOT_CMD_READ_INFO &&
                    quint8(bytes[2]) == commandMark)
                    ++written[quint8(bytes[3])];
            }
        }
        for (const QueuedCommand &command : commands) {
            const int count = written[command.sequence];
            const bool mayBeDropped = command.toAFrameGone || disturbedAt >= command.queuedAt;
            if (count > 1 || (count == 0 && !mayBeDropped))
                failure = QStringLiteral("command %1 was written %2 times")
                              .arg(command.sequence)
                              .arg(count);
        }
    }

    std::mt19937 random;
    const int frames;
    FrameLinkFixture f;
    FakeDisplayInfo display;
    std::unique_ptr<subw_calibrateConf> settings;
    QComboBox *devices = nullptr;
    std::vector<FrameLedger> ledger;
    std::vector<Job> jobs;
    std::vector<QueuedCommand> commands;
    std::vector<quint8> gainBlock;
    BlockWriteHeader gainHeader;
    qint64 now = 0;
    qint64 scanDueAt = -1;
    qint64 ioReleaseAt = -1;
    qint64 disturbedAt = -1;
    int switchWaitMs = 0;
    QString failure;

public:
    QStringList trace;
};

} // namespace

class tst_downloadinterleavings : public QObject
{
    Q_OBJECT
private slots:
    // The seeds in rows of 50, so that a failing row names the seeds it holds.
    void blocksAndRebootsStayWithTheirFrame_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("count");
        constexpr int rowSeeds = 50;
        const int first = environmentNumber("TOUCHFRAME_INTERLEAVING_FIRST_SEED", 1);
        const int seeds = environmentNumber("TOUCHFRAME_INTERLEAVING_SEEDS", 200);
        for (int seed = first; seed < first + seeds; seed += rowSeeds) {
            const int count = std::min(rowSeeds, first + seeds - seed);
            QTest::addRow("seeds %d-%d", seed, seed + count - 1) << seed << count;
        }
    }
    void blocksAndRebootsStayWithTheirFrame()
    {
        QFETCH(int, first);
        QFETCH(int, count);
        QStringList failures;
        for (int seed = first; seed < first + count; ++seed) {
            Interleaving interleaving{unsigned(seed)};
            const QString failure = interleaving.run();
            if (failure.isEmpty())
                continue;
            failures << QStringLiteral("seed %1: %2").arg(seed).arg(failure);
            if (qEnvironmentVariableIsSet("TOUCHFRAME_INTERLEAVING_TRACE"))
                qInfo().noquote() << interleaving.trace.join(QLatin1Char('\n'));
        }
        QVERIFY2(failures.isEmpty(), qPrintable(failures.mid(0, 10).join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(tst_downloadinterleavings)
#include "tst_downloadinterleavings.moc"
