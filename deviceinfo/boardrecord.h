#pragma once
// Boards of the frame and the lamps on them, derived from the board counts and the lamps per
// board that the frame reports. GUI thread, like the reply parsing that fills the counts.

#include <QString>
#include <QVector>

// The frame reports at most this many boards per axis; its lamp arrays have this many slots.
constexpr int MAX_BOARDS_PER_AXIS = 30;

constexpr quint8 BOARD_AXIS_X = 1;
constexpr quint8 BOARD_AXIS_Y = 2;

struct BoardRecord
{
    quint8 boardIndex = 0; // within its axis, from 0
    quint8 axis = 0;       // BOARD_AXIS_X or BOARD_AXIS_Y
    quint16 firstLed = 0;  // first lamp along the axis, from 0
    // firstLed + ledCount - 1 in 16 bits: a board without lamps at the start of its axis gives
    // 65535. Take widths from ledCount, never from lastLed - firstLed + 1.
    quint16 lastLed = 0;
    quint16 ledCount = 0;
};

inline bool operator==(const BoardRecord &a, const BoardRecord &b)
{
    return a.boardIndex == b.boardIndex && a.axis == b.axis && a.firstLed == b.firstLed &&
           a.lastLed == b.lastLed && a.ledCount == b.ledCount;
}

struct BoardLedSummary
{
    quint8 xPcbCount = 0;
    quint8 yPcbCount = 0;
    quint16 xLedTotal = 0;
    quint16 yLedTotal = 0;
    QString xPcbLedsText; // "[112]: 40,40,32,"
    QString yPcbLedsText;
    QVector<quint16> xPcbLeds; // lamps per X board, in board order
    QVector<quint16> yPcbLeds;
};

// The board list: all X boards in order, then all Y boards, lamp numbering restarting at 0 for
// Y. `xLeds` and `yLeds` point to the frame's per-board lamp counts, MAX_BOARDS_PER_AXIS
// entries each (they may be null when their count is 0). Counts above MAX_BOARDS_PER_AXIS are
// limited to it, so no read goes past the arrays.
QVector<BoardRecord> buildBoardList(int xBoardCount, const quint8 *xLeds, int yBoardCount,
                                    const quint8 *yLeds);

// Counts, totals, per-board lists and texts of a board list; records of any axis other than X
// count for Y.
BoardLedSummary buildLedSummary(const QVector<BoardRecord> &boards);

// The frame's size in millimetres from its lamp totals: "668 x 357" (5.96 mm per lamp).
QString productSizeText(const BoardLedSummary &summary);
