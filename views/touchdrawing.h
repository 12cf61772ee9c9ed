#pragma once
// The draw test's drawing, free of widgets: one touch frame turned to the display's orientation
// and painted into the canvas as touch ellipses or smoothed strokes, the touches counted for the
// on-screen buttons, and the hold-to-press step. The window holds one TouchDrawing and feeds it
// the link's frames; tests call it directly. GUI thread only.

#include "link/adframe.h"

#include <QColor>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <QString>
#include <QVector>

#include <array>

class QPainter;

// Touch frame coordinates run from 0 to touchRange - 1 across the frame.
constexpr int touchRange = 32768;
// Millimetres of one lamp step.
constexpr double lampStepMm = 5.96;
// A touch wider or higher than this many millimetres erases in line mode.
constexpr int bigTouchMm = 80;
// Stroke history: the first point goes in this many times, so the stroke starts still; above
// this length the oldest few are dropped.
constexpr int strokeStartCopies = 200;
constexpr int strokeTrim = 5;
// A finger must move more than this many pixels to add a stroke point.
constexpr int strokeStepPixels = 3;
// Without touch frames for longer than this, every stroke starts anew.
constexpr qint64 strokeGapMs = 500;
// Touch states the drawing knows.
constexpr quint32 touchStateDown = 9;
constexpr quint32 touchStateUp = 8; // the contact's last report

// By id & 7.
extern const std::array<QColor, 8> touchColors;

// The point turned to the display orientation: 1 (x, y) -> (32768 - y, x), 2 -> (32768 - x,
// 32768 - y), 3 -> (y, 32768 - x), computed in int and clamped to 0..32767, so a touch on an
// edge stays on its edge. Other orientations leave the point as it is. Width and height stay.
TouchPoint rotateTouch(const TouchPoint &point, int orientation);

// trunc(units x 5.96 x lamps / 32768): frame units in millimetres along an axis of `ledCount`
// lamps.
int touchSizeMm(int units, int ledCount);
bool isBigTouch(const TouchPoint &point, int xLedCount, int yLedCount);

// The touch's box and centre in a canvas of `size` pixels (integer arithmetic, rounding toward
// zero).
QRect touchBox(const TouchPoint &point, QSize size);
QPoint touchCentre(const TouchPoint &point, QSize size);

// Uniform quadratic B-spline basis N(s).
double splineBasis(double s);

// The stroke weights as a table of rows (one per tenth of the spline parameter) and columns
// (one per stroke point), filled by accumulating the parameter t from 0 in steps of 0.1: row
// trunc(t x 10) column j holds N(t - j). Strokes hold at most 201 points, so only rows below
// 2010 and columns below 201 are ever read; of each row only its (at most three) non-zero
// weights are kept. Entries never written read 0.
class SplineWeights
{
public:
    static constexpr int rows = 2010;
    static constexpr int columns = 201;

    SplineWeights();
    double weight(int row, int column) const;
    // The sum over j < count of points[j] x weight(row, j), adding only the non-zero products,
    // in column order: the same doubles as the sum over the whole row.
    QPointF sample(int row, const QPointF *points, int count) const;

private:
    struct Row
    {
        int count = 0; // non-zero weights, in column order
        std::array<int, 3> columns{};
        std::array<double, 3> weights{};
    };
    std::array<Row, rows> m_rows{};
};

// The smoothed samples of a stroke: u from 2.0 in accumulated steps of 0.1 while u < k, each
// sample read from row trunc(u x 10). Replaces `samples`.
void splineSamples(const QVector<QPointF> &points, const SplineWeights &weights,
                   QVector<QPointF> *samples);
// The same loop carried on from `*u` (the value it stopped at) after points were appended:
// samples before it read only the points that were there, so they stay as they are.
void appendSplineSamples(const QVector<QPointF> &points, const SplineWeights &weights,
                         QVector<QPointF> *samples, double *u);

// One hold tick of one button's counter: a changed counter adds a tick, an unchanged one
// resets the ticks. At `ticksToFire` ticks the counter, its last value and its ticks go back to
// 0 and the function returns true (the button is pressed).
bool holdStep(int *counter, int *lastSeen, int *ticks, int ticksToFire);

// Pen widths from the settings file's group "0": a key that is present and not empty sets its
// width (a text that is not a number reads 0); otherwise the width stays.
void readPenWidths(const QString &settingsFile, int *penWidthFixSize, int *penWidth);

class TouchDrawing
{
public:
    enum HoldButton { HoldQuit, HoldClear, HoldLine, HoldFixSize, holdButtonCount };
    static constexpr int quitClearHoldTicks = 30; // 3 s of 100 ms ticks
    static constexpr int boxHoldTicks = 20;       // 2 s

    // What one frame is drawn against.
    struct Frame
    {
        QSize size;          // the canvas, which has the window's size
        int orientation = 0; // the link's displayOrientation
        int xLedCount = 1;
        int yLedCount = 1;
        qint64 nowMs = 0;
        std::array<QRect, holdButtonCount> holdRects; // the buttons, in canvas coordinates
    };

    // Draws one touch frame of `count` points (at most 64 are read) into the painter's device:
    // turned to the orientation, strokes restarted after a gap, then the frame itself.
    void paintTouchFrame(QPainter &painter, const TouchPoint *points, int count,
                         const Frame &frame);
    // Every slot's stroke and samples go (the canvas is cleared by its owner).
    void clearStrokes();
    // One 100 ms tick of the hold counters, in the order quit, clear, line box, fixed-size box;
    // the buttons to press.
    std::array<bool, holdButtonCount> holdTimerStep();

    bool lineMode = false;
    bool bigTouchErases = true; // true while "固定大小" is unchecked
    bool fixedSize = false;     // "固定大小" checked: coloured strokes of penWidthFixSize
    int penWidthFixSize = 2;
    int penWidth = 5;

    // Per touch slot (the point's position in the frame, not its id).
    std::array<QVector<QPointF>, MAX_TOUCH_POINTS> strokePoints;
    std::array<QVector<QPointF>, MAX_TOUCH_POINTS> smoothPoints;
    std::array<QPointF, MAX_TOUCH_POINTS> lastDrawnFrom{};
    std::array<QPointF, MAX_TOUCH_POINTS> lastDrawnTo{};
    // Where each slot's sampling stopped, and how many stroke points it had then: a stroke that
    // only grew is sampled on from there.
    std::array<double, MAX_TOUCH_POINTS> sampledUpTo{};
    std::array<int, MAX_TOUCH_POINTS> sampledPoints{};
    std::array<TouchPoint, MAX_TOUCH_POINTS> previousTouch{};
    std::array<bool, MAX_TOUCH_POINTS> bigTouch{};
    std::array<int, MAX_TOUCH_POINTS> lastStrokeX{};
    std::array<int, MAX_TOUCH_POINTS> lastStrokeY{};
    SplineWeights splineWeights;

    qint64 lastTouchFrameTime = 0;
    bool touchFrameSeen = false; // lastTouchFrameTime holds a frame's time

    int holdQuit = 0;
    int holdClear = 0;
    int holdLine = 0;
    int holdFixSize = 0;
    std::array<int, holdButtonCount> holdLastSeen{};
    std::array<int, holdButtonCount> holdTicks{};

private:
    void drawPoint(QPainter &painter, int slot, TouchPoint point, const Frame &frame);
    void countHolds(const TouchPoint &point, const Frame &frame);
    void drawStroke(QPainter &painter, int slot, quint8 id);
};
