// The whole link over the simulated frame on its own clock: the I/O thread, the rings, the
// 20 ms receive poll and the reply handling, first idle (connected, no stream) and then with
// the frame streaming about 1000 input reports a second. Prints, per phase, the I/O thread's
// CPU time as a share of one core and the reports lost on the way (ring overflow and AD frames
// given up). Targets: io_cpu_share of 0.02 or less idle and 0.10 or less streaming, lost 0.
// The phase length in seconds is the argument (10 by default).
#include "link/linkhooks.h"
#include "link/usbcomm.h"
#include "sim/simulatedhidbackend.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <benchmark/benchmark.h>

#include <atomic>
#include <ctime>
#include <iostream>
#include <pthread.h>

namespace {

// AD frames of the default geometry take 11 reports; 91 frames a second give about 1000.
constexpr int streamingFrameRate = 91;

// Forwards to the simulated frame and remembers the thread that reads: the link's I/O thread.
class ReaderWatch : public HidBackend
{
public:
    explicit ReaderWatch(HidBackend &inner) : inner(inner) {}
    std::vector<HidInterfaceInfo> enumerate() override { return inner.enumerate(); }
    HidHandle open(const QByteArray &path, QString *error) override
    {
        return inner.open(path, error);
    }
    void close(HidHandle handle) override { inner.close(handle); }
    HidIoResult write(HidHandle handle, const quint8 *data, int length, int timeoutMs) override
    {
        return inner.write(handle, data, length, timeoutMs);
    }
    HidIoResult read(HidHandle handle, quint8 *buffer, int capacity, int timeoutMs) override
    {
        if (!readerKnown.load()) {
            reader = pthread_self();
            readerKnown = true;
        }
        const HidIoResult result = inner.read(handle, buffer, capacity, timeoutMs);
        if (result.status == HidIoStatus::Ok)
            ++reports;
        return result;
    }

    // CPU time of the reading thread so far.
    double readerCpuSeconds() const
    {
        clockid_t clock;
        timespec time{};
        if (!readerKnown.load() || pthread_getcpuclockid(reader, &clock) != 0 ||
            clock_gettime(clock, &time) != 0)
            return 0.0;
        return double(time.tv_sec) + double(time.tv_nsec) / 1e9;
    }

    std::atomic<qint64> reports{0};

private:
    HidBackend &inner;
    pthread_t reader{};
    std::atomic<bool> readerKnown{false};
};

// No windows: every question about them answers "no".
class NoWindows : public LinkHooks
{
public:
    void gainTableShowParam(const quint8 *, int) override {}
    void gainTableShowUserParam(const quint8 *, int) override {}
    void gainTableShowNotConnected() override {}
    bool gainTableExists() const override { return false; }
    bool drawWindowExists() const override { return false; }
    bool drawWindowActive() const override { return false; }
    void drawWindowRepaint() override {}
    void calibrationPushTouchFrame(int, const TouchPoint *) override {}
    bool productInfoActive() const override { return false; }
    bool signalViewActive() const override { return false; }
    void buildBoardList() override {}
    void setButtonsEnabled(bool) override {}
    bool signalViewLogOn() const override { return false; }
    void showLogFileName(const QString &) override {}
    DiagnosticResult *diagnosticTarget() override { return nullptr; }
    void showNotice(const QString &, NoticeKind) override {}
};

// The link logs every status step and device change; the figures are what this program prints.
class QuietLog
{
public:
    QuietLog() : old(std::cout.rdbuf(nullptr)) {}
    ~QuietLog() { std::cout.rdbuf(old); }
    QuietLog(const QuietLog &) = delete;
    QuietLog &operator=(const QuietLog &) = delete;

private:
    std::streambuf *old;
};

// The GUI thread's share: timers (probe, status query) and the 20 ms receive poll.
void runGuiFor(usbcommuncation &link, int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(20);
        link.dataLink();
    }
}

void wholeLink(benchmark::State &state)
{
    const int seconds = int(state.range(0));
    const QuietLog quiet; // outlives the link
    SimulatedHidBackend frames(std::make_shared<RealSimClock>());
    auto frame = frames.addFrame();
    frame->setFrameRate(streamingFrameRate);
    ReaderWatch backend(frames);
    NoWindows hooks;
    usbcommuncation link(&backend, &hooks);
    link.start();
    link.refreshDevices();
    for (int waited = 0; waited < 5000 && !(link.deviceReady && !link.probeRunning()); waited += 20)
        runGuiFor(link, 20);

    for (auto _ : state) {
        const double idleStart = backend.readerCpuSeconds();
        runGuiFor(link, seconds * 1000);
        const double idleCpu = backend.readerCpuSeconds() - idleStart;

        link.startAdStream();
        runGuiFor(link, 200); // the stream is under way
        const qint64 reportsStart = backend.reports;
        const double streamStart = backend.readerCpuSeconds();
        runGuiFor(link, seconds * 1000);
        const double streamCpu = backend.readerCpuSeconds() - streamStart;
        const qint64 streamed = backend.reports - reportsStart;
        link.stopReport();
        runGuiFor(link, 200);

        state.counters["io_cpu_share_idle"] = idleCpu / seconds;
        state.counters["io_cpu_share_streaming"] = streamCpu / seconds;
        state.counters["reports_per_s"] = double(streamed) / seconds;
        state.counters["reports_lost"] = double(link.rxDropped.load());
        state.counters["ad_frames_lost"] = double(link.adFramesLost());
    }
    state.SetLabel("targets: idle <= 0.02, streaming <= 0.10, lost 0");
    link.quitRequested = true;
    link.wait();
}
BENCHMARK(wholeLink)->Arg(10)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
