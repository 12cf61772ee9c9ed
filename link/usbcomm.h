#pragma once
// The device link: the one object that owns the open HID device, its I/O thread, the send ring
// and block writes. Windows reach it through HIDSendThread; it reaches windows only through
// LinkHooks.
//
// Threads: run()/runPass() run on the link's own thread (the I/O thread). Every other member
// function runs on the GUI thread, which owns the object. Members marked "shared" are read by one
// thread while the other writes them.

#include "link/addatalogger.h"
#include "link/addatastore.h"
#include "link/devicerecords.h"
#include "link/frameprocessor.h"
#include "link/linkhooks.h"
#include "link/protocol.h"
#include "link/replyintake.h"
#include "platform/hidbackend.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QSet>
#include <QString>
#include <QThread>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class DisplayInfo;

constexpr int receiveRingSlots = 256;
constexpr int sendRingSlots = 256;
constexpr int maxScannedInterfaces = 128;

// One accepted HID interface. Copied by value: openDevice is a copy of its Devices entry.
struct HidDevice
{
    QByteArray path; // byte-exact identity across scans
    quint16 productId = 0;
    quint16 vendorId = 0;
    quint8 inputReportId = 0;      // input reports whose byte 0 differs are not kept
    quint8 outputReportId = 0;     // byte 0 of every output report
    quint8 outputReportLength = 0; // 63 for every accepted device
    HidHandle handle = invalidHidHandle;
    HidInterfaceInfo caps; // the shape the scan saw; input report length comes from here

    // Received input reports. The I/O thread fills rxRing[rxWrite] and then advances rxWrite
    // under rxMutex; the GUI thread reads slots from rxRead up to rxWrite and advances rxRead
    // under rxMutex. One slot stays free, so a full ring is rxWrite + 1 == rxRead.
    std::array<ReportBytes, receiveRingSlots> rxRing{};
    int rxWrite = 0;
    int rxRead = 0;

    bool present = false; // the last scan saw this interface
    bool isNew = false;   // not yet tried by the probe
    // Names this stay in the device list: closing and opening the device again keeps it, a
    // device listed anew (unplugged and plugged in) gets a new one. Never 0.
    quint64 attachment = 0;
};

// One queued output report.
struct SendSlot
{
    ReportBytes report{};
    quint8 length = 0;   // the device's output report length
    quint8 failures = 0; // failed write attempts
    // 0: for whichever device is current. Otherwise the attachment of the frame the report is
    // for (the link's reboots): it never goes to another device, waits while the probe asks
    // one, and is dropped once the frame has left the list or another frame is worked with.
    quint64 frame = 0;
};

class usbcommuncation : public QThread, private ReplySink, private AdFrameHooks
{
    Q_DECLARE_TR_FUNCTIONS(QThread)
public:
    // GUI thread. The backend and hooks outlive the link; display may be null (orientation 0).
    usbcommuncation(HidBackend *backend, LinkHooks *hooks, const DisplayInfo *display = nullptr);
    ~usbcommuncation() override;

    // Milliseconds of a monotonic clock, for the block write's time bound and the limit on
    // repeated log lines. Empty: the real clock. Set before the thread starts; tests pass the
    // simulated frame's manual clock.
    using Clock = std::function<qint64()>;
    void setClock(Clock milliseconds);

    // ---- I/O thread -------------------------------------------------------------------------
    struct PassResult
    {
        bool received = false;    // a read returned a report, whatever its first byte
        bool wroteChunks = false; // the block phase wrote at least one chunk
    };
    // One pass of the I/O loop; run() repeats it while quitRequested is clear, sleeping 1 ms
    // after a pass that did nothing. Tests call it directly, one pass at a time.
    // txMutex is held for the pass's bookkeeping but never while a read or write waits for the
    // device, so the GUI thread's scan, open and close never wait on the device.
    PassResult runPass();
    // Passes run() has ended, and of those the ones that did nothing. Any thread: another
    // thread waits on them to know the I/O thread has caught up with what it changed.
    std::atomic<quint64> passesRun{0};
    std::atomic<quint64> idlePassesRun{0};

    // ---- Commands (GUI thread) --------------------------------------------------------------
    // Queues one output report; does nothing unless connected with a current device. A null
    // payload sends none; a payload over 61 bytes is cut.
    void sendCommand(quint8 command, const quint8 *payload, quint8 payloadLength);
    // Reports in the send ring not yet written (either thread).
    int queuedReports();
    void startAdStream();
    void stopReport();
    void setCalibrationReport();
    void setDrawReport();

    // ---- Block write (GUI thread) -----------------------------------------------------------
    enum class BulkState { None, Running, Finished, Abandoned };
    // Names one accepted block write, so that its writer follows its own job and not whichever
    // ran last.
    using BulkJob = quint64;
    // Starts writing `total` bytes of `data` (a buffer of `dataSize` bytes) in chunks from the
    // header's flash address, to the frame current now and to no other. Refused (nothing
    // returned, nothing changed) while a job is running or when the length or address is not a
    // multiple of 4, the length is 0 or longer than the buffer; also while a probe runs and
    // unless the device information (and with it the flash map) came from the current device:
    // until it has answered it may be any device with the frame's shape, and after a probe the
    // map may be another frame's.
    // The caller keeps data and header alive and untouched until bulkIdle is 1 again.
    std::optional<BulkJob> startBulkWrite(quint8 kind, int total, const quint8 *data,
                                          int dataSize, BlockWriteHeader *header);
    // Ends the chunk loop at its next chunk; the job is then abandoned.
    void abortBulkWrite() { bulkAbort = true; }
    // How the job ended, once its own reboots are queued: Finished or Abandoned; nothing while
    // it runs. A job too old to be remembered counts as abandoned.
    std::optional<BulkState> bulkJobOutcome(BulkJob job) const;
    // The writer of the job restarts the frame itself once the write has finished
    // (rebootAfterDownload). Until then a device switch waits for it as for the block:
    // rebootAfterDownloadPending() holds while the job has not been abandoned and its frame is
    // still the one worked with. An abandoned job owes nothing.
    void expectRebootAfterDownload(BulkJob job);
    bool rebootAfterDownloadPending() const;
    // The link's own reboots owed to the frame worked with, set aside while another device is
    // current (the probe asks a new one) or none is open; they go out once it is open again.
    int heldReboots();
    // A block, or reboots that follow one, still owed to the frame worked with: a switch to
    // another frame waits for them.
    bool frameOwed();

    // ---- Devices (GUI thread; changes of the current device under txMutex, held briefly) ------
    void EnumerateHidDevice();
    // Closes the device open before, once the new one has opened: one frame handle at a time.
    bool Open_Device(HidDevice *device);
    // Never waits for a read or write in progress: the I/O thread closes such a handle when its
    // call returns.
    void Close_Current_Hid();
    // Disconnect step.
    void panelUnconnect();
    // The reboots after the job's download that the link did not send itself. Like the link's
    // own they go only to the job's frame, and wait while the probe asks another device; nothing
    // is queued once that frame has left the list or another frame is worked with.
    void rebootAfterDownload(BulkJob job);
    // One scan and its decisions: drops vanished devices (closing the open one if it went),
    // starts the probe when a new device is listed, otherwise opens the first that opens; with
    // none open forgets every device so that the next scan probes them again. While a probe
    // runs a scan only drops and lists devices: the probe takes the new ones in turn and picks
    // the current device. Returns connected.
    bool refreshDevices();
    // One step of the probe (probeTimer runs it every 50 ms; tests call it directly).
    void probeStep();
    bool probeRunning() const { return probeTimer != 0; }
    // The probe's last step has tried to open the device it returns to and found nothing that
    // opens; it tries again every 50 ms. Not while devices listed meanwhile wait to be asked.
    bool probeCannotReturn() const;
    // The device worked with: the one open, or while the probe asks other devices, the one it
    // returns to (the one open when it began; empty when none was, it then opens the first that
    // opens).
    QByteArray workedWithPath() const
    {
        if (probeState != 0)
            return savedDevice;
        return currentDevice ? currentDevice->path : QByteArray();
    }
    // Ends the probe where it stands, with whatever device is open; a switch the user makes while
    // the probe cannot return takes its place.
    void stopProbe();
    // The connect step: report mode, and the status query unless a window that reads the frame
    // itself is active.
    void panelConnect();
    // One step of the status query (statusTimer runs it every 100 ms; the product information
    // window and the gain table call it from their own timers). statusStep is the one counter.
    void getDevStaOnTimer();
    bool statusQueryRunning() const { return statusTimer != 0; }
    // The receive poll (the main window's 20 ms timer): hands every report stored since the last
    // poll to the reply handling. Does nothing without a current device; a poll from inside the
    // reply handling does nothing either.
    void dataLink();
    // One joined AD frame: checks, header caches, scan store, AD log, touch points.
    AdFrameStatus ProcessFrame(const quint8 *frame, int length);
    // Joined AD frames given up because frames arrived faster than they were handled.
    int adFramesLost() const { return intake.framesLost(); }

    // The receive write index of the current device, read under rxMutex (GUI reader).
    int receivedWriteIndex();
    // Marks every slot up to `index` as read (GUI reader).
    void releaseReceived(int index);

    // ---- Shared state -----------------------------------------------------------------------
    std::atomic<bool> quitRequested{false}; // set by the main window's close handler
    // The application's exit code once the loop has ended its last pass.
    std::atomic<int> quitExitCode{0};
    // Any thread: the loop ends after its current pass (a block write runs to its end first),
    // then the application exits with the code.
    void requestQuit(int exitCode)
    {
        quitExitCode = exitCode;
        quitRequested = true;
    }
    std::atomic<int> connected{0};          // a device is open and commands may be queued
    std::atomic<int> deviceReady{0};        // the status query has finished
    std::atomic<int> usbRev{0};             // input reports kept by the I/O thread
    std::atomic<int> rxDropped{0};          // reports dropped because the receive ring was full
    std::atomic<int> sendRefused{0};        // commands refused because the send ring was full

    // Block-write job. bulkIdle is 0 from acceptance until the job has ended and its reboot
    // commands are queued; bulkState tells a finished job from an abandoned one.
    std::atomic<int> bulkTotal{0};
    std::atomic<int> bulkSent{0};
    std::atomic<int> bulkIdle{1};
    std::atomic<BulkState> bulkState{BulkState::None};
    std::atomic<bool> bulkAbort{false};
    quint8 bulkKind = 0;
    // A block write that makes no progress for this long, or whose chunk times out this many
    // times in a row, is abandoned: a stalled frame must not keep the link busy for minutes
    // (hidapi's write waits about 5 s for the kernel on each try).
    static constexpr qint64 blockStallMs = 2000;
    static constexpr int maxChunkTimeouts = 50;

    // ---- Devices (GUI thread) ---------------------------------------------------------------
    std::vector<HidDevice> Devices;
    HidDevice openDevice;
    // Points at openDevice or is null. Changed on the GUI thread under txMutex; read by the I/O
    // thread under txMutex.
    HidDevice *currentDevice = nullptr;

    // ---- Device records (GUI thread; filled by the reply handling) -----------------------------
    // They keep their last values until the next reply of their kind, also while disconnected.
    int infoReceived = 0; // set by every device information reply
    // The device whose device information reply the records hold (the flash map above all);
    // block writes go only to that device. Empty before the first reply.
    QByteArray infoDevicePath;
    std::array<quint8, 16> deviceInfo{}; // the device information block as sent
    FlashMap flashMap;                   // from deviceInfo; all zero before the first reply
    quint8 xBoardCount = 0;              // at most 30
    quint8 yBoardCount = 0;
    std::array<quint8, 30> xBoardLeds{}; // LEDs per board, index from 0
    std::array<quint8, 30> yBoardLeds{};
    std::array<quint8, 12> cpuId{};
    quint32 shipTime = 0; // 0 before the first ship information reply
    GainRecordBytes factoryParam{};
    GainRecordBytes userParam{};
    std::array<quint8, 2048> downloadImage{}; // the gain table's block-write buffer

    // The device texts the windows show, translated when the reply was decoded; empty until
    // then.
    QString bootVersionText;
    QString hardwareVersionText;
    QString firmwareVersionText;
    QString softwareVersionText;
    QString flashStateText;
    QString runStateText;
    int runStateOk = 0;
    QString shipDateText;
    QString serialNumberText;
    QString modelText;
    QString linkStatusText; // "PanelConnect" or "PanelUnconnect"; no window shows it

    // ---- AD frames and touch points (GUI thread) ---------------------------------------------
    // The frame handling keeps them; these names are the windows' way in. The draw test clears
    // touchPointsNew after painting.
    AdDataLogger adLogger;
    FrameProcessor frameProcessor{adDataStore, &adLogger, this};
    std::array<TouchPoint, MAX_TOUCH_POINTS> &touchPoints = frameProcessor.touchPoints;
    quint8 &touchPointCount = frameProcessor.touchPointCount;
    quint8 &touchPointsNew = frameProcessor.touchPointsNew;
    int &frameFamily = frameProcessor.frameFamily;

    // ---- Probe and status query state (GUI thread) ------------------------------------------
    int probeState = 0;     // 0..4
    QByteArray savedDevice; // path of the device open when a probe began
    QByteArray probedPath;  // the device the probe asked last
    bool probeReturnFailed = false; // since the probe last came to its last step
    int statusStep = 0;     // next status query step; shared with the windows that step it
    int probeTimer = 0;     // timer ids, 0 while idle
    int statusTimer = 0;
    static constexpr int probeIntervalMs = 50;
    static constexpr int statusIntervalMs = 100;

    // The primary display's orientation at construction, 0..3; the draw test rotates by it.
    int displayOrientation = 0;

    // Serialises the I/O loop's use of the current device and the block-write job against the
    // GUI thread's open, close and switch of the device. Standard mutexes, so that the thread
    // sanitizer sees every lock.
    std::mutex txMutex;
    // Guards the receive ring indices of the current device.
    std::mutex rxMutex;

protected:
    void run() override;
    void timerEvent(QTimerEvent *event) override;

private:
    // After the loop: close the device, log "\nQuit!\n" and ask the application to quit with
    // exit code 0. The close and the quit request are carried out on the GUI thread, by
    // closeAfterRun() on the thread's finished().
    void finishRun();
    void closeAfterRun();
    // Either thread. A frame other than 0 ties the report to that frame's attachment.
    bool queueSlot(const ReportBytes &report, quint8 length, quint64 frame = 0);
    void sendMode(ReportMode mode);
    // One backend call on `handle` with txMutex released; afterwards closes the handles the GUI
    // thread let go of meanwhile.
    HidIoResult unlockedIo(std::unique_lock<std::mutex> &lock, HidHandle handle,
                           const std::function<HidIoResult()> &call);
    void sendPhase(std::unique_lock<std::mutex> &lock);
    bool blockPhase(std::unique_lock<std::mutex> &lock); // true when chunks were written
    void endBulkJob(BulkState state);
    void afterBlock();
    // Under txMutex. Reboot the frame twice: queued while it is current and connected, set
    // aside while it is the frame worked with but not open; otherwise nothing. Then drop
    // deviceReady for the gain table.
    void queueReboots(quint64 frame);
    void queueReboot(); // under txMutex: one reboot for the current device, tied to its frame
    // Under txMutex: the attachment of the current device, 0 when none is open.
    quint64 currentFrame() const { return currentDevice ? currentDevice->attachment : 0; }
    quint64 jobFrame(BulkJob job) const;
    bool readPhase(std::unique_lock<std::mutex> &lock); // true when a report arrived
    void storeReport(HidDevice &device, const quint8 *bytes, int length);

    // Reply handling (ReplySink), on the GUI thread from inside dataLink.
    void bootReplyReceived(quint8 type, const quint8 *record, int length) override;
    void appReplyReceived(const quint8 *reply, int length) override;
    void adFrameReceived(const quint8 *frame, int length) override;
    void deviceInfoReceived(const quint8 *record, int length);
    void ShowShipInfo(const quint8 *record, int length);
    void ShowParam(const quint8 *record, int length);
    void ShowUserParam(const quint8 *record, int length);
    // Shows a box after the current event, never inside the reply handling.
    void postNotice(const QString &text, LinkHooks::NoticeKind kind);
    QString translationFile() const;
    // The current device changed (opened or closed): what belonged to the old one goes.
    void currentDeviceChanged();
    HidDevice *listedDevice(const QByteArray &path);
    void removeListed(const QByteArray &path);
    // A device left the list: nothing is owed to it any more.
    void frameLeft(quint64 attachment);
    // `asking`: the probe opens a new device only to ask it; it does not become the frame worked
    // with, and what is owed to that frame waits.
    bool openListed(HidDevice *device, bool asking);
    bool openFirstListed();
    void stopTimer(int *timerId);

    HidBackend *backend;
    LinkHooks *hooks;

    // The frame handling's way to the windows (AdFrameHooks), forwarded to the hooks.
    void touchFrameArrived(const TouchPoint *points, int count) override;
    DiagnosticResult *runningSelfTest() override;
    LogSwitch logSwitch() override;
    void logFileOpened(const QString &fileName) override;
    void logOpenFailed() override;

    ReplyIntake intake{this};
    QByteArray queriedDevice; // the frame statusStep and deviceReady belong to
    // Counts changes of the current device; written by the GUI thread and read by the I/O
    // thread, both under txMutex (the GUI thread, its only writer, also reads it without).
    int deviceGeneration = 0;
    // The generation whose handle failed a read: its node went, even if one is listed under its
    // path again. Written by the I/O thread, read by the GUI thread, both under txMutex.
    int lostGeneration = -1;
    quint64 lastAttachment = 0; // GUI thread
    // The frame worked with: the last one opened other than by the probe's asking, while it is
    // listed; 0 for none. Written by the GUI thread under txMutex (it also reads it without).
    quint64 homeFrame = 0;
    // Under txMutex: the link's reboots owed to homeFrame while it is not the open device.
    int heldRebootCount = 0;
    // Under txMutex: the handle of the read or write running without the lock, and the handles
    // closed by the GUI thread meanwhile, which the I/O thread closes after that call.
    HidHandle busyHandle = invalidHidHandle;
    std::vector<HidHandle> handlesToClose;
    Clock clock;

    // Send ring: two producers (GUI commands, the I/O thread's reboots), one consumer.
    std::mutex sendMutex;
    std::array<SendSlot, sendRingSlots> sendRing{};
    int sendWrite = 0;
    int sendRead = 0;

    const quint8 *bulkData = nullptr;
    BlockWriteHeader *bulkHeader = nullptr;
    int bulkTimeouts = 0;         // I/O thread
    qint64 bulkProgressAt = 0;    // clock() at the job's start or its last chunk written
    bool rebootAfterBulk = false; // I/O thread: a job ended, its reboots are still to queue
    // The attachment of the frame the last job was accepted for: its chunks and reboots go only
    // there. Written by the GUI thread under txMutex, 0 once that frame has left the list.
    quint64 bulkFrame = 0;
    // GUI thread: the last job accepted, and how the ones before it ended.
    BulkJob bulkJob = 0;
    struct EndedJob
    {
        BulkJob job = 0;
        BulkState state = BulkState::Abandoned;
        quint64 frame = 0;
    };
    std::array<EndedJob, 8> endedJobs{};
    const EndedJob *endedJob(BulkJob job) const;
    // GUI thread: the job whose writer still owes rebootAfterDownload; 0 when none is owed.
    BulkJob rebootOwedJob = 0;
    // Whether the gain table existed when the job started: the I/O thread reads this instead of
    // asking a window.
    std::atomic<bool> gainTableExists{false};

    std::vector<quint8> readBuffer;    // I/O thread
    QSet<QByteArray> unopenableLogged; // nodes whose failed open was logged once
};
