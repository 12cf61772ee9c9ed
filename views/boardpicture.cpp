/*
 * Lays out and paints the board picture of a finished self-test run onto any canvas size.
 * BoardPictureGeometry turns the canvas size and the two lamp counts into pitches and margins
 * once, and each position method combines them through `point`, which clamps every coordinate.
 * paintBoardPicture draws in a fixed order (white frame, green lamp dots, board separators, board
 * texts, red fault marks) and restores the painter's state at the end. renderBoardPicture wraps it
 * in a white image, and boardPictureOverlay places the verdict labels that the window lays over
 * the picture.
 */
#include "views/boardpicture.h"

#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace {
// Board records come from the frame, so a wild lamp number must not overflow a pixel position.
int cut(double value)
{
    // Clamping to ±2^24 before the cast keeps the double-to-int conversion defined, since
    // converting a value outside int's range is undefined behaviour.
    constexpr double limit = 1 << 24;
    return static_cast<int>(std::clamp(value, -limit, limit));
}

QPoint point(double x, double y)
{
    return QPoint(cut(x), cut(y));
}

// Dots and marks are both 4 x 4 circles whose top left corner is the given point.
void drawDot(QPainter &painter, const QPoint &topLeft)
{
    painter.drawEllipse(QRect(topLeft, QSize(4, 4)));
}

void usePenAndBrush(QPainter &painter, const QColor &colour)
{
    painter.setPen(QPen(colour, 1));
    painter.setBrush(colour);
}
} // namespace

BoardPictureGeometry::BoardPictureGeometry(const QSize &canvas, int xLedCount, int yLedCount)
    : m_width(canvas.width()), m_height(canvas.height()), m_nx(std::max(xLedCount, 0)),
      m_ny(std::max(yLedCount, 0))
{
    // The X pitch is worked out in double and kept in float, the margins leave room for texts.
    m_dx = static_cast<float>(static_cast<double>(m_width) / (m_nx + 5.9));
    m_mx = 2 * m_dx;
    m_dy = static_cast<float>(m_height) / static_cast<float>(double(m_ny) + 8);
    m_my = 3 * m_dy;
}

QPoint BoardPictureGeometry::xReceiverDot(int lamp) const
{
    // X lamps run left to right from the margin, so with dx 10 and mx 20, lamp 1 sits at x 30. The
    // receiver row lies half a margin plus 10 pixels from the top.
    return point(double(lamp) * m_dx + m_mx, 0.5 * m_my + 10);
}

QPoint BoardPictureGeometry::xEmitterDot(int lamp) const
{
    // The emitter row lies below the whole Y column, whose span is (ny + 1) pitches plus the
    // margin.
    return point(double(lamp) * m_dx + m_mx, (double(m_ny) + 1) * m_dy + 1.5 * m_my);
}

QPoint BoardPictureGeometry::xReceiverMark(int lamp) const
{
    return point(double(lamp) * m_dx + m_mx, m_my);
}

QPoint BoardPictureGeometry::xEmitterMark(int lamp) const
{
    return point(double(lamp) * m_dx + m_mx, (double(m_ny) + 1) * m_dy + m_my);
}

QPoint BoardPictureGeometry::yReceiverDot(int lamp) const
{
    // Y lamps count upward from the bottom. With ny 52, dy 10 and my 30, lamp 1 is at y 550 and
    // lamp 52 at y 40.
    return point(0.5 * m_mx + 10, (double(m_ny) - lamp + 1) * m_dy + m_my);
}

QPoint BoardPictureGeometry::yEmitterDot(int lamp) const
{
    return point((double(m_nx) + 1) * m_dx + 1.5 * m_mx, (double(m_ny) - lamp + 1) * m_dy + m_my);
}

QPoint BoardPictureGeometry::yReceiverMark(int lamp) const
{
    return point(m_mx + 10, (double(m_ny) - lamp + 1) * m_dy + m_my);
}

QPoint BoardPictureGeometry::yEmitterMark(int lamp) const
{
    return point((double(m_nx) + 1) * m_dx + m_mx, (double(m_ny) - lamp + 1) * m_dy + m_my);
}

QLine BoardPictureGeometry::xSeparatorReceiver(int lastLed) const
{
    // lastLed is 0-based, so lastLed + 1 is the board's last lamp in the 1-based dot positions.
    // Stepping one lamp further and back a third of a pitch puts the line between the two boards.
    // Example: lastLed 9, dx 10, mx 20 gives xs = 126.67, cut to 126, between lamp 10 at 120 and
    // lamp 11 at 130.
    const double xs = (double(lastLed) + 2) * m_dx + m_mx - m_dx / 3;
    return QLine(point(xs, 40), point(xs, 60));
}

QLine BoardPictureGeometry::xSeparatorEmitter(int lastLed) const
{
    const double xs = (double(lastLed) + 2) * m_dx + m_mx - m_dx / 3;
    const double f = (double(m_ny) + 1) * m_dy + m_my + 4;
    return QLine(point(xs, f - 10), point(xs, f - 30));
}

QLine BoardPictureGeometry::ySeparatorReceiver(int lastLed) const
{
    // The same idea upward: (ny − lastLed) is the row of the board's last lamp, and subtracting a
    // quarter pitch moves the line toward the next board above.
    const double ys = (double(m_ny) - lastLed) * m_dy + m_my - m_dy / 4;
    const double x = m_dy / 2 + m_mx;
    return QLine(point(x, ys), point(x + 20, ys));
}

QLine BoardPictureGeometry::ySeparatorEmitter(int lastLed) const
{
    const double ys = (double(m_ny) - lastLed) * m_dy + m_my - m_dy / 4;
    const double g = (double(m_nx) + 1) * m_dx + m_mx - m_dy / 2;
    return QLine(point(g, ys), point(g - 20, ys));
}

BoardPictureGeometry::BoardTextPoints
BoardPictureGeometry::boardTextPoints(const BoardPictureBoard &board) const
{
    // n is the board's lamp count. Example: firstLed 0 and lastLed 19 give 20.
    const double n = double(board.lastLed) - board.firstLed + 1;
    BoardTextPoints points;
    if (board.axis == 1) {
        // X texts start a fifth of the way into the board (20 lamps give floor(4) = 4 pitches).
        // Receiver texts go below the top margin, emitter texts above the bottom margin.
        const double xb = (board.firstLed + std::floor(n / 5)) * m_dx + m_mx;
        points.receiverName = point(xb, m_my + 45);
        points.receiverRange = point(xb, m_my + 60);
        points.emitterName = point(xb, m_height - m_my - 50);
        points.emitterRange = point(xb, m_height - m_my - 35);
    } else {
        // Y texts stand at the board's middle lamp. They are measured from the canvas bottom
        // because Y lamps count upward.
        const double a = (board.firstLed + std::floor(n / 2)) * m_dy + m_my;
        points.receiverName = point(m_mx + 65, m_height - a - 10);
        points.receiverRange = point(m_mx + 65, m_height - a + 5);
        points.emitterName = point(m_width - m_mx - 150, m_height - a - 10);
        points.emitterRange = point(m_width - m_mx - 150, m_height - a + 5);
    }
    return points;
}

// A side counts as faulty when its fault marks are raised, or for both sides when the axis
// reported no board marks.
bool receiverSideFaulty(const SelfTestReportInput &result, int boardMarks)
{
    return result.receiverFaultMarks != 0 || boardMarks == 0;
}

bool emitterSideFaulty(const SelfTestReportInput &result, int boardMarks)
{
    return result.emitterFaultMarks != 0 || boardMarks == 0;
}

void paintBoardPicture(QPainter &painter, const QSize &canvas, const SelfTestReportInput &result,
                       const BoardPictureLayout &layout)
{
    const BoardPictureGeometry geometry(canvas, result.xLedCount, result.yLedCount);
    if (!geometry.drawable())
        return;
    const int width = geometry.width();
    const int height = geometry.height();
    const int nx = geometry.xLedCount();
    const int ny = geometry.yLedCount();

    painter.save();
    painter.setPen(QPen(Qt::gray, 1));
    painter.setBrush(Qt::white);
    painter.drawRect(QRect(QPoint(0, 0), QPoint(width - 2, height - 2)));

    const bool xReceiverGone = receiverSideFaulty(result, result.xBoardMarks);
    const bool xEmitterGone = emitterSideFaulty(result, result.xBoardMarks);
    const bool yReceiverGone = receiverSideFaulty(result, result.yBoardMarks);
    const bool yEmitterGone = emitterSideFaulty(result, result.yBoardMarks);

    usePenAndBrush(painter, Qt::green);
    // An axis with 0 or 1 lamps gets no dots at all.
    if (nx > 1) {
        for (int lamp = 1; lamp <= nx; ++lamp) {
            const bool faulty = result.xFaultLeds.contains(lamp);
            // A dot is left out only when the lamp is listed faulty and that side is faulty; a red
            // mark is painted for it further down.
            if (!(faulty && xReceiverGone))
                drawDot(painter, geometry.xReceiverDot(lamp));
            if (!(faulty && xEmitterGone))
                drawDot(painter, geometry.xEmitterDot(lamp));
        }
    }
    if (ny > 1) {
        for (int lamp = 1; lamp <= ny; ++lamp) {
            const bool faulty = result.yFaultLeds.contains(lamp);
            if (!(faulty && yReceiverGone))
                drawDot(painter, geometry.yReceiverDot(lamp));
            if (!(faulty && yEmitterGone))
                drawDot(painter, geometry.yEmitterDot(lamp));
        }
    }

    painter.setPen(QPen(Qt::black, 1));
    for (const BoardPictureBoard &board : layout.boards) {
        // Only boards before the last one on their axis get a separator. The qint64 sum keeps a
        // boardIndex of INT_MAX from overflowing.
        if (board.axis == 1 && qint64(board.boardIndex) + 1 < layout.xBoardCount) {
            painter.drawLine(geometry.xSeparatorReceiver(board.lastLed));
            painter.drawLine(geometry.xSeparatorEmitter(board.lastLed));
        } else if (board.axis == 2 && qint64(board.boardIndex) + 1 < layout.yBoardCount) {
            painter.drawLine(geometry.ySeparatorReceiver(board.lastLed));
            painter.drawLine(geometry.ySeparatorEmitter(board.lastLed));
        }
    }

    painter.setBrush(Qt::white);
    QFont font = painter.font();
    font.setFamily(QLatin1String(boardPictureFontFamily));
    painter.setFont(font);
    for (const BoardPictureBoard &board : layout.boards) {
        if (board.axis != 1 && board.axis != 2)
            continue;
        // Board records come from the frame: wide sums keep wild numbers from overflowing.
        const qint64 number = qint64(board.boardIndex) + 1;
        const qint64 count = qint64(board.lastLed) - board.firstLed + 1;
        const auto points = geometry.boardTextPoints(board);
        if (board.axis == 1) {
            // The range shows 1-based lamp numbers, e.g. firstLed 0 and lastLed 19 give "(Leds:20
            // 1-20)".
            const QString range = QStringLiteral("(Leds:%1 %2-%3)")
                                      .arg(count)
                                      .arg(qint64(board.firstLed) + 1)
                                      .arg(qint64(board.lastLed) + 1);
            painter.drawText(points.receiverName, QStringLiteral("RevX board %1").arg(number));
            painter.drawText(points.receiverRange, range);
            painter.drawText(points.emitterName, QStringLiteral("EmitX board %1").arg(number));
            painter.drawText(points.emitterRange, range);
        } else {
            const QString range = QStringLiteral("(Leds:%1 %2-%3)")
                                      .arg(count, 2)
                                      .arg(qint64(board.firstLed) + 1)
                                      .arg(qint64(board.lastLed) + 1);
            painter.drawText(points.receiverName, QStringLiteral("RevY board %1").arg(number));
            painter.drawText(points.receiverRange, range);
            painter.drawText(points.emitterName, QStringLiteral("EmitY board %1 ").arg(number));
            painter.drawText(points.emitterRange, range);
        }
    }

    // Red marks come last so they lie over the texts and separators. Each listed fault lamp is
    // marked, with a number from the frame kept in range by `cut`.
    usePenAndBrush(painter, Qt::red);
    for (int lamp : result.xFaultLeds) {
        if (xEmitterGone)
            drawDot(painter, geometry.xEmitterMark(lamp));
        if (xReceiverGone)
            drawDot(painter, geometry.xReceiverMark(lamp));
    }
    for (int lamp : result.yFaultLeds) {
        if (yEmitterGone)
            drawDot(painter, geometry.yEmitterMark(lamp));
        if (yReceiverGone)
            drawDot(painter, geometry.yReceiverMark(lamp));
    }
    painter.restore();
}

QImage renderBoardPicture(const QSize &canvas, const SelfTestReportInput &result,
                          const BoardPictureLayout &layout)
{
    // An empty canvas returns a null image before any allocation or painting.
    if (canvas.width() <= 0 || canvas.height() <= 0)
        return QImage();
    QImage image(canvas, QImage::Format_RGB32);
    if (image.isNull())
        return image; // too large to allocate
    // The fill is needed because a new QImage's pixels are not initialised.
    image.fill(Qt::white);
    QPainter painter(&image);
    paintBoardPicture(painter, canvas, result, layout);
    return image;
}

QSize boardPictureCanvasSize(const QSize &widgetSize)
{
    // 10 pixels come off each edge, and neither side goes below 0.
    return QSize(std::max(widgetSize.width() - 20, 0), std::max(widgetSize.height() - 20, 0));
}

QString stripFullWidthParentheses(const QString &text)
{
    // If "（" is missing, indexOf returns −1, which also falls under `open < 2`. An opening at
    // index 0 or 1 leaves the text unchanged. Example: "ab（cd）e" becomes "abe".
    const int open = text.indexOf(QChar(0xFF08));
    if (open < 2)
        return text;
    // The closing bracket is searched only after the opening one, so a "）" standing before it is
    // ignored.
    const int close = text.indexOf(QChar(0xFF09), open + 1);
    if (close < 0)
        return text;
    return text.left(open) + text.mid(close + 1);
}

BoardPictureOverlay boardPictureOverlay(const BoardPictureGeometry &geometry,
                                        const SelfTestReportInput &result, const PcbaReport &report)
{
    BoardPictureOverlay overlay;
    const double mx = geometry.xMargin();
    const double my = geometry.yMargin();
    // axisHeight is the span of the Y lamp column, used to place labels in its upper part.
    const double axisHeight = double(geometry.yLedCount()) * geometry.yPitch();
    // Only a run whose frames arrived and showed no fault passes; a silent frame is no pass.
    if (result.resultCode == 0 && result.resultsArrived) {
        overlay.verdict = QStringLiteral("Pass");
        overlay.colour = QColor(Qt::darkGreen);
        // The pass label stands at 2/5 of the width and 2/5 of the axis height, past the margins.
        overlay.verdictPosition = point(mx + (2 * geometry.width()) / 5, my + 2 * axisHeight / 5);
        return overlay;
    }
    overlay.verdict = report.verdictText;
    overlay.colour = QColor(Qt::red);
    const double xf = mx + geometry.width() / 5;
    const double yf = my + axisHeight / 3 - 20;
    overlay.verdictPosition = point(xf, yf);
    overlay.showDetails = true;
    overlay.detail = report.verdictDetail;
    overlay.xLamp = stripFullWidthParentheses(report.xLampLine);
    overlay.yLamp = stripFullWidthParentheses(report.yLampLine);
    // The failure lines stack at 20 pixel steps below the middle of the verdict label. With yf
    // 100, below is 120, so detail lands at 140, the X lamp line at 160 and the Y lamp line at
    // 180.
    const double below = yf + verdictLabelHeight / 2;
    overlay.detailPosition = point(xf, below + detailLabelHeight);
    overlay.xLampPosition = point(xf, below + 2 * detailLabelHeight);
    overlay.yLampPosition = point(xf, below + 3 * detailLabelHeight);
    return overlay;
}
