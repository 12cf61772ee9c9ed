/*
 * Fills a calibration block for a multi-area run from the touch range, the applied layout and each
 * area's frame-unit rectangle, and builds the text the run shows of those ranges. The mode bits,
 * fixed fields, range and layout are written first, then one rotated rectangle per area.
 */
#include "calibration/multiareablock.h"

#include <algorithm>

QString setMultiAreaBlock(CalibrationBlock &block, const std::array<qint32, 4> &touchRange,
                          const MultiAreaLayout &layout, const AreaRecords &records,
                          short direction)
{
    block.mode |= CALIBRATION_MODE_CALIBRATED;
    block.fixedByte4 = 2;
    block.fixedWord6 = 0x4000;
    block.fixedWord10 = 0x4000;
    block.touchRange = touchRange;
    QString text = QStringLiteral("(%1,%2) to (%3,%4)\n")
                       .arg(touchRange[0])
                       .arg(touchRange[1])
                       .arg(touchRange[2])
                       .arg(touchRange[3]);
    block.mode &= ~CALIBRATION_MODE_TOUCH_RANGE;
    block.mode |= CALIBRATION_MODE_MULTI_AREA;
    block.layout = layout;
    // Clamped to 0..25, so a negative or oversized count in the layout never indexes past the 25
    // records.
    const int areas = std::clamp<int>(layout.areas, 0, maxAreaCount);
    for (int i = 0; i < areas; ++i) {
        std::array<qint32, 4> rect = records[size_t(i)].frameUnits;
        rotateAreaRect(rect, direction);
        block.areaRect[size_t(i)] = rect;
        text += QString::asprintf("%d: x0=%d, y0=%d, x1=%d, y1=%d\n", i, rect[0], rect[1],
                                  rect[2], rect[3]);
    }
    return text;
}
