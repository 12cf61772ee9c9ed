/*
 * Holds the fields of one joined AD frame and lays them out as bytes: header() writes the 11-byte
 * fixed header and then one signed 16-bit little-endian offset per scan, twice when the type's
 * high nibble is set. frame() adds a body and the trailing byte sum, and rows() makes a body with
 * every main-row byte at one value. shaped() sets type and geometry in one call.
 */
#pragma once
// Builds joined AD frames for the link's tests, byte by byte as the frame sends them.

#include <QByteArray>
#include <QVector>
#include <QtEndian>

struct AdFrameBuilder
{
    quint8 type = 0x10;
    quint8 byte1 = 0;
    quint8 byte2 = 0;
    quint16 word3 = 0;
    int xScans = 1;
    int yScans = 1;
    int xLeds = 4;
    int yLeds = 3;
    QVector<qint16> offsets;       // missing entries are 0
    QVector<qint16> secondOffsets; // two-set forms only

    static AdFrameBuilder shaped(quint8 type, int xScans, int xLeds, int yScans, int yLeds,
                                 const QVector<qint16> &offsets = {})
    {
        AdFrameBuilder b;
        b.type = type;
        b.xScans = xScans;
        b.xLeds = xLeds;
        b.yScans = yScans;
        b.yLeds = yLeds;
        b.offsets = offsets;
        return b;
    }

    int scans() const { return xScans + yScans; }
    int mainBytes() const { return xScans * xLeds + yScans * yLeds; }
    // Types 0x00 to 0x0F carry one offset set; any type with a high nibble, such as 0x10 or 0x40,
    // carries two.
    bool twoSets() const { return (type & 0xF0) != 0; }

    QByteArray header() const
    {
        // Byte 0 is the type, bytes 1 and 2 the two loose bytes, 3-4 word3, 5 xScans, 6 yScans,
        // 7-8 xLeds, 9-10 yLeds; counts are cut to a byte or 16 bits without a check.
        QByteArray bytes(11, '\0');
        bytes[0] = char(type);
        bytes[1] = char(byte1);
        bytes[2] = char(byte2);
        qToLittleEndian<quint16>(word3, bytes.data() + 3);
        bytes[5] = char(xScans);
        bytes[6] = char(yScans);
        qToLittleEndian<quint16>(quint16(xLeds), bytes.data() + 7);
        qToLittleEndian<quint16>(quint16(yLeds), bytes.data() + 9);
        auto appendSet = [&](const QVector<qint16> &set) {
            for (int i = 0; i < scans(); ++i) {
                char value[2];
                qToLittleEndian<qint16>(i < set.size() ? set[i] : 0, value);
                bytes.append(value, 2);
            }
        };
        appendSet(offsets);
        if (twoSets())
            appendSet(secondOffsets);
        return bytes;
    }

    // Header, body and the byte sum.
    QByteArray frame(const QByteArray &body) const { return withSum(header() + body); }

    // Main rows all at one value.
    QByteArray rows(quint8 value) const { return QByteArray(mainBytes(), char(value)); }

    // The sum wraps modulo 256, e.g. bytes 0x10 and 0xF5 give 0x05.
    static QByteArray withSum(QByteArray bytes)
    {
        quint8 sum = 0;
        for (char c : bytes)
            sum = quint8(sum + quint8(c));
        bytes.append(char(sum));
        return bytes;
    }
};

// The pointer is valid only while the array lives unchanged.
inline const quint8 *bytesOf(const QByteArray &bytes)
{
    return reinterpret_cast<const quint8 *>(bytes.constData());
}
