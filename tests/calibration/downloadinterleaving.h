#pragma once
// One seeded interleaving of what the windows do over two or three simulated frames, on one
// hand-moved time: commands, gain and calibration downloads, writes that time out or fail, an
// I/O thread held up in a write, unplug and replug with the main window's scan after them, frames
// that stay listed but refuse to open for a while, probes of a frame plugged in with picks, scans
// and unplugs during each of their steps, and the product information window's deferred switch.
// Per frame it checks that:
// - a block's chunks reach only the frame that accepted it;
// - reboots follow only blocks that frame took: two each, and two more after a finished
//   calibration download; none of them is lost while the frame stays attached;
// - every command queued is written at most once, and once unless a write failed or a frame
//   went after it was queued;
// And for the link and the window:
// - at most one frame handle is open;
// - once no probe runs and no switch waits, the device combo names the device the link works
//   with, or neither names one;
// - a pick is carried out, unless its frame left the list or would not open;
// - no deferred switch waits for long.
// Five seeds in turn run over the same frames, link and windows (seedsInTurn), each from where
// the last left everything at rest: the windows' and the link's longer life is searched too, and
// the frames and windows are made a fifth as often. The test (tst_downloadinterleavings) runs
// the seeds in rows; bench_interleavings times them.

#include "calibration/subw_calibrateconf.h"
#include "platform/displayinfo.h"
#include "sim/simulatedhidbackend.h"

#include "deviceinfo/framelinkfixture.h"

#include <QComboBox>
#include <QDebug>
#include <QPushButton>

#include <iostream>
#include <map>
#include <memory>
#include <random>

namespace interleaving {

constexpr quint8 commandMark = 0xA5;
constexpr int tickMs = 10;
constexpr int scanDelayMs = 1000; // the main window scans this long after a device change
constexpr int longestSwitchWaitMs = 5000;
constexpr int settleMs = 4000; // the most the end waits for everything to come to rest
constexpr int seedsInTurn = 5; // seeds run over the same frames and windows

inline int frameNumber(const QByteArray &path)
{
    const QByteArray prefix("sim:frame");
    return path.startsWith(prefix) ? path.mid(prefix.size()).toInt() : -1;
}

// The link's log lines go nowhere while it lives: thousands of seeds would write megabytes that
// nobody reads (a failing seed prints its own trace).
class QuietLog
{
public:
    QuietLog() : saved(std::cout.rdbuf(nullptr)) {}
    ~QuietLog()
    {
        std::cout.rdbuf(saved);
        std::cout.clear();
    }
    QuietLog(const QuietLog &) = delete;
    QuietLog &operator=(const QuietLog &) = delete;

private:
    std::streambuf *saved;
};

struct FrameLedger
{
    int rebootsAtStart = 0;
    int rebootBudget = 0; // two per block job for it, two more per finished calibration
    // Unplugged after a job for it, made to fail writes or to refuse opens: what it was owed may
    // be gone.
    bool mayHaveLost = false;
    int chunksSeen = 0;
    int reportsSeen = 0;
    bool plugged = true;
    qint64 failuresEndAt = -1; // writes to it fail until then
    qint64 refusalEndsAt = -1; // opening it fails until then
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
    // The frames, the link and the windows for seeds run one after another: two or three frames,
    // as the first seed has it.
    explicit Interleaving(unsigned firstSeed)
        : frames(2 + int(std::mt19937(firstSeed)() % 2)), f(frames), ledger(size_t(frames))
    {
    }

    ~Interleaving() { calibrateConfWindow = nullptr; }

    // Runs one seed from where the last one left everything; an empty result when every check
    // held. After a failure, or when the last seed did not leave everything at rest, the next seed
    // needs a new Interleaving.
    QString run(unsigned seed)
    {
        random.seed(seed);
        trace.clear();
        failure.clear();
        jobs.clear();
        commands.clear();
        disturbedAt = -1;
        pickedPath.clear();
        if (!started && !start())
            return failure;
        for (int frame = 0; frame < frames; ++frame) {
            f.rig.backend.interfaceAt(frame)->clearReceived();
            ledger[size_t(frame)] = FrameLedger{};
            ledger[size_t(frame)].rebootsAtStart = f.sim.rebootCount(frame);
        }
        note(QStringLiteral("%1 ms: seed %2; current %3")
                 .arg(now)
                 .arg(seed)
                 .arg(QString::fromLatin1(f.rig.currentPath())));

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
            FrameLedger &frameLedger = ledger[size_t(frame)];
            frameLedger.failuresEndAt = std::min<qint64>(frameLedger.failuresEndAt, now);
            frameLedger.refusalEndsAt = std::min<qint64>(frameLedger.refusalEndsAt, now);
            if (!frameLedger.plugged)
                plugIn(frame);
        }
        for (int round = 0; round < 2 && failure.isEmpty(); ++round) {
            scanDueAt = now;
            settle();
        }
        if (failure.isEmpty())
            checkTheEnd();
        return failure;
    }

    // Nothing left to happen: no probe, block, download, switch, poll or report waiting.
    bool atRest()
    {
        usbcommuncation &l = link();
        return scanDueAt < 0 && !f.rig.ioHeld && !l.probeRunning() && l.bulkIdle == 1 &&
               !settings->downloadTimer.isActive() && !productInfoWindow->switchPending() &&
               !productInfoWindow->statusPollRunning() && !l.statusQueryRunning() &&
               l.queuedReports() == 0 && l.heldReboots() == 0 && !l.rebootAfterDownloadPending();
    }

    QStringList trace;
    bool traceAsItGoes = false; // each line printed when it is noted, among the program's own

private:
    void note(const QString &line)
    {
        trace << line;
        if (traceAsItGoes)
            qInfo().noquote() << line;
    }

    usbcommuncation &link() { return f.rig.link; }

    // The link reads the first frame, then the windows the seeds act in are made.
    bool start()
    {
        f.start();
        if (!f.runUntilRead()) {
            failure = QStringLiteral("the first frame was never read");
            return false;
        }
        // The gain table made the window when the records came, as it does in the program; a
        // second one would only poll the frame unseen.
        if (!productInfoWindow)
            productInfoWindow = new subw_productInfo;
        productInfoWindow->show();
        devices = productInfoWindow->findChild<QComboBox *>("cmbx_devices");
        settings = std::make_unique<subw_calibrateConf>(nullptr, &display);
        calibrateConfWindow = settings.get();
        returnDefault = settings->findChild<QPushButton *>("pushButton_returnDefault");
        started = true;
        return true;
    }

    void act()
    {
        const int frame = int(random() % unsigned(frames));
        const unsigned choice = random() % 13;
        note(QStringLiteral("%1 ms: action %2 frame %3; current %4, idle %5, probe %6")
                 .arg(now)
                 .arg(choice)
                 .arg(frame)
                 .arg(QString::fromLatin1(f.rig.currentPath()))
                 .arg(link().bulkIdle.load())
                 .arg(link().probeRunning() ? link().probeState : -1));
        switch (choice) {
        case 0:
        case 1:
            queueCommand();
            break;
        case 2:
            startGainBlock();
            break;
        case 3:
            startCalibrationDownload();
            break;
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
            pick();
            break;
        case 10:
            f.rig.ioHeld = true;
            ioReleaseAt = now + tickMs * (5 + int(random() % 150));
            break;
        case 11:
            refuseOpens(frame, tickMs * (5 + int(random() % 800)));
            break;
        case 12:
            duringAProbe(frame);
            break;
        }
    }

    // A probe of a frame plugged in anew, and at one of its steps something the technician or
    // the system does: a pick, a scan, the frame worked with unplugged or refusing to open.
    void duringAProbe(int frame)
    {
        if (!link().probeRunning()) {
            // Now and then a block goes first, so that reboots are owed when the probe starts.
            if (random() % 3 == 0)
                startGainBlock();
            if (!ledger[size_t(frame)].plugged) {
                if (listed(frame))
                    return;
                plugIn(frame);
            } else if (pluggedCount() > 1) {
                unplug(frame);
                scanNow();
                plugIn(frame);
            } else {
                return;
            }
            scanNow();
        }
        const int step = int(random() % 5);
        for (int t = 0;
             t < 40 && failure.isEmpty() && link().probeRunning() && link().probeState != step; ++t)
            advance(tickMs);
        if (!link().probeRunning() || !failure.isEmpty())
            return;
        const int worked =
            frameNumber(link().savedDevice.isEmpty() ? f.rig.currentPath() : link().savedDevice);
        note(QStringLiteral("%1 ms: probe step %2, returning to frame %3")
                 .arg(now)
                 .arg(link().probeState)
                 .arg(worked));
        switch (random() % 5) {
        case 0:
        case 1:
            pick();
            break;
        case 2:
            // The refresh button or a second device notice while the probe runs.
            if (random() % 2)
                productInfoWindow->clickRefresh();
            else
                scanNow();
            break;
        case 3:
            if (worked >= 0 && ledger[size_t(worked)].plugged && pluggedCount() > 1) {
                unplug(worked);
                scanNow();
            }
            break;
        case 4:
            if (worked >= 0) {
                refuseOpens(worked, tickMs * (100 + int(random() % 700)));
                advance(tickMs * (5 + int(random() % 30)));
                pick();
            }
            break;
        }
    }

    void pick()
    {
        if (devices->count() < 2)
            return;
        const int index = int(random() % unsigned(devices->count()));
        // The entry shown already: the combo takes that as no choice at all.
        if (index == devices->currentIndex())
            return;
        // The entry chosen, whatever the window's refresh makes of the list afterwards.
        pickedPath = devices->itemText(index).toLocal8Bit();
        pickedAttachment = 0;
        for (const HidDevice &device : link().Devices) {
            if (device.path == pickedPath)
                pickedAttachment = device.attachment;
        }
        noticesAtPick = f.notices.size();
        devices->setCurrentIndex(index);
        note(QStringLiteral("%1 ms: picked %2, current %3, switch waits %4")
                 .arg(now)
                 .arg(QString::fromLatin1(pickedPath))
                 .arg(QString::fromLatin1(f.rig.currentPath()))
                 .arg(productInfoWindow->switchPending()));
    }

    void refuseOpens(int frame, int milliseconds)
    {
        note(QStringLiteral("%1 ms: frame %2 refuses to open for %3 ms")
                 .arg(now)
                 .arg(frame)
                 .arg(milliseconds));
        FrameLedger &frameLedger = ledger[size_t(frame)];
        frameLedger.mayHaveLost = true;
        frameLedger.refusalEndsAt = now + milliseconds;
        disturbedAt = now;
        f.rig.backend.interfaceAt(frame)->refuseOpens(true);
    }

    void queueCommand()
    {
        if (!link().connected || !link().currentDevice || commands.size() >= 200)
            return;
        const int sequence = int(commands.size());
        const quint8 payload[2] = {commandMark, quint8(sequence)};
        const int before = link().queuedReports();
        link().sendCommand(BOOT_CMD_READ_INFO, payload, 2);
        if (link().queuedReports() > before) {
            const int current = frameNumber(f.rig.currentPath());
            commands.push_back({sequence, now, current < 0 || !ledger[size_t(current)].plugged});
            note(QStringLiteral("%1 ms: command %2 queued for %3, %4 queued")
                     .arg(now)
                     .arg(sequence)
                     .arg(QString::fromLatin1(f.rig.currentPath()))
                     .arg(link().queuedReports()));
        }
    }

    void startGainBlock()
    {
        const FlashMap map = link().flashMap;
        if (link().bulkIdle != 1 || !map.userParamWritable())
            return;
        gainBlock.assign(map.paramBlockSize, quint8(random()));
        gainHeader = BlockWriteHeader{BLOCK_USER_PARAM, BLOCK_FLAG, map.userParamAddress};
        const int current = frameNumber(f.rig.currentPath());
        if (const std::optional<usbcommuncation::BulkJob> job = link().startBulkWrite(
                1, int(gainBlock.size()), gainBlock.data(), int(gainBlock.size()), &gainHeader))
            accepted({*job, current, false});
    }

    void startCalibrationDownload()
    {
        const bool idle = link().bulkIdle == 1;
        const int current = frameNumber(f.rig.currentPath());
        returnDefault->click();
        if (idle && link().bulkIdle == 0)
            accepted({settings->downloadJob, current, true});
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
        note(QStringLiteral("%1 ms: frame %2 unplugged").arg(now).arg(frame));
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
        note(QStringLiteral("%1 ms: frame %2 plugged in").arg(now).arg(frame));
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
    void scanNow()
    {
        const size_t before = link().Devices.size();
        link().refreshDevices();
        productInfoWindow->refreshDeviceList();
        if (link().Devices.size() != before) {
            if (link().connected)
                link().panelConnect();
            else
                link().panelUnconnect();
        }
        note(QStringLiteral("%1 ms: scan; current %2")
                 .arg(now)
                 .arg(QString::fromLatin1(f.rig.currentPath())));
    }

    void advance(int milliseconds)
    {
        for (int t = 0; t < milliseconds && failure.isEmpty(); t += tickMs)
            tick();
    }

    void tick()
    {
        for (int frame = 0; frame < frames; ++frame) {
            FrameLedger &frameLedger = ledger[size_t(frame)];
            if (frameLedger.failuresEndAt >= 0 && now >= frameLedger.failuresEndAt) {
                frameLedger.failuresEndAt = -1;
                f.rig.backend.interfaceAt(frame)->failNextWrites(0);
                disturbedAt = now;
            }
            if (frameLedger.refusalEndsAt >= 0 && now >= frameLedger.refusalEndsAt) {
                frameLedger.refusalEndsAt = -1;
                f.rig.backend.interfaceAt(frame)->refuseOpens(false);
            }
        }
        if (ioReleaseAt >= 0 && now >= ioReleaseAt) {
            ioReleaseAt = -1;
            f.rig.ioHeld = false;
        }
        if (scanDueAt >= 0 && now >= scanDueAt) {
            scanDueAt = -1;
            scanNow();
        }
        const int lastJobFrame = jobs.empty() ? -1 : jobs.back().frame;
        f.rig.run(tickMs);
        now += tickMs;
        checkTick(lastJobFrame);
    }

    // Until everything is at rest, at most settleMs; what is still busy then is the end's to find.
    void settle()
    {
        for (int t = 0; t < settleMs && failure.isEmpty(); t += tickMs) {
            tick();
            if (atRest())
                return;
        }
    }

    void checkTick(int lastJobFrame)
    {
        usbcommuncation &l = link();
        for (int frame = 0; frame < frames; ++frame) {
            FrameLedger &frameLedger = ledger[size_t(frame)];
            const FrameSim &sim = *f.rig.backend.interfaceAt(frame);
            const int reports = sim.receivedTotal();
            if (reports == frameLedger.reportsSeen)
                continue;
            frameLedger.reportsSeen = reports;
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
            const std::optional<usbcommuncation::BulkState> outcome = l.bulkJobOutcome(job.id);
            if (!outcome)
                continue;
            job.ended = true;
            const bool writerReboots =
                job.calibration && *outcome == usbcommuncation::BulkState::Finished;
            note(QStringLiteral("%1 ms: job %2 for frame %3 ended %4")
                     .arg(now)
                     .arg(job.id)
                     .arg(job.frame)
                     .arg(int(*outcome)));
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
        if (f.rig.backend.openHandleCount() > 1)
            failure =
                QStringLiteral("%1 frame handles are open").arg(f.rig.backend.openHandleCount());
        const bool switchWaits = productInfoWindow->switchPending();
        if (switchWaits != switchWaited)
            note(QStringLiteral("%1 ms: switch %2; current %3, shown %4")
                     .arg(now)
                     .arg(switchWaits ? "waits" : "done")
                     .arg(QString::fromLatin1(f.rig.currentPath()), devices->currentText()));
        switchWaited = switchWaits;
        switchWaitMs = switchWaits ? switchWaitMs + tickMs : 0;
        if (switchWaitMs > longestSwitchWaitMs)
            failure = QStringLiteral("a switch waited %1 ms (owed: %2, queued: %3)")
                          .arg(switchWaitMs)
                          .arg(l.frameOwed())
                          .arg(l.queuedReports());
        if (switchWaits || !failure.isEmpty())
            return;
        const QByteArray current = f.rig.currentPath();
        // Once the window no longer waits, the pick has been carried out or could not be. While
        // the probe asks a device, the one it returns to is the one worked with.
        if (!pickedPath.isEmpty()) {
            const QByteArray worked = l.workedWithPath();
            // Carried out, or it could not be: its frame left the list (also when it is back by
            // now) or would not open.
            const bool stillListed =
                std::any_of(l.Devices.begin(), l.Devices.end(), [&](const HidDevice &device) {
                    return device.path == pickedPath && device.attachment == pickedAttachment;
                });
            if (worked != pickedPath && stillListed && f.notices.size() == noticesAtPick)
                failure = QStringLiteral("the pick of %1 ended with %2 open")
                              .arg(QString::fromLatin1(pickedPath), QString::fromLatin1(worked));
            pickedPath.clear();
        }
        if (l.probeRunning())
            return;
        const QByteArray shown =
            devices->currentIndex() < 0 ? QByteArray() : devices->currentText().toLocal8Bit();
        if (shown != current)
            failure =
                QStringLiteral("the device list shows \"%1\" while the link works with \"%2\"")
                    .arg(QString::fromLatin1(shown), QString::fromLatin1(current));
    }

    void checkTheEnd()
    {
        usbcommuncation &l = link();
        if (l.probeRunning() || l.bulkIdle != 1 || settings->downloadTimer.isActive() ||
            productInfoWindow->switchPending()) {
            failure = QStringLiteral("still busy after the last action: probe %1, idle %2, "
                                     "download %3, switch %4")
                          .arg(l.probeRunning())
                          .arg(l.bulkIdle.load())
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
    bool started = false;
    const int frames;
    FrameLinkFixture f;
    FakeDisplayInfo display;
    std::unique_ptr<subw_calibrateConf> settings;
    QComboBox *devices = nullptr;
    QPushButton *returnDefault = nullptr;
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
    bool switchWaited = false;
    QByteArray pickedPath; // the last pick, until it is checked
    quint64 pickedAttachment = 0;
    int noticesAtPick = 0;
    QString failure;
};

// Seeds as the test runs them: seedsInTurn seeds over one Interleaving, counted from the first
// seed, and a new one after a failure or a seed that did not come to rest.
class SeedRunner
{
public:
    explicit SeedRunner(unsigned firstSeed) : first(firstSeed) {}

    // One seed; an empty result when every check held. What it did stays in trace() until the
    // next seed.
    QString run(unsigned seed)
    {
        // The old windows go before new ones are made: they share the program's window pointers.
        if (world && (lastFailed || (seed - first) % seedsInTurn == 0 || !world->atRest()))
            world.reset();
        if (!world)
            world = std::make_unique<Interleaving>(seed);
        world->traceAsItGoes = traceAsItGoes;
        const QString failure = world->run(seed);
        lastFailed = !failure.isEmpty();
        return failure;
    }

    QStringList trace() const { return world ? world->trace : QStringList(); }
    bool traceAsItGoes = false; // see Interleaving::traceAsItGoes

private:
    const unsigned first;
    std::unique_ptr<Interleaving> world;
    bool lastFailed = false;
};

} // namespace interleaving
