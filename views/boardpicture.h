#pragma once
// The board picture of a finished self-test run: lamp dots of both axes, gaps and red marks for
// faulty lamps, board separators and names, and the texts laid over the picture. GUI thread.

#include "views/pcbareport.h"

#include <QColor>
#include <QImage>
#include <QLine>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QVector>

class QPainter;

// One PCBA board of the frame.
struct BoardPictureBoard
{
    int boardIndex = 0; // 0-based within its axis
    int axis = 0;       // 1 X, 2 Y; other values are not drawn
    int firstLed = 0;   // 0-based lamp numbers within the axis
    int lastLed = 0;
};

struct BoardPictureLayout
{
    QVector<BoardPictureBoard> boards;
    int xBoardCount = 0;
    int yBoardCount = 0;
};

// Where everything stands on a canvas of a given size. Positions are the top left corners of
// the 4 x 4 dots and marks; lamps and fault positions are 1-based, board lamps 0-based.
class BoardPictureGeometry
{
public:
    BoardPictureGeometry(const QSize &canvas, int xLedCount, int yLedCount);

    // False when the canvas has no area to draw in.
    bool drawable() const { return m_width > 0 && m_height > 0; }

    float xPitch() const { return m_dx; }
    float yPitch() const { return m_dy; }
    float xMargin() const { return m_mx; }
    float yMargin() const { return m_my; }

    QPoint xReceiverDot(int lamp) const;
    QPoint xEmitterDot(int lamp) const;
    QPoint xReceiverMark(int lamp) const;
    QPoint xEmitterMark(int lamp) const;
    QPoint yReceiverDot(int lamp) const;
    QPoint yEmitterDot(int lamp) const;
    QPoint yReceiverMark(int lamp) const;
    QPoint yEmitterMark(int lamp) const;

    // The two short lines after a board's last lamp: at the receiver side and the emitter side.
    QLine xSeparatorReceiver(int lastLed) const;
    QLine xSeparatorEmitter(int lastLed) const;
    QLine ySeparatorReceiver(int lastLed) const;
    QLine ySeparatorEmitter(int lastLed) const;

    // Baselines of the four texts of a board: name and lamp range on each side.
    struct BoardTextPoints
    {
        QPoint receiverName;
        QPoint receiverRange;
        QPoint emitterName;
        QPoint emitterRange;
    };
    BoardTextPoints boardTextPoints(const BoardPictureBoard &board) const;

    int width() const { return m_width; }
    int height() const { return m_height; }
    int xLedCount() const { return m_nx; }
    int yLedCount() const { return m_ny; }

private:
    int m_width;
    int m_height;
    int m_nx;
    int m_ny;
    float m_dx;
    float m_mx;
    float m_dy;
    float m_my;
};

// Which dots of a faulty lamp go missing and get a red mark: a weak lamp (the axis's board
// marks 0) on both sides, a dead one on the side whose marks were raised.
bool receiverSideFaulty(const SelfTestReportInput &result, int boardMarks);
bool emitterSideFaulty(const SelfTestReportInput &result, int boardMarks);

// Paints the picture onto a canvas of `canvas` size whose top left is the painter's origin.
// Paints nothing when the canvas has no area.
void paintBoardPicture(QPainter &painter, const QSize &canvas, const SelfTestReportInput &result,
                       const BoardPictureLayout &layout);

// The picture as an image; a null image when the canvas has no area (the picture widget is
// then left showing its empty card).
QImage renderBoardPicture(const QSize &canvas, const SelfTestReportInput &result,
                          const BoardPictureLayout &layout);

// The canvas for a picture widget: the widget draws it 10 pixels in from each edge.
QSize boardPictureCanvasSize(const QSize &widgetSize);

// Removes "（...）" when "（" stands at index 2 or later and a "）" follows it.
QString stripFullWidthParentheses(const QString &text);

// The texts laid over the picture as labels. Positions are relative to the picture widget's
// top left corner; the window adds the widget's position in the window.
struct BoardPictureOverlay
{
    QString verdict; // "Pass" for a passing run, else the verdict text
    QColor colour;   // dark green for a pass, red otherwise
    QPoint verdictPosition;
    bool showDetails = false; // the three lines below are shown for a failed run only
    QString detail;
    QString xLamp; // the lamp lines without their parenthesised advice
    QString yLamp;
    QPoint detailPosition;
    QPoint xLampPosition;
    QPoint yLampPosition;
};

constexpr int verdictLabelHeight = 40; // labels are 800 pixels wide
constexpr int detailLabelHeight = 20;
constexpr int lampLabelHeight = 40;
constexpr int verdictPointSize = 26;
constexpr int detailPointSize = 13;
inline constexpr const char *boardPictureFontFamily = "SimSun";

BoardPictureOverlay boardPictureOverlay(const BoardPictureGeometry &geometry,
                                        const SelfTestReportInput &result,
                                        const PcbaReport &report);
