/*
 * Computes, without any widget, the numbers the signal view plots. These are the store row each of
 * the six plots reads, the lamps a board selection covers, the keys and values of one row, the
 * value-axis top, the key range, the tick count and step, the mark kind of a sample, and the close
 * gesture's counters. Callers pick a row with plotRow and a window with lampWindow, then pass both
 * to rowPoints. valueMaximum, valueTop and keyRange turn the resulting points into axis ranges.
 */
#include "views/signalplotlogic.h"

#include <QtGlobal>

#include <limits>

// Rows hold the X scans first, then the Y scans. An axis's main plot is its first row and its side
// plots are its last two. For example, with 5 X and 4 Y scans: XMain 0, XLeft 4, XRight 3, YMain
// 5, YLeft 8, YRight 7.
int plotRow(SignalPlot plot, int xScanCount, int yScanCount)
{
    switch (plot) {
    case SignalPlot::XMain:
        return xScanCount >= 1 ? 0 : -1;
    case SignalPlot::YMain:
        return yScanCount >= 1 ? xScanCount : -1;
    case SignalPlot::XLeft:
        return xScanCount >= minimumSideScans ? xScanCount - 1 : -1;
    case SignalPlot::XRight:
        return xScanCount >= minimumSideScans ? xScanCount - 2 : -1;
    case SignalPlot::YLeft:
        return yScanCount >= minimumSideScans ? xScanCount + yScanCount - 1 : -1;
    case SignalPlot::YRight:
        return yScanCount >= minimumSideScans ? xScanCount + yScanCount - 2 : -1;
    }
    return -1;
}

bool isXPlot(SignalPlot plot)
{
    return plot == SignalPlot::XMain || plot == SignalPlot::XLeft || plot == SignalPlot::XRight;
}

bool isMainPlot(SignalPlot plot)
{
    return plot == SignalPlot::XMain || plot == SignalPlot::YMain;
}

std::optional<LampWindow> lampWindow(int boardIndex, int sampleCount, const QVector<int> &boardLeds)
{
    // Index 0 covers the whole axis whatever boardLeds holds; a negative sample count gives an
    // empty window.
    if (boardIndex == 0)
        return LampWindow{0, qMax(0, sampleCount)};
    if (boardIndex < 1 || boardLeds.size() < boardIndex)
        return std::nullopt;
    LampWindow window;
    // The window starts after the lamps of all earlier boards, with negative counts taken as 0.
    // Boards {10, 12, 8} at index 3 give first 22 and count 8.
    for (int i = 0; i < boardIndex - 1; ++i)
        window.first += qMax(0, boardLeds.at(i));
    window.count = qMax(0, boardLeds.at(boardIndex - 1));
    return window;
}

PlotPoints rowPoints(const unsigned char *samples, int sampleCount, int offset,
                     const LampWindow &window)
{
    PlotPoints points;
    if (window.count <= 0)
        return points;
    points.keys.reserve(window.count);
    points.values.reserve(window.count);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (int k = window.first; k < window.first + window.count; ++k) {
        points.keys.append(k + 1);
        const int j = offset + k;
        // The scan offset can push a lamp past either end of the row. With 64 samples, offset 2
        // blanks lamps 62 and 63 (0-based) and offset -2 blanks lamps 0 and 1. Lamps beyond
        // sampleCount are blanked too, so a wide window is padded with NaN.
        const bool noLight = (offset >= 0 && j >= sampleCount) || (offset < 0 && j < 0);
        // Rows are stored unshifted: the lamp's own sample, when the row has one.
        if (noLight || !samples || k < 0 || k >= sampleCount)
            points.values.append(nan);
        else
            points.values.append(samples[k]);
    }
    return points;
}

int valueMaximum(const QVector<double> &values)
{
    double maximum = 0;
    for (double value : values) {
        if (value > maximum) // false for NaN
            maximum = value;
    }
    return int(maximum);
}

int valueTop(int currentTop, int maximum)
{
    // With a peak of 130, top1 is 150 and top2 is 200; a current top from 150 to 200 stays, while
    // 140 or 250 snaps to 150. An exact multiple moves up a step, so a peak of 150 gives 200.
    const int top1 = (maximum / 50 + 1) * 50;
    const int top2 = top1 + 50;
    if (currentTop < top1 || currentTop > top2)
        return top1;
    return currentTop;
}

std::optional<KeyRange> keyRange(const QVector<double> &keys)
{
    if (keys.isEmpty())
        return std::nullopt;
    const int first = int(keys.first());
    return KeyRange{first, first + keys.size() - 1};
}

int tickCount(int screenWidth, int xLedCount)
{
    // At width 1920 the count is 32. With 200 X lamps, 40 is not below 32, so the count stays 32;
    // with 100 lamps, 20 is below 32, so the count is 10.
    int count = screenWidth < 1000 ? 10 : screenWidth / 60;
    if (xLedCount / 5 < screenWidth / 60 && xLedCount / 10 >= 1)
        count = xLedCount / 10;
    return count;
}

TickStep tickStepForPixelDistance(double pixelDistance)
{
    // Below 1.25 pixels per lamp the ticker may scale step 10 by multiples; at wider spacings a
    // fixed step is used.
    if (pixelDistance < 1.25)
        return {10, true};
    if (pixelDistance < 2.5)
        return {20, false};
    if (pixelDistance < 5)
        return {10, false};
    return {5, false};
}

MarkKind markKind(double value)
{
    // Values at or below -0.1 get no mark. A value exactly at 60 or 240 is neither weak nor
    // strong.
    if (!(value > -0.1)) // NaN too
        return MarkKind::None;
    if (value < weakLimit)
        return MarkKind::Weak;
    if (value > strongLimit)
        return MarkKind::Strong;
    return MarkKind::None;
}

bool CloseGesture::step(int shadowCount)
{
    // The sequence 4, 4, 2, 2, 2 returns true on the fifth call. A 2 arriving before the second 4
    // matches neither branch, so it is ignored.
    if (shadowCount == 4)
        ++fourTicks;
    if (fourTicks >= 2 && shadowCount == 2)
        ++twoTicks;
    else if (shadowCount != 4 && shadowCount != 2)
        reset();
    if (fourTicks >= 2 && twoTicks >= 3) {
        reset();
        return true;
    }
    return false;
}

void CloseGesture::reset()
{
    fourTicks = 0;
    twoTicks = 0;
}
