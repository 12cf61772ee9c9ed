// One render tick of the signal view: its six plots rebuilt from a stored frame, replotted and
// painted offscreen, against the 100 ms tick period; and the same plots drawn by the plotting
// library alone, with its own bars, so the cost of the view's drawing shows as a ratio. The
// library is measured twice: as it comes (default axes), and inside our plot widget's axis layout,
// which leaves only the bar drawing and the marks as the difference.

#include "windowkit/globals.h"
#include "link/addatastore.h"
#include "link/usbcomm.h"
#include "views/ncustomplot.h"
#include "views/signalplotlogic.h"
#include "views/signalviewpeers.h"
#include "views/subw_signalshow.h"

#include "support/recordinglinkhooks.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {
// The render timer's period in milliseconds; every case's time per tick is shown as a percentage
// of it, so 10 ms per tick reads as 10%.
constexpr double tickPeriodMs = 100;

// The link is connected and ready but has no device: commands go nowhere.
class NoDeviceBackend : public HidBackend
{
public:
    // No interfaces are listed and every open yields the invalid handle, so the link never gets a
    // device of its own.
    std::vector<HidInterfaceInfo> enumerate() override { return {}; }
    HidHandle open(const QByteArray &, QString *) override { return invalidHidHandle; }
    void close(HidHandle) override {}
    HidIoResult write(HidHandle, const quint8 *, int, int) override
    {
        return {HidIoStatus::Error, 0};
    }
    // Each read ends as a timeout with no bytes, so nothing ever arrives from this backend.
    HidIoResult read(HidHandle, quint8 *, int, int) override { return {HidIoStatus::Timeout, 0}; }
};

// Peers that report a product info window and a fixed board summary; requests to refresh, create
// or run anything do nothing.
class BenchPeers : public SignalViewPeers
{
public:
    bool productInfoExists() const override { return true; }
    SignalViewBoards boards() const override { return summary; }
    void refreshProductInfo(QWidget *, bool) override {}
    void createGainTable(QWidget *) override {}
    void runGainTable(QWidget *) override {}
    // Set by ViewBench from the geometry before the view is made, so boards() matches the stored
    // frame's lamp counts.
    SignalViewBoards summary;
};

struct Geometry
{
    const char *name;
    int xLeds;
    int yLeds;
};
// Indexed by the benchmarks' first argument (0 default, 1 large); the names also start every key
// in msPerTick.
const Geometry geometries[] = {{"default 3x120/3x72", 120, 72}, {"large 3x400/3x400", 400, 400}};

// Three scans per axis, offsets 0, -6, +6; every other lamp weak, so marks are drawn for half.
void storeFrame(const Geometry &geometry)
{
    AdFrameHeader header;
    header.type = 0x10;
    header.xScanCount = 3;
    header.yScanCount = 3;
    header.xLedCount = quint16(geometry.xLeds);
    header.yLedCount = quint16(geometry.yLeds);
    const qint16 offsets[6] = {0, -6, 6, 0, -4, 4};
    for (int i = 0; i < 6; ++i)
        header.offsets[size_t(i)] = offsets[i];
    // The store is configured from the header first; the row buffer below is sized by the same
    // header's mainRowBytes.
    adDataStore.configure(header);
    QByteArray rows(header.mainRowBytes(), '\0');
    for (int i = 0; i < rows.size(); ++i)
        rows[i] = char(i % 2 ? 30 + i % 20 : 180 + i % 70);
    adDataStore.storeFrame(AD_FAMILY_DOUBLE, reinterpret_cast<const quint8 *>(rows.constData()),
                           rows.size());
}

// Everything one render tick touches, shown offscreen at a realistic window size.
struct ViewBench
{
    NoDeviceBackend backend;
    RecordingLinkHooks hooks;
    // Declared after backend and hooks, so it is built after them and destroyed before them.
    usbcommuncation link{&backend, &hooks};
    BenchPeers peers;
    std::unique_ptr<subw_signalShow> view;
    QWidget bareWindow;
    // Owned by bareWindow as their Qt parent; the array only points at them and is filled in the
    // constructor.
    QCustomPlot *bare[signalPlotCount] = {};
    QWidget layoutWindow;
    // Owned by layoutWindow; plain plot-widget instances that take the view's axis labels and tick
    // count, with the library's own bars or graphs.
    QCustomPlot *libraryOnOurAxes[signalPlotCount] = {};

    explicit ViewBench(const Geometry &geometry)
    {
        // The frame is stored before the view exists, so its first render tick reads this frame.
        storeFrame(geometry);
        peers.summary = {1, 1, geometry.xLeds, geometry.yLeds, {geometry.xLeds}, {geometry.yLeds}};
        link.connected = 1;
        // Device texts as a frame's replies would leave them: without a model the view reads
        // the frame again instead of drawing.
        link.modelText = QStringLiteral("TF-86-R40");
        link.hardwareVersionText = QStringLiteral("1.20");
        link.runStateText = QStringLiteral("OK");
        link.runStateOk = 1;
        // Global pointers to the link and the view; the destructor clears the link pointer after
        // the view is gone.
        HIDSendThread = &link;
        view = std::make_unique<subw_signalShow>();
        view->setPeers(&peers);
        signalShowWindow = view.get();
        view->show();
        view->showNormal();
        view->resize(1920, 1000);
        // The device is marked ready only once the view is shown and sized.
        link.deviceReady = 1;
        view->refreshTimer();
        view->renderTimer.stop(); // ticks are driven here
        view->renderTick();       // fills the board combos
        // Lets the show and resize take effect, so the plots' positions and sizes read below are
        // final.
        QApplication::processEvents();

        bareWindow.resize(view->size());
        layoutWindow.resize(view->size());
        for (int i = 0; i < signalPlotCount; ++i) {
            NCustomPlot *ours = view->plot(SignalPlot(i));
            // The view plot's rectangle in the view's coordinates; both comparison plots are
            // placed on the same rectangle, so every variant paints the same area.
            const QRect place(ours->mapTo(view.get(), QPoint(0, 0)), ours->size());
            bare[i] = new QCustomPlot(&bareWindow);
            auto *withOurAxes = new NCustomPlot(&layoutWindow);
            withOurAxes->yAxis->setLabel(ours->yAxis->label());
            withOurAxes->keyTicker()->setTickCount(ours->keyTicker()->tickCount());
            // Key labels in fixed notation with no decimals, e.g. 120 rather than 1.2e2.
            withOurAxes->xAxis->setNumberFormat(QStringLiteral("f"));
            withOurAxes->xAxis->setNumberPrecision(0);
            libraryOnOurAxes[i] = withOurAxes;
            for (QCustomPlot *plot : {bare[i], libraryOnOurAxes[i]}) {
                plot->setGeometry(place);
                plot->setBackground(QBrush(Qt::white));
            }
        }
        bareWindow.show();
        layoutWindow.show();
        QApplication::processEvents();
    }

    // The view goes first while HIDSendThread still points at the link; the windows, link, hooks
    // and backend are destroyed afterwards in reverse declaration order.
    ~ViewBench()
    {
        view.reset();
        HIDSendThread = nullptr;
    }

    void viewTick()
    {
        // repaint() paints each plot at once instead of queuing it, so the painting falls inside
        // the timed loop.
        view->renderTick();
        for (int i = 0; i < signalPlotCount; ++i)
            view->plot(SignalPlot(i))->repaint();
    }

    // The same work with the library's own bars and graphs and no marks.
    void libraryTick(QCustomPlot *const *plots, int plotMode)
    {
        const AdDataStore &store = adDataStore;
        for (int i = 0; i < signalPlotCount; ++i) {
            QCustomPlot *plot = plots[i];
            // Rows below xScanCount are x rows; for y rows the scan offset index is the row minus
            // xScanCount, e.g. row 4 of 3 + 3 uses y offset 1.
            const int row = plotRow(SignalPlot(i), store.xScanCount(), store.yScanCount());
            const bool xRow = row < store.xScanCount();
            const int count = xRow ? store.xLedCount() : store.yLedCount();
            const int offset =
                xRow ? store.xScanOffset(row) : store.yScanOffset(row - store.xScanCount());
            // The lamp window 0 to count covers every lamp of the row.
            const PlotPoints points =
                rowPoints(store.signalRow(row), count, offset, LampWindow{0, count});
            // Removes the previous tick's bars or graph, so each tick builds exactly one plottable
            // per plot rather than piling them up.
            plot->clearPlottables();
            // Mode 0 draws bars one key wide; any other mode draws a line with 2-pixel circles.
            if (plotMode == 0) {
                auto *bars = new QCPBars(plot->xAxis, plot->yAxis);
                bars->setWidth(1.0);
                bars->setPen(QPen(Qt::darkCyan));
                bars->setBrush(QBrush(Qt::darkCyan));
                bars->setData(points.keys, points.values);
            } else {
                QCPGraph *graph = plot->addGraph();
                graph->setPen(QPen(Qt::darkBlue, 1));
                graph->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssCircle, 2));
                graph->setData(points.keys, points.values);
            }
            // x from 1 to the lamp count, y 0 to 250 on both y axes, covering the stored 30 to
            // 249.
            plot->xAxis->setRange(1, count);
            plot->yAxis->setRange(0, 250);
            plot->yAxis2->setRange(0, 250);
            // rpRefreshHint replots, then repaint() paints at once, so both are timed.
            plot->replot(QCustomPlot::rpRefreshHint);
            plot->repaint();
        }
    }
};

// Keyed by caseName; operator[] in printSummary gives 0 for a case that did not run.
std::map<std::string, double> msPerTick; // the best of the repetitions

void record(benchmark::State &state, const std::string &name, double totalMs)
{
    // Per-tick time is the loop's total over its iterations: 600 ms over 40 iterations is 15 ms,
    // 15% of the tick. The stored value keeps the lowest of the repetitions.
    const double ms = totalMs / double(state.iterations());
    auto known = msPerTick.find(name);
    msPerTick[name] = known == msPerTick.end() ? ms : std::min(known->second, ms);
    state.counters["ms_per_tick"] = ms;
    state.counters["share_of_tick_pct"] = 100 * ms / tickPeriodMs;
}

std::string caseName(const Geometry &geometry, int plotMode, const char *what)
{
    // Geometry 0 in mode 1 with "bare library" gives "default 3x120/3x72 curves bare library".
    return std::string(geometry.name) + (plotMode == 0 ? " bars " : " curves ") + what;
}

void BM_ViewTick(benchmark::State &state)
{
    const Geometry &geometry = geometries[state.range(0)];
    const int plotMode = int(state.range(1));
    const bool marks = state.range(2) != 0;
    ViewBench bench(geometry);
    bench.view->plotMode = plotMode;
    signalQualityOn = marks;
    // One untimed tick first, so the first build of the plots is not in the figure; the loop is
    // timed with QElapsedTimer, not the library's timer.
    bench.viewTick();
    QElapsedTimer clock;
    clock.start();
    for (auto _ : state)
        bench.viewTick();
    record(state, caseName(geometry, plotMode, marks ? "view, marks on" : "view, marks off"),
           clock.nsecsElapsed() / 1e6);
    // The global is reset so cases that run later start with marks off.
    signalQualityOn = false;
}

void BM_LibraryTick(benchmark::State &state)
{
    const Geometry &geometry = geometries[state.range(0)];
    const int plotMode = int(state.range(1));
    const bool ourAxes = state.range(2) != 0;
    // The full bench is built here too, so the library paints the same stored frame at the same
    // sizes as the view.
    ViewBench bench(geometry);
    QCustomPlot *const *plots = ourAxes ? bench.libraryOnOurAxes : bench.bare;
    bench.libraryTick(plots, plotMode);
    QElapsedTimer clock;
    clock.start();
    for (auto _ : state)
        bench.libraryTick(plots, plotMode);
    record(state, caseName(geometry, plotMode, ourAxes ? "library, our axes" : "bare library"),
           clock.nsecsElapsed() / 1e6);
}

// Each of the three arguments takes 0 or 1: eight cases, each run three times.
BENCHMARK(BM_ViewTick)
    ->ArgsProduct({{0, 1}, {0, 1}, {0, 1}})
    ->ArgNames({"large", "curves", "marks"})
    ->Repetitions(3)
    ->Unit(benchmark::kMillisecond);
// Same eight-case product for the library; its third argument chooses bare plots or our axis
// layout.
BENCHMARK(BM_LibraryTick)
    ->ArgsProduct({{0, 1}, {0, 1}, {0, 1}})
    ->ArgNames({"large", "curves", "our_axes"})
    ->Repetitions(3)
    ->Unit(benchmark::kMillisecond);

void printSummary()
{
    std::printf("\nOne render tick of six plots, best of 3, as a share of the %.0f ms tick "
                "(targets: default <= 10%%, large <= 25%%; ratio to the library <= 1.3)\n",
                tickPeriodMs);
    std::printf("  %-44s %9s %8s %14s %16s\n", "", "ms", "of tick", "/ bare library",
                "/ library, our axes");
    for (const Geometry &geometry : geometries) {
        for (int plotMode = 0; plotMode < 2; ++plotMode) {
            // A baseline of 0, when its case did not run, prints a ratio of 0 instead of dividing
            // by it.
            const double bare = msPerTick[caseName(geometry, plotMode, "bare library")];
            const double onOurAxes = msPerTick[caseName(geometry, plotMode, "library, our axes")];
            for (const char *what :
                 {"view, marks off", "view, marks on", "library, our axes", "bare library"}) {
                const std::string name = caseName(geometry, plotMode, what);
                const double ms = msPerTick[name];
                std::printf("  %-44s %9.2f %7.1f%% %14.2f %16.2f\n", name.c_str(), ms,
                            100 * ms / tickPeriodMs, bare > 0 ? ms / bare : 0.0,
                            onOurAxes > 0 ? ms / onOurAxes : 0.0);
            }
        }
    }
}
} // namespace

int main(int argc, char **argv)
{
    // Offscreen unless a platform is already chosen in the environment.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The widgets need the application object before any benchmark builds them.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // After all benchmarks, so every case's best time is in msPerTick.
    printSummary();
    return 0;
}
