// The draw test's costs: what its window adds to the windows the program makes at every start
// (time and resident memory), and one touch frame of ten fingers drawing strokes on a full HD
// canvas against the 5 ms between frames at 200 frames a second. Offscreen.

#include "app/featurewindows.h"
#include "calibration/subw_multicalibrate.h"
#include "deviceinfo/subdialog_gaintable.h"
#include "deviceinfo/subw_productinfo.h"
#include "views/subw_diagnostic.h"
#include "views/subw_draw.h"
#include "views/touchdrawing.h"
#include "windowkit/globals.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QPixmap>

#include <time.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {
constexpr double framePeriodMs = 5.0; // 200 touch frames a second
constexpr int fingers = 10;
const QSize fullHd(1920, 1080);

// The start-up windows under one parent, as the program makes them, with or without the draw
// test.
std::unique_ptr<QWidget> makeStartupWindows(bool withDrawTest)
{
    // Each set its own windows, also while earlier sets are kept.
    multiCalibrateWindow = nullptr;
    productInfoWindow = nullptr;
    diagnosticWindow = nullptr;
    drawWindow = nullptr;
    gainTableDialog = nullptr;
    auto parent = std::make_unique<QWidget>();
    if (withDrawTest) {
        createStartupWindows(parent.get());
    } else {
        multiCalibrateWindow = new subw_multiCalibrate(parent.get());
        productInfoWindow = new subw_productInfo(parent.get());
        createDiagnosticWindow(parent.get());
        gainTableDialog = new subDialog_gainTable(parent.get());
    }
    return parent;
}

long residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLong() * sysconf(_SC_PAGESIZE) : 0;
}

// Wall and processor time: on a busy machine the processor time is the steadier figure.
std::map<std::string, double> bestMs;
std::map<std::string, double> bestCpuMs;

double cpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

void keepBest(std::map<std::string, double> &best, const std::string &name, double ms)
{
    auto known = best.find(name);
    best[name] = known == best.end() ? ms : std::min(known->second, ms);
}

// Only the measured runs count, not the one-iteration run that sizes them.
void record(benchmark::State &state, const std::string &name, double totalMs, double totalCpuMs)
{
    if (state.iterations() < 2)
        return;
    const double ms = totalMs / double(state.iterations());
    keepBest(bestMs, name, ms);
    keepBest(bestCpuMs, name, totalCpuMs / double(state.iterations()));
    state.counters["ms"] = ms;
}

void BM_StartupWindows(benchmark::State &state)
{
    const bool withDrawTest = state.range(0) != 0;
    QElapsedTimer clock;
    clock.start();
    const double cpuStart = cpuMs();
    for (auto _ : state) {
        std::unique_ptr<QWidget> windows = makeStartupWindows(withDrawTest);
        benchmark::DoNotOptimize(windows.get());
    }
    record(state, withDrawTest ? "with" : "without", clock.nsecsElapsed() / 1e6,
           cpuMs() - cpuStart);
}

// Ten fingers on circles, each moving about 8 pixels a frame, strokes at their full length.
struct TenFingers
{
    TouchDrawing drawing;
    QPixmap canvas{fullHd};
    std::array<TouchPoint, fingers> points{};
    TouchDrawing::Frame frame;
    int step = 0;

    TenFingers()
    {
        canvas.fill(Qt::white);
        drawing.lineMode = true;
        frame.size = fullHd;
        frame.xLedCount = 240;
        frame.yLedCount = 135;
        for (int i = 0; i < 300; ++i)
            drawFrame();
    }

    void drawFrame()
    {
        for (int finger = 0; finger < fingers; ++finger) {
            const double angle = step * 0.04 + finger;
            const double centreX = 3000 + finger * 2900;
            TouchPoint &point = points[size_t(finger)];
            point.x = qint16(centreX + 2000 * std::cos(angle));
            point.y = qint16(16000 + 8000 * std::sin(angle));
            point.width = 400;
            point.height = 400;
            point.id = quint8(finger);
            point.status = touchStateDown;
        }
        frame.nowMs = step * qint64(framePeriodMs);
        QPainter painter(&canvas);
        drawing.paintTouchFrame(painter, points.data(), fingers, frame);
        ++step;
    }
};

void BM_TenFingerLines(benchmark::State &state)
{
    TenFingers bench;
    QElapsedTimer clock;
    clock.start();
    const double cpuStart = cpuMs();
    for (auto _ : state)
        bench.drawFrame();
    record(state, "ten fingers", clock.nsecsElapsed() / 1e6, cpuMs() - cpuStart);
}

BENCHMARK(BM_StartupWindows)->Arg(0)->Arg(1)->ArgName("draw_test")->Repetitions(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TenFingerLines)->Repetitions(3)->Unit(benchmark::kMicrosecond);

// Resident memory the start-up windows add, per set: sets kept alive (so that no set reuses
// what another freed), made in turns with and without the draw test (so that both meet the
// heap alike), before anything else runs. One set of each first, to load what Qt loads once.
struct ResidentGrowth
{
    double without = 0;
    double with = 0;
};

ResidentGrowth measureResidentGrowth()
{
    constexpr int sets = 8;
    std::vector<std::unique_ptr<QWidget>> kept;
    kept.push_back(makeStartupWindows(true));
    kept.push_back(makeStartupWindows(false));
    ResidentGrowth growth;
    for (int i = 0; i < 2 * sets; ++i) {
        const bool withDrawTest = i % 2 != 0;
        const long before = residentBytes();
        kept.push_back(makeStartupWindows(withDrawTest));
        (withDrawTest ? growth.with : growth.without) += double(residentBytes() - before) / sets;
    }
    return growth;
}

void printSummary(const ResidentGrowth &growth)
{
    const double without = growth.without;
    const double with = growth.with;

    std::printf("\nStart-up windows, best of 3 (targets: ratios <= 1.1)\n");
    std::printf("  %-26s %9s %12s %14s\n", "", "wall ms", "processor ms", "resident KiB");
    std::printf("  %-26s %9.2f %12.2f %14.0f\n", "without the draw test", bestMs["without"],
                bestCpuMs["without"], without / 1024);
    std::printf("  %-26s %9.2f %12.2f %14.0f\n", "with the draw test", bestMs["with"],
                bestCpuMs["with"], with / 1024);
    std::printf("  %-26s %9.2f %12.2f %14.2f\n", "ratio", bestMs["with"] / bestMs["without"],
                bestCpuMs["with"] / bestCpuMs["without"], without > 0 ? with / without : 0.0);
    std::printf("  (a whole 10,000 x 1,000 weight table would add %.0f KiB to each start)\n",
                10000.0 * 1000 * sizeof(double) / 1024);
    std::printf("\nTen fingers drawing strokes at 1920 x 1080, one touch frame, best of 3\n");
    for (const auto &[what, best] : {std::make_pair("wall", &bestMs),
                                     std::make_pair("processor", &bestCpuMs)})
        std::printf("  %-10s %8.3f ms %6.1f%% of the %.0f ms between frames (target <= 10%%)\n",
                    what, (*best)["ten fingers"], 100 * (*best)["ten fingers"] / framePeriodMs,
                    framePeriodMs);
}
} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    const ResidentGrowth growth = measureResidentGrowth();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printSummary(growth);
    return 0;
}
