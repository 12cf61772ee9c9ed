#pragma once
// The multi-area form of the calibration block: every area's rectangle in frame units beside
// the layout, with one coefficient set per area (which the run fits into the block itself).
// Any thread (no shared state).

#include "calibration/calibrationblock.h"
#include "calibration/multiarealayout.h"

#include <QString>

#include <array>

// Mode bits 0 and 2 set and bit 1 cleared (the others as the block holds them); byte 4 and
// the two fixed words; the touch range as given, not rotated; the layout; and for each area
// below the layout's count its frameUnits turned by the direction. Byte 5, the coefficient sets
// and the rectangles of further areas keep what the block held. Returns the range lines the
// run shows: "(x0,y0) to (x1,y1)\n" and "i: x0=.., y0=.., x1=.., y1=..\n" per area.
QString setMultiAreaBlock(CalibrationBlock &block, const std::array<qint32, 4> &touchRange,
                          const MultiAreaLayout &layout, const AreaRecords &records,
                          short direction);
