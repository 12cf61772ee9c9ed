// Joined AD frames through the checks, the frame processor, the scan store, the self-test
// evaluation and the AD log.
// Input: one flag byte, then frames, each a 16-bit little-endian length and its bytes.
// Flags: 1 recording on, 2 self-test running, 4 repair each frame's sum byte (to reach the
// checks behind the sum test).
#include "link/addatastore.h"
#include "link/frameprocessor.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <cstdint>
#include <iostream>
#include <vector>

namespace {
struct FuzzHooks : AdFrameHooks
{
    void touchFrameArrived(const TouchPoint *points, int count) override
    {
        for (int i = 0; i < count; ++i)
            checksum += points[i].x + points[i].status;
    }
    DiagnosticResult *runningSelfTest() override { return selfTestRunning ? &result : nullptr; }
    LogSwitch logSwitch() override { return recording ? LogSwitch::On : LogSwitch::Off; }
    void logFileOpened(const QString &) override {}
    void logOpenFailed() override {}

    bool recording = false;
    bool selfTestRunning = false;
    DiagnosticResult result;
    long checksum = 0;
};

const QString &logFolder()
{
    static QTemporaryDir folder;
    static const QString path = folder.path();
    return path;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    // Dropped frames log a line each; the fuzzer has no use for them.
    static const bool quiet = (std::cout.rdbuf(nullptr), true);
    (void)quiet;
    // One store for the whole run, back to its first state for every input, so that a crash
    // replays from its file alone without a megabyte allocated per input.
    static AdDataStore store;
    store.reset();
    AdDataLogger logger(logFolder());
    FuzzHooks hooks;
    hooks.recording = data[0] & 1;
    hooks.selfTestRunning = data[0] & 2;
    const bool repairSum = data[0] & 4;
    FrameProcessor processor(store, &logger, &hooks);

    size_t position = 1;
    while (position + 2 <= size) {
        const size_t length = qFromLittleEndian<quint16>(data + position) % 16385;
        position += 2;
        const size_t available = std::min(length, size - position);
        std::vector<quint8> frame(data + position, data + position + available);
        position += available;
        if (repairSum && !frame.empty()) {
            quint8 sum = 0;
            for (size_t i = 0; i + 1 < frame.size(); ++i)
                sum = quint8(sum + frame[i]);
            frame.back() = sum;
        }
        const AdFrameStatus status = processor.processFrame(frame.data(), int(frame.size()));
        // The store's own checks, without the processor's in front, for the frames the processor
        // kept from it.
        if (status != AdFrameStatus::Accepted && frame.size() > 1)
            store.storeFrame(frame[0] & 0xF0, frame.data() + 1, int(frame.size()) - 1,
                             hooks.runningSelfTest());
    }
    store.detectShadows();
    store.evaluateSelfTest(hooks.result);
    hooks.recording = false;
    const QString name = logger.fileName();
    logger.close();
    if (!name.isEmpty())
        QFile::remove(name);
    return 0;
}
