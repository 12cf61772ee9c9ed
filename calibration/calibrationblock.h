#pragma once
// The calibration parameter block the frame keeps in its flash, the flash image that carries
// it, and the coefficient export file. Explicit offsets, little-endian. Any thread.

#include "calibration/calibrationarithmetic.h"
#include "calibration/multiarealayout.h"

#include <QByteArray>
#include <QtGlobal>

#include <array>
#include <optional>

constexpr int CALIBRATION_BLOCK_SIZE = 1250;
constexpr int CALIBRATION_IMAGE_SIZE = 2048;
constexpr int CALIBRATION_CFG_SIZE = 28;
constexpr int CALIBRATION_SETS = 25;

// Mode bits.
constexpr quint32 CALIBRATION_MODE_CALIBRATED = 0x1;
constexpr quint32 CALIBRATION_MODE_TOUCH_RANGE = 0x2; // touchRange holds the window area
constexpr quint32 CALIBRATION_MODE_MULTI_AREA = 0x4;

// Offsets in the block.
constexpr int CALIBRATION_SETS_OFFSET = 14;
constexpr int CALIBRATION_SET_STRIDE = 32;
constexpr int CALIBRATION_TOUCH_RANGE_OFFSET = 806;
constexpr int CALIBRATION_LAYOUT_OFFSET = 822;
constexpr int CALIBRATION_AREA_RECT_OFFSET = 850;

struct CoefficientSet
{
    Coefficients K{};
    std::array<quint8, 8> spare{}; // no operation writes them
};

// Multi-area layout: frame and display sizes, the display's offset, the number of areas.
using AreaLayout = MultiAreaLayout;

struct CalibrationBlock
{
    quint32 mode = 0;
    quint8 fixedByte4 = 2;
    quint8 fixedByte5 = 2;
    quint32 fixedWord6 = 0x4000;
    quint32 fixedWord10 = 0x4000;
    std::array<CoefficientSet, CALIBRATION_SETS> k{};
    // x0, y0, x1, y1. Its first 8 bytes are also set 24's spare bytes: the range wins.
    std::array<qint32, 4> touchRange{};
    AreaLayout layout;
    std::array<std::array<qint32, 4>, CALIBRATION_SETS> areaRect{};

    // The bytes 4..13 every block carries.
    void setFixedFields();
    // `out` holds CALIBRATION_BLOCK_SIZE bytes.
    void toBytes(quint8 *out) const;
    QByteArray toBytes() const;
    static std::optional<CalibrationBlock> fromBytes(const quint8 *data, int length);

    // The block that maps touches unchanged: mode 0, set 0 the identity, 0xFF in every byte
    // that is not fixed.
    static CalibrationBlock restoreDefault();
};

// The identity coefficients.
Coefficients identityCoefficients();

// The single-area form of `block`: calibrated, not multi-area, the fixed fields, set 0 = k;
// with `range` the touch range is set and flagged, without it the flag is cleared.
void setSingleAreaBlock(CalibrationBlock &block, const Coefficients &k,
                        const std::optional<std::array<qint32, 4>> &range);

// A calibration region size the image can carry: a multiple of 4 that holds the block and the
// CRC and fits in CALIBRATION_IMAGE_SIZE.
bool calibrationImageSizeValid(quint32 size);

// The flash image: 0xFF, the block at 0, the CRC of the first size/4 - 1 words at size - 4.
// `image` holds CALIBRATION_IMAGE_SIZE bytes. False, writing nothing, for an invalid size.
bool buildCalibrationImage(const CalibrationBlock &block, quint32 size, quint8 *image);

// The 28-byte export: the six coefficients of set 0, then their word CRC.
QByteArray calibrationCfg(const CalibrationBlock &block);
