#include "link/usbcomm.h"

#include "link/linkglobals.h"
#include "link/linkhooks.h"
#include "platform/displayinfo.h"
#include "platform/logline.h"

#include <QMetaObject>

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
        if (!pass.received && !pass.wroteChunks)
            msleep(1);
    }
    finishRun();
}

void usbcommuncation::finishRun()
{
    auto finish = [this] {
        Close_Current_Hid();
        writeLogText(QStringLiteral("\nQuit!\n"));
        if (QCoreApplication::instance())
            QCoreApplication::exit(0);
    };
    // The device belongs to the GUI thread once the loop has ended; close it there.
    if (QCoreApplication::instance() && QThread::currentThread() != thread())
        QMetaObject::invokeMethod(this, finish, Qt::QueuedConnection);
    else
        finish();
}

usbcommuncation::PassResult usbcommuncation::runPass()
{
    PassResult result;
    std::lock_guard<std::mutex> lock(txMutex);
    if (connected && currentDevice)
        sendPhase(*currentDevice);
    result.wroteChunks = blockPhase();
    if (!result.wroteChunks)
        afterBlock();
    bulkIdle = (bulkState != BulkState::Running && !rebootAfterBulk) ? 1 : 0;
    if (connected && currentDevice)
        result.received = readPhase(*currentDevice);
    return result;
}

void usbcommuncation::sendPhase(HidDevice &device)
{
    SendSlot slot;
    {
        std::lock_guard<std::mutex> ringLock(sendMutex);
        if (sendWrite == sendRead)
            return;
        slot = sendRing[size_t(sendRead)];
    }
    const int length = std::min<int>(slot.length, reportSlotSize);
    const HidIoResult written =
        backend->write(device.handle, slot.report.data(), length, writeTimeoutMs);
    std::lock_guard<std::mutex> ringLock(sendMutex);
    SendSlot &queued = sendRing[size_t(sendRead)];
    const bool delivered = written.status == HidIoStatus::Ok && written.bytes == length;
    if (delivered || ++queued.failures > maxSlotFailures)
        sendRead = (sendRead + 1) % sendRingSlots;
}

bool usbcommuncation::blockPhase()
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
        HidDevice *device = connected && currentDevice ? currentDevice : nullptr;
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
                const HidIoResult written =
                    backend->write(device->handle, chunk.data(), length, writeTimeoutMs);
                if (written.status == HidIoStatus::Ok && written.bytes == length) {
                    bulkSent = sent + n;
                    bulkHeader->flashAddress += quint32(n);
                    bulkTimeouts = 0;
                } else if (written.status == HidIoStatus::Error) {
                    hardError = true;
                } else {
                    ++bulkTimeouts; // time-out or short write: the same chunk again
                }
            }
        }
        rebootAfterBulk = true;
        wrote = true;
        if (hardError || bulkAbort || bulkTimeouts >= maxChunkTimeouts) {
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
    queueReboots();
}

void usbcommuncation::queueReboots()
{
    if (connected && currentDevice) {
        const HidDevice &device = *currentDevice;
        const ReportBytes reboot =
            buildOutputReport(device.outputReportId, BOOT_CMD_REBOOT, nullptr, 0);
        queueSlot(reboot, device.outputReportLength);
        if (connected)
            queueSlot(reboot, device.outputReportLength);
    }
    if (gainTableExists)
        deviceReady = 0;
}

bool usbcommuncation::readPhase(HidDevice &device)
{
    const int capacity =
        std::clamp(device.caps.inputReportLength, reportSlotSize, int(readBuffer.size()));
    const HidIoResult read =
        backend->read(device.handle, readBuffer.data(), capacity, readTimeoutMs);
    if (read.status != HidIoStatus::Ok || read.bytes <= 0)
        return false;
    storeReport(device, readBuffer.data(), std::min(read.bytes, capacity));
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

bool usbcommuncation::queueSlot(const ReportBytes &report, quint8 length)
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

void usbcommuncation::rebootAfterDownload()
{
    gainTableExists = hooks && hooks->gainTableExists();
    queueReboots();
}

// ---- Block write --------------------------------------------------------------------------------

bool usbcommuncation::startBulkWrite(quint8 kind, int total, const quint8 *data, int dataSize,
                                     BlockWriteHeader *header)
{
    if (bulkIdle != 1 || !data || !header ||
        !blockWriteAcceptable(total, header->flashAddress, dataSize))
        return false;
    std::lock_guard<std::mutex> lock(txMutex);
    gainTableExists = hooks && hooks->gainTableExists();
    bulkTotal = total;
    bulkData = data;
    bulkKind = kind;
    bulkSent = 0;
    bulkHeader = header;
    bulkAbort = false;
    bulkTimeouts = 0;
    bulkState = BulkState::Running;
    bulkIdle = 0; // busy from acceptance, not only once the first chunk is out
    return true;
}

// ---- Devices ------------------------------------------------------------------------------------

void usbcommuncation::EnumerateHidDevice()
{
    std::lock_guard<std::mutex> lock(txMutex);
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
    if (!device)
        return false;
    QString error;
    std::lock_guard<std::mutex> lock(txMutex);
    const HidHandle handle = backend->open(device->path, &error);
    if (handle == invalidHidHandle)
        return false;
    device->handle = handle;
    openDevice = *device;
    currentDevice = &openDevice;
    LOG_LINE(QStringLiteral("Open_Device:%s ") + QString::fromLocal8Bit(device->path));
    return true;
}

void usbcommuncation::Close_Current_Hid()
{
    std::lock_guard<std::mutex> lock(txMutex);
    if (!currentDevice)
        return;
    if (!currentDevice->path.isEmpty())
        LOG_LINE(QString::fromLocal8Bit(currentDevice->path));
    if (currentDevice->handle != invalidHidHandle) {
        backend->close(currentDevice->handle);
        currentDevice->handle = invalidHidHandle;
    }
    currentDevice = nullptr; // never leave a current device without a handle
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
