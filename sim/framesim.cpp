/*
 * Simulates one HID device that callers address by path and epoch. Written output reports are
 * checked, recorded and, for the answering shape, answered by queueing input reports. read() hands
 * out each queued report once its due time on the SimClock has passed. A single mutex guards all
 * state, and read() and stalled writes sleep on m_wake, which writes, pump(), vanish() and
 * queueBurst() notify. In streaming modes pumpLocked produces AD or touch frames on a fixed
 * period; it runs from read() under a real clock, or from pump() under a manual one. Block writes
 * collect flash chunks in a session and commit the image after a CRC check. Setters inject faults,
 * and accessors expose what was received and done.
 */
#include "sim/framesim.h"

#include "platform/logline.h"
#include "sim/wordcrc.h"

#include <QtEndian>

#include <algorithm>
#include <chrono>
#include <cstring>

namespace {
constexpr qint64 microsecondsPerMs = 1000;
// Frames further behind than this are skipped instead of sent in one lump (nobody was reading).
constexpr qint64 maximumLagMicroseconds = 2000 * microsecondsPerMs;
// Used only by the OversizedFrame fault, which pads a frame to 100 bytes past this limit.
constexpr int maximumFrameBytes = 16384;
// Like a device whose host stopped reading: the oldest reports are lost, memory stays bounded.
constexpr size_t maximumQueuedReports = 8192;

// Builds the 16-byte device information record. Bytes 1 to 7 stay zero, and byte 13, the flash
// size, also sets how large the flash image is.
QByteArray deviceInfoBytes(quint8 bootCode, quint8 flashSize)
{
    QByteArray info(FrameBytes::deviceInfoLength, '\0');
    uchar *bytes = reinterpret_cast<uchar *>(info.data());
    bytes[0] = bootCode;
    qToLittleEndian<quint16>(540, bytes + 8);   // hardware 5.40, transmit-power control
    qToLittleEndian<quint16>(1234, bytes + 10); // firmware 1.23.4
    bytes[12] = 1;                              // flash normal
    bytes[13] = flashSize;                      // units of 32 KiB
    bytes[14] = 0x01;                           // running normally
    bytes[15] = 0x00;                           // 32 points
    return info;
}

// The calibration region is always 2048 bytes; each profile varies only the boot code, the flash
// size and the region addresses.
FrameSim::DeviceProfile makeProfile(quint8 bootCode, quint8 flashSize, quint32 factory,
                                    int parameterSize, quint32 user, quint32 calibration)
{
    FrameSim::DeviceProfile profile;
    profile.deviceInfo = deviceInfoBytes(bootCode, flashSize);
    profile.regions = FrameSim::FlashRegions{factory, parameterSize, user, calibration, 2048};
    return profile;
}

quint32 readU32(const quint8 *bytes)
{
    return qFromLittleEndian<quint32>(bytes);
}

// First byte from `from` to the end of an output report that is not zero, or -1.
int firstNonZero(const quint8 *report, int from)
{
    // The scan stops at byte 62 (outputReportLength − 1) whatever the interface shape.
    for (int index = from; index < FrameBytes::outputReportLength; ++index) {
        if (report[index] != 0)
            return index;
    }
    return -1;
}
} // namespace

FrameSim::DeviceProfile FrameSim::DeviceProfile::standard()
{
    // Flash is 4 × 32 KiB = 131072 bytes. The factory region at 0x1F800 with 2048 bytes ends at
    // 0x20000, exactly at the end of flash.
    return makeProfile(30, 4, 0x1F800, 2048, 0x4000, 0x4800);
}
FrameSim::DeviceProfile FrameSim::DeviceProfile::bootCode25()
{
    return makeProfile(0x99, 2, 0xF800, 2048, 0x4000, 0x4800);
}
FrameSim::DeviceProfile FrameSim::DeviceProfile::bootCode16()
{
    return makeProfile(16, 2, 0xF400, 1024, 0x4000, 0x4800);
}
FrameSim::DeviceProfile FrameSim::DeviceProfile::bootCode85()
{
    return makeProfile(85, 4, 0x4000, 2048, 0x5000, 0x5800);
}
FrameSim::DeviceProfile FrameSim::DeviceProfile::bootCode95()
{
    return makeProfile(95, 4, 0x4000, 2048, 0x8000, 0x8800);
}

FrameSim::FrameSim(std::shared_ptr<SimClock> clock, QByteArray path, InterfaceShape shape,
                   quint8 inputId, quint8 outputId)
    : m_clock(std::move(clock)), m_shape(shape), m_inputId(inputId), m_outputId(outputId),
      m_path(std::move(path)), m_cpuId(defaultCpuId()), m_factoryRecord(defaultFactoryRecord()),
      m_appParam(defaultAppParamBlock())
{
    m_userRecord = m_factoryRecord;
    m_userRecord[5] = char(0x04); // the user record differs from the factory one in board 1
    const DeviceProfile profile = DeviceProfile::standard();
    m_deviceInfo = profile.deviceInfo;
    m_regions = profile.regions;
    // Flash is sized from device info byte 13 (4 gives 131072 bytes) and filled with 0xFF as
    // erased. Both records are then written into their regions with a CRC, so flash and records
    // agree from the start. This needs m_deviceInfo and m_regions to be set first.
    m_flash = QByteArray(quint8(m_deviceInfo[13]) * 32768, char(0xFF));
    storeRecordImage(FrameBytes::blockFactoryParam);
    storeRecordImage(FrameBytes::blockUserParam);
    // The signal model is configured only after the geometry and signal members are final.
    m_model.configure(m_geometry, m_signal);
}

FrameSim::~FrameSim() = default;

QByteArray FrameSim::defaultFactoryRecord()
{
    // Gains only for the five boards of the default frame, so that byte 62 (the continuation's
    // type byte) stays 0.
    QByteArray record(FrameBytes::gainRecordLength, '\0');
    // The gains go at offsets 5 to 9, 20 to 24 and 35 to 39 for boards 1 to 5.
    record[0] = char(0x01);
    for (int board = 1; board <= 5; ++board) {
        record[board + 4] = char(0x03);  // gain 1
        record[board + 19] = char(0x01); // gain 2
        record[board + 34] = char(0x05); // transmit power
    }
    // Switch word at 51..54: automatic gain (bit 15) and per-axis gain (bit 23).
    uchar flags[4];
    // The two bits give 0x00808000, stored as bytes 00 80 80 00 at 51 to 54.
    qToLittleEndian<quint32>((1u << 15) | (1u << 23), flags);
    record.replace(51, 4, reinterpret_cast<const char *>(flags), 4);
    return record;
}

QByteArray FrameSim::defaultAppParamBlock()
{
    // X: 3 boards of 40 LEDs, Y: 2 boards of 36, matching the default scan geometry.
    return makeAppParamBlock(3, 40, 2, 36);
}

QByteArray FrameSim::makeAppParamBlock(int xBoards, int xLedsPerBoard, int yBoards,
                                       int yLedsPerBoard,
                                       const std::vector<std::pair<int, int>> &xOverrides,
                                       const std::vector<std::pair<int, int>> &yOverrides)
{
    // The block is 200 bytes long. Board counts go at bytes 8 and 9 and LEDs per board at 142 and
    // 169. Up to six override pairs go at 150 to 161 and 177 to 188; any further pairs are
    // ignored. Values above 255 wrap when cast to char.
    QByteArray block(200, '\0');
    block[0] = char(0x01); // bytes 0..2 must not be 0xFF, or the block means "no parameters"
    block[1] = char(0x02);
    block[2] = char(0x03);
    block[8] = char(xBoards);
    block[9] = char(yBoards);
    block[142] = char(xLedsPerBoard);
    block[169] = char(yLedsPerBoard);
    auto putPairs = [&block](int offset, const std::vector<std::pair<int, int>> &pairs) {
        for (size_t index = 0; index < pairs.size() && index < 6; ++index) {
            block[offset + 2 * int(index)] = char(pairs[index].first);
            block[offset + 2 * int(index) + 1] = char(pairs[index].second);
        }
    };
    putPairs(150, xOverrides);
    putPairs(177, yOverrides);
    return block;
}

QByteArray FrameSim::defaultCpuId()
{
    return QByteArray::fromHex("0a1b2c3d4e5f60718293a4b5");
}

// ---------------------------------------------------------------- HID side

HidInterfaceInfo FrameSim::info() const
{
    // Frame, SilentFrame and Vendor64 all report the vendor usage page, both report ids and
    // 64-byte inputs; only Vendor64 declares a 64-byte output, which write() then requires.
    // Keyboard reports other ids, 9- and 2-byte reports, and leaves the report ids unset.
    std::lock_guard<std::mutex> lock(m_mutex);
    HidInterfaceInfo info;
    info.path = m_path;
    info.vendorId = 0xF055;
    info.productId = 0x7A01;
    switch (m_shape) {
    case InterfaceShape::Frame:
    case InterfaceShape::SilentFrame:
    case InterfaceShape::Vendor64:
        info.usagePage = 0xFF00;
        info.inputReportId = m_inputId;
        info.outputReportId = m_outputId;
        info.inputReportLength = FrameBytes::inputReportLength;
        info.outputReportLength =
            m_shape == InterfaceShape::Vendor64 ? 64 : FrameBytes::outputReportLength;
        info.hasInputButton = true;
        info.hasOutputValue = true;
        break;
    case InterfaceShape::Keyboard:
        info.vendorId = 0x046D;
        info.productId = 0xC31C;
        info.usagePage = 0x0001;
        info.inputReportLength = 9;
        info.outputReportLength = 2;
        info.hasInputButton = true;
        info.hasOutputValue = false;
        break;
    }
    return info;
}

bool FrameSim::isPresent() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_present;
}

int FrameSim::epoch() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // vanish() raises the epoch, so any handle taken before an unplug or re-enumeration gets Error
    // on every later read and write.
    return m_epoch;
}

bool FrameSim::answers() const
{
    // Only the Frame shape answers commands and streams; the other shapes still record every
    // write. It reads only m_shape, which nothing shown changes after construction, so it takes no
    // lock and can be called under one.
    return m_shape == InterfaceShape::Frame;
}

HidIoResult FrameSim::write(int epoch, const quint8 *data, int length)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // Presence and epoch are checked first, then length, then the injected stall, failure and
    // short counters in that order. Only a write that passes all of them is recorded, so injected
    // faults leave no entry in received().
    if (!m_present || epoch != m_epoch)
        return {HidIoStatus::Error, 0};
    const int expected =
        m_shape == InterfaceShape::Keyboard
            ? 2
            : (m_shape == InterfaceShape::Vendor64 ? 64 : FrameBytes::outputReportLength);
    if (length != expected) {
        // A wrong-length write to the Keyboard shape is rejected without logging a protocol error.
        if (m_shape != InterfaceShape::Keyboard)
            protocolError(
                QStringLiteral("output report of %1 bytes, expected %2").arg(length).arg(expected));
        return {HidIoStatus::Error, 0};
    }
    if (m_stallWrites > 0) {
        --m_stallWrites;
        stallLocked(lock);
        // A stalled write waits first and then reports Timeout without being recorded or answered.
        return {HidIoStatus::Timeout, 0};
    }
    if (m_failWrites > 0) {
        --m_failWrites;
        return {m_failStatus, 0};
    }
    if (m_shortWrites > 0) {
        --m_shortWrites;
        // A short write claims one byte fewer than was given and is not recorded.
        return {HidIoStatus::Ok, length - 1};
    }
    const qint64 now = m_clock->nowMicroseconds();
    m_received.push_back({now, QByteArray(reinterpret_cast<const char *>(data), length)});
    if (answers()) {
        handleReport(data, length, now);
        // Wakes any read() waiting for the answer that was just queued.
        m_wake.notify_all();
    }
    return {HidIoStatus::Ok, length};
}

HidIoResult FrameSim::read(int epoch, quint8 *buffer, int capacity, int timeoutMs)
{
    using SteadyClock = std::chrono::steady_clock;
    const SteadyClock::time_point deadline =
        SteadyClock::now() + std::chrono::milliseconds(qMax(0, timeoutMs));
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        // Checked on every pass, so an unplug during the wait ends the read with Error.
        if (!m_present || epoch != m_epoch)
            return {HidIoStatus::Error, 0};
        const qint64 now = m_clock->nowMicroseconds();
        // With the manual clock everything is generated in advance(), on the test's thread, so
        // that a touch source never runs on the I/O thread.
        if (!m_clock->isManual())
            pumpLocked(now);
        // Only the front report is checked, so a report is never handed out ahead of one queued
        // before it.
        if (!m_queue.empty() && m_queue.front().due <= now) {
            const QByteArray report = std::move(m_queue.front().report);
            m_queue.pop_front();
            // When the buffer is smaller than the report, the report is cut to fit and the rest of
            // it is lost.
            const int bytes = qMin(capacity, report.size());
            std::memcpy(buffer, report.constData(), size_t(qMax(0, bytes)));
            return {HidIoStatus::Ok, bytes};
        }
        const SteadyClock::time_point steadyNow = SteadyClock::now();
        if (steadyNow >= deadline)
            return {HidIoStatus::Timeout, 0};
        SteadyClock::time_point wakeAt = deadline;
        // With the real clock the next event is a point in real time; the manual clock only moves
        // when a test advances it, which wakes us.
        const qint64 next = nextEventLocked();
        // The simulator's microseconds are turned into a real-time wake-up. An event 3000 µs ahead
        // with a 100 ms timeout wakes the read after 3 ms rather than at the deadline.
        if (!m_clock->isManual() && next >= 0)
            wakeAt = std::min(wakeAt,
                              steadyNow + std::chrono::microseconds(qMax<qint64>(0, next - now)));
        m_wake.wait_until(lock, wakeAt);
    }
}

// A stalled write waits for the simulator's clock: with the manual clock until the test has moved
// it far enough (and at most a generous real time, so that a caller that waits for the write
// itself fails instead of hanging), with the real clock for the stall's length.
void FrameSim::stallLocked(std::unique_lock<std::mutex> &lock)
{
    using SteadyClock = std::chrono::steady_clock;
    // The end of the stall is measured on the simulator's clock. stallSafetyMs caps only the
    // real-time wait under the manual clock.
    const qint64 until = m_clock->nowMicroseconds() + qint64(m_stallMs) * 1000;
    const SteadyClock::time_point realLimit =
        SteadyClock::now() + std::chrono::milliseconds(m_clock->isManual() ? stallSafetyMs : m_stallMs);
    // While the count is raised, waitForStalledWrite() returns true and pump() notifies, so each
    // manual clock step re-checks the loop below.
    ++m_stalledWrites;
    m_wake.notify_all();
    // wait_until releases the mutex, so other calls keep running during the stall.
    while (m_clock->nowMicroseconds() < until && SteadyClock::now() < realLimit)
        m_wake.wait_until(lock, realLimit);
    --m_stalledWrites;
    m_wake.notify_all();
}

void FrameSim::pump()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    pumpLocked(m_clock->nowMicroseconds());
    // Wakes waiting readers and stalled writes so that they re-check against the clock that has
    // just moved.
    if (!m_queue.empty() || m_stalledWrites > 0)
        m_wake.notify_all();
}

std::vector<int> FrameSim::takePresenceChanges()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<int> changes;
    // The swap empties the list, so each change is returned only once.
    changes.swap(m_presenceChanges);
    return changes;
}

// ---------------------------------------------------------------- commands

void FrameSim::protocolError(const QString &text)
{
    // Called with the mutex held; the message is both kept for protocolErrors() and logged.
    m_protocolErrors.append(text);
    LOG_LINE(QStringLiteral("simulated frame %1: %2").arg(QString::fromLatin1(m_path), text));
}

void FrameSim::handleReport(const quint8 *data, int length, qint64 now)
{
    Q_UNUSED(length);
    // A report with a wrong id gets no answer at all.
    if (data[0] != m_outputId) {
        protocolError(QStringLiteral("report id 0x%1 is not the output id 0x%2")
                          .arg(data[0], 2, 16, QLatin1Char('0'))
                          .arg(m_outputId, 2, 16, QLatin1Char('0')));
        return;
    }
    const quint8 command = data[1];
    // Bytes past what a command uses must be zero; anything else is a misplaced field.
    const bool chunk = command == FrameBytes::blockFactoryParam ||
                       command == FrameBytes::blockUserParam ||
                       command == FrameBytes::blockCalibration;
    // The set-mode command uses bytes 2 and 3, so its zero check starts at byte 4; other commands
    // are checked from byte 2. Chunk writes check their own trailing bytes in handleChunk.
    const int used = command == FrameBytes::commandSetMode ? 4 : 2;
    const int nonZero = chunk ? -1 : firstNonZero(data, used);
    // The stray byte is only logged and the command is still carried out. A read-info report with
    // byte 5 set to 0x01 logs "byte 5 is 0x01" and is answered as usual.
    if (nonZero >= 0)
        protocolError(QStringLiteral("command 0x%1: byte %2 is 0x%3, not zero")
                          .arg(command, 2, 16, QLatin1Char('0'))
                          .arg(nonZero)
                          .arg(data[nonZero], 2, 16, QLatin1Char('0')));
    switch (command) {
    case FrameBytes::commandReadInfo:
        queueAnswer(command, {FrameEncoder::bootReply(m_inputId, command, m_deviceInfo)}, now);
        break;
    case FrameBytes::commandCpuId:
        queueAnswer(command, {FrameEncoder::bootReply(m_inputId, command, m_cpuId)}, now);
        break;
    case FrameBytes::commandReadShipInfo:
        queueAnswer(
            command,
            {FrameEncoder::bootReply(
                m_inputId, command,
                FrameEncoder::shipInfoRecord(m_cpuId, m_ship.shipTime, m_ship.serial, m_ship.model,
                                             m_ship.customModel, m_ship.noTexts))},
            now);
        break;
    case FrameBytes::commandReadFactoryParam:
    case FrameBytes::commandReadUserParam: {
        const auto replies = FrameEncoder::gainRecordReplies(
            m_inputId, command,
            command == FrameBytes::commandReadFactoryParam ? m_factoryRecord : m_userRecord);
        // The two gain reports are queued as one answer, so a single dropped answer removes both.
        queueAnswer(command, {replies[0], replies[1]}, now);
        break;
    }
    case FrameBytes::commandSetMode:
        setMode(data + 2, now);
        break;
    case FrameBytes::commandReadAppParam:
        queueAnswer(command,
                    FrameEncoder::appReply(m_inputId, m_appParam, m_appEndType, m_appSumError),
                    now);
        break;
    case FrameBytes::commandReboot:
        reboot(now);
        break;
    case FrameBytes::blockFactoryParam:
    case FrameBytes::blockUserParam:
    case FrameBytes::blockCalibration:
        handleChunk(data, now);
        break;
    default:
        protocolError(QStringLiteral("unknown command 0x%1").arg(command, 2, 16, QLatin1Char('0')));
        break;
    }
}

void FrameSim::queueAnswer(quint8 command, const std::vector<QByteArray> &reports, qint64 now)
{
    // The first matching entry that still has a count swallows the whole answer. Entries whose
    // count has reached zero stay in the list and are skipped.
    for (auto &drop : m_drops) {
        if (drop.first == command && drop.second > 0) {
            --drop.second;
            return;
        }
    }
    // Answers keep their order behind whatever is already waiting.
    qint64 due = now + qint64(m_answerDelayMs) * microsecondsPerMs;
    // A delayed answer is never due before the last report already queued. A 5 ms delay behind a
    // stream report due in 8 ms becomes due in 8 ms.
    if (!m_queue.empty())
        due = std::max(due, m_queue.back().due);
    for (const QByteArray &report : reports)
        m_queue.push_back({due, report, false});
}

void FrameSim::setMode(const quint8 *payload, qint64 now)
{
    const quint8 first = payload[0];
    const quint8 second = payload[1];
    ReportMode mode;
    if (first == 0x00 && second == 0x00) {
        mode = ReportMode::Off;
    } else if (first == 0x03 && second == 0xAA) {
        mode = ReportMode::Calibration;
    } else if (first == 0x05 && second == 0xAA) {
        mode = ReportMode::Draw;
    } else if ((first == 0x04 || first == 0x01) && second == 0x31) {
        mode = ReportMode::AdStream;
        // The old-AD flag changes only when AD streaming is selected, and then takes the form of
        // the request.
        m_oldAdMode = first == 0x01;
    } else {
        protocolError(QStringLiteral("unknown report mode %1 %2")
                          .arg(first, 2, 16, QLatin1Char('0'))
                          .arg(second, 2, 16, QLatin1Char('0')));
        return;
    }
    // Only a real change of mode drops queued stream reports. Repeating the same mode keeps them,
    // but still resets the counters and the schedule below.
    if (mode != m_mode)
        dropStreamReports();
    m_mode = mode;
    m_frameCounter = 0;
    // Zero forces the next AD tick to send a reference pair first.
    m_framesSinceReference = 0;
    // The first frame comes one period after the command; at 100 frames per second that is 10000
    // µs.
    m_nextAd = now + 1000000 / m_frameRate;
    m_nextTouch = now + touchFramePeriodMs * microsecondsPerMs;
}

void FrameSim::dropStreamReports()
{
    m_queue.erase(std::remove_if(m_queue.begin(), m_queue.end(),
                                 [](const Pending &pending) { return pending.stream; }),
                  m_queue.end());
}

void FrameSim::reboot(qint64 now)
{
    // No answer is queued for a reboot.
    ++m_rebootCount;
    if (m_session.open) {
        const QString reason = QStringLiteral("reboot during a block write");
        protocolError(reason);
        abandonBlock(reason, now);
    }
    // Clears answers as well as stream reports, then drops all presses.
    m_queue.clear();
    m_mode = ReportMode::Off;
    m_presses.clear();
    // When re-enumerating, the device vanishes now and pumpLocked brings it back once m_returnAt
    // passes. Otherwise it stays present with reporting off.
    if (m_rebootMode == RebootMode::Reenumerate) {
        vanish(now);
        m_returnAt = now + qint64(m_goneMs) * microsecondsPerMs;
    }
}

void FrameSim::vanish(qint64 now)
{
    Q_UNUSED(now);
    // A second vanish does nothing, so the epoch rises only once per removal.
    if (!m_present)
        return;
    m_present = false;
    ++m_epoch;
    m_queue.clear();
    m_mode = ReportMode::Off;
    m_presenceChanges.push_back(0x8004);
    // Wakes blocked reads so that they return Error for the old epoch.
    m_wake.notify_all();
}

// ---------------------------------------------------------------- block writes

bool FrameSim::regionOf(quint8 type, quint32 *base, int *size) const
{
    switch (type) {
    case FrameBytes::blockFactoryParam:
        *base = m_regions.factoryAddress;
        *size = m_regions.parameterSize;
        break;
    case FrameBytes::blockUserParam:
        *base = m_regions.userAddress;
        *size = m_regions.parameterSize;
        break;
    case FrameBytes::blockCalibration:
        *base = m_regions.calibrationAddress;
        *size = m_regions.calibrationSize;
        break;
    default:
        return false;
    }
    // Fails for an unknown type or a zero size. A zero base counts as no region for every type
    // except the factory block.
    return *size > 0 && (type == FrameBytes::blockFactoryParam || *base != 0);
}

void FrameSim::handleChunk(const quint8 *data, qint64 now)
{
    // Chunk layout: the type in byte 1, the flag in byte 2, a u32 little-endian address in bytes 3
    // to 6, the count in byte 7, and data from byte 8.
    const quint8 type = data[1];
    const quint8 flag = data[2];
    const quint32 address = readU32(data + 3);
    const int count = data[7];
    quint32 base = 0;
    int size = 0;
    QString fault;
    // The checks run in order and only the first fault is kept. The count must be a multiple of 4
    // between 4 and 55, so 52 is the largest count accepted. At address 0x43F0, 32 bytes reach
    // 1008 + 32 = 1040 past the 1 KiB line and are rejected.
    if (!regionOf(type, &base, &size))
        fault = QStringLiteral("no flash region for block type %1").arg(type);
    else if (flag != FrameBytes::blockFlag)
        fault = QStringLiteral("block flag 0x%1").arg(flag, 2, 16, QLatin1Char('0'));
    else if (count < 4 || count > FrameBytes::outputReportLength - 8 || count % 4 != 0)
        fault = QStringLiteral("chunk of %1 bytes").arg(count);
    else if (address % 1024 + quint32(count) > 1024)
        fault = QStringLiteral("chunk at 0x%1 of %2 bytes crosses a 1 KiB boundary")
                    .arg(address, 0, 16)
                    .arg(count);
    else if (firstNonZero(data, 8 + count) >= 0)
        fault = QStringLiteral("chunk of %1 bytes has data after its end").arg(count);
    else if (address < base || qint64(address) + count > qint64(base) + size)
        fault = QStringLiteral("chunk at 0x%1 outside the region 0x%2/%3")
                    .arg(address, 0, 16)
                    .arg(base, 0, 16)
                    .arg(size);
    // A valid chunk that does not continue the open block ends that block. It survives only if it
    // sits at its region base, where it starts a new one because the session has just closed.
    if (fault.isEmpty() && m_session.open &&
        (type != m_session.type || address != m_session.next)) {
        const QString reason =
            QStringLiteral("chunk at 0x%1 of type %2 does not follow 0x%3 of type %4")
                .arg(address, 0, 16)
                .arg(type)
                .arg(m_session.next, 0, 16)
                .arg(m_session.type);
        protocolError(reason);
        abandonBlock(reason, now);
        // A chunk at its region's base starts a new block; anything else is lost.
        if (address != base)
            return;
    }
    if (fault.isEmpty() && !m_session.open && address != base)
        fault = QStringLiteral("block starts at 0x%1, not at the region base 0x%2")
                    .arg(address, 0, 16)
                    .arg(base, 0, 16);
    if (!fault.isEmpty()) {
        protocolError(fault);
        // A faulty chunk inside an open block throws away the whole partial image. Outside a block
        // it is recorded as rejected, with no image.
        if (m_session.open)
            abandonBlock(fault, now);
        else
            m_blockEvents.push_back(
                {BlockEvent::Rejected, type, address, fault, now, QByteArray()});
        return;
    }
    if (!m_session.open) {
        m_session.open = true;
        m_session.type = type;
        m_session.base = base;
        m_session.next = base;
        // The image covers the whole region and starts as 0xFF, matching erased flash.
        m_session.image = QByteArray(size, char(0xFF));
    }
    std::memcpy(m_session.image.data() + (address - base), data + 8, size_t(count));
    m_session.next += quint32(count);
    // The block commits only when the chunks reach the region end exactly. A 2048-byte region
    // written in 32-byte chunks commits on the 64th chunk.
    if (m_session.next == base + quint32(size))
        finishBlock(now);
}

void FrameSim::abandonBlock(const QString &reason, qint64 now)
{
    m_blockEvents.push_back({BlockEvent::Rejected, m_session.type, m_session.base,
                             QStringLiteral("partial block never committed: ") + reason, now,
                             m_session.image});
    // Resets the session so that the next chunk must start at a region base.
    m_session = BlockSession();
}

void FrameSim::finishBlock(qint64 now)
{
    const QByteArray image = m_session.image;
    const quint8 type = m_session.type;
    const quint32 base = m_session.base;
    // The session is closed before the checks, so a block with a bad CRC also ends it.
    m_session = BlockSession();
    const int words = image.size() / 4;
    const quint8 *bytes = reinterpret_cast<const quint8 *>(image.constData());
    // The CRC covers every word except the last and is compared with the last four bytes read
    // little-endian. For a 2048-byte image that is 511 words.
    const bool crcOk = wordCrc32(bytes, words - 1) == readU32(bytes + image.size() - 4);
    // A user block of only 0xFF bytes is accepted as an erase without any CRC.
    const bool erase =
        type == FrameBytes::blockUserParam && image.count(char(0xFF)) == image.size();
    if (!crcOk && !erase) {
        const QString reason =
            QStringLiteral("block type %1 at 0x%2: CRC does not match").arg(type).arg(base, 0, 16);
        protocolError(reason);
        m_blockEvents.push_back({BlockEvent::Rejected, type, base, reason, now, image});
        return;
    }
    writeFlash(base, image);
    // A committed parameter block also replaces the record that the read commands return, using
    // its first 107 bytes. A calibration block changes only flash.
    if (type == FrameBytes::blockFactoryParam)
        m_factoryRecord = image.left(FrameBytes::gainRecordLength);
    else if (type == FrameBytes::blockUserParam)
        m_userRecord = image.left(FrameBytes::gainRecordLength);
    m_blockEvents.push_back({BlockEvent::Committed, type, base, QString(), now, image});
}

void FrameSim::writeFlash(quint32 address, const QByteArray &bytes)
{
    const qint64 end = qint64(address) + bytes.size();
    // A write past the current end grows flash with 0xFF first.
    if (end > m_flash.size())
        m_flash.append(QByteArray(int(end - m_flash.size()), char(0xFF)));
    std::memcpy(m_flash.data() + address, bytes.constData(), size_t(bytes.size()));
}

void FrameSim::storeRecordImage(quint8 type)
{
    quint32 base = 0;
    int size = 0;
    if (!regionOf(type, &base, &size))
        return;
    const QByteArray &record =
        type == FrameBytes::blockFactoryParam ? m_factoryRecord : m_userRecord;
    QByteArray image(size, char(0xFF));
    // A record starting with 0xFF leaves its region fully erased. Otherwise the record is followed
    // by the same trailing CRC that finishBlock checks, so reading the region back and rewriting
    // it commits.
    if (quint8(record[0]) != 0xFF) {
        std::memcpy(image.data(), record.constData(), size_t(qMin(size, record.size())));
        const quint32 crc =
            wordCrc32(reinterpret_cast<const quint8 *>(image.constData()), size / 4 - 1);
        qToLittleEndian<quint32>(crc, reinterpret_cast<uchar *>(image.data()) + size - 4);
    }
    writeFlash(base, image);
}

// ---------------------------------------------------------------- streaming

std::vector<FrameSim::Contact> FrameSim::contactsAt(qint64 now) const
{
    std::vector<Contact> contacts;
    for (const Press &press : m_presses) {
        // A press counts from its start, inclusive, to its end, exclusive. From the touch source
        // only points with status 9 count, and the source is asked in milliseconds.
        if (press.start <= now && now < press.end)
            contacts.push_back(
                {press.point.x, press.point.y, press.point.width, press.point.height});
    }
    if (m_touchSource) {
        for (const TouchReport &point : m_touchSource(now / microsecondsPerMs)) {
            if (point.status == 9)
                contacts.push_back({point.x, point.y, point.width, point.height});
        }
    }
    return contacts;
}

qint64 FrameSim::nextEventLocked() const
{
    // Returns the earliest pending time on the simulator's clock, or −1 when nothing is pending,
    // so that read() waits only until its timeout.
    qint64 next = -1;
    auto consider = [&next](qint64 time) {
        if (next < 0 || time < next)
            next = time;
    };
    if (!m_queue.empty())
        consider(m_queue.front().due);
    if (!m_present && m_returnAt >= 0)
        consider(m_returnAt);
    if (m_present && m_mode == ReportMode::AdStream && m_signal.scenario != SignalScenario::Mute)
        consider(m_nextAd);
    if (m_present && (m_mode == ReportMode::Calibration || m_mode == ReportMode::Draw))
        consider(m_nextTouch);
    return next;
}

void FrameSim::pumpLocked(qint64 now)
{
    if (!m_present) {
        // While absent nothing is generated. Returning applies the return path, if one was set,
        // and records a presence change.
        if (m_returnAt >= 0 && now >= m_returnAt) {
            m_returnAt = -1;
            m_present = true;
            if (!m_returnPath.isEmpty())
                m_path = m_returnPath;
            m_presenceChanges.push_back(0x8000);
        }
        return;
    }
    if (!answers())
        return;
    if (m_mode == ReportMode::AdStream && m_signal.scenario != SignalScenario::Mute) {
        const qint64 period = 1000000 / m_frameRate;
        // A lag beyond 2 s skips whole periods. With a 10000 µs period and a 2500000 µs lag, 250
        // periods are skipped and one frame is sent for now.
        if (now - m_nextAd > maximumLagMicroseconds)
            m_nextAd += ((now - m_nextAd) / period) * period;
        while (m_nextAd <= now) {
            sendAdTick(m_nextAd);
            m_nextAd += period;
        }
    }
    if (m_mode == ReportMode::Calibration || m_mode == ReportMode::Draw) {
        const qint64 period = touchFramePeriodMs * microsecondsPerMs;
        if (now - m_nextTouch > maximumLagMicroseconds)
            m_nextTouch += ((now - m_nextTouch) / period) * period;
        while (m_nextTouch <= now) {
            sendTouchTick(m_nextTouch);
            m_nextTouch += period;
        }
    }
    // Presses long over leave nothing more to send.
    m_presses.erase(std::remove_if(m_presses.begin(), m_presses.end(),
                                   [now](const Press &press) {
                                       // Presses are kept for two touch periods after their end,
                                       // so the release report (status 8) still goes out.
                                       return press.end + 2 * qint64(touchFramePeriodMs) *
                                                              microsecondsPerMs <
                                              now;
                                   }),
                    m_presses.end());
}

QByteArray FrameSim::sampleFrame(quint8 type, const std::vector<Contact> &contacts)
{
    // The high nibble gives the family and the low nibble the kind. Kind 1 is the quarter-level
    // reference (200 becomes 50) and kind 0 is the sampled frame. Any other kind, such as the kind
    // 4 reference, sends the clean rows unchanged.
    const quint8 family = type & 0xF0;
    const quint8 kind = type & 0x0F;
    QByteArray rows = m_model.cleanRows();
    if (kind == 1) {
        // Low reference: a quarter of the clean level.
        for (int index = 0; index < rows.size(); ++index)
            rows[index] = char(quint8(rows[index]) >> 2);
    } else if (kind == 0) {
        rows = m_model.sampleRows(contacts);
    }
    QByteArray body;
    if (family == 0x30 && kind == 0) {
        body = m_model.partialBody(rows, m_partialFlags);
    } else {
        body = rows;
        if (family == 0x40)
            body.append(m_model.extraRows());
    }
    // The counter is a u16, so it wraps after 65535. It is shared with touch frames.
    return FrameEncoder::adFrame(type, m_frameCounter++, m_geometry, body);
}

void FrameSim::sendAdTick(qint64 due)
{
    const std::vector<Contact> contacts = contactsAt(due);
    const quint8 family = m_adType & 0xF0;
    // A reference pair, kind 1 then kind 4, goes before the first data frame and then every
    // m_referencePeriod data frames. With a period of 3 the pairs precede ticks 1, 4, 7 and so on.
    // Reference frames never receive injected faults.
    if (m_framesSinceReference == 0 || m_framesSinceReference >= m_referencePeriod) {
        const quint8 referenceFamily = family == 0x40 ? 0x40 : 0x10;
        sendFrame(sampleFrame(referenceFamily | 0x01, contacts), due, false);
        sendFrame(sampleFrame(referenceFamily | 0x04, contacts), due, false);
        m_framesSinceReference = 0;
    }
    ++m_framesSinceReference;
    sendFrame(sampleFrame(m_adType, contacts), due, true);
}

void FrameSim::sendTouchTick(qint64 due)
{
    std::vector<TouchReport> points;
    const qint64 previous = due - touchFramePeriodMs * microsecondsPerMs;
    for (const Press &press : m_presses) {
        TouchReport point = press.point;
        // An active press reports 9. A press that ended within the last period, (previous, due],
        // reports 8 once.
        if (press.start <= due && due < press.end) {
            point.status = 9;
            points.push_back(point);
        } else if (press.end <= due && press.end > previous) {
            point.status = 8;
            points.push_back(point);
        }
    }
    if (m_touchSource) {
        for (const TouchReport &point : m_touchSource(due / microsecondsPerMs))
            points.push_back(point);
    }
    // Nothing is sent when there are no points, so idle touch ticks leave the queue empty.
    if (points.empty())
        return;
    sendFrame(FrameEncoder::adFrame(m_touchType, m_frameCounter++, m_geometry,
                                    FrameEncoder::touchBody(points)),
              due, true);
}

int FrameSim::sendFrame(QByteArray frame, qint64 due, bool faultable)
{
    ++m_framesSent;
    bool countTooLarge = false;
    bool missingLast = false;
    // Each faultable frame uses up one queued fault, oldest first.
    if (faultable && !m_streamFaults.empty()) {
        const StreamFault fault = m_streamFaults.front();
        m_streamFaults.pop_front();
        switch (fault) {
        case StreamFault::BadSum:
            frame[frame.size() - 1] = char(quint8(frame[frame.size() - 1]) + 1);
            break;
        case StreamFault::CountTooLarge:
            countTooLarge = true;
            break;
        case StreamFault::MissingLastPiece:
            missingLast = true;
            break;
        case StreamFault::ShortBody:
            // Removes the 10 bytes just before the sum byte and recomputes the sum. The sum is
            // then valid but the body is short.
            frame.remove(frame.size() - 11, 10);
            FrameEncoder::resum(frame);
            break;
        case StreamFault::MalformedHeader:
            frame[5] = char(200);
            FrameEncoder::resum(frame);
            break;
        case StreamFault::OversizedFrame:
            // Zeros are inserted before the sum byte until the frame is maximumFrameBytes + 100
            // bytes long.
            frame.insert(frame.size() - 1,
                         QByteArray(maximumFrameBytes + 100 - frame.size(), '\0'));
            FrameEncoder::resum(frame);
            break;
        }
    }
    std::vector<QByteArray> reports = FrameEncoder::pieces(m_inputId, frame);
    if (countTooLarge)
        reports.front()[2] = char(FrameBytes::adPieceDataMax + 1);
    if (missingLast)
        reports.pop_back();
    for (QByteArray &report : reports)
        m_queue.push_back({due, std::move(report), true});
    // Drops the oldest reports first, answers included.
    while (m_queue.size() > maximumQueuedReports)
        m_queue.pop_front();
    return int(reports.size());
}

// ---------------------------------------------------------------- setters

void FrameSim::setProfile(const DeviceProfile &profile)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_deviceInfo = profile.deviceInfo.left(FrameBytes::deviceInfoLength);
    m_regions = profile.regions;
    const int flashBytes = quint8(m_deviceInfo[13]) * 32768;
    // Flash only grows. Records are rewritten into the new regions, and the old regions keep their
    // contents.
    if (m_flash.size() < flashBytes)
        m_flash.append(QByteArray(flashBytes - m_flash.size(), char(0xFF)));
    storeRecordImage(FrameBytes::blockFactoryParam);
    storeRecordImage(FrameBytes::blockUserParam);
}

void FrameSim::setDeviceInfo(const QByteArray &info)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_deviceInfo = info.left(FrameBytes::deviceInfoLength);
    // Pads with zeros to 16 bytes. Flash is not resized here, unlike setProfile.
    m_deviceInfo.append(QByteArray(FrameBytes::deviceInfoLength - m_deviceInfo.size(), '\0'));
}

void FrameSim::setCpuId(const QByteArray &cpuId)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Cut to 12 bytes but not padded; shipInfoRecord pads when it builds the reply.
    m_cpuId = cpuId.left(FrameBytes::cpuIdLength);
}

void FrameSim::setShipInfo(const ShipInfo &ship)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_ship = ship;
}

void FrameSim::setFactoryRecord(const QByteArray &record)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_factoryRecord = record.left(FrameBytes::gainRecordLength);
    m_factoryRecord.append(QByteArray(FrameBytes::gainRecordLength - m_factoryRecord.size(), '\0'));
    // Also writes the record into flash with a fresh CRC, so flash matches what the read command
    // returns.
    storeRecordImage(FrameBytes::blockFactoryParam);
}

void FrameSim::setUserRecord(const QByteArray &record)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_userRecord = record.left(FrameBytes::gainRecordLength);
    m_userRecord.append(QByteArray(FrameBytes::gainRecordLength - m_userRecord.size(), '\0'));
    storeRecordImage(FrameBytes::blockUserParam);
}

void FrameSim::setAppParamBlock(const QByteArray &block)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_appParam = block;
}

void FrameSim::setAppReplyEnd(quint8 endType, int sumError)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_appEndType = endType;
    m_appSumError = sumError;
}

void FrameSim::setGeometry(const AdGeometry &geometry)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_geometry = geometry;
    m_model.configure(m_geometry, m_signal);
}

void FrameSim::setFrameRate(int framesPerSecond)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // A request of 500 becomes 200, a 5000 µs period. The next frame already scheduled keeps its
    // old time.
    m_frameRate = qBound(10, framesPerSecond, 200);
}

void FrameSim::setSignal(const SignalSettings &signal)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_signal = signal;
    m_model.configure(m_geometry, m_signal);
}

void FrameSim::setAdFrameType(quint8 type)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_adType = type;
}

void FrameSim::setPartialFlags(quint8 flags)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_partialFlags = flags;
}

void FrameSim::setTouchFrameType(quint8 type)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_touchType = type;
}

void FrameSim::setReferencePeriod(int frames)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // A value of 1 sends a reference pair before every data frame.
    m_referencePeriod = qMax(1, frames);
}

void FrameSim::setRebootMode(RebootMode mode, int goneMs, const QByteArray &returnPath)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_rebootMode = mode;
    m_goneMs = qMax(0, goneMs);
    m_returnPath = returnPath;
}

void FrameSim::press(quint16 x, quint16 y, quint8 id, int durationMs, quint16 width, quint16 height)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const qint64 now = m_clock->nowMicroseconds();
    Press press;
    // With a duration of 0 the press is never active, but it is still reported once as released on
    // the next touch tick.
    press.point = TouchReport{x, y, width, height, id, 9};
    press.start = now;
    press.end = now + qint64(qMax(0, durationMs)) * microsecondsPerMs;
    m_presses.push_back(press);
}

void FrameSim::setTouchSource(std::function<std::vector<TouchReport>(qint64)> source)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The source is called with the mutex held, from pumpLocked, so it must not call back into
    // this object.
    m_touchSource = std::move(source);
}

void FrameSim::setAnswerDelay(int milliseconds)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_answerDelayMs = qMax(0, milliseconds);
}

void FrameSim::dropNextAnswers(quint8 command, int count)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Entries are appended, so earlier entries for the same command are used up first.
    m_drops.emplace_back(command, count);
}

void FrameSim::stallNextWrites(int count, int milliseconds)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Replaces any remaining stall count rather than adding to it.
    m_stallWrites = qMax(0, count);
    m_stallMs = qMax(0, milliseconds);
}

int FrameSim::stalledWrites() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_stalledWrites;
}

bool FrameSim::waitForStalledWrite(int realTimeoutMs) const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // Returns true as soon as a write is stalled, or false once the real timeout passes.
    return m_wake.wait_for(lock, std::chrono::milliseconds(realTimeoutMs),
                           [this] { return m_stalledWrites > 0; });
}

void FrameSim::failNextWrites(int count, HidIoStatus status)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_failWrites = qMax(0, count);
    m_failStatus = status;
}

void FrameSim::refuseOpens(bool refuse)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Only stored here; opensRefused() reports it.
    m_refuseOpens = refuse;
}

bool FrameSim::opensRefused() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_refuseOpens;
}

void FrameSim::shortenNextWrites(int count)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_shortWrites = qMax(0, count);
}

void FrameSim::unplug()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Cancels any pending return from a reboot, so the device stays away until plugIn().
    m_returnAt = -1;
    if (m_session.open)
        abandonBlock(QStringLiteral("unplugged during a block write"), m_clock->nowMicroseconds());
    vanish(m_clock->nowMicroseconds());
}

void FrameSim::plugIn()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_present)
        return;
    // Keeps the epoch that vanish raised and the current path; the return path is not applied.
    m_returnAt = -1;
    m_present = true;
    m_presenceChanges.push_back(0x8000);
}

void FrameSim::injectStreamFault(StreamFault fault, int frames)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (int index = 0; index < frames; ++index)
        m_streamFaults.push_back(fault);
}

void FrameSim::queueBurst(int reports)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const qint64 now = m_clock->nowMicroseconds();
    // Whole frames are queued, all due now and without faults, until at least the requested number
    // of reports is in the queue. A frame's last pieces may overshoot the number, and the queue
    // cap still applies.
    for (int queued = 0; queued < reports;)
        queued += sendFrame(sampleFrame(m_adType, {}), now, false);
    m_wake.notify_all();
}

// ---------------------------------------------------------------- accessors

FrameSim::ReportMode FrameSim::reportMode() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_mode;
}

bool FrameSim::oldAdMode() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_oldAdMode;
}

int FrameSim::rebootCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_rebootCount;
}

std::vector<FrameSim::ReceivedReport> FrameSim::received() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_received;
}

int FrameSim::receivedTotal() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return int(m_received.size());
}

int FrameSim::receivedCount(quint8 command) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return int(std::count_if(
        m_received.begin(), m_received.end(), [command](const ReceivedReport &report) {
            // Counts by byte 1 only, whatever report id the write had.
            return report.bytes.size() > 1 && quint8(report.bytes[1]) == command;
        }));
}

QByteArray FrameSim::lastModeBytes() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (auto report = m_received.rbegin(); report != m_received.rend(); ++report) {
        // Gives the two payload bytes of the latest set-mode write, or an empty array when there
        // was none.
        if (report->bytes.size() >= 4 && quint8(report->bytes[1]) == FrameBytes::commandSetMode)
            return report->bytes.mid(2, 2);
    }
    return QByteArray();
}

void FrameSim::clearReceived()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_received.clear();
}

QStringList FrameSim::protocolErrors() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_protocolErrors;
}

void FrameSim::clearProtocolErrors()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_protocolErrors.clear();
}

std::vector<FrameSim::BlockEvent> FrameSim::blockEvents() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_blockEvents;
}

QByteArray FrameSim::flash(quint32 address, int length) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Any range reaching past the flash end, or a length of 0 or less, gives an empty array rather
    // than part of the range.
    if (length <= 0 || qint64(address) + length > m_flash.size())
        return QByteArray();
    return m_flash.mid(int(address), length);
}

QByteArray FrameSim::factoryRecord() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_factoryRecord;
}

QByteArray FrameSim::userRecord() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_userRecord;
}

FrameSim::FlashRegions FrameSim::regions() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_regions;
}

FrameSim::AdGeometry FrameSim::geometry() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_geometry;
}

int FrameSim::framesSent() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_framesSent;
}

int FrameSim::queuedReports() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return int(m_queue.size());
}

QByteArray FrameSim::path() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_path;
}
