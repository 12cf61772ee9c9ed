// Cost of the receive path: input reports drained from the ring, joined into AD frames, then
// checks, header cache, store, shadows and self-test evaluation; and the AD log's text. "reports_per_s" counts the 61-byte input reports that
// carry the frames; "x_ceiling" is that rate over the 1000 reports a second of a full-speed
// interrupt endpoint. Target: x_ceiling of 200 or more at the default geometry.
#include "link/adframebuilder.h"
#include "link/addatastore.h"
#include "link/frameprocessor.h"
#include "link/replyintake.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstring>
#include <vector>

namespace {
constexpr int BYTES_PER_REPORT = 61;
constexpr double REPORT_CEILING = 1000.0;

struct Geometry
{
    const char *name;
    int xLeds;
    int yLeds;
};
// The simulator's default frame and a large one.
constexpr Geometry geometries[] = {{"default 3x120 / 3x72", 120, 72}, {"large 3x400 / 3x400", 400, 400}};

AdFrameBuilder builderFor(const Geometry &geometry, quint8 type)
{
    AdFrameBuilder b;
    b.type = type;
    b.xScans = 3;
    b.yScans = 3;
    b.xLeds = geometry.xLeds;
    b.yLeds = geometry.yLeds;
    b.offsets = {0, -6, 6, 0, -6, 6};
    return b;
}

// Samples with a few shadows and a dark lamp, so every branch of the per-lamp work runs.
QByteArray realisticRows(const AdFrameBuilder &b, int frame)
{
    QByteArray rows(b.mainBytes(), '\0');
    for (int i = 0; i < rows.size(); ++i)
        rows[i] = char(180 + (i * 7 + frame) % 40);
    for (int i = 30; i < rows.size(); i += 97)
        rows[i] = char(20);
    return rows;
}

struct SelfTestHooks : AdFrameHooks
{
    void touchFrameArrived(const TouchPoint *, int) override {}
    DiagnosticResult *runningSelfTest() override { return &result; }
    LogSwitch logSwitch() override { return LogSwitch::NoView; }
    void logFileOpened(const QString &) override {}
    void logOpenFailed() override {}
    DiagnosticResult result;
};

// seconds: the measured loop's own wall time, so the multiple prints as a plain number.
void setRates(benchmark::State &state, int frameBytes, double seconds)
{
    const double reports = double((frameBytes + BYTES_PER_REPORT - 1) / BYTES_PER_REPORT);
    const double reportsPerSecond = double(state.iterations()) * reports / seconds;
    state.counters["frames_per_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["reports_per_s"] = benchmark::Counter(reportsPerSecond);
    state.counters["x_ceiling"] = benchmark::Counter(reportsPerSecond / REPORT_CEILING);
}

// Whole frame handling with the self-test running: the heaviest path a sample frame takes.
void processFrame(benchmark::State &state)
{
    const Geometry &geometry = geometries[state.range(0)];
    AdDataStore store;
    SelfTestHooks hooks;
    FrameProcessor processor(store, nullptr, &hooks);
    const AdFrameBuilder b = builderFor(geometry, 0x10);
    std::vector<QByteArray> frames;
    for (int i = 0; i < 16; ++i)
        frames.push_back(b.frame(realisticRows(b, i)));
    for (int i = 0; i < AD_SEED_FRAMES; ++i)
        processor.processFrame(bytesOf(frames[0]), frames[0].size());
    size_t next = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        const QByteArray &frame = frames[next++ % frames.size()];
        benchmark::DoNotOptimize(processor.processFrame(bytesOf(frame), frame.size()));
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    setRates(state, frames[0].size(), elapsed.count());
    state.SetLabel(QStringLiteral("%1, target x_ceiling >= 200").arg(geometry.name).toStdString());
}

// Joined frames go straight on to the processor, as the link does.
struct ProcessingSink : ReplySink
{
    explicit ProcessingSink(FrameProcessor &processor) : processor(processor) {}
    void bootReplyReceived(quint8, const quint8 *, int) override {}
    void appReplyReceived(const quint8 *, int) override {}
    void adFrameReceived(const quint8 *frame, int length) override
    {
        processor.processFrame(frame, length);
    }
    FrameProcessor &processor;
};

constexpr int RING_SLOTS = 256;
constexpr int SLOT_BYTES = 64;
constexpr quint8 INPUT_REPORT_ID = 0x02;

// Splits one frame into first, middle and last input reports of 61 data bytes at most.
std::vector<std::array<quint8, SLOT_BYTES>> framePieces(const QByteArray &frame)
{
    std::vector<std::array<quint8, SLOT_BYTES>> pieces;
    for (int offset = 0; offset < frame.size(); offset += BYTES_PER_REPORT) {
        const int count = std::min(BYTES_PER_REPORT, int(frame.size()) - offset);
        const bool last = offset + count >= frame.size();
        std::array<quint8, SLOT_BYTES> report{};
        report[0] = INPUT_REPORT_ID;
        report[1] = quint8(last ? 0x32 : (offset == 0 ? 0x30 : 0x31));
        report[2] = quint8(count);
        std::memcpy(report.data() + 3, frame.constData() + offset, size_t(count));
        pieces.push_back(report);
    }
    return pieces;
}

// The whole receive path on the GUI thread: one drain of a ring holding a poll's worth of
// reports (20 ms at the full 1000 reports a second), through joining into the processor.
void receivePath(benchmark::State &state)
{
    const Geometry &geometry = geometries[state.range(0)];
    AdDataStore store;
    SelfTestHooks hooks;
    FrameProcessor processor(store, nullptr, &hooks);
    ProcessingSink sink(processor);
    ReplyIntake intake(&sink);
    const AdFrameBuilder b = builderFor(geometry, 0x10);

    std::vector<quint8> ring(RING_SLOTS * SLOT_BYTES, 0);
    int filled = 0;
    for (int frameIndex = 0; filled < 200; ++frameIndex) {
        const auto pieces = framePieces(b.frame(realisticRows(b, frameIndex)));
        if (filled + int(pieces.size()) > 200)
            break;
        for (const auto &piece : pieces)
            std::memcpy(ring.data() + (filled++) * SLOT_BYTES, piece.data(), SLOT_BYTES);
    }
    for (int i = 0; i < AD_SEED_FRAMES; ++i)
        intake.drain(ring.data(), INPUT_REPORT_ID, 0, filled);

    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        benchmark::DoNotOptimize(intake.drain(ring.data(), INPUT_REPORT_ID, 0, filled));
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    const double reportsPerSecond = double(state.iterations()) * filled / elapsed.count();
    state.counters["reports_per_s"] = benchmark::Counter(reportsPerSecond);
    state.counters["x_ceiling"] = benchmark::Counter(reportsPerSecond / REPORT_CEILING);
    state.SetLabel(QStringLiteral("%1, drain and join included, target x_ceiling >= 200")
                       .arg(geometry.name)
                       .toStdString());
}

// Lays the store out for the geometry's sample frames; returns one frame's rows for it.
QByteArray configureForRows(AdDataStore &store, const Geometry &geometry)
{
    const AdFrameBuilder b = builderFor(geometry, 0x10);
    const QByteArray header = b.header();
    store.configure(*parseAdHeader(bytesOf(header), header.size()));
    return realisticRows(b, 0);
}

void storeAndShadows(benchmark::State &state)
{
    const Geometry &geometry = geometries[state.range(0)];
    AdDataStore store;
    const QByteArray rows = configureForRows(store, geometry);
    for (int i = 0; i < AD_SEED_FRAMES; ++i)
        store.storeFrame(AD_FAMILY_DOUBLE, bytesOf(rows), rows.size());
    for (auto _ : state)
        benchmark::DoNotOptimize(store.storeFrame(AD_FAMILY_DOUBLE, bytesOf(rows), rows.size()));
    state.SetLabel(geometry.name);
}

void selfTestEvaluation(benchmark::State &state)
{
    const Geometry &geometry = geometries[state.range(0)];
    AdDataStore store;
    const QByteArray rows = configureForRows(store, geometry);
    store.storeFrame(AD_FAMILY_DOUBLE, bytesOf(rows), rows.size());
    DiagnosticResult result;
    for (auto _ : state)
        benchmark::DoNotOptimize(store.evaluateSelfTest(result));
    state.SetLabel(geometry.name);
}

// One frame record of text into the log file (buffered QFile).
void loggerRecord(benchmark::State &state)
{
    const Geometry &geometry = geometries[state.range(0)];
    QTemporaryDir folder;
    AdDataStore store;
    AdDataLogger logger(folder.path());
    const AdFrameBuilder b = builderFor(geometry, 0x10);
    const QByteArray bytes = b.frame(realisticRows(b, 0));
    const AdFrameCheck check = checkAdFrame(bytesOf(bytes), bytes.size());
    store.configure(check.frame.header);
    logger.logAdFrame(check.frame, store, LogSwitch::On);
    const qint64 start = QFileInfo(logger.fileName()).size();
    for (auto _ : state)
        logger.logAdFrame(check.frame, store, LogSwitch::On);
    const QString name = logger.fileName();
    logger.close();
    const double bytesWritten = double(QFileInfo(name).size() - start);
    state.counters["text_bytes_per_record"] = bytesWritten / double(state.iterations());
    state.SetBytesProcessed(qint64(bytesWritten));
    state.SetLabel(geometry.name);
}
} // namespace

BENCHMARK(receivePath)->DenseRange(0, 1);
BENCHMARK(processFrame)->DenseRange(0, 1);
BENCHMARK(storeAndShadows)->DenseRange(0, 1);
BENCHMARK(selfTestEvaluation)->DenseRange(0, 1);
BENCHMARK(loggerRecord)->DenseRange(0, 1);

BENCHMARK_MAIN();
