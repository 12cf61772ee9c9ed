#include "link/usbcomm.h"

#include "link/linkglobals.h"
#include "link/linkhooks.h"
#include "link/translatorscope.h"
#include "platform/displayinfo.h"
#include "platform/logline.h"

#include <QMetaObject>
#include <QTimerEvent>

#include <algorithm>
#include <cstring>

namespace {
constexpr int writeTimeoutMs = 100;
constexpr int readTimeoutMs = 10;
constexpr int maxSlotFailures = 3; // a slot is dropped when its failures exceed this
constexpr int maxReadCapacity = 4096;
constexpr quint16 frameUsagePage = 0xFF00;

// The shape of the frame's interface; there is no vendor or product test.
bool isFrameInterface(const HidInterfaceInfo &info)
{
    return info.outputReportLength == frameOutputReportLength && info.usagePage == frameUsagePage &&
           info.hasOutputValue && info.hasInputButton;
}

int writeLength(const HidDevice &device)
{
    return std::min<int>(device.outputReportLength, reportSlotSize);
}
} // namespace

usbcommuncation::usbcommuncation(HidBackend *hidBackend, LinkHooks *linkHooks,
                                 const DisplayInfo *display)
    : QThread(nullptr), backend(hidBackend), hooks(linkHooks), readBuffer(maxReadCapacity, 0)
{
    displayOrientation = display ? display->primaryOrientation() : 0;
    setClock(Clock());
    // finished() brings the end of the run to the GUI thread: Qt's own signal leaves nothing of
    // ours written on the I/O thread and read on this one, as a posted functor would, ordered
    // only by Qt's event queue, which the thread sanitizer cannot see into.
    connect(this, &QThread::finished, this, &usbcommuncation::closeAfterRun, Qt::QueuedConnection);
}

void usbcommuncation::setClock(Clock milliseconds)
{
    if (!milliseconds)
        milliseconds = FrameProcessor::elapsedClock();
    clock = milliseconds;
    frameProcessor.setClock(std::move(milliseconds));
}

usbcommuncation::~usbcommuncation()
{
    if (isRunning()) {
        quitRequested = true;
        wait();
    }
    Close_Current_Hid();
}

// ---- I/O thread ---------------------------------------------------------------------------------

void usbcommuncation::run()
{
    while (!quitRequested) {
        const PassResult pass = runPass();
        ++passesRun;
        if (!pass.received && !pass.wroteChunks) {
            ++idlePassesRun;
            msleep(1);
        }
    }
    // A block write accepted before the quit still goes out whole, or ends by its own rules:
    // the quit never leaves the frame with half a block.
    while (bulkState == BulkState::Running)
        runPass();
    finishRun();
}

void usbcommuncation::finishRun()
{
    // The device belongs to the GUI thread once the loop has ended; finished() closes it there.
    if (!QCoreApplication::instance() || QThread::currentThread() == thread())
        closeAfterRun();
}

void usbcommuncation::closeAfterRun()
{
    Close_Current_Hid();
    writeLogText(QStringLiteral("\nQuit!\n"));
    if (QCoreApplication::instance())
        QCoreApplication::exit(quitExitCode);
}

usbcommuncation::PassResult usbcommuncation::runPass()
{
    PassResult result;
    std::unique_lock<std::mutex> lock(txMutex);
    sendPhase(lock);
    result.wroteChunks = blockPhase(lock);
    if (!result.wroteChunks)
        afterBlock();
    bulkIdle = (bulkState != BulkState::Running && !rebootAfterBulk) ? 1 : 0;
    result.received = readPhase(lock);
    return result;
}

HidIoResult usbcommuncation::unlockedIo(std::unique_lock<std::mutex> &lock, HidHandle handle,
                                        const std::function<HidIoResult()> &call)
{
    busyHandle = handle;
    lock.unlock();
    const HidIoResult result = call();
    lock.lock();
    busyHandle = invalidHidHandle;
    // Handles the GUI thread let go of while the call ran.
    for (HidHandle closed : handlesToClose)
        backend->close(closed);
    handlesToClose.clear();
    return result;
}

void usbcommuncation::sendPhase(std::unique_lock<std::mutex> &lock)
{
    if (!connected || !currentDevice)
        return;
    SendSlot slot;
    {
        std::lock_guard<std::mutex> ringLock(sendMutex);
        if (sendWrite == sendRead)
            return;
        slot = sendRing[size_t(sendRead)];
        // Tied to another frame: the device now current never asked for it. The frame worked
        // with, left while the probe asks a new device, gets it once it is open again.
        if (slot.frame != 0 && slot.frame != currentFrame()) {
            if (slot.frame == homeFrame)
                ++heldRebootCount;
            sendRead = (sendRead + 1) % sendRingSlots;
            return;
        }
    }
    const int length = std::min<int>(slot.length, reportSlotSize);
    const HidHandle handle = currentDevice->handle;
    const HidIoResult written = unlockedIo(lock, handle, [&] {
        return backend->write(handle, slot.report.data(), length, writeTimeoutMs);
    });
    std::lock_guard<std::mutex> ringLock(sendMutex);
    SendSlot &queued = sendRing[size_t(sendRead)];
    const bool delivered = written.status == HidIoStatus::Ok && written.bytes == length;
    if (delivered || ++queued.failures > maxSlotFailures)
        sendRead = (sendRead + 1) % sendRingSlots;
}

bool usbcommuncation::blockPhase(std::unique_lock<std::mutex> &lock)
{
    if (bulkState != BulkState::Running)
        return false;
    if (bulkAbort) {
        endBulkJob(BulkState::Abandoned);
        return false;
    }
    bool wrote = false;
    while (bulkSent != bulkTotal) {
        writeLogText(QStringLiteral("."));
        // Only the frame the block was accepted for takes a chunk of it, never one opened
        // since, not even for the first chunk.
        HidDevice *device = connected && currentDevice && currentFrame() == bulkFrame
                                ? currentDevice
                                : nullptr;
        bool hardError = device == nullptr;
        if (device) {
            const int sent = bulkSent;
            const int n =
                chunkLength(bulkTotal - sent, bulkHeader->flashAddress, device->outputReportLength);
            if (n == 0) {
                hardError = true; // a report too short to carry data
            } else {
                const ReportBytes chunk =
                    buildChunkReport(device->outputReportId, *bulkHeader, bulkData + sent, n);
                const int length = writeLength(*device);
                const HidHandle handle = device->handle;
                const int generation = deviceGeneration;
                const HidIoResult written = unlockedIo(lock, handle, [&] {
                    return backend->write(handle, chunk.data(), length, writeTimeoutMs);
                });
                if (written.status == HidIoStatus::Ok && written.bytes == length) {
                    bulkSent = sent + n;
                    bulkHeader->flashAddress += quint32(n);
                    bulkTimeouts = 0;
                    bulkProgressAt = clock();
                } else if (written.status == HidIoStatus::Error) {
                    hardError = true;
                } else {
                    ++bulkTimeouts; // time-out or short write: the same chunk again
                }
                // Closed or switched while the chunk was out: the rest has no device to go to.
                if (generation != deviceGeneration)
                    hardError = true;
            }
        }
        rebootAfterBulk = true;
        wrote = true;
        const bool stalled = bulkTimeouts >= maxChunkTimeouts ||
                             (bulkTimeouts > 0 && clock() - bulkProgressAt >= blockStallMs);
        if (hardError || bulkAbort || stalled) {
            endBulkJob(BulkState::Abandoned);
            return wrote;
        }
    }
    endBulkJob(BulkState::Finished);
    return wrote;
}

void usbcommuncation::endBulkJob(BulkState state)
{
    if (state == BulkState::Abandoned)
        LOG_LINE(QStringLiteral("block write abandoned at %1 of %2 bytes")
                     .arg(bulkSent.load())
                     .arg(bulkTotal.load()));
    bulkTimeouts = 0;
    bulkState = state;
}

void usbcommuncation::afterBlock()
{
    if (!rebootAfterBulk)
        return;
    rebootAfterBulk = false;
    queueReboots(bulkFrame);
}

void usbcommuncation::queueReboots(quint64 frame)
{
    // Another frame took none of the block: restarting it would be wrong.
    if (frame != 0 && connected && currentFrame() == frame) {
        queueReboot();
        if (connected)
            queueReboot();
    } else if (frame != 0 && frame == homeFrame) {
        heldRebootCount += 2; // the probe asks another device, or none is open: they wait
    }
    if (gainTableExists)
        deviceReady = 0;
}

void usbcommuncation::queueReboot()
{
    const HidDevice &device = *currentDevice;
    queueSlot(buildOutputReport(device.outputReportId, BOOT_CMD_REBOOT, nullptr, 0),
              device.outputReportLength, device.attachment);
}

bool usbcommuncation::readPhase(std::unique_lock<std::mutex> &lock)
{
    if (!connected || !currentDevice)
        return false;
    const int capacity =
        std::clamp(currentDevice->caps.inputReportLength, reportSlotSize, int(readBuffer.size()));
    const HidHandle handle = currentDevice->handle;
    const int generation = deviceGeneration;
    const HidIoResult read = unlockedIo(lock, handle, [&] {
        return backend->read(handle, readBuffer.data(), capacity, readTimeoutMs);
    });
    if (read.status == HidIoStatus::Error && generation == deviceGeneration)
        lostGeneration = generation; // the device went: this handle never reads again
    if (read.status != HidIoStatus::Ok || read.bytes <= 0)
        return false;
    // A report of a device closed meanwhile does not go into the next device's ring.
    if (generation == deviceGeneration && currentDevice)
        storeReport(*currentDevice, readBuffer.data(), std::min(read.bytes, capacity));
    return true;
}

void usbcommuncation::storeReport(HidDevice &device, const quint8 *bytes, int length)
{
    if (bytes[0] != device.inputReportId)
        return;
    const int next = (device.rxWrite + 1) % receiveRingSlots;
    {
        std::lock_guard<std::mutex> lock(rxMutex);
        if (next == device.rxRead) {
            ++rxDropped; // the reader is a whole ring behind: keep what it has not read
            return;
        }
    }
    // The slot at rxWrite is outside what the reader may read until the index moves.
    ReportBytes &slot = device.rxRing[size_t(device.rxWrite)];
    const int kept = std::min(length, reportSlotSize);
    std::memcpy(slot.data(), bytes, size_t(kept));
    std::fill(slot.begin() + kept, slot.end(), quint8(0));
    {
        std::lock_guard<std::mutex> lock(rxMutex);
        device.rxWrite = next;
    }
    ++usbRev;
}

// ---- Send ring ----------------------------------------------------------------------------------

bool usbcommuncation::queueSlot(const ReportBytes &report, quint8 length, quint64 frame)
{
    std::lock_guard<std::mutex> lock(sendMutex);
    const int next = (sendWrite + 1) % sendRingSlots;
    if (next == sendRead) {
        ++sendRefused; // the ring is full; the queued reports stay
        return false;
    }
    SendSlot &slot = sendRing[size_t(sendWrite)];
    slot.report = report;
    slot.length = length;
    slot.failures = 0;
    slot.frame = frame;
    sendWrite = next;
    return true;
}

void usbcommuncation::sendCommand(quint8 command, const quint8 *payload, quint8 payloadLength)
{
    if (!connected || !currentDevice)
        return;
    const HidDevice &device = *currentDevice;
    queueSlot(buildOutputReport(device.outputReportId, command, payload, payloadLength),
              device.outputReportLength);
}

int usbcommuncation::queuedReports()
{
    std::lock_guard<std::mutex> lock(sendMutex);
    return (sendWrite - sendRead + sendRingSlots) % sendRingSlots;
}

void usbcommuncation::sendMode(ReportMode mode)
{
    const std::vector<quint8> payload = modePayload(mode, oldAdMode == 1);
    sendCommand(APP_CMD_SET_MODE, payload.data(), quint8(payload.size()));
}

void usbcommuncation::startAdStream()
{
    sendMode(REPORT_MODE_AD_STREAM);
}

void usbcommuncation::stopReport()
{
    sendMode(REPORT_MODE_OFF);
}

void usbcommuncation::setCalibrationReport()
{
    sendMode(REPORT_MODE_CALIBRATION);
}

void usbcommuncation::setDrawReport()
{
    sendMode(REPORT_MODE_DRAW);
}

void usbcommuncation::rebootAfterDownload(BulkJob job)
{
    if (rebootOwedJob == job)
        rebootOwedJob = 0;
    gainTableExists = hooks && hooks->gainTableExists();
    std::lock_guard<std::mutex> lock(txMutex);
    queueReboots(jobFrame(job));
}

void usbcommuncation::expectRebootAfterDownload(BulkJob job)
{
    rebootOwedJob = job;
}

bool usbcommuncation::rebootAfterDownloadPending() const
{
    if (rebootOwedJob == 0 || bulkJobOutcome(rebootOwedJob) == BulkState::Abandoned)
        return false;
    const quint64 frame = jobFrame(rebootOwedJob);
    return frame != 0 && frame == homeFrame;
}

int usbcommuncation::heldReboots()
{
    std::lock_guard<std::mutex> lock(txMutex);
    return heldRebootCount;
}

bool usbcommuncation::frameOwed()
{
    if (!bulkIdle || rebootAfterDownloadPending())
        return true;
    // The link's reboots count while they can go out: their frame is open, or the probe will
    // return to it. Without either they would wait for a scan that may never come.
    std::lock_guard<std::mutex> lock(txMutex);
    if (homeFrame == 0 || !(probeRunning() || (connected && currentFrame() == homeFrame)))
        return false;
    if (heldRebootCount > 0)
        return true;
    std::lock_guard<std::mutex> ringLock(sendMutex);
    for (int slot = sendRead; slot != sendWrite; slot = (slot + 1) % sendRingSlots) {
        if (sendRing[size_t(slot)].frame == homeFrame)
            return true;
    }
    return false;
}

std::optional<usbcommuncation::BulkState> usbcommuncation::bulkJobOutcome(BulkJob job) const
{
    if (job != 0 && job == bulkJob) {
        if (bulkIdle != 1 || bulkState == BulkState::Running)
            return std::nullopt;
        return bulkState.load();
    }
    const EndedJob *ended = endedJob(job);
    // Nothing known: never to be taken for a finished one.
    return ended ? ended->state : BulkState::Abandoned;
}

quint64 usbcommuncation::jobFrame(BulkJob job) const
{
    if (job != 0 && job == bulkJob)
        return bulkFrame;
    const EndedJob *ended = endedJob(job);
    return ended ? ended->frame : 0;
}

const usbcommuncation::EndedJob *usbcommuncation::endedJob(BulkJob job) const
{
    const auto found = std::find_if(endedJobs.begin(), endedJobs.end(), [job](const EndedJob &e) {
        return e.job != 0 && e.job == job;
    });
    return found == endedJobs.end() ? nullptr : &*found;
}

// ---- Block write --------------------------------------------------------------------------------

std::optional<usbcommuncation::BulkJob>
usbcommuncation::startBulkWrite(quint8 kind, int total, const quint8 *data, int dataSize,
                                BlockWriteHeader *header)
{
    if (bulkIdle != 1 || !data || !header ||
        !blockWriteAcceptable(total, header->flashAddress, dataSize))
        return std::nullopt;
    // Flash goes only to a device that has shown it is a frame, never to one under probe.
    if (probeRunning() || probeState != 0 || !currentDevice ||
        currentDevice->path != infoDevicePath) {
        LOG_LINE(
            QStringLiteral("block write refused: the current device has not answered as a frame"));
        return std::nullopt;
    }
    if (bulkJob != 0) {
        std::rotate(endedJobs.rbegin(), endedJobs.rbegin() + 1, endedJobs.rend());
        endedJobs.front() = {bulkJob, bulkState.load(), bulkFrame};
    }
    std::lock_guard<std::mutex> lock(txMutex);
    gainTableExists = hooks && hooks->gainTableExists();
    bulkTotal = total;
    bulkData = data;
    bulkKind = kind;
    bulkSent = 0;
    bulkHeader = header;
    bulkAbort = false;
    bulkTimeouts = 0;
    bulkProgressAt = clock();
    bulkState = BulkState::Running;
    bulkFrame = currentFrame();
    bulkIdle = 0; // busy from acceptance, not only once the first chunk is out
    return ++bulkJob;
}

// ---- Devices ------------------------------------------------------------------------------------

// Touches nothing the I/O thread uses, so it never waits for it.
void usbcommuncation::EnumerateHidDevice()
{
    const std::vector<HidInterfaceInfo> interfaces = backend->enumerate();
    QSet<QByteArray> seen;
    int index = 0;
    for (const HidInterfaceInfo &info : interfaces) {
        if (index++ >= maxScannedInterfaces)
            break;
        seen.insert(info.path);
        LOG_LINE(QString::fromLocal8Bit(info.path));
        auto known = std::find_if(Devices.begin(), Devices.end(), [&](const HidDevice &device) {
            return device.path == info.path;
        });
        if (known != Devices.end()) {
            known->present = true;
            known->isNew = false;
            continue;
        }
        if (!isFrameInterface(info))
            continue;
        // Only a node this user can open is offered; a refused one is named once.
        QString error;
        const HidHandle handle = backend->open(info.path, &error);
        if (handle == invalidHidHandle) {
            if (!unopenableLogged.contains(info.path)) {
                unopenableLogged.insert(info.path);
                LOG_LINE(QStringLiteral("cannot open %1: %2; not offered as a frame")
                             .arg(QString::fromLocal8Bit(info.path), error));
            }
            continue;
        }
        backend->close(handle);
        unopenableLogged.remove(info.path);

        HidDevice device;
        device.path = info.path;
        device.productId = info.productId;
        device.vendorId = info.vendorId;
        device.inputReportId = info.inputReportId;
        device.outputReportId = info.outputReportId;
        device.outputReportLength = quint8(info.outputReportLength);
        device.caps = info;
        device.present = true;
        device.isNew = true;
        device.attachment = ++lastAttachment;
        Devices.push_back(std::move(device));
    }
    // A node that went away and comes back is named again if it still cannot be opened.
    for (auto it = unopenableLogged.begin(); it != unopenableLogged.end();)
        it = seen.contains(*it) ? std::next(it) : unopenableLogged.erase(it);
    if (interfaces.size() > size_t(maxScannedInterfaces) && Devices.empty())
        connected = 0;
}

bool usbcommuncation::Open_Device(HidDevice *device)
{
    return openListed(device, false);
}

bool usbcommuncation::openListed(HidDevice *device, bool asking)
{
    if (!device)
        return false;
    QString error;
    const HidHandle handle = backend->open(device->path, &error);
    if (handle == invalidHidHandle)
        return false;
    // One frame handle at a time: a device opened over another would leave the first open.
    if (currentDevice)
        Close_Current_Hid();
    {
        std::lock_guard<std::mutex> lock(txMutex);
        device->handle = handle;
        openDevice = *device;
        currentDevice = &openDevice;
        ++deviceGeneration;
        // A device worked with is never asked by a probe, which would close it and could drop
        // it from the list.
        if (!asking)
            device->isNew = false;
        if (!asking && device->attachment != homeFrame) {
            // Another frame is worked with from now on: what the last one was owed is forgotten.
            homeFrame = device->attachment;
            heldRebootCount = 0;
        }
        if (device->attachment == homeFrame) {
            for (; heldRebootCount > 0; --heldRebootCount)
                queueReboot();
        }
    }
    LOG_LINE(QStringLiteral("Open_Device:%1 ").arg(QString::fromLocal8Bit(device->path)));
    currentDeviceChanged();
    return true;
}

void usbcommuncation::Close_Current_Hid()
{
    {
        std::lock_guard<std::mutex> lock(txMutex);
        if (!currentDevice)
            return;
        if (!currentDevice->path.isEmpty())
            LOG_LINE(QString::fromLocal8Bit(currentDevice->path));
        if (currentDevice->handle != invalidHidHandle) {
            // A handle the I/O thread is reading or writing right now is closed by it when that
            // call returns; waiting here could take as long as the device likes.
            if (currentDevice->handle == busyHandle)
                handlesToClose.push_back(currentDevice->handle);
            else
                backend->close(currentDevice->handle);
            currentDevice->handle = invalidHidHandle;
        }
        currentDevice = nullptr; // never leave a current device without a handle
        ++deviceGeneration;
    }
    currentDeviceChanged();
}

void usbcommuncation::currentDeviceChanged()
{
    // Pieces of an AD frame from the old device must not be joined with the new one's.
    intake.reset();
}

HidDevice *usbcommuncation::listedDevice(const QByteArray &path)
{
    auto found = std::find_if(Devices.begin(), Devices.end(),
                              [&](const HidDevice &device) { return device.path == path; });
    return found == Devices.end() ? nullptr : &*found;
}

void usbcommuncation::removeListed(const QByteArray &path)
{
    if (const HidDevice *device = listedDevice(path))
        frameLeft(device->attachment);
    Devices.erase(std::remove_if(Devices.begin(), Devices.end(),
                                 [&](const HidDevice &device) { return device.path == path; }),
                  Devices.end());
}

void usbcommuncation::frameLeft(quint64 attachment)
{
    // Gone from the list means unplugged, and so restarted: no reboot is owed any more, and a
    // block still running for it has nowhere to go.
    std::lock_guard<std::mutex> lock(txMutex);
    if (homeFrame == attachment) {
        homeFrame = 0;
        heldRebootCount = 0;
    }
    if (bulkFrame == attachment)
        bulkFrame = 0;
}

bool usbcommuncation::openFirstListed()
{
    for (HidDevice &device : Devices) {
        if (Open_Device(&device))
            return true;
    }
    return false;
}

void usbcommuncation::stopTimer(int *timerId)
{
    if (*timerId != 0)
        killTimer(*timerId);
    *timerId = 0;
}

// ---- Scan, probe, connect, status query ---------------------------------------------------------

bool usbcommuncation::refreshDevices()
{
    // The device open failed a read: it was unplugged, and may be back under the same path
    // before this scan (both notices bring one scan). Its handle is dead, so it leaves the list
    // here and is found anew, as a scan between would have done.
    bool lost = false;
    {
        std::lock_guard<std::mutex> lock(txMutex);
        lost = currentDevice && lostGeneration == deviceGeneration;
    }
    if (lost) {
        const QByteArray path = currentDevice->path;
        Close_Current_Hid();
        writeLogText(QStringLiteral("Devices.erase:") + QString::fromLocal8Bit(path) +
                     QStringLiteral("\n"));
        removeListed(path);
    }
    // A scan marks every known device as tried; those the probe has not reached yet stay new.
    QSet<QByteArray> untried;
    for (HidDevice &device : Devices) {
        device.present = false;
        if (device.isNew)
            untried.insert(device.path);
    }
    EnumerateHidDevice();
    for (HidDevice &device : Devices) {
        if (untried.contains(device.path))
            device.isNew = true;
    }

    for (auto it = Devices.begin(); it != Devices.end();) {
        if (it->present) {
            ++it;
            continue;
        }
        if (currentDevice && currentDevice->path == it->path)
            Close_Current_Hid();
        writeLogText(QStringLiteral("Devices.erase:") + QString::fromLocal8Bit(it->path) +
                     QStringLiteral("\n"));
        frameLeft(it->attachment);
        it = Devices.erase(it);
    }

    // A running probe takes new devices in turn and decides which device becomes current; the
    // device it is asking keeps its connection, or its answer could not be asked for.
    if (probeRunning())
        return connected;
    const bool anyNew = std::any_of(Devices.begin(), Devices.end(),
                                    [](const HidDevice &device) { return device.isNew; });
    if (anyNew) {
        connected = 0;
        probeTimer = startTimer(probeIntervalMs);
        return false;
    }

    if (!currentDevice)
        openFirstListed();
    if (!Devices.empty() && currentDevice) {
        connected = 1;
        return true;
    }
    // Nothing opens: forget every device, so the next scan probes them all again.
    connected = 0;
    for (const HidDevice &device : Devices)
        frameLeft(device.attachment);
    Devices.clear();
    return false;
}

void usbcommuncation::probeStep()
{
    switch (probeState) {
    case 0:
        savedDevice = currentDevice ? currentDevice->path : QByteArray();
        Close_Current_Hid();
        probeState = 1;
        break;
    case 1:
        Close_Current_Hid();
        for (HidDevice &device : Devices) {
            if (!device.isNew)
                continue;
            device.isNew = false; // tried, also when it does not open
            if (!openListed(&device, true))
                continue;
            connected = 1;
            infoReceived = 0;
            probedPath = device.path;
            stopReport();
            sendCommand(BOOT_CMD_READ_INFO, nullptr, 0);
            probeState = 2;
            return;
        }
        probeState = 4; // no new device left
        break;
    case 2:
        probeState = 3; // the answer has two steps to arrive
        break;
    case 3:
        if (!infoReceived) {
            LOG_LINE(QStringLiteral("no answer from %1, not a frame")
                         .arg(QString::fromLocal8Bit(probedPath)));
            if (currentDevice && currentDevice->path == probedPath)
                Close_Current_Hid();
            removeListed(probedPath);
        }
        probedPath.clear();
        probeState = 1;
        break;
    default: {
        // Devices listed while the probe waited here are probed first.
        if (std::any_of(Devices.begin(), Devices.end(),
                        [](const HidDevice &device) { return device.isNew; })) {
            probeState = 1;
            probeReturnFailed = false;
            break;
        }
        // The device that was open before the probe, when it is still listed; otherwise (it
        // went away meanwhile) the first that opens.
        if (HidDevice *saved = savedDevice.isEmpty() ? nullptr : listedDevice(savedDevice))
            Open_Device(saved);
        else
            openFirstListed();
        if (!currentDevice) {
            connected = 0; // nothing open while it keeps trying
            probeReturnFailed = true;
            break; // again on the next tick
        }
        connected = 1;
        panelConnect();
        stopProbe();
        if (hooks)
            hooks->probeEnded();
        break;
    }
    }
}

bool usbcommuncation::probeCannotReturn() const
{
    return probeRunning() && probeState == 4 && probeReturnFailed &&
           std::none_of(Devices.begin(), Devices.end(),
                        [](const HidDevice &device) { return device.isNew; });
}

void usbcommuncation::stopProbe()
{
    stopTimer(&probeTimer);
    probeState = 0;
    probeReturnFailed = false;
    savedDevice.clear();
    probedPath.clear();
}

void usbcommuncation::panelConnect()
{
    linkStatusText = tr("PanelConnect");
    if (!hooks || !hooks->drawWindowExists() || hooks->drawWindowActive())
        setDrawReport();
    // The product information window and the signal view read the frame themselves.
    const bool windowReads = hooks && (hooks->productInfoActive() || hooks->signalViewActive());
    if (!windowReads) {
        if (!statusTimer)
            statusTimer = startTimer(statusIntervalMs);
        deviceReady = 0;
        writeLogText(QStringLiteral("\n-dc\n"));
    }
    writeLogText(QStringLiteral("\ndc\n"));
}

void usbcommuncation::getDevStaOnTimer()
{
    writeLogText(QStringLiteral("getDevStaOnTimer-------------  ") + QString::number(statusStep));
    static const quint8 queries[] = {BOOT_CMD_READ_INFO,       BOOT_CMD_READ_SHIP_INFO,
                                     BOOT_CMD_CPUID,           BOOT_CMD_READ_PARAM,
                                     BOOT_CMD_READ_USER_PARAM, APP_CMD_READ_PARAM};
    constexpr int queryCount = int(sizeof queries);
    if (statusStep >= 0 && statusStep < queryCount) {
        sendCommand(queries[statusStep], nullptr, 0);
    } else if (statusStep == queryCount) {
        if (hooks)
            hooks->buildBoardList();
    } else {
        stopTimer(&statusTimer);
        deviceReady = 1;
        if (hooks)
            hooks->setButtonsEnabled(true);
        statusStep = 0;
        return;
    }
    ++statusStep;
}

void usbcommuncation::timerEvent(QTimerEvent *event)
{
    if (probeTimer != 0 && event->timerId() == probeTimer)
        probeStep();
    else if (statusTimer != 0 && event->timerId() == statusTimer)
        getDevStaOnTimer();
    else
        QThread::timerEvent(event);
}

// ---- Reply handling -----------------------------------------------------------------------------

void usbcommuncation::dataLink()
{
    if (!currentDevice || intake.draining())
        return;
    HidDevice &device = *currentDevice;
    const int generation = deviceGeneration;
    static_assert(sizeof(device.rxRing) == size_t(receiveRingSlots) * reportSlotSize,
                  "the intake reads the ring as one block of slots");
    const int write = receivedWriteIndex();
    const int next =
        intake.drain(device.rxRing.front().data(), device.inputReportId, device.rxRead, write);
    // A handler that switched the device leaves the new device's ring as it is.
    if (generation == deviceGeneration)
        releaseReceived(next);
    intake.checkDrift(usbRev);
}

QString usbcommuncation::translationFile() const
{
    return hooks ? hooks->translationFile() : QString();
}

void usbcommuncation::postNotice(const QString &text, LinkHooks::NoticeKind kind)
{
    if (!hooks)
        return;
    LinkHooks *target = hooks;
    QMetaObject::invokeMethod(
        this, [target, text, kind] { target->showNotice(text, kind); }, Qt::QueuedConnection);
}

void usbcommuncation::bootReplyReceived(quint8 type, const quint8 *record, int length)
{
    constexpr int handlerLength = 62;
    switch (type) {
    case BOOT_CMD_READ_INFO:
        deviceInfoReceived(record, length);
        break;
    case BOOT_CMD_CPUID:
        if (length >= int(cpuId.size())) {
            std::copy_n(record, cpuId.size(), cpuId.begin());
            writeLogText(QStringLiteral("\n BOOT_CMD_CPUID: ") + cpuIdHex(cpuId) +
                         QStringLiteral("\n"));
        }
        break;
    case BOOT_CMD_READ_SHIP_INFO:
        ShowShipInfo(record, length);
        break;
    case BOOT_CMD_READ_PARAM:
        ShowParam(record, length);
        LOG_LINE(QStringLiteral("BOOT_CMD_READ_PARAM  ") + QString::number(handlerLength));
        break;
    case BOOT_CMD_READ_USER_PARAM:
        ShowUserParam(record, length);
        LOG_LINE(QStringLiteral("BOOT_CMD_READ_USER_PARAM  ") + QString::number(handlerLength));
        break;
    default:
        break;
    }
}

void usbcommuncation::deviceInfoReceived(const quint8 *record, int length)
{
    const std::optional<DeviceInfoBlock> info = parseDeviceInfo(record, length);
    if (!info)
        return;
    deviceInfo = info->bytes;
    DeviceInfoTexts texts;
    {
        const TranslatorScope language(translationFile());
        texts = deviceInfoTexts(*info);
    }
    bootVersionText = texts.bootVersionText;
    hardwareVersionText = texts.hardwareVersionText;
    firmwareVersionText = texts.firmwareVersionText;
    softwareVersionText = texts.softwareVersionText;
    flashStateText = texts.flashStateText;
    runStateText = texts.runStateText;
    runStateOk = texts.runStateOk;
    flashMap = flashMapFor(*info);
    infoReceived = 1;
    // The reply came through the current device's ring.
    infoDevicePath = currentDevice ? currentDevice->path : QByteArray();
    // Another frame has answered: the query's result, and any steps it took past this request,
    // belonged to the one before. A device that is only tried and never answers changes neither.
    if (queriedDevice.isEmpty()) {
        queriedDevice = infoDevicePath;
    } else if (infoDevicePath != queriedDevice) {
        queriedDevice = infoDevicePath;
        if (statusStep > 1) // past its first request, this device information
            statusStep = 0;
        deviceReady = 0;
    }
}

void usbcommuncation::ShowShipInfo(const quint8 *record, int length)
{
    const std::optional<ShipInfoBlock> ship = parseShipInfo(record, length);
    if (!ship)
        return;
    cpuId = ship->cpuId;
    writeLogText(QStringLiteral("\n ShowShipInfo CPUID: ") + cpuIdHex(cpuId) +
                 QStringLiteral("\n"));
    shipTime = ship->shipTime;
    const ShipInfoTexts texts = shipInfoTexts(*ship);
    shipDateText = texts.shipDateText;
    serialNumberText = texts.serialNumberText;
    modelText = texts.modelText;
    LOG_LINE(QStringLiteral(" ") + modelText + QStringLiteral(" ") + shipDateText +
             QStringLiteral(" ") + serialNumberText);
}

void usbcommuncation::ShowParam(const quint8 *record, int length)
{
    LOG_LINE(QStringLiteral("usbcommuncation ShowParam  "));
    const std::optional<GainRecordBytes> gain = gainRecordFrom(record, length);
    if (!gain)
        return;
    factoryParam = *gain;
    if (gainRecordAbsent(factoryParam)) {
        postNotice(QStringLiteral("InvalidParam"), LinkHooks::NoticeKind::About);
        return;
    }
    if (hooks)
        hooks->gainTableShowParam(factoryParam.data(), int(factoryParam.size()));
}

void usbcommuncation::ShowUserParam(const quint8 *record, int length)
{
    LOG_LINE(QStringLiteral("usbcommuncation ShowUserParam  "));
    const std::optional<GainRecordBytes> gain = gainRecordFrom(record, length);
    if (!gain)
        return;
    userParam = *gain;
    if (hooks)
        hooks->gainTableShowUserParam(userParam.data(), int(userParam.size()));
}

void usbcommuncation::appReplyReceived(const quint8 *reply, int length)
{
    AppParamResult result;
    QString lengthError;
    {
        const TranslatorScope language(translationFile());
        result = parseAppParam(reply, length);
        if (result.status == AppParamResult::TooShort)
            lengthError = appParamLengthErrorText();
    }
    switch (result.status) {
    case AppParamResult::TooShort:
        postNotice(lengthError, LinkHooks::NoticeKind::About);
        return;
    case AppParamResult::NoParameters:
        return;
    case AppParamResult::Decoded:
        break;
    }
    if (result.countsLimited)
        LOG_LINE(QStringLiteral("board counts %1 x %2 limited to %3 per axis")
                     .arg(reply[8])
                     .arg(reply[9])
                     .arg(AppParamBlock::maximumBoards));
    xBoardCount = result.block.xBoardCount;
    yBoardCount = result.block.yBoardCount;
    xBoardLeds = result.block.xBoardLeds;
    yBoardLeds = result.block.yBoardLeds;
}

void usbcommuncation::adFrameReceived(const quint8 *frame, int length)
{
    ProcessFrame(frame, length);
}

AdFrameStatus usbcommuncation::ProcessFrame(const quint8 *frame, int length)
{
    return frameProcessor.processFrame(frame, length);
}

// ---- Frame handling to the windows --------------------------------------------------------------

void usbcommuncation::touchFrameArrived(const TouchPoint *points, int count)
{
    if (!hooks)
        return;
    if (hooks->drawWindowExists())
        hooks->drawWindowRepaint();
    hooks->calibrationPushTouchFrame(count, points);
}

DiagnosticResult *usbcommuncation::runningSelfTest()
{
    return hooks ? hooks->diagnosticTarget() : nullptr;
}

LogSwitch usbcommuncation::logSwitch()
{
    if (!hooks)
        return LogSwitch::NoView;
    return hooks->signalViewLogOn() ? LogSwitch::On : LogSwitch::Off;
}

void usbcommuncation::logFileOpened(const QString &fileName)
{
    if (hooks)
        hooks->showLogFileName(fileName);
}

void usbcommuncation::logOpenFailed()
{
    QString text;
    {
        const TranslatorScope language(translationFile());
        text = tr("log creat error!") + QStringLiteral("       ");
    }
    postNotice(text, LinkHooks::NoticeKind::InformationOk);
}

void usbcommuncation::panelUnconnect()
{
    linkStatusText = tr("PanelUnconnect");
    if (hooks && hooks->gainTableExists())
        hooks->gainTableShowNotConnected();
}

int usbcommuncation::receivedWriteIndex()
{
    std::lock_guard<std::mutex> lock(rxMutex);
    return currentDevice ? currentDevice->rxWrite : 0;
}

void usbcommuncation::releaseReceived(int index)
{
    std::lock_guard<std::mutex> lock(rxMutex);
    if (currentDevice)
        currentDevice->rxRead = ((index % receiveRingSlots) + receiveRingSlots) % receiveRingSlots;
}
