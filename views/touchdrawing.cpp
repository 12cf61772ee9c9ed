/*
 * Turns each touch frame's points to the display orientation and paints them per touch slot: as
 * filled ellipses coloured by id, or in line mode as strokes smoothed through the quadratic
 * B-spline weights of SplineWeights. paintTouchFrame is the entry point. It restarts all strokes
 * after a gap between frames and hands each slot to drawPoint, which keeps previousTouch, bigTouch
 * and the stroke vectors from one frame to the next. countHolds tallies the touches inside the
 * hold buttons, and holdTimerStep, run on its own tick, turns those tallies into presses through
 * holdStep.
 */
#include "views/touchdrawing.h"

#include "platform/inifile.h"

#include <QLineF>
#include <QPainter>

#include <algorithm>
#include <cstdlib>

const std::array<QColor, 8> touchColors = {
    QColor(Qt::black),   QColor(Qt::red),  QColor(Qt::green),  QColor(Qt::blue),
    QColor(Qt::darkRed), QColor(Qt::cyan), QColor(Qt::yellow), QColor(Qt::darkGray),
};

namespace {
int clampToFrame(int value)
{
    // A rotated value can reach 32768, which does not fit qint16; clamping it to 32767 keeps it in
    // range.
    return std::clamp(value, 0, touchRange - 1);
}

// Qt's fuzzy comparison of points: relative 1e-12, absolute 1e-12 where either value is 0.
bool fuzzyEqual(double a, double b)
{
    // qFuzzyCompare is relative, so against an exact zero it would only accept another exact zero;
    // a zero on either side switches to the absolute test.
    if (a == 0.0 || b == 0.0)
        return qFuzzyIsNull(a - b);
    return qFuzzyCompare(a, b);
}

bool fuzzyEqual(const QPointF &a, const QPointF &b)
{
    return fuzzyEqual(a.x(), b.x()) && fuzzyEqual(a.y(), b.y());
}

QPen strokePen(const QColor &colour, int width)
{
    return QPen(colour, width, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
}
} // namespace

TouchPoint rotateTouch(const TouchPoint &point, int orientation)
{
    const int x = point.x;
    const int y = point.y;
    int turnedX = x;
    int turnedY = y;
    switch (orientation) {
    case 1:
        // With orientation 1, the point (0, 100) becomes (32668, 0), and the point (0, 0) becomes
        // 32768 for x, which the clamp lowers to 32767.
        turnedX = touchRange - y;
        turnedY = x;
        break;
    case 2:
        turnedX = touchRange - x;
        turnedY = touchRange - y;
        break;
    case 3:
        turnedX = y;
        turnedY = touchRange - x;
        break;
    default:
        return point;
    }
    // 32768 - 0 does not fit the 16-bit coordinate: unclamped it wraps to the opposite edge.
    TouchPoint turned = point;
    turned.x = qint16(clampToFrame(turnedX));
    turned.y = qint16(clampToFrame(turnedY));
    return turned;
}

int touchSizeMm(int units, int ledCount)
{
    // The product is computed in double, so a large unit count cannot overflow int. For example,
    // 1000 units on 100 lamps give 596000 / 32768 = 18.19, which truncates to 18 mm.
    return int(units * lampStepMm * ledCount / touchRange);
}

bool isBigTouch(const TouchPoint &point, int xLedCount, int yLedCount)
{
    return touchSizeMm(point.width, xLedCount) > bigTouchMm ||
           touchSizeMm(point.height, yLedCount) > bigTouchMm;
}

QRect touchBox(const TouchPoint &point, QSize size)
{
    const qint64 width = size.width();
    const qint64 height = size.height();
    // The products are formed in qint64 because x times the canvas width can exceed int. For
    // example, x 16384, width 1000 and a 1920-pixel canvas give left 930 and right 989, so the box
    // is 59 wide. Odd widths lose one unit to width / 2.
    const qint64 left = (point.x - point.width / 2) * width / touchRange;
    const qint64 right = (point.x + point.width / 2) * width / touchRange;
    const qint64 top = (point.y - point.height / 2) * height / touchRange;
    const qint64 bottom = (point.y + point.height / 2) * height / touchRange;
    return QRect(int(left), int(top), int(std::llabs(right - left)),
                 int(std::llabs(bottom - top)));
}

QPoint touchCentre(const TouchPoint &point, QSize size)
{
    return QPoint(int(point.x * qint64(size.width()) / touchRange),
                  int(point.y * qint64(size.height()) / touchRange));
}

double splineBasis(double s)
{
    // At any parameter the three pieces sum to 1; for example N(0.5) = 0.125, N(1.5) = 0.75 and
    // N(2.5) = 0.125.
    if (s >= 0.0 && s < 1.0)
        return s * s / 2;
    if (s >= 1.0 && s < 2.0)
        return -s * s + 3 * s - 1.5;
    if (s >= 2.0 && s < 3.0)
        return (3 - s) * (3 - s) / 2;
    return 0.0;
}

SplineWeights::SplineWeights()
{
    // The parameter is accumulated exactly as for the whole table, so every kept weight is the
    // same double; a row written twice keeps the later t, as the whole table does.
    for (double t = 0.0; t < 900.0; t += 0.1) {
        // Row 2009 is reached near t = 200.9, so the loop breaks long before it reaches 900.
        const int row = int(t * 10.0);
        if (row >= rows)
            break;
        Row entry;
        const int whole = int(t);
        // Only columns whole-2 to whole can have a non-zero weight; the wider span is harmless
        // because zeros are skipped. For example, at t = 2.5 the loop keeps column 0 with 0.125,
        // column 1 with 0.75 and column 2 with 0.125.
        for (int column = std::max(0, whole - 3);
             column <= std::min(columns - 1, whole + 1) && entry.count < 3; ++column) {
            const double weight = splineBasis(t - column);
            // At a whole t the piece at s = 0 is exactly 0, so such rows keep only two weights.
            if (weight == 0.0)
                continue;
            entry.columns[size_t(entry.count)] = column;
            entry.weights[size_t(entry.count)] = weight;
            ++entry.count;
        }
        m_rows[size_t(row)] = entry;
    }
}

double SplineWeights::weight(int row, int column) const
{
    if (row < 0 || row >= rows)
        return 0.0;
    const Row &entry = m_rows[size_t(row)];
    for (int index = 0; index < entry.count; ++index)
        if (entry.columns[size_t(index)] == column)
            return entry.weights[size_t(index)];
    return 0.0;
}

QPointF SplineWeights::sample(int row, const QPointF *points, int count) const
{
    double x = 0.0;
    double y = 0.0;
    if (row >= 0 && row < rows) {
        const Row &entry = m_rows[size_t(row)];
        for (int index = 0; index < entry.count; ++index) {
            const int column = entry.columns[size_t(index)];
            // Columns are stored in ascending order, so the first one past count means every later
            // one is past it too.
            if (column >= count)
                break;
            x += points[column].x() * entry.weights[size_t(index)];
            y += points[column].y() * entry.weights[size_t(index)];
        }
    }
    return QPointF(x, y);
}

void splineSamples(const QVector<QPointF> &points, const SplineWeights &weights,
                   QVector<QPointF> *samples)
{
    samples->clear();
    // Sampling starts at u = 2 and runs while u < count, so a stroke of two points or fewer gives
    // no samples, and a stroke of three points gives about ten.
    double u = 2.0;
    appendSplineSamples(points, weights, samples, &u);
}

void appendSplineSamples(const QVector<QPointF> &points, const SplineWeights &weights,
                         QVector<QPointF> *samples, double *u)
{
    const int count = points.size();
    // Ten samples for each point past the second, plus one; for example, 5 points reserve 31.
    if (count > 2)
        samples->reserve(10 * (count - 2) + 1);
    // u is accumulated through the caller's double, so a continued run lands on the same rows that
    // a fresh run from 2 would.
    for (; *u < count; *u += 0.1)
        samples->append(weights.sample(int(*u * 10.0), points.constData(), count));
}

bool holdStep(int *counter, int *lastSeen, int *ticks, int ticksToFire)
{
    // The counter has to change on every tick. For example, counters of 3, 5 and then 5 give ticks
    // of 1, 2 and then 0, so a finger must keep touching the button for ticksToFire ticks in a
    // row.
    if (*counter != *lastSeen)
        ++*ticks;
    else
        *ticks = 0;
    *lastSeen = *counter;
    if (*ticks < ticksToFire)
        return false;
    *counter = 0;
    *lastSeen = 0;
    *ticks = 0;
    return true;
}

void readPenWidths(const QString &settingsFile, int *penWidthFixSize, int *penWidth)
{
    const IniValues settings = IniValues::fromFile(settingsFile, IniValues::Codec::Utf8);
    const auto read = [&settings](const QString &key, int *width) {
        const QString text = settings.value(key).toString();
        if (!text.isEmpty())
            *width = text.toInt();
    };
    read(QStringLiteral("0/penWidthFixSize"), penWidthFixSize);
    read(QStringLiteral("0/penWidth"), penWidth);
}

void TouchDrawing::paintTouchFrame(QPainter &painter, const TouchPoint *points, int count,
                                   const Frame &frame)
{
    // The first frame only sets the time, so it can never trigger a clear.
    if (!touchFrameSeen) {
        lastTouchFrameTime = frame.nowMs;
        touchFrameSeen = true;
    }
    // Only the stroke history is cleared; what is already painted stays on the canvas.
    if (frame.nowMs - lastTouchFrameTime > strokeGapMs)
        clearStrokes();
    lastTouchFrameTime = frame.nowMs;

    // A negative count draws nothing, and a count above 64 reads only the first 64 points.
    const int stored = std::clamp(count, 0, MAX_TOUCH_POINTS);
    for (int slot = 0; slot < stored; ++slot)
        drawPoint(painter, slot, rotateTouch(points[slot], frame.orientation), frame);
}

void TouchDrawing::drawPoint(QPainter &painter, int slot, TouchPoint point, const Frame &frame)
{
    const size_t i = size_t(slot);
    const quint32 state = point.status;
    // Points in other states are only counted for holds; they neither draw nor update
    // previousTouch.
    if (state == touchStateDown || state == touchStateUp) {
        if (point.x < 0)
            point.x = 0;
        // bigTouch stays set for the whole contact and is cleared only by its up report.
        if (isBigTouch(point, frame.xLedCount, frame.yLedCount))
            bigTouch[i] = true;
        const QRect box = touchBox(point, frame.size);
        if (!lineMode) {
            if (state == touchStateDown) {
                painter.setPen(strokePen(Qt::black, 1));
                painter.setBrush(touchColors[point.id & 7]);
                painter.drawEllipse(box);
            }
        } else if (previousTouch[i].status == touchStateDown) {
            if (bigTouchErases && bigTouch[i]) {
                painter.setPen(QPen(Qt::white));
                painter.setBrush(Qt::white);
                painter.drawEllipse(box);
            } else {
                const QPoint centre = touchCentre(point, frame.size);
                // lastStrokeX and lastStrokeY are not reset on up. A new contact within 3 px of
                // the slot's last stroke point therefore adds nothing until it moves away.
                if (std::abs(lastStrokeX[i] - centre.x()) > strokeStepPixels ||
                    std::abs(lastStrokeY[i] - centre.y()) > strokeStepPixels) {
                    if (strokePoints[i].isEmpty())
                        strokePoints[i].fill(centre, strokeStartCopies);
                    strokePoints[i].append(centre);
                    drawStroke(painter, slot, point.id);
                    lastStrokeX[i] = centre.x();
                    lastStrokeY[i] = centre.y();
                }
            }
        }
        if (state == touchStateUp) {
            bigTouch[i] = false;
            strokePoints[i].clear();
            smoothPoints[i].clear();
        }
        previousTouch[i] = point;
    }
    countHolds(point, frame);
}

void TouchDrawing::countHolds(const TouchPoint &point, const Frame &frame)
{
    // The inequalities are strict, so a centre on a button's border does not count. Each touching
    // point adds one count per frame.
    const QPoint centre = touchCentre(point, frame.size);
    int *const counters[holdButtonCount] = {&holdQuit, &holdClear, &holdLine, &holdFixSize};
    for (int button = 0; button < holdButtonCount; ++button) {
        const QRect &rect = frame.holdRects[size_t(button)];
        if (rect.x() < centre.x() && centre.x() < rect.x() + rect.width() &&
            rect.y() < centre.y() && centre.y() < rect.y() + rect.height())
            ++*counters[button];
    }
}

void TouchDrawing::drawStroke(QPainter &painter, int slot, quint8 id)
{
    const size_t i = size_t(slot);
    QVector<QPointF> &points = strokePoints[i];
    // The stroke counts as grown only when exactly one point was added since the last sampling and
    // samples already exist.
    bool grown = sampledPoints[i] == points.size() - 1 && !smoothPoints[i].isEmpty();
    if (points.size() > strokeStartCopies) {
        // Trimming shifts every point down, so all earlier samples are stale and are rebuilt from
        // u = 2.
        points.remove(0, strokeTrim);
        grown = false;
    }
    QVector<QPointF> &samples = smoothPoints[i];
    // Most moves only add a point at the end: the samples up to it stay, which saves most of
    // the work of a frame with many fingers.
    if (!grown) {
        samples.clear();
        sampledUpTo[i] = 2.0;
    }
    appendSplineSamples(points, splineWeights, &samples, &sampledUpTo[i]);
    sampledPoints[i] = points.size();

    painter.setPen(fixedSize ? strokePen(touchColors[id & 7], penWidthFixSize)
                             : strokePen(Qt::black, penWidth));
    // Only what is new: the canvas keeps what earlier calls drew, up to the last segment.
    const int count = samples.size();
    bool drawing = false;
    // Drawing starts at the first segment in the upper half that equals the last one drawn,
    // repainting it and everything after it. If no segment matches, nothing is drawn in this call,
    // and the end pair below becomes the next anchor.
    for (int q = count / 2; q <= count - 2; ++q) {
        if (!drawing && fuzzyEqual(samples[q], lastDrawnFrom[i]) &&
            fuzzyEqual(samples[q + 1], lastDrawnTo[i]))
            drawing = true;
        if (drawing)
            painter.drawLine(QLineF(samples[q], samples[q + 1]));
    }
    // With fewer than three samples, the previous anchor stays.
    if (count >= 3) {
        lastDrawnFrom[i] = samples[count - 2];
        lastDrawnTo[i] = samples[count - 1];
    }
}

void TouchDrawing::clearStrokes()
{
    // The sampling anchors in sampledUpTo and sampledPoints stay; drawStroke rebuilds from them
    // because the samples are now empty.
    for (int slot = 0; slot < MAX_TOUCH_POINTS; ++slot) {
        strokePoints[size_t(slot)].clear();
        smoothPoints[size_t(slot)].clear();
    }
}

std::array<bool, TouchDrawing::holdButtonCount> TouchDrawing::holdTimerStep()
{
    int *const counters[holdButtonCount] = {&holdQuit, &holdClear, &holdLine, &holdFixSize};
    std::array<bool, holdButtonCount> pressed{};
    for (int button = 0; button < holdButtonCount; ++button) {
        // Quit and clear fire after 30 ticks; the line and fixed-size buttons fire after 20.
        const int ticksToFire = button <= HoldClear ? quitClearHoldTicks : boxHoldTicks;
        pressed[size_t(button)] = holdStep(counters[button], &holdLastSeen[size_t(button)],
                                           &holdTicks[size_t(button)], ticksToFire);
    }
    return pressed;
}
