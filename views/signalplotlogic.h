#pragma once
// The arithmetic of the signal view's plots: which scan row each plot shows, the lamp window of a
// board selection, the points of one row, the value and key ranges, the tick rules, the quality
// marks and the close gesture. Plain functions and values; any thread.

#include <QVector>

#include <optional>

// The six plots, in the order a render tick draws them.
enum class SignalPlot { XMain, YMain, XLeft, XRight, YLeft, YRight };
constexpr int signalPlotCount = 6;

// Scans an axis needs before its left and right scans are shown.
constexpr int minimumSideScans = 3;

// The store row a plot shows, or -1 when there is none at this geometry (the plot is then shown
// empty). A main plot is drawn only when its axis has a row, so the Y plot never
// reads past the rows of a frame without Y scans.
int plotRow(SignalPlot plot, int xScanCount, int yScanCount);
bool isXPlot(SignalPlot plot);
bool isMainPlot(SignalPlot plot);

// Lamps of one axis shown by a board selection: index 0 is the whole axis, index i the i-th
// board when the per-board lamp list has it. Anything else shows no lamps.
struct LampWindow
{
    int first = 0;
    int count = 0;
};
std::optional<LampWindow> lampWindow(int boardIndex, int sampleCount,
                                     const QVector<int> &boardLeds);

// Keys (lamp number from 1) and values (sample, or NaN where the scan has no light path) of one
// row. samples holds sampleCount bytes; offset is the row's scan offset.
struct PlotPoints
{
    QVector<double> keys;
    QVector<double> values;
};
PlotPoints rowPoints(const unsigned char *samples, int sampleCount, int offset,
                     const LampWindow &window);

// The largest value, truncated to an integer; NaN never counts, and 0 when there is nothing.
int valueMaximum(const QVector<double> &values);
// The upper end of the value axes: it grows at once to the multiple of 50 above the peak and
// shrinks back only when the current top is more than 50 above that.
int valueTop(int currentTop, int maximum);

// The key range of a point list: first key to first key + count - 1; none without points.
struct KeyRange
{
    int first = 0;
    int last = 0;
};
std::optional<KeyRange> keyRange(const QVector<double> &keys);

// Tick count of the key axis; the X lamp count serves the Y plots too.
int tickCount(int screenWidth, int xLedCount);

// Key-axis tick step from the pixel distance between two neighbouring lamps.
struct TickStep
{
    double step = 5;
    bool multiples = false; // the ticker may use integer multiples of the step
};
TickStep tickStepForPixelDistance(double pixelDistance);

// Quality marks: weak values are shown red with their value, strong ones with their value.
enum class MarkKind { None, Weak, Strong };
MarkKind markKind(double value);
constexpr double weakLimit = 60;
constexpr double strongLimit = 240;

// Four shadows in the straight X scan held for two ticks, then two shadows for three ticks, close
// the view. Any other count in between starts over; two-shadow ticks before the second
// four-shadow tick neither count nor reset.
class CloseGesture
{
public:
    // One render tick with the shadow count of row 0; true when the view is to close (the
    // counters then start over).
    bool step(int shadowCount);
    void reset();
    int fourShadowTicks() const { return fourTicks; }
    int twoShadowTicks() const { return twoTicks; }

private:
    int fourTicks = 0;
    int twoTicks = 0;
};
