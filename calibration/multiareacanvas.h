#pragma once
// The multi-area canvas to scale: the whole frame fills the canvas and the display sits inside
// it at its offset. Where each area's two widgets go, and what a drag of one writes into its
// table row. No widgets; GUI thread (no shared state).

#include "calibration/multiarealayout.h"

#include <QPoint>
#include <QRect>
#include <QString>
#include <QVector>

// One millimetre has the same length on the frame side and on the display side.
struct CanvasScale
{
    float mmPerPixelX = 0;
    float mmPerPixelY = 0;
    float pixelsPerMmX = 0;
    float pixelsPerMmY = 0;
    int displayOffsetPixelsX = 0;
    int displayOffsetPixelsY = 0;
};

CanvasScale canvasScale(const MultiAreaLayout &layout, int canvasWidth, int canvasHeight);

// The frame-area widget of a record (frameRect), and its display-area widget (displayRect,
// shifted by the display's offset).
QRect frameAreaGeometry(const CanvasScale &scale, const AreaRecord &record);
QRect displayAreaGeometry(const CanvasScale &scale, const AreaRecord &record);

// Grip codes of the area widgets: 10 x row + column, 1 top/left, 2 middle, 3 bottom/right.
constexpr int gripInside = 22;

// What one drag step of an area widget writes. Cells are counted from the widget's first
// table column (0 x0, 1 y0, 2 x1, 3 y1). x values show in the first edge box, y values in the
// second.
struct AreaDragEdit
{
    struct Cell
    {
        int offset;
        QString text;
    };
    QVector<Cell> cells;
    bool showBoxX = false;
    QPoint boxXPosition;
    QString boxXText;
    bool showBoxY = false;
    QPoint boxYPosition;
    QString boxYText;
};

// `geometry` is the widget's place on the canvas after the step; `displayArea` tells a display
// widget (offset by the display) from a frame widget. A resize by an edge or corner writes
// that edge's cells with one decimal; a move (gripInside) writes both edges of an axis with
// three decimals, unless the widget lies at or before the origin on that axis.
AreaDragEdit areaDragEdit(const CanvasScale &scale, bool displayArea, const QRect &geometry,
                          int gripCode);
