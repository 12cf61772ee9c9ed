#pragma once
// Fields of a flash block read back by offset, little-endian, for tests that check blocks.

#include <QByteArray>
#include <QtEndian>

#include <array>
#include <cstring>

inline float floatAt(const QByteArray &bytes, int offset)
{
    const quint32 bits = qFromLittleEndian<quint32>(bytes.constData() + offset);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Four i32: x0, y0, x1, y1.
inline std::array<qint32, 4> rectAt(const QByteArray &bytes, int offset)
{
    std::array<qint32, 4> rect;
    for (int i = 0; i < 4; ++i)
        rect[size_t(i)] = qFromLittleEndian<qint32>(bytes.constData() + offset + 4 * i);
    return rect;
}
