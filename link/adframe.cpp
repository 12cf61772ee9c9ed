/*
 * Decodes joined AD frames. checkAdFrame tests the length, the 8-bit sum and the family;
 * parseAdHeader then reads and bounds the header, and bodyFits checks that the body holds the rows
 * the header announces. An accepted frame points into the caller's bytes instead of copying them.
 * Touch frame bodies are decoded separately by readTouchPoints into a fixed array of points.
 */
#include "link/adframe.h"

#include <QtEndian>

bool adFamilyHandled(int family)
{
    return family == AD_FAMILY_SINGLE || family == AD_FAMILY_DOUBLE || family == AD_FAMILY_PARTIAL
        || family == AD_FAMILY_EXTENDED;
}

bool adFamilyHasTwoOffsetSets(int family)
{
    return family != AD_FAMILY_SINGLE;
}

int adHeaderLength(quint8 type, int xScanCount, int yScanCount)
{
    // Example: a two-set type with 2 X and 2 Y scans gives 11 + 4 * 4 = 27 bytes.
    const int perScan = adFamilyHasTwoOffsetSets(type & 0xF0) ? 4 : 2;
    return AD_HEADER_FIXED_BYTES + perScan * (xScanCount + yScanCount);
}

qint64 adLayoutBytes(int xScanCount, int yScanCount, int xLedCount, int yLedCount)
{
    // Done in 64 bits so products with up to 65535 LEDs stay exact. Example: 2 X scans of 100 and
    // 2 Y scans of 60 give 320 main and 640 extra bytes, so 6*320 + 5*640 = 5120.
    const qint64 mainBytes = qint64(xScanCount) * xLedCount + qint64(yScanCount) * yLedCount;
    const qint64 extraBytes = qint64(AD_EXTRA_ROWS_PER_AXIS) * (qint64(xLedCount) + yLedCount);
    return 6 * mainBytes + 5 * extraBytes;
}

bool AdFrameHeader::sameGeometry(const AdFrameHeader &other) const
{
    if (xScanCount != other.xScanCount || yScanCount != other.yScanCount
        || xLedCount != other.xLedCount || yLedCount != other.yLedCount)
        return false;
    for (int i = 0; i < scanCount(); ++i) {
        if (offsets[i] != other.offsets[i])
            return false;
    }
    return true;
}

namespace {
bool refuse(QString *problem, const QString &text)
{
    if (problem)
        *problem = text;
    return false;
}

// Kinds whose body carries the rows of the layout. Partial sample frames carry their own list.
bool bodyCarriesRows(const AdFrameHeader &header)
{
    const int kind = header.kind();
    if (kind == AD_KIND_SAMPLES)
        return header.family() != AD_FAMILY_PARTIAL;
    // Touch frames and other kinds get no body check here.
    return kind == AD_KIND_MIN_REFERENCE || kind == AD_KIND_MAX_REFERENCE;
}

bool bodyFits(const AdFrameHeader &header, int bodyLength, QString *problem)
{
    // A touch frame of no bytes announces no points: it clears them like any other.
    if (!bodyCarriesRows(header))
        return true;
    qint64 needed = header.mainRowBytes();
    // Example: a last X offset of 5 and a last Y offset of -2 add 4 * (6 + 0) = 24 bytes.
    if (header.family() == AD_FAMILY_EXTENDED)
        needed += header.extraRowBytes();
    if (bodyLength < needed)
        return refuse(problem, QStringLiteral("body of %1 bytes, the header needs %2").arg(bodyLength).arg(needed));
    return true;
}
} // namespace

std::optional<AdFrameHeader> parseAdHeader(const quint8 *data, int length, QString *problem)
{
    if (!data || length < AD_HEADER_FIXED_BYTES) {
        refuse(problem, QStringLiteral("header of %1 bytes").arg(length));
        return std::nullopt;
    }
    AdFrameHeader header;
    header.type = data[0];
    header.byte1 = data[1];
    header.byte2 = data[2];
    header.word3 = qFromLittleEndian<quint16>(data + 3);
    header.xScanCount = data[5];
    header.yScanCount = data[6];
    header.xLedCount = qFromLittleEndian<quint16>(data + 7);
    header.yLedCount = qFromLittleEndian<quint16>(data + 9);
    if (header.xScanCount > AD_MAX_SCANS_PER_AXIS || header.yScanCount > AD_MAX_SCANS_PER_AXIS) {
        refuse(problem, QStringLiteral("%1 X and %2 Y scans").arg(header.xScanCount).arg(header.yScanCount));
        return std::nullopt;
    }
    // Checked before the offsets are read, so every offset lies inside data.
    if (header.length() > length) {
        refuse(problem, QStringLiteral("header of %1 bytes in %2").arg(header.length()).arg(length));
        return std::nullopt;
    }
    const qint64 layout = adLayoutBytes(header.xScanCount, header.yScanCount, header.xLedCount, header.yLedCount);
    if (layout > AD_SAMPLE_BUFFER_BYTES) {
        refuse(problem, QStringLiteral("layout of %1 bytes").arg(layout));
        return std::nullopt;
    }
    const int scans = header.scanCount();
    const quint8 *offsetBytes = data + AD_HEADER_FIXED_BYTES;
    // X offsets come first, then Y; a second set, when the family has one, follows the whole first
    // set.
    for (int i = 0; i < scans; ++i)
        header.offsets[i] = qFromLittleEndian<qint16>(offsetBytes + 2 * i);
    if (header.twoOffsetSets()) {
        for (int i = 0; i < scans; ++i)
            header.secondOffsets[i] = qFromLittleEndian<qint16>(offsetBytes + 2 * (scans + i));
    }
    return header;
}

AdFrameCheck checkAdFrame(const quint8 *data, int length)
{
    AdFrameCheck check;
    // The header length comes from the raw type and scan count bytes, which 12 bytes make
    // readable; it must fit before the sum byte.
    if (!data || length < AD_MIN_FRAME_BYTES || adHeaderLength(data[0], data[5], data[6]) > length - 1)
        return check;

    quint8 sum = 0;
    // Wrapping 8-bit sum of every byte but the last. Example: bytes adding to 0x1F3 give 0xF3.
    for (int i = 0; i < length - 1; ++i)
        sum = quint8(sum + data[i]);
    if (sum != data[length - 1]) {
        check.status = AdFrameStatus::BadSum;
        check.receivedSum = data[length - 1];
        check.computedSum = sum;
        return check;
    }
    check.family = data[0] & 0xF0;
    if (!adFamilyHandled(check.family)) {
        check.status = AdFrameStatus::IgnoredFamily;
        return check;
    }

    // Set before parsing, so any refusal below returns BadHeader with problem filled.
    check.status = AdFrameStatus::BadHeader;
    const std::optional<AdFrameHeader> header = parseAdHeader(data, length - 1, &check.problem);
    if (!header)
        return check;
    const int headerLength = header->length();
    const int bodyLength = length - 1 - headerLength;
    if (!bodyFits(*header, bodyLength, &check.problem))
        return check;

    check.status = AdFrameStatus::Accepted;
    check.frame.header = *header;
    // The body is not copied, so the frame is usable only while data is.
    check.frame.body = data + headerLength;
    check.frame.bodyLength = bodyLength;
    check.frame.sum = data[length - 1];
    return check;
}

TouchPointReport parseTouchPointReport(const quint8 *data)
{
    TouchPointReport report;
    report.x = qFromLittleEndian<quint16>(data);
    report.y = qFromLittleEndian<quint16>(data + 2);
    report.width = qFromLittleEndian<quint16>(data + 4);
    report.height = qFromLittleEndian<quint16>(data + 6);
    report.id = data[8];
    report.status = data[9];
    return report;
}

int readTouchPoints(const quint8 *body, int bodyLength, std::array<TouchPoint, MAX_TOUCH_POINTS> &points)
{
    // Cleared first, so a short or empty body leaves no points from a previous frame.
    points.fill(TouchPoint());
    if (!body || bodyLength < 1)
        return 0;
    const int announced = body[0];
    int copied = 0;
    // Stops at the announced count, at 64, or when the next 10-byte report would pass the body.
    // Example: a 25-byte body holds 2 whole reports (ending at 11 and 21), so no third is read.
    while (copied < announced && copied < MAX_TOUCH_POINTS
           && 1 + (copied + 1) * TOUCH_POINT_REPORT_BYTES <= bodyLength) {
        const TouchPointReport report = parseTouchPointReport(body + 1 + copied * TOUCH_POINT_REPORT_BYTES);
        TouchPoint &point = points[copied];
        // The unsigned fields become signed 16-bit values; values above 32767 turn negative.
        point.x = qint16(report.x);
        point.y = qint16(report.y);
        point.width = qint16(report.width);
        point.height = qint16(report.height);
        point.id = report.id;
        point.status = report.status;
        ++copied;
    }
    return copied;
}
