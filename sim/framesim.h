#pragma once
// One simulated HID interface: by default a touch frame (the device side of the protocol), or a
// decoy of another shape. Thread-safe: one mutex guards all state.
//
// Threads: read() and write() come from the link's I/O thread (through SimulatedHidBackend);
// pump() from whichever thread moves time (the test's thread with the manual clock, the
// backend's ticker or the reader with the real clock); the setters and the test accessors from
// the test's (GUI) thread. Nothing here calls back into the caller while holding the lock.

#include "platform/hidbackend.h"
#include "sim/frameencoder.h"
#include "sim/signalmodel.h"
#include "sim/simclock.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class FrameSim
{
public:
    using AdGeometry = FrameEncoder::AdGeometry;
    using TouchReport = FrameEncoder::TouchReport;
    using Contact = SignalModel::Contact;

    enum class InterfaceShape {
        Frame,       // usage page 0xFF00, 63-byte output, answers
        SilentFrame, // shaped like a frame, never answers
        Keyboard,    // usage page 1, 2-byte output (LEDs)
        Vendor64,    // usage page 0xFF00 with 64-byte output reports
    };

    enum class ReportMode { Off, Calibration, Draw, AdStream };
    enum class RebootMode { InPlace, Reenumerate };

    // One-shot faults of the next streamed frame.
    enum class StreamFault {
        BadSum,           // last byte off by one
        CountTooLarge,    // the first piece claims 62 data bytes
        MissingLastPiece, // the frame never ends
        ShortBody,        // ten body bytes missing (the sum still matches)
        MalformedHeader,  // 200 X scan rows announced (the sum still matches)
        OversizedFrame,   // padded beyond 16 KiB (the sum still matches)
    };

    // Where the frame keeps its blocks. Set as literals per device profile, never derived by host
    // code.
    struct FlashRegions
    {
        quint32 factoryAddress = 0;
        int parameterSize = 0; // size of either gain block
        quint32 userAddress = 0;
        quint32 calibrationAddress = 0;
        int calibrationSize = 0;
    };

    // Device information and the flash layout that goes with it.
    struct DeviceProfile
    {
        QByteArray deviceInfo; // 16 bytes
        FlashRegions regions;

        // Boot code 30, flash byte 4 (128 KiB): factory 0x1F800/2048, user 0x4000, calibration
        // 0x4800/2048.
        static DeviceProfile standard();
        // Boot code 0x99 (25), flash byte 2: factory 0xF800/2048, user 0x4000, calibration
        // 0x4800/2048.
        static DeviceProfile bootCode25();
        // Boot code 16, flash byte 2: factory 0xF400/1024, user 0x4000, calibration 0x4800/2048.
        static DeviceProfile bootCode16();
        // Boot code 85, flash byte 4: factory 0x4000/2048, user 0x5000, calibration 0x5800/2048.
        static DeviceProfile bootCode85();
        // Boot code 95, flash byte 4: factory 0x4000/2048, user 0x8000, calibration 0x8800/2048.
        static DeviceProfile bootCode95();
    };

    struct ShipInfo
    {
        quint32 shipTime = 1700000000u; // 2023-11-14 22:13:20 UTC
        QByteArray serial = "SN20231114001";
        QByteArray model = "TF-86-R40";
        QByteArray customModel;
        bool noTexts = false; // byte 16 = 0xFF
    };

    struct ReceivedReport
    {
        qint64 timeMicroseconds = 0; // simulator clock
        QByteArray bytes;
    };

    struct BlockEvent
    {
        enum Kind { Committed, Rejected };
        Kind kind = Rejected;
        quint8 type = 0;
        quint32 address = 0; // region base, or the offending chunk's address
        QString reason;      // empty when committed
        qint64 timeMicroseconds = 0;
        QByteArray image; // the region as gathered (whole when committed)
    };

    static constexpr int defaultInputId = 0x02;
    static constexpr int defaultOutputId = 0x03;
    static constexpr int defaultFrameRate = 50;
    static constexpr int touchFramePeriodMs = 10;

    FrameSim(std::shared_ptr<SimClock> clock, QByteArray path,
             InterfaceShape shape = InterfaceShape::Frame, quint8 inputId = defaultInputId,
             quint8 outputId = defaultOutputId);
    ~FrameSim();
    FrameSim(const FrameSim &) = delete;
    FrameSim &operator=(const FrameSim &) = delete;

    static QByteArray defaultFactoryRecord();
    static QByteArray defaultAppParamBlock();
    // A 200-byte application block: board counts, LEDs per board, and up to six (board index
    // from 0, LED count) pairs per axis that override single boards.
    static QByteArray makeAppParamBlock(int xBoards, int xLedsPerBoard, int yBoards,
                                        int yLedsPerBoard,
                                        const std::vector<std::pair<int, int>> &xOverrides = {},
                                        const std::vector<std::pair<int, int>> &yOverrides = {});
    static QByteArray defaultCpuId();

    // --- HID side (backend) ---
    HidInterfaceInfo info() const;
    bool isPresent() const;
    // Changes every time the device vanishes: handles opened before then are dead.
    int epoch() const;
    HidIoResult write(int epoch, const quint8 *data, int length);
    HidIoResult read(int epoch, quint8 *buffer, int capacity, int timeoutMs);
    // Generates whatever has fallen due (stream frames, the return after a re-enumeration).
    void pump();
    // Device-change codes (0x8000, 0x8004) since the last call.
    std::vector<int> takePresenceChanges();

    // --- Records and behaviour ---
    void setProfile(const DeviceProfile &profile);
    void setDeviceInfo(const QByteArray &info); // regions unchanged
    void setCpuId(const QByteArray &cpuId);
    void setShipInfo(const ShipInfo &ship);
    void setFactoryRecord(const QByteArray &record); // 107 bytes; 0xFF in byte 0 = absent
    void setUserRecord(const QByteArray &record);
    void setAppParamBlock(const QByteArray &block);
    void setAppReplyEnd(quint8 endType, int sumError); // defaults 0x22, 0
    void setGeometry(const AdGeometry &geometry);
    void setFrameRate(int framesPerSecond); // limited to 10..200
    void setSignal(const SignalSettings &signal);
    void setAdFrameType(quint8 type);    // 0x10 default; 0x00, 0x40, 0x30 (partial) as options
    void setPartialFlags(quint8 flags);  // 0x04 default, or 0x08, for type 0x30
    void setTouchFrameType(quint8 type); // 0x13 default; 0x03 for old firmware
    void setReferencePeriod(int frames); // reference frames again after this many sample frames
    void setRebootMode(RebootMode mode, int goneMs = 800,
                       const QByteArray &returnPath = QByteArray());

    // --- Touches ---
    // A contact held for durationMs from now: status 9 frames at 100 fps, then one status-8 frame.
    void press(quint16 x, quint16 y, quint8 id, int durationMs, quint16 width = 120,
               quint16 height = 120);
    // Points added to every touch frame (status as given), asked at each 10 ms tick; status-9
    // points also cast shadows into AD frames. With the manual clock it runs inside advance() on
    // the caller's thread; with the real clock on the ticker or I/O thread, so it must then be
    // thread-safe.
    void setTouchSource(std::function<std::vector<TouchReport>(qint64 nowMs)> source);

    // --- Faults ---
    void setAnswerDelay(int milliseconds);
    void dropNextAnswers(quint8 command, int count);
    void failNextWrites(int count, HidIoStatus status = HidIoStatus::Timeout);
    // The next `count` writes stall: each waits `milliseconds` of the simulator's clock (a frame
    // whose pipe is stuck; a real write then waits for the kernel's time-out) and then times
    // out without taking the report. With the manual clock they wait until the test moves time.
    void stallNextWrites(int count, int milliseconds);
    // Writes waiting in a stall right now (test side).
    int stalledWrites() const;
    // Waits, at most this real time, until a write is stalled; false when none was.
    bool waitForStalledWrite(int realTimeoutMs) const;
    // How long a stalled write waits in real time at most under the manual clock.
    static constexpr int stallSafetyMs = 30000;
    void shortenNextWrites(int count);
    // A node that stays listed but cannot be opened (taken by another program, a driver
    // hiccup): opens fail while this is on; handles already open keep working.
    void refuseOpens(bool refuse);
    bool opensRefused() const;
    void unplug();
    void plugIn();
    void injectStreamFault(StreamFault fault, int frames = 1);
    // Queues at least this many reports (whole sample frames) at once. At most 8192 reports wait;
    // beyond that the oldest are lost, as when nobody reads a real device.
    void queueBurst(int reports);

    // --- Test accessors ---
    ReportMode reportMode() const;
    bool oldAdMode() const; // the last AD mode request used the old bytes
    int rebootCount() const;
    std::vector<ReceivedReport> received() const;
    // Received reports whose command byte is `command` (0x11 for reboots, ...).
    int receivedCount(quint8 command) const;
    // All reports received so far, cheaply: a test that checks on every tick recounts only when
    // this has moved.
    int receivedTotal() const;
    // The mode bytes of the last report-mode command (00 00, 03 AA, ...), empty before any.
    QByteArray lastModeBytes() const;
    void clearReceived();
    QStringList protocolErrors() const;
    void clearProtocolErrors();
    std::vector<BlockEvent> blockEvents() const;
    QByteArray flash(quint32 address, int length) const;
    QByteArray factoryRecord() const;
    QByteArray userRecord() const;
    FlashRegions regions() const;
    AdGeometry geometry() const;
    int framesSent() const; // AD and touch frames, references included
    int queuedReports() const;
    QByteArray path() const;

private:
    struct Pending
    {
        qint64 due = 0;
        QByteArray report;
        bool stream = false;
    };
    struct Press
    {
        TouchReport point;
        qint64 start = 0;
        qint64 end = 0;
    };
    struct BlockSession
    {
        bool open = false;
        quint8 type = 0;
        quint32 base = 0;
        quint32 next = 0;
        QByteArray image;
    };

    bool answers() const;
    void protocolError(const QString &text);
    void handleReport(const quint8 *data, int length, qint64 now);
    void queueAnswer(quint8 command, const std::vector<QByteArray> &reports, qint64 now);
    void setMode(const quint8 *payload, qint64 now);
    void reboot(qint64 now);
    void vanish(qint64 now);
    void dropStreamReports();
    void handleChunk(const quint8 *data, qint64 now);
    void abandonBlock(const QString &reason, qint64 now);
    void finishBlock(qint64 now);
    bool regionOf(quint8 type, quint32 *base, int *size) const;
    void writeFlash(quint32 address, const QByteArray &bytes);
    void storeRecordImage(quint8 type);
    void pumpLocked(qint64 now);
    void stallLocked(std::unique_lock<std::mutex> &lock);
    qint64 nextEventLocked() const;
    void sendAdTick(qint64 due);
    void sendTouchTick(qint64 due);
    int sendFrame(QByteArray frame, qint64 due, bool faultable); // reports queued
    QByteArray sampleFrame(quint8 type, const std::vector<Contact> &contacts);
    std::vector<Contact> contactsAt(qint64 now) const;

    const std::shared_ptr<SimClock> m_clock;
    const InterfaceShape m_shape;
    const quint8 m_inputId;
    const quint8 m_outputId;

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_wake;

    QByteArray m_path;
    bool m_present = true;
    int m_epoch = 0;
    qint64 m_returnAt = -1;
    std::vector<int> m_presenceChanges;

    QByteArray m_deviceInfo;
    FlashRegions m_regions;
    QByteArray m_cpuId;
    ShipInfo m_ship;
    QByteArray m_factoryRecord;
    QByteArray m_userRecord;
    QByteArray m_appParam;
    quint8 m_appEndType = 0x22;
    int m_appSumError = 0;
    QByteArray m_flash;

    AdGeometry m_geometry;
    SignalSettings m_signal;
    SignalModel m_model;
    int m_frameRate = defaultFrameRate;
    quint8 m_adType = 0x10;
    quint8 m_partialFlags = 0x04;
    quint8 m_touchType = 0x13;
    int m_referencePeriod = 50;
    RebootMode m_rebootMode = RebootMode::InPlace;
    int m_goneMs = 800;
    QByteArray m_returnPath;

    ReportMode m_mode = ReportMode::Off;
    bool m_oldAdMode = false;
    qint64 m_nextAd = 0;
    qint64 m_nextTouch = 0;
    int m_framesSinceReference = 0;
    quint16 m_frameCounter = 0;
    int m_framesSent = 0;
    std::deque<Pending> m_queue;

    std::vector<Press> m_presses;
    std::function<std::vector<TouchReport>(qint64)> m_touchSource;

    int m_answerDelayMs = 0;
    std::vector<std::pair<quint8, int>> m_drops;
    int m_stallWrites = 0;
    int m_stallMs = 0;
    int m_stalledWrites = 0;
    int m_failWrites = 0;
    HidIoStatus m_failStatus = HidIoStatus::Timeout;
    int m_shortWrites = 0;
    bool m_refuseOpens = false;
    std::deque<StreamFault> m_streamFaults;

    int m_rebootCount = 0;
    std::vector<ReceivedReport> m_received;
    QStringList m_protocolErrors;
    BlockSession m_session;
    std::vector<BlockEvent> m_blockEvents;
};
