#pragma once
// The multi-area layout: the frame divided into up to 25 areas, each tied to an area of the
// display, in millimetres. The editor's texts go through the apply step here, which clamps them
// and fills the records the run and the canvas use. No widgets; GUI thread (no shared state).

#include <QString>
#include <QVector>

#include <array>

constexpr int maxAreaCount = 25;
constexpr float smallestAreaMm = 100.0f; // also the lower bound of the four extents
constexpr float frameUnitsPerAxis = 32768.0f;

// The last applied layout, in the order the layout file and the block keep it.
struct MultiAreaLayout
{
    float touchx = 0; // frame's total horizontal extent
    float touchy = 0;
    float dispx = 0; // display's total horizontal extent
    float dispy = 0;
    float dispxoff = 0; // display's left edge from the frame's left edge
    float dispyoff = 0;
    qint32 areas = 0;
};

// x0, y0, x1, y1
using AreaRectMm = std::array<float, 4>;
using AreaRectInt = std::array<qint32, 4>;

struct AreaRecord
{
    AreaRectMm frameRect{};      // on the frame, from its top-left corner (table columns 1-4)
    AreaRectMm displayRect{};    // on the display, from its top-left corner (columns 5-8)
    AreaRectInt frameUnits{};    // frameRect in frame units 0..32768
    AreaRectInt screenPixels{};  // displayRect in pixels from the calibration area's origin
};

using AreaRecords = std::array<AreaRecord, maxAreaCount>;

// The editor's texts as they stand: the seven layout fields in the order of MultiAreaLayout
// (the last is the area count) and table columns 1-8 of each row.
enum LayoutField { TouchX, TouchY, DispX, DispY, DispXOff, DispYOff, AreaCount, LayoutFieldCount };
using AreaCells = std::array<QString, 8>;
struct LayoutTexts
{
    std::array<QString, LayoutFieldCount> fields;
    QVector<AreaCells> rows;
};

// A field or cell as a number: text that is not a number, and "nan" or "inf", read as 0.
float layoutNumber(const QString &text);
QString oneDecimal(float value); // "%.1f"

// The texts of a freshly opened editor: the form's fields and the rows A1 and A2.
LayoutTexts defaultLayoutTexts();

// The apply step: reads the texts, clamps them, writes them back with one decimal and fills
// `layout` and the first rows' `frameRect` and `displayRect`. More than 25 rows: false, and
// nothing changes.
bool applyLayoutTexts(LayoutTexts &texts, MultiAreaLayout &layout, AreaRecords &records);

// frameUnits and screenPixels of the first `areas` records; the display's extent maps onto
// the calibration area's width and height.
void updateAreaCoordinates(const MultiAreaLayout &layout, AreaRecords &records, int areaWidth,
                           int areaHeight);

// Equal full-height strips, left to right in row order, on the frame and on the display, from
// the layout of the last apply. Sets the cells of every row and the records of the first 25.
void autoArrangeAreas(const MultiAreaLayout &layout, LayoutTexts &texts, AreaRecords &records);

// The name of row `row` (counted from 0) in table column 0.
QString areaName(int row);
// The cells of an added row.
AreaCells addedAreaCells();
