/*
 * Runs each joined AD frame through the shared check. It logs or counts refused frames, and for
 * accepted frames it keeps the last header of each form cached. When the geometry changes, or when
 * a row frame's geometry has no layout yet, it reconfigures the store before handing rows to it.
 * Touch frames are copied into the public touch point array and announced through the hooks. The
 * dropped-frame lines are limited in rate by an injectable millisecond clock.
 */
#include "link/frameprocessor.h"

#include "link/addatastore.h"
#include "platform/logline.h"

#include <QElapsedTimer>

#include <algorithm>
#include <memory>

FrameProcessor::FrameProcessor(AdDataStore &store, AdDataLogger *logger, AdFrameHooks *hooks)
    : store(store)
    , logger(logger)
    , hooks(hooks)
{
    // An empty clock selects the real elapsed clock, so time is counted from construction.
    setClock(Clock());
}

FrameProcessor::Clock FrameProcessor::elapsedClock()
{
    // The timer is shared by every copy of the returned function, so all copies read the same
    // start time.
    auto started = std::make_shared<QElapsedTimer>();
    started->start();
    return [started] { return started->elapsed(); };
}

void FrameProcessor::setClock(Clock milliseconds)
{
    clock = milliseconds ? std::move(milliseconds) : elapsedClock();
}

void FrameProcessor::reportDropped(const QString &problem)
{
    ++droppedSinceLine;
    const qint64 now = clock();
    // droppedLineWritten makes the first refusal log at once even when the clock still reads near
    // 0. Example: refusals at 0, 200, 400 and 1000 ms log at 0, then at 1000 with a count of 3.
    if (droppedLineWritten && now - droppedLineAt < droppedLineIntervalMs)
        return;
    QString text = QStringLiteral("AD frame dropped: ") + problem;
    if (droppedSinceLine > 1)
        text += QStringLiteral(" (%1 frames dropped since the last line)").arg(droppedSinceLine);
    LOG_LINE(text);
    droppedLineWritten = true;
    droppedLineAt = now;
    droppedSinceLine = 0;
}

// Copies the header into the cache of its form; true when the counts or offsets changed.
bool FrameProcessor::cacheHeader(const quint8 *frame, const AdFrameHeader &header)
{
    quint8 *cache = header.twoOffsetSets() ? doubleHeaderCache.data() : singleHeaderCache.data();
    const int length = header.length();
    constexpr int geometryStart = 5; // bytes 0..4 do not describe the geometry
    // Bytes 0 to 4 are copied but not compared, so a header that differs only there counts as
    // unchanged.
    if (std::equal(frame + geometryStart, frame + length, cache + geometryStart))
        return false;
    std::copy(frame, frame + length, cache);
    return true;
}

void FrameProcessor::logFrame(const AdFrame &frame)
{
    if (!logger)
        return;
    const LogSwitch logSwitch = hooks ? hooks->logSwitch() : LogSwitch::NoView;
    const AdDataLogger::Event event = logger->logAdFrame(frame, store, logSwitch);
    if (!hooks)
        return;
    if (event == AdDataLogger::Event::Opened)
        hooks->logFileOpened(logger->fileName());
    else if (event == AdDataLogger::Event::OpenFailed)
        hooks->logOpenFailed();
}

AdFrameStatus FrameProcessor::processFrame(const quint8 *data, int length)
{
    const AdFrameCheck check = checkAdFrame(data, length);
    switch (check.status) {
    case AdFrameStatus::TooShort:
        // A short frame leaves frameFamily as it was and logs nothing.
        return check.status;
    case AdFrameStatus::BadSum:
        // A bad sum is logged on every frame, with the received and computed sums. frameFamily
        // keeps the family of the last frame that passed the sum test.
        LOG_LINE(QStringLiteral("校验和错误!") + QString::number(check.receivedSum) + QLatin1Char(':')
                 + QString::number(check.computedSum));
        return check.status;
    case AdFrameStatus::IgnoredFamily:
        frameFamily = check.family;
        return check.status;
    case AdFrameStatus::BadHeader:
        frameFamily = check.family;
        reportDropped(check.problem);
        return check.status;
    case AdFrameStatus::Accepted:
        break;
    }
    frameFamily = check.family;

    const AdFrame &frame = check.frame;
    const AdFrameHeader &header = frame.header;
    const int kind = header.kind();
    const bool carriesRows = kind == AD_KIND_SAMPLES || kind == AD_KIND_MIN_REFERENCE || kind == AD_KIND_MAX_REFERENCE;
    const bool changed = cacheHeader(data, header);
    // Frames of both header forms may stream with different geometries; rows are only ever
    // copied into a layout of their own geometry.
    if (changed || (carriesRows && !store.hasGeometry(header)))
        store.configure(header);

    if (carriesRows)
        logFrame(frame);
    switch (kind) {
    case AD_KIND_SAMPLES:
        store.storeFrame(header.family(), frame.body, frame.bodyLength, hooks ? hooks->runningSelfTest() : nullptr);
        break;
    case AD_KIND_MIN_REFERENCE:
        store.storeLowReference(header.family(), frame.body, frame.bodyLength);
        break;
    case AD_KIND_MAX_REFERENCE:
        store.storeHighReference(header.family(), frame.body, frame.bodyLength);
        break;
    case AD_KIND_TOUCH:
        touchPointCount = quint8(readTouchPoints(frame.body, frame.bodyLength, touchPoints));
        // The flag is set before the hook is called, so the synchronous repaint sees the new
        // points.
        touchPointsNew = 1;
        if (hooks)
            hooks->touchFrameArrived(touchPoints.data(), touchPointCount);
        break;
    default:
        break;
    }
    // Accepted frames of unknown kind still update the header cache and frameFamily.
    return AdFrameStatus::Accepted;
}
