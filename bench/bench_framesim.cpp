// Cost of the simulated frame's AD stream: generating one simulated second at the default 50
// frames a second (about 550 input reports) and reading every report through the HID seam, as
// the link's I/O thread does. "cpu_share" is the CPU time per simulated second, as a fraction
// of one core. Target: cpu_share of 0.01 or less at the default geometry.
#include "sim/simulatedhidbackend.h"

#include <benchmark/benchmark.h>

namespace {
QByteArray modeCommand(const QByteArray &payload)
{
    QByteArray report(63, '\0');
    report[0] = char(FrameSim::defaultOutputId);
    report[1] = char(FrameBytes::commandSetMode);
    report.replace(2, payload.size(), payload);
    return report.left(63);
}

void streamOneSecond(benchmark::State &state)
{
    SimulatedHidBackend backend;
    auto frame = backend.addFrame();
    frame->setFrameRate(int(state.range(0)));
    const HidHandle handle = backend.open("sim:frame0", nullptr);
    const QByteArray adMode = modeCommand(QByteArray::fromHex("0431") + QByteArray(58, '\0'));
    backend.write(handle, reinterpret_cast<const quint8 *>(adMode.constData()), adMode.size(), 100);
    quint8 buffer[64];
    qint64 reports = 0;
    for (auto _ : state) {
        for (int step = 0; step < 50; ++step) {
            backend.advance(20);
            while (backend.read(handle, buffer, sizeof buffer, 0).status == HidIoStatus::Ok)
                ++reports;
        }
    }
    state.counters["reports_per_simulated_s"] = double(reports) / double(state.iterations());
    state.counters["cpu_share"] = benchmark::Counter(
        double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    backend.close(handle);
}
BENCHMARK(streamOneSecond)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
