/*
 * Maps the multi-area layout between millimetres and canvas pixels. canvasScale derives both
 * directions of the scale from the frame's extents and the canvas size, plus the display's offset
 * in pixels. The geometry functions place each area widget from its millimetre rectangle, and
 * areaDragEdit turns a widget's new pixel rectangle back into cell texts in millimetres.
 */
#include "calibration/multiareacanvas.h"

namespace {
QString threeDecimals(float value)
{
    return QString::asprintf("%.3f", double(value));
}

QRect scaledGeometry(const CanvasScale &scale, const AreaRectMm &rect, int offsetX, int offsetY)
{
    // Truncated toward zero: at 2 pixels per mm with no offset, a rect starting at 10.7 mm lands
    // at pixel 21.
    const int x = int(float(offsetX) + scale.pixelsPerMmX * rect[0]);
    const int y = int(float(offsetY) + rect[1] * scale.pixelsPerMmY);
    const int width = int((rect[2] - rect[0]) * scale.pixelsPerMmX);
    const int height = int((rect[3] - rect[1]) * scale.pixelsPerMmY);
    return QRect(x, y, width, height);
}
} // namespace

CanvasScale canvasScale(const MultiAreaLayout &layout, int canvasWidth, int canvasHeight)
{
    CanvasScale scale;
    // The apply step keeps both extents at 100 mm or more; before it there is nothing to place.
    if (layout.touchx <= 0 || layout.touchy <= 0)
        return scale;
    const float width = float(canvasWidth);
    const float height = float(canvasHeight);
    // Example: a 9200 mm frame on a 920-pixel-wide canvas gives 10 mm per pixel and 0.1 pixels per
    // mm; a display offset of 216.9 mm then lies at pixel 21.
    scale.mmPerPixelX = layout.touchx / width;
    scale.mmPerPixelY = layout.touchy / height;
    scale.pixelsPerMmX = width / layout.touchx;
    scale.pixelsPerMmY = height / layout.touchy;
    scale.displayOffsetPixelsX = int(scale.pixelsPerMmX * layout.dispxoff);
    scale.displayOffsetPixelsY = int(scale.pixelsPerMmY * layout.dispyoff);
    return scale;
}

QRect frameAreaGeometry(const CanvasScale &scale, const AreaRecord &record)
{
    return scaledGeometry(scale, record.frameRect, 0, 0);
}

QRect displayAreaGeometry(const CanvasScale &scale, const AreaRecord &record)
{
    return scaledGeometry(scale, record.displayRect, scale.displayOffsetPixelsX,
                          scale.displayOffsetPixelsY);
}

AreaDragEdit areaDragEdit(const CanvasScale &scale, bool displayArea, const QRect &geometry,
                          int gripCode)
{
    // Display widgets are measured from the display's pixel offset, frame widgets from the canvas
    // origin, so both map back to millimetres from their own top-left corner.
    const int originX = displayArea ? scale.displayOffsetPixelsX : 0;
    const int originY = displayArea ? scale.displayOffsetPixelsY : 0;
    const int x = geometry.x();
    const int y = geometry.y();
    const int w = geometry.width();
    const int h = geometry.height();
    const float left = float(x - originX) * scale.mmPerPixelX;
    const float right = float(x + w - originX) * scale.mmPerPixelX;
    const float top = float(y - originY) * scale.mmPerPixelY;
    const float bottom = float(y + h - originY) * scale.mmPerPixelY;

    AreaDragEdit edit;
    // A move writes an axis only when the widget lies past the origin on it; otherwise that axis's
    // cells are left out of the edit.
    if (gripCode == gripInside) {
        if (x > originX) {
            edit.cells.append({0, threeDecimals(left)});
            edit.cells.append({2, threeDecimals(right)});
        }
        if (y > originY) {
            edit.cells.append({1, threeDecimals(top)});
            edit.cells.append({3, threeDecimals(bottom)});
        }
        return edit;
    }

    // Example: grip 13 is the top row's right column, so it writes x1 (cell 2) and y0 (cell 1);
    // grip 12 writes y only, 21 x only.
    const int row = gripCode / 10;
    const int column = gripCode % 10;
    if (column == 1 || column == 3) {
        const bool leftEdge = column == 1;
        edit.boxXText = oneDecimal(leftEdge ? left : right);
        edit.cells.append({leftEdge ? 0 : 2, edit.boxXText});
        edit.showBoxX = true;
        edit.boxXPosition = leftEdge ? QPoint(x - 20, y + h / 2 + 35)
                                     : QPoint(x + w - 52, y + h / 2 - 50);
    }
    if (row == 1 || row == 3) {
        const bool topEdge = row == 1;
        edit.boxYText = oneDecimal(topEdge ? top : bottom);
        edit.cells.append({topEdge ? 1 : 3, edit.boxYText});
        edit.showBoxY = true;
        edit.boxYPosition = topEdge ? QPoint(x + w / 2 - 100, y) : QPoint(x + w / 2 + 45, y + h - 12);
    }
    return edit;
}
