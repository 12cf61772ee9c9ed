/*
 * Converts a CalibrationBlock to and from the frame's byte layout, every field at a fixed
 * little-endian offset, and wraps it in the flash image and the coefficient export. toBytes and
 * fromBytes walk the same offsets: the header at 0..13, 25 sets of 32 bytes from 14, the touch
 * range at 806, the layout at 822 and 25 area rects from 850 to the block's end at 1250. The image
 * path fills 0xFF, writes the block, then lets storeBlockCrc put the word CRC in the region's last
 * four bytes.
 */
#include "calibration/calibrationblock.h"

#include "calibration/crc32words.h"

#include <QtEndian>

#include <cstring>

namespace {
// Copies the float's bytes into a word without numeric conversion, so the stored value keeps its
// exact bit pattern.
quint32 floatBits(float value)
{
    quint32 bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

float bitsFloat(quint32 bits)
{
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// qToLittleEndian writes byte by byte, so unaligned offsets such as 6 and 10 work, and the byte
// order is the same on any host.
void putWord(quint8 *out, int offset, quint32 value)
{
    qToLittleEndian(value, out + offset);
}

void putFloat(quint8 *out, int offset, float value)
{
    putWord(out, offset, floatBits(value));
}

quint32 word(const quint8 *data, int offset)
{
    return qFromLittleEndian<quint32>(data + offset);
}

// Four words x0, y0, x1, y1; the cast keeps a negative value's two's-complement bits, and rectAt
// casts them back.
void putRect(quint8 *out, int offset, const std::array<qint32, 4> &rect)
{
    for (int i = 0; i < 4; ++i)
        putWord(out, offset + 4 * i, quint32(rect[size_t(i)]));
}

std::array<qint32, 4> rectAt(const quint8 *data, int offset)
{
    std::array<qint32, 4> rect;
    for (int i = 0; i < 4; ++i)
        rect[size_t(i)] = qint32(word(data, offset + 4 * i));
    return rect;
}
} // namespace

void CalibrationBlock::setFixedFields()
{
    fixedByte4 = 2;
    fixedByte5 = 2;
    fixedWord6 = 0x4000;
    fixedWord10 = 0x4000;
}

// Each set is six floats (24 bytes) and 8 spare bytes; set i starts at 14 + 32·i, so set 24 spans
// 782..813.
void CalibrationBlock::toBytes(quint8 *out) const
{
    putWord(out, 0, mode);
    out[4] = fixedByte4;
    out[5] = fixedByte5;
    putWord(out, 6, fixedWord6);
    putWord(out, 10, fixedWord10);
    for (int i = 0; i < CALIBRATION_SETS; ++i) {
        const int offset = CALIBRATION_SETS_OFFSET + CALIBRATION_SET_STRIDE * i;
        for (int j = 0; j < 6; ++j)
            putFloat(out, offset + 4 * j, k[size_t(i)].K[size_t(j)]);
        std::memcpy(out + offset + 24, k[size_t(i)].spare.data(), 8);
    }
    // After the sets: the range overwrites set 24's spare bytes.
    putRect(out, CALIBRATION_TOUCH_RANGE_OFFSET, touchRange);
    const float layoutValues[6] = {layout.touchx, layout.touchy,   layout.dispx,
                                   layout.dispy,  layout.dispxoff, layout.dispyoff};
    for (int j = 0; j < 6; ++j)
        putFloat(out, CALIBRATION_LAYOUT_OFFSET + 4 * j, layoutValues[j]);
    putWord(out, CALIBRATION_LAYOUT_OFFSET + 24, quint32(layout.areas));
    for (int i = 0; i < CALIBRATION_SETS; ++i)
        putRect(out, CALIBRATION_AREA_RECT_OFFSET + 16 * i, areaRect[size_t(i)]);
}

QByteArray CalibrationBlock::toBytes() const
{
    QByteArray bytes(CALIBRATION_BLOCK_SIZE, '\0');
    toBytes(reinterpret_cast<quint8 *>(bytes.data()));
    return bytes;
}

// Bytes past CALIBRATION_BLOCK_SIZE are ignored. Bytes 806..813 are read both as set 24's spare
// bytes and as the touch range's x0 and y0, so the two agree after parsing.
std::optional<CalibrationBlock> CalibrationBlock::fromBytes(const quint8 *data, int length)
{
    if (!data || length < CALIBRATION_BLOCK_SIZE)
        return std::nullopt;
    CalibrationBlock block;
    block.mode = word(data, 0);
    block.fixedByte4 = data[4];
    block.fixedByte5 = data[5];
    block.fixedWord6 = word(data, 6);
    block.fixedWord10 = word(data, 10);
    for (int i = 0; i < CALIBRATION_SETS; ++i) {
        const int offset = CALIBRATION_SETS_OFFSET + CALIBRATION_SET_STRIDE * i;
        for (int j = 0; j < 6; ++j)
            block.k[size_t(i)].K[size_t(j)] = bitsFloat(word(data, offset + 4 * j));
        std::memcpy(block.k[size_t(i)].spare.data(), data + offset + 24, 8);
    }
    block.touchRange = rectAt(data, CALIBRATION_TOUCH_RANGE_OFFSET);
    float *layoutValues[6] = {&block.layout.touchx, &block.layout.touchy,   &block.layout.dispx,
                              &block.layout.dispy,  &block.layout.dispxoff, &block.layout.dispyoff};
    for (int j = 0; j < 6; ++j)
        *layoutValues[j] = bitsFloat(word(data, CALIBRATION_LAYOUT_OFFSET + 4 * j));
    block.layout.areas = qint32(word(data, CALIBRATION_LAYOUT_OFFSET + 24));
    for (int i = 0; i < CALIBRATION_SETS; ++i)
        block.areaRect[size_t(i)] = rectAt(data, CALIBRATION_AREA_RECT_OFFSET + 16 * i);
    return block;
}

// Parses an all-0xFF buffer with only mode zeroed, so every field except the fixed ones and set 0
// holds all-ones bytes (rect words read as -1). fromBytes cannot fail here because the length is
// exactly the block size.
CalibrationBlock CalibrationBlock::restoreDefault()
{
    QByteArray bytes(CALIBRATION_BLOCK_SIZE, char(0xFF));
    auto *data = reinterpret_cast<quint8 *>(bytes.data());
    putWord(data, 0, 0);
    CalibrationBlock block = *fromBytes(data, CALIBRATION_BLOCK_SIZE);
    block.setFixedFields();
    block.k[0].K = identityCoefficients();
    return block;
}

Coefficients identityCoefficients()
{
    return {1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f};
}

// Other sets, the layout and the area rects keep their values; only the mode bits, the fixed
// fields, set 0 and the range change.
void setSingleAreaBlock(CalibrationBlock &block, const Coefficients &k,
                        const std::optional<std::array<qint32, 4>> &range)
{
    block.mode |= CALIBRATION_MODE_CALIBRATED;
    block.mode &= ~CALIBRATION_MODE_MULTI_AREA;
    block.setFixedFields();
    block.k[0].K = k;
    if (range) {
        block.mode |= CALIBRATION_MODE_TOUCH_RANGE;
        block.touchRange = *range;
    } else {
        block.mode &= ~CALIBRATION_MODE_TOUCH_RANGE;
    }
}

// Example: 1252 and 1254 fail (too small or not a multiple of 4), 1256 is the smallest accepted
// size and 2048 the largest.
bool calibrationImageSizeValid(quint32 size)
{
    return size % 4 == 0 && size >= CALIBRATION_BLOCK_SIZE + 4 && size <= CALIBRATION_IMAGE_SIZE;
}

// All 2048 bytes are filled even for a smaller size. For size 1256 the CRC covers 313 words (bytes
// 0..1251) and lands at 1252.
bool buildCalibrationImage(const CalibrationBlock &block, quint32 size, quint8 *image)
{
    if (!calibrationImageSizeValid(size))
        return false;
    std::memset(image, 0xFF, CALIBRATION_IMAGE_SIZE);
    block.toBytes(image);
    return storeBlockCrc(image, int(size));
}

QByteArray calibrationCfg(const CalibrationBlock &block)
{
    // Built in a plain array: written through a QByteArray's data(), the compiler also follows
    // the path of the shared empty array and warns of a write past it.
    std::array<quint8, CALIBRATION_CFG_SIZE> data{};
    // The coefficients take bytes 0..23, then byte 24 holds the CRC of those six words.
    for (int j = 0; j < 6; ++j)
        putFloat(data.data(), 4 * j, block.k[0].K[size_t(j)]);
    putWord(data.data(), 24, crc32Words(data.data(), 6));
    return QByteArray(reinterpret_cast<const char *>(data.data()), int(data.size()));
}
