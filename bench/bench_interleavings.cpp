// The cost of one seed of the download interleaving search (tests/calibration/
// downloadinterleaving.h): one seed's actions and the wait until everything is at rest, with the
// frames and windows made once for five seeds in turn, as the test runs them. Every test run has
// 200 seeds in rows that CTest runs side by side, so the suite pays 200 times this. Run it in a
// release build and in the sanitized test build: the targets are 50 ms a seed in release, 150 ms
// sanitized. Offscreen.

#include "calibration/downloadinterleaving.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdio>

namespace {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr double targetMs = 150;
constexpr const char *buildKind = "sanitized";
#else
constexpr double targetMs = 50;
constexpr const char *buildKind = "release";
#endif
constexpr int seedsPerRun = 100;

double msPerSeed = 0;
int failures = 0;

void oneSeed(benchmark::State &state)
{
    interleaving::QuietLog quiet;
    interleaving::SeedRunner seeds(1); // as the test runs them
    unsigned seed = 1;
    for (auto _ : state) {
        if (!seeds.run(seed++).isEmpty())
            ++failures;
    }
    state.counters["failed seeds"] = failures;
}
} // namespace

BENCHMARK(oneSeed)->Iterations(seedsPerRun)->Unit(benchmark::kMillisecond)->UseRealTime();

// Keeps the time per seed for the summary.
class SeedReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs)
            msPerSeed = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    SeedReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::printf("\nOne interleaving seed, %s build: %.1f ms (target <= %.0f ms), %d of %d seeds "
                "failed (target 0)\n",
                buildKind, msPerSeed, targetMs, failures, seedsPerRun);
    return 0;
}
