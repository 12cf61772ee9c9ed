/*
 * Turns the editor's layout texts into clamped millimetre values and per-area records, and derives
 * frame units and screen pixels from them. applyLayoutTexts bounds the extents and offsets, clamps
 * every area into its frame or display, and writes the clamped numbers back as text.
 * updateAreaCoordinates relies on the extents that step leaves, and autoArrangeAreas overwrites
 * every row with equal strips from the last applied layout.
 */
#include "calibration/multiarealayout.h"

#include <algorithm>
#include <cmath>

namespace {
// Upper bounds of touchx and touchy; they also bound how far a display offset may go negative.
const float frameExtentLimitX = 100000.0f;
const float frameExtentLimitY = 10000.0f;

// An extent below the smallest area would divide by 0 (or nearly) in the scales.
float boundedExtent(float value)
{
    return value < smallestAreaMm ? smallestAreaMm : value;
}

// The start edge of one axis (x0 or y0) against the far edge and the extent.
float clampStartEdge(float start, float end, float extent)
{
    if (start < 0)
        start = 0;
    // Example: extent 1000 and start 950 give 900, leaving room for one smallest area.
    if (start > extent - smallestAreaMm)
        start = extent - smallestAreaMm;
    // Pulls the start back to keep 100 mm before the far edge; when the far edge itself lies below
    // 100 the floor at 0 wins, and clampEndEdge then widens the end. Example: start 50, end 60
    // gives 0, then end 100.
    if (end - start < smallestAreaMm)
        start = end - smallestAreaMm;
    if (start < 0)
        start = 0;
    return start;
}

float clampEndEdge(float start, float end, float extent)
{
    if (end < 0)
        end = 0;
    if (end > extent)
        end = extent;
    // Example: start 900, end 950 on extent 1000 gives end 1000; start is already at most extent
    // minus 100, so this cannot push past the extent.
    if (end - start < smallestAreaMm)
        end = start + smallestAreaMm;
    if (end < smallestAreaMm)
        end = smallestAreaMm;
    return end;
}

// x0, y0, x1, y1 in place, in that order, each step seeing the ones before.
void clampAreaRect(AreaRectMm &rect, float extentX, float extentY)
{
    rect[0] = clampStartEdge(rect[0], rect[2], extentX);
    rect[1] = clampStartEdge(rect[1], rect[3], extentY);
    rect[2] = clampEndEdge(rect[0], rect[2], extentX);
    rect[3] = clampEndEdge(rect[1], rect[3], extentY);
}

AreaRectInt scaledRect(const AreaRectMm &rect, float scaleX, float scaleY)
{
    // Float to qint32 truncates toward zero.
    return {qint32(scaleX * rect[0]), qint32(scaleY * rect[1]), qint32(scaleX * rect[2]),
            qint32(scaleY * rect[3])};
}
} // namespace

float layoutNumber(const QString &text)
{
    bool ok = false;
    const float value = text.toFloat(&ok);
    // A 0 from bad text is later raised to the 100 mm floor for the four extents.
    return ok && std::isfinite(value) ? value : 0.0f;
}

QString oneDecimal(float value)
{
    return QString::asprintf("%.1f", double(value));
}

QString areaName(int row)
{
    return QStringLiteral("A%1").arg(row + 1);
}

AreaCells addedAreaCells()
{
    return {"0", "0", "2000", "2000", "0", "0", "1000", "1000"};
}

LayoutTexts defaultLayoutTexts()
{
    LayoutTexts texts;
    texts.fields = {"9200", "2819", "8621.6", "2819", "216.9", "0", "2"};
    // Integers as plain numbers, the others with up to 6 significant digits, as a fresh table
    // shows them before its first apply.
    const auto number = [](double value) { return QString::number(value); };
    texts.rows = {
        {number(0), number(0), number(3450), number(2819), number(0), number(0), number(3233.1),
         number(2819)},
        {number(3450), number(0), number(9200), number(2819), number(3233.1), number(0),
         number(8621.6), number(2819)},
    };
    return texts;
}

bool applyLayoutTexts(LayoutTexts &texts, MultiAreaLayout &layout, AreaRecords &records)
{
    const int rows = texts.rows.size();
    // Checked before anything is written, since the loop below indexes records, which hold only
    // 25.
    if (rows > maxAreaCount)
        return false;

    // Built in a local copy and assigned to the caller's layout only at the end.
    MultiAreaLayout applied;
    applied.touchx = layoutNumber(texts.fields[TouchX]);
    applied.touchy = layoutNumber(texts.fields[TouchY]);
    applied.dispx = layoutNumber(texts.fields[DispX]);
    applied.dispy = layoutNumber(texts.fields[DispY]);
    applied.dispxoff = layoutNumber(texts.fields[DispXOff]);
    applied.dispyoff = layoutNumber(texts.fields[DispYOff]);

    // Each frame extent is capped, then floored; each display extent is floored, then capped by
    // its frame extent. Example: touchx "abc" reads 0 and becomes 100, so a dispx of 150 becomes
    // 100.
    if (applied.touchx > frameExtentLimitX)
        applied.touchx = frameExtentLimitX;
    applied.touchx = boundedExtent(applied.touchx);
    if (applied.touchy > frameExtentLimitY)
        applied.touchy = frameExtentLimitY;
    applied.touchy = boundedExtent(applied.touchy);
    applied.dispx = boundedExtent(applied.dispx);
    if (applied.dispx > applied.touchx)
        applied.dispx = applied.touchx;
    applied.dispy = boundedExtent(applied.dispy);
    if (applied.dispy > applied.touchy)
        applied.dispy = applied.touchy;
    // A display may start left of (above) the frame, but not further than the largest frame
    // reaches, so the canvas offset in pixels stays a whole number.
    if (applied.dispxoff < -frameExtentLimitX)
        applied.dispxoff = -frameExtentLimitX;
    if (applied.dispyoff < -frameExtentLimitY)
        applied.dispyoff = -frameExtentLimitY;
    // A display reaching past the frame's far edge is pulled back: touchx 9200, dispx 8621.6 and
    // dispxoff 800 give 578.4. A negative offset below that is kept.
    if (applied.dispx + applied.dispxoff > applied.touchx)
        applied.dispxoff = applied.touchx - applied.dispx;
    if (applied.dispy + applied.dispyoff > applied.touchy)
        applied.dispyoff = applied.touchy - applied.dispy;
    // The count follows the row count, not the AreaCount field text, which is rewritten to match.
    applied.areas = rows;

    const std::array<float, 6> values = {applied.touchx, applied.touchy,   applied.dispx,
                                         applied.dispy,  applied.dispxoff, applied.dispyoff};
    // Relies on TouchX..DispYOff being 0..5, so the enum indexes values directly.
    for (int field = TouchX; field <= DispYOff; ++field)
        texts.fields[field] = oneDecimal(values[field]);
    texts.fields[AreaCount] = QString::asprintf("%d", rows);

    for (int row = 0; row < rows; ++row) {
        AreaCells &cells = texts.rows[row];
        AreaRecord &record = records[row];
        for (int column = 0; column < 4; ++column) {
            record.frameRect[column] = layoutNumber(cells[column]);
            record.displayRect[column] = layoutNumber(cells[column + 4]);
        }
        // Frame rects clamp to the frame's extents, display rects to the display's own extents;
        // the display offset plays no part here.
        clampAreaRect(record.frameRect, applied.touchx, applied.touchy);
        clampAreaRect(record.displayRect, applied.dispx, applied.dispy);
        for (int column = 0; column < 4; ++column) {
            cells[column] = oneDecimal(record.frameRect[column]);
            cells[column + 4] = oneDecimal(record.displayRect[column]);
        }
    }
    layout = applied;
    return true;
}

void updateAreaCoordinates(const MultiAreaLayout &layout, AreaRecords &records, int areaWidth,
                           int areaHeight)
{
    // The apply step keeps the extents at 100 mm or more; a layout that never went through it
    // has no areas.
    if (layout.areas <= 0 || layout.touchx <= 0 || layout.touchy <= 0 || layout.dispx <= 0 ||
        layout.dispy <= 0)
        return;
    // Example: touchx 9200 gives about 3.56 frame units per mm, so an area ending at 3450 mm ends
    // at unit 12288.
    const float unitsX = frameUnitsPerAxis / layout.touchx;
    const float unitsY = frameUnitsPerAxis / layout.touchy;
    // The display's full extent spans the calibration area: an area ending at dispx ends at pixel
    // areaWidth.
    const float pixelsX = float(areaWidth) / layout.dispx;
    const float pixelsY = float(areaHeight) / layout.dispy;
    // Guards records, which hold 25 entries, when layout.areas is larger.
    const int areas = std::min<int>(layout.areas, maxAreaCount);
    for (int r = 0; r < areas; ++r) {
        records[r].frameUnits = scaledRect(records[r].frameRect, unitsX, unitsY);
        records[r].screenPixels = scaledRect(records[r].displayRect, pixelsX, pixelsY);
    }
}

void autoArrangeAreas(const MultiAreaLayout &layout, LayoutTexts &texts, AreaRecords &records)
{
    const int rows = texts.rows.size();
    // With no rows nothing changes. Example: touchx 9200 and two rows give frame strips 0..4600
    // and 4600..9200; a layout never applied gives all-zero strips.
    for (int i = 0; i < rows; ++i) {
        const float n = float(rows);
        const AreaRectMm frame = {layout.touchx / n * float(i), 0.0f,
                                  layout.touchx / n * float(i + 1), layout.touchy};
        const AreaRectMm display = {layout.dispx / n * float(i), 0.0f,
                                    layout.dispx / n * float(i + 1), layout.dispy};
        // Rows beyond 25 still get their cell texts, but only the first 25 records are set.
        if (i < maxAreaCount) {
            records[i].frameRect = frame;
            records[i].displayRect = display;
        }
        for (int column = 0; column < 4; ++column) {
            texts.rows[i][column] = oneDecimal(frame[column]);
            texts.rows[i][column + 4] = oneDecimal(display[column]);
        }
    }
}
