/*
 * Builds the byte images of the input reports a simulated frame sends. These are boot-style
 * replies that carry a record after a three-byte prefix, a gain record split across two reports,
 * and the application parameter block cut into addressed pieces followed by a sum report. It also
 * builds AD and touch frames, each a header plus body plus 8-bit sum, which pieces() then splits
 * into first, middle and last reports. Each report starts as 64 zero bytes with the input id and
 * type in bytes 0 and 1, and every 16-bit field is written little-endian. No function keeps state.
 */
#include "sim/frameencoder.h"

#include <QtEndian>

#include <cstring>

namespace {
QByteArray emptyReport(quint8 inputId, quint8 type)
{
    QByteArray report(FrameBytes::inputReportLength, '\0');
    report[0] = char(inputId);
    report[1] = char(type);
    return report;
}

void putU16(QByteArray &bytes, int offset, quint16 value)
{
    qToLittleEndian<quint16>(value, reinterpret_cast<uchar *>(bytes.data()) + offset);
}
} // namespace

namespace FrameEncoder {

// Adds in 32 bits and keeps the low byte, so the result is the sum modulo 256. Bytes 0xF0 and 0x20
// give 0x10; a length of 0 gives 0.
quint8 byteSum(const quint8 *data, int length)
{
    quint32 sum = 0;
    for (int index = 0; index < length; ++index)
        sum += data[index];
    return quint8(sum);
}

QByteArray bootReply(quint8 inputId, quint8 type, const QByteArray &record)
{
    QByteArray report = emptyReport(inputId, type);
    // At most 61 bytes (64 − 3) are copied from offset 3; a shorter record leaves the rest zero.
    const int length = qMin(record.size(), FrameBytes::inputReportLength - 3);
    std::memcpy(report.data() + 3, record.constData(), size_t(length));
    return report;
}

std::array<QByteArray, 2> gainRecordReplies(quint8 inputId, quint8 type, const QByteArray &record)
{
    // The record is cut or zero-padded to 107 bytes. Bytes 0 to 60 go into the first report from
    // offset 3. Bytes 61 to 106, which are 46 bytes, fill the second report from offset 0.
    QByteArray padded = record.left(FrameBytes::gainRecordLength);
    padded.append(QByteArray(FrameBytes::gainRecordLength - padded.size(), '\0'));
    QByteArray first = bootReply(inputId, type, padded.left(61));
    QByteArray second(FrameBytes::inputReportLength, '\0');
    std::memcpy(second.data(), padded.constData() + 61, size_t(FrameBytes::gainRecordLength - 61));
    second[0] = char(inputId);
    return {first, second};
}

QByteArray shipInfoRecord(const QByteArray &cpuId, quint32 shipTime, const QByteArray &serial,
                          const QByteArray &model, const QByteArray &customModel, bool noTexts)
{
    // The record sits at report byte 3, so 61 bytes fit: 12 CPU id, 4 time, 45 of texts.
    QByteArray record = cpuId.left(FrameBytes::cpuIdLength);
    // The CPU id is cut or zero-padded to exactly 12 bytes, so the time always lands at record
    // bytes 12 to 15.
    record.append(QByteArray(FrameBytes::cpuIdLength - record.size(), '\0'));
    QByteArray time(4, '\0');
    qToLittleEndian<quint32>(shipTime, reinterpret_cast<uchar *>(time.data()));
    record.append(time);
    QByteArray texts;
    if (noTexts) {
        // With noTexts the text area is a single 0xFF byte in place of the three strings.
        texts = QByteArray(1, char(0xFF));
    } else {
        texts = serial + '\0' + model + '\0' + customModel + '\0';
    }
    // 12 + 4 + 45 = 61 bytes, which is exactly what bootReply can carry. Longer texts are cut, so
    // their later NUL terminators may be lost.
    record.append(texts.left(45));
    return record;
}

std::vector<QByteArray> appReply(quint8 inputId, const QByteArray &block, quint8 endType,
                                 int sumError)
{
    std::vector<QByteArray> reports;
    // Each piece carries up to 59 bytes, since data starts at offset 5 and 5 + 59 = 64. A 200-byte
    // block gives offsets 0, 59, 118 and 177 with counts 59, 59, 59 and 23. An empty block sends
    // only the end report.
    for (int offset = 0; offset < block.size(); offset += FrameBytes::appPieceDataMax) {
        const int count = qMin(FrameBytes::appPieceDataMax, block.size() - offset);
        QByteArray piece = emptyReport(inputId, FrameBytes::commandReadAppParam);
        putU16(piece, 2, quint16(offset));
        piece[4] = char(count);
        std::memcpy(piece.data() + 5, block.constData() + offset, size_t(count));
        reports.push_back(piece);
    }
    QByteArray end = emptyReport(inputId, endType);
    end[4] = char(0xFF);
    // The sum is taken over the whole block and sumError is added before cutting to a byte, so any
    // non-zero sumError makes the sum disagree.
    end[5] =
        char(byteSum(reinterpret_cast<const quint8 *>(block.constData()), block.size()) + sumError);
    reports.push_back(end);
    return reports;
}

QByteArray adHeader(quint8 type, quint16 counter, const AdGeometry &geometry)
{
    const int rows = geometry.xScanCount() + geometry.yScanCount();
    // Frames of family 0x0_ list the scan offsets once; every other family lists them twice. With
    // the default 3 + 3 scans the header is 11 + 2·6·1 = 23 bytes for 0x0_ and 11 + 2·6·2 = 35
    // bytes otherwise.
    const int sets = (type & 0xF0) == 0 ? 1 : 2;
    QByteArray header(11 + 2 * rows * sets, '\0');
    header[0] = char(type);
    putU16(header, 3, counter);
    header[5] = char(geometry.xScanCount());
    header[6] = char(geometry.yScanCount());
    putU16(header, 7, geometry.xLedCount);
    putU16(header, 9, geometry.yLedCount);
    int offset = 11;
    for (int set = 0; set < sets; ++set) {
        for (qint16 scan : geometry.xOffsets) {
            // Offsets are stored as their u16 bit pattern, so −6 is written as 0xFFFA.
            putU16(header, offset, quint16(scan));
            offset += 2;
        }
        for (qint16 scan : geometry.yOffsets) {
            putU16(header, offset, quint16(scan));
            offset += 2;
        }
    }
    return header;
}

QByteArray adFrame(quint8 type, quint16 counter, const AdGeometry &geometry, const QByteArray &body)
{
    QByteArray frame = adHeader(type, counter, geometry);
    frame.reserve(frame.size() + body.size() + 1);
    frame.append(body);
    // The appended zero only reserves the last byte; resum then writes the sum of the header and
    // body into it.
    frame.append('\0');
    resum(frame);
    return frame;
}

QByteArray touchBody(const std::vector<TouchReport> &points)
{
    // Each point takes 10 bytes after the count byte, so three points make a 31-byte body.
    QByteArray body(1 + 10 * int(points.size()), '\0');
    body[0] = char(quint8(points.size()));
    int offset = 1;
    for (const TouchReport &point : points) {
        putU16(body, offset, point.x);
        putU16(body, offset + 2, point.y);
        putU16(body, offset + 4, point.width);
        putU16(body, offset + 6, point.height);
        body[offset + 8] = char(point.id);
        body[offset + 9] = char(point.status);
        offset += 10;
    }
    return body;
}

// The first report is always of the first type, even when the whole frame fits in it. A 35-byte
// frame therefore goes out as a first piece of 35 bytes and a last piece of 0 bytes. A 150-byte
// frame goes as first 61, middle 61, last 28. A 122-byte frame goes as first 61, last 61.
std::vector<QByteArray> pieces(quint8 inputId, const QByteArray &frame, int pieceData)
{
    std::vector<QByteArray> reports;
    int offset = 0;
    bool first = true;
    for (;;) {
        const int left = frame.size() - offset;
        // Whatever fits in one piece after the first goes out as the last piece.
        const bool last = !first && left <= pieceData;
        const quint8 type = first ? FrameBytes::pieceFirst
                                  : (last ? FrameBytes::pieceLast : FrameBytes::pieceMiddle);
        const int count = qMin(left, pieceData);
        QByteArray report = emptyReport(inputId, type);
        // The count goes in byte 2 and the data starts at byte 3, so a full piece fills all 64
        // bytes.
        report[2] = char(count);
        std::memcpy(report.data() + 3, frame.constData() + offset, size_t(count));
        reports.push_back(report);
        offset += count;
        if (last)
            break;
        first = false;
    }
    return reports;
}

void resum(QByteArray &frame)
{
    // An empty frame is left as it is. A one-byte frame gets the sum of no bytes, which is 0.
    if (frame.isEmpty())
        return;
    frame[frame.size() - 1] =
        char(byteSum(reinterpret_cast<const quint8 *>(frame.constData()), frame.size() - 1));
}

} // namespace FrameEncoder
