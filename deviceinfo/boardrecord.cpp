/*
 * Builds the frame's board list from per-axis board counts and lamp arrays, numbering lamps from 0
 * within each axis, then condenses that list into counts, totals, per-board lists and texts. The
 * totals of buildLedSummary feed productSizeText, which turns them into millimetres.
 */
#include "deviceinfo/boardrecord.h"

#include <QtGlobal>

namespace {
// Millimetres per lamp: an X total of 112 gives 112 x 5.96 = 667.52, shown as 668.
const double LAMP_PITCH_MM = 5.96;

void appendAxis(QVector<BoardRecord> &boards, quint8 axis, int count, const quint8 *leds)
{
    // Negative counts give no boards. Counts above 30 are cut so the 30-slot arrays are never
    // overrun. With a count of 0, `leds` is never read.
    count = qBound(0, count, MAX_BOARDS_PER_AXIS);
    quint16 lamp = 0;
    for (int i = 0; i < count; ++i) {
        BoardRecord board;
        board.boardIndex = quint8(i);
        board.axis = axis;
        board.firstLed = lamp;
        board.ledCount = leds[i];
        // Lamps 40,40,32 give ranges 0-39, 40-79 and 80-111.
        board.lastLed = quint16(lamp + board.ledCount - 1);
        boards.append(board);
        lamp = quint16(lamp + board.ledCount);
    }
}

QString summaryText(quint16 total, const QString &perBoard)
{
    // Total 112 and "40,40,32," give "[112]: 40,40,32,"; the trailing comma stays.
    return QStringLiteral("[") + QString::number(total) + QStringLiteral("]: ") + perBoard;
}
} // namespace

QVector<BoardRecord> buildBoardList(int xBoardCount, const quint8 *xLeds, int yBoardCount,
                                    const quint8 *yLeds)
{
    QVector<BoardRecord> boards;
    appendAxis(boards, BOARD_AXIS_X, xBoardCount, xLeds);
    appendAxis(boards, BOARD_AXIS_Y, yBoardCount, yLeds);
    return boards;
}

BoardLedSummary buildLedSummary(const QVector<BoardRecord> &boards)
{
    BoardLedSummary summary;
    QString xText, yText;
    for (const BoardRecord &board : boards) {
        // Any axis value other than BOARD_AXIS_X is counted as Y.
        const bool onX = board.axis == BOARD_AXIS_X;
        (onX ? summary.xPcbCount : summary.yPcbCount)++;
        quint16 &total = onX ? summary.xLedTotal : summary.yLedTotal;
        total = quint16(total + board.ledCount);
        (onX ? xText : yText) += QString::number(board.ledCount) + QLatin1Char(',');
        (onX ? summary.xPcbLeds : summary.yPcbLeds).append(board.ledCount);
    }
    summary.xPcbLedsText = summaryText(summary.xLedTotal, xText);
    summary.yPcbLedsText = summaryText(summary.yLedTotal, yText);
    return summary;
}

QString productSizeText(const BoardLedSummary &summary)
{
    // Precision 0 in 'f' format rounds each side to whole millimetres.
    return QString::number(summary.xLedTotal * LAMP_PITCH_MM, 'f', 0) + QStringLiteral(" x ") +
           QString::number(summary.yLedTotal * LAMP_PITCH_MM, 'f', 0);
}
