#pragma once
// Byte encoders of the simulated frame: every input report it sends, built with explicit offsets
// and byte order. Kept apart from the host's decoders on purpose. Any thread; no state.

#include <QByteArray>
#include <QtGlobal>

#include <array>
#include <vector>

namespace FrameBytes {
constexpr int inputReportLength = 64;  // report id included
constexpr int outputReportLength = 63; // report id included
constexpr int adPieceDataMax = 61;     // 64 - id, type, count
constexpr int appPieceDataMax = 59;    // 64 - id, type, offset u16, count
constexpr int gainRecordLength = 107;
constexpr int deviceInfoLength = 16;
constexpr int cpuIdLength = 12;

constexpr quint8 commandReadInfo = 0x10;
constexpr quint8 commandReboot = 0x11;
constexpr quint8 commandCpuId = 0x16;
constexpr quint8 commandReadShipInfo = 0x17;
constexpr quint8 commandReadFactoryParam = 0x18;
constexpr quint8 commandReadUserParam = 0x19;
constexpr quint8 commandSetMode = 0x21;
constexpr quint8 commandReadAppParam = 0x22;
constexpr quint8 blockFactoryParam = 5;
constexpr quint8 blockUserParam = 6;
constexpr quint8 blockCalibration = 7;
constexpr quint8 blockFlag = 0x10;

constexpr quint8 pieceFirst = 0x30;
constexpr quint8 pieceMiddle = 0x31;
constexpr quint8 pieceLast = 0x32;
} // namespace FrameBytes

namespace FrameEncoder {

// Scan geometry written into every AD and touch frame header.
struct AdGeometry
{
    quint16 xLedCount = 120;
    quint16 yLedCount = 72;
    std::vector<qint16> xOffsets{0, -6, 6};
    std::vector<qint16> yOffsets{0, -4, 4};

    int xScanCount() const { return int(xOffsets.size()); }
    int yScanCount() const { return int(yOffsets.size()); }
    // F: bytes of all main rows, X rows first.
    int mainRowBytes() const { return xScanCount() * xLedCount + yScanCount() * yLedCount; }
    // Length of each of the 4 extra X (Y) rows of family 0x4_ frames: last offset + 1, or none.
    int extraXRowLength() const { return xOffsets.empty() ? 0 : qMax(0, xOffsets.back() + 1); }
    int extraYRowLength() const { return yOffsets.empty() ? 0 : qMax(0, yOffsets.back() + 1); }
};

struct TouchReport
{
    quint16 x = 0; // 0..32767 across the frame
    quint16 y = 0;
    quint16 width = 0;
    quint16 height = 0;
    quint8 id = 0;
    quint8 status = 9; // 9 touching, 8 released
};

quint8 byteSum(const quint8 *data, int length);

// [inputId, type, 0, record...] zero padded to 64 bytes; a longer record is cut to 61 bytes.
QByteArray bootReply(quint8 inputId, quint8 type, const QByteArray &record);
// A 107-byte gain record over two reports: [id, type, 0, rec0..60] and rec61..106 with rec61
// replaced by the input id (the host keeps only reports that start with it).
std::array<QByteArray, 2> gainRecordReplies(quint8 inputId, quint8 type, const QByteArray &record);
// Ship information record: CPU id, u32 LE time, then the NUL-ended texts within the report.
QByteArray shipInfoRecord(const QByteArray &cpuId, quint32 shipTime, const QByteArray &serial,
                          const QByteArray &model, const QByteArray &customModel, bool noTexts);
// The application parameter block as pieces [id, 0x22, offset u16 LE, count, data] then the end
// report [id, endType, 0, 0, 0xFF, sum8 + sumError].
std::vector<QByteArray> appReply(quint8 inputId, const QByteArray &block, quint8 endType = 0x22,
                                 int sumError = 0);

// Header: type, 0, 0, u16 counter, scan counts, LED counts, offsets (twice unless family 0x0_).
QByteArray adHeader(quint8 type, quint16 counter, const AdGeometry &geometry);
// Header + body + 8-bit sum of both.
QByteArray adFrame(quint8 type, quint16 counter, const AdGeometry &geometry,
                   const QByteArray &body);
// Kind-3 body: count, then 10 bytes per point.
QByteArray touchBody(const std::vector<TouchReport> &points);
// One joined frame as first, middle and last pieces of at most pieceData bytes; the last piece
// carries what is left and may be empty.
std::vector<QByteArray> pieces(quint8 inputId, const QByteArray &frame,
                               int pieceData = FrameBytes::adPieceDataMax);
// Stores the 8-bit sum of all bytes but the last into the last byte.
void resum(QByteArray &frame);
} // namespace FrameEncoder
