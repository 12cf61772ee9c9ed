#pragma once
// What the link does with one joined AD frame: sum and header checks, the header caches, the
// scan store, the AD log, the touch points, the self-test evaluation. GUI thread only.

#include "link/adframe.h"
#include "link/addatalogger.h"
#include "link/diagnosticresult.h"

#include <array>
#include <functional>

class AdDataStore;

// The windows as the frame handling needs them; the link forwards these to its window hooks.
// Called on the GUI thread from processFrame.
class AdFrameHooks
{
public:
    virtual ~AdFrameHooks() = default;
    // A touch frame was stored: the draw test repaints when visible (synchronously: its paint
    // consumes touchPointsNew), the calibration target window gets the points when not hidden.
    virtual void touchFrameArrived(const TouchPoint *points, int count) = 0;
    // The self-test window's result while its check timer runs; null otherwise.
    virtual DiagnosticResult *runningSelfTest() = 0;
    // The signal view's recording switch; NoView when the view does not exist.
    virtual LogSwitch logSwitch() = 0;
    // The AD log opened a file; the view shows its name.
    virtual void logFileOpened(const QString &fileName) = 0;
    // The AD log could not create its file: show "log creat error!" (through a posted call).
    virtual void logOpenFailed() = 0;
};

class FrameProcessor
{
public:
    // store and logger must outlive the processor; logger and hooks may be null (no recording,
    // no windows).
    FrameProcessor(AdDataStore &store, AdDataLogger *logger, AdFrameHooks *hooks);

    // One joined frame (header, body, sum byte).
    AdFrameStatus processFrame(const quint8 *frame, int length);

    // Milliseconds of a monotonic clock; the link passes its own so that tests move time by hand.
    using Clock = std::function<qint64()>;
    // Empty: the real clock, from its first reading.
    void setClock(Clock milliseconds);
    // Milliseconds since this call, on the monotonic clock.
    static Clock elapsedClock();
    // A faulty frame streams 50 to 100 refused frames a second: the first is logged at once,
    // then at most one line in this time, with the count of frames refused since the last line.
    static constexpr qint64 droppedLineIntervalMs = 1000;

    std::array<quint8, AD_SINGLE_HEADER_CACHE_BYTES> singleHeaderCache{};
    std::array<quint8, AD_DOUBLE_HEADER_CACHE_BYTES> doubleHeaderCache{};
    int frameFamily = 0; // of the last frame that passed the sum test
    std::array<TouchPoint, MAX_TOUCH_POINTS> touchPoints{};
    quint8 touchPointCount = 0;
    quint8 touchPointsNew = 0; // set on every touch frame; the draw test clears it after painting

private:
    bool cacheHeader(const quint8 *frame, const AdFrameHeader &header);
    void logFrame(const AdFrame &frame);
    void reportDropped(const QString &problem);

    AdDataStore &store;
    AdDataLogger *logger;
    AdFrameHooks *hooks;
    Clock clock;
    int droppedSinceLine = 0;
    qint64 droppedLineAt = 0;
    bool droppedLineWritten = false;
};
