#pragma once
// AD frames as the frame streams them once their pieces are joined: a header with the scan
// geometry, a body, and a last byte that is the 8-bit sum of all bytes before it.
// Everything here is plain decoding; every count, length and offset is checked before use.

#include <QString>
#include <QtGlobal>

#include <algorithm>
#include <array>
#include <optional>

// Kinds (low nibble of the type byte).
constexpr int AD_KIND_SAMPLES = 0;
constexpr int AD_KIND_MIN_REFERENCE = 1;
constexpr int AD_KIND_TOUCH = 3;
constexpr int AD_KIND_MAX_REFERENCE = 4;

// Families (high nibble of the type byte) that carry AD data; the others are ignored.
constexpr int AD_FAMILY_SINGLE = 0x00;  // one offset set
constexpr int AD_FAMILY_DOUBLE = 0x10;  // two offset sets
constexpr int AD_FAMILY_PARTIAL = 0x30; // sample frames update parts of rows
constexpr int AD_FAMILY_EXTENDED = 0x40; // main rows plus 4 extra rows per axis

constexpr int AD_HEADER_FIXED_BYTES = 11;
constexpr int AD_MIN_FRAME_BYTES = 12;
constexpr int AD_MAX_SCANS_PER_AXIS = 31;
constexpr int AD_MAX_SCANS = 2 * AD_MAX_SCANS_PER_AXIS;
constexpr int AD_EXTRA_ROWS_PER_AXIS = 4;
constexpr int AD_SINGLE_HEADER_CACHE_BYTES = AD_HEADER_FIXED_BYTES + 2 * AD_MAX_SCANS; // 135
constexpr int AD_DOUBLE_HEADER_CACHE_BYTES = AD_HEADER_FIXED_BYTES + 4 * AD_MAX_SCANS; // 259
// Every row of the scan store lives in one buffer of this size.
constexpr int AD_SAMPLE_BUFFER_BYTES = 1 << 20;

bool adFamilyHandled(int family);
bool adFamilyHasTwoOffsetSets(int family);
// Header length of the form that the type byte's family uses.
int adHeaderLength(quint8 type, int xScanCount, int yScanCount);
// Bytes the scan store needs for this geometry: six main blocks (five used) and five extra blocks.
qint64 adLayoutBytes(int xScanCount, int yScanCount, int xLedCount, int yLedCount);

struct AdFrameHeader
{
    quint8 type = 0;
    quint8 byte1 = 0; // bytes 1..4 are only written to the AD log
    quint8 byte2 = 0;
    quint16 word3 = 0;
    quint8 xScanCount = 0;
    quint8 yScanCount = 0;
    quint16 xLedCount = 0;
    quint16 yLedCount = 0;
    std::array<qint16, AD_MAX_SCANS> offsets{};       // X rows first
    std::array<qint16, AD_MAX_SCANS> secondOffsets{}; // two-set forms only; not used but logged

    int family() const { return type & 0xF0; }
    int kind() const { return type & 0x0F; }
    bool twoOffsetSets() const { return adFamilyHasTwoOffsetSets(family()); }
    int scanCount() const { return xScanCount + yScanCount; }
    int length() const { return adHeaderLength(type, xScanCount, yScanCount); }
    qint16 xScanOffset(int k) const { return offsets[k]; }
    qint16 yScanOffset(int k) const { return offsets[xScanCount + k]; }
    // Bytes of the main rows (all X rows, then all Y rows).
    int mainRowBytes() const { return xScanCount * xLedCount + yScanCount * yLedCount; }
    // Length of each extra row of an extended frame: last scan offset of the axis + 1. A last
    // offset below 0 is a normal slanted scan whose extra rows are empty.
    int extraXRowLength() const { return xScanCount ? std::max(0, offsets[xScanCount - 1] + 1) : 0; }
    int extraYRowLength() const { return yScanCount ? std::max(0, offsets[scanCount() - 1] + 1) : 0; }
    int extraRowBytes() const
    {
        return AD_EXTRA_ROWS_PER_AXIS * (extraXRowLength() + extraYRowLength());
    }
    // The same geometry: counts and the offsets of the first set.
    bool sameGeometry(const AdFrameHeader &other) const;
};

// Reads and checks a header: it must fit in length, hold at most 31 scans per axis and lay out
// within the store's buffer. problem (optional) gets the reason of a refusal.
std::optional<AdFrameHeader> parseAdHeader(const quint8 *data, int length, QString *problem = nullptr);

// A joined frame that passed every check; body points into the caller's bytes.
struct AdFrame
{
    AdFrameHeader header;
    const quint8 *body = nullptr;
    int bodyLength = 0; // frame length minus the header and the sum byte
    quint8 sum = 0;     // the frame's last byte
};

enum class AdFrameStatus { Accepted, TooShort, BadSum, IgnoredFamily, BadHeader };

struct AdFrameCheck
{
    AdFrameStatus status = AdFrameStatus::TooShort;
    AdFrame frame;              // valid when Accepted
    int family = 0;             // of every frame that passed the sum test
    quint8 receivedSum = 0;     // BadSum
    quint8 computedSum = 0;     // BadSum
    QString problem;            // BadHeader
};

// The whole check of one joined frame: length, sum, family, header and the body against the
// header (rows of kinds 0, 1 and 4, extra rows of extended frames, the touch count byte).
AdFrameCheck checkAdFrame(const quint8 *data, int length);

// Touch points.
constexpr int TOUCH_POINT_REPORT_BYTES = 10;
constexpr int MAX_TOUCH_POINTS = 64;
constexpr quint32 TOUCH_STATUS_ENDED = 8;
constexpr quint32 TOUCH_STATUS_TOUCHING = 9;

// One point as the frame sends it.
struct TouchPointReport
{
    quint16 x = 0; // 0..32767 across the frame
    quint16 y = 0;
    quint16 width = 0;
    quint16 height = 0;
    quint8 id = 0;
    quint8 status = 0;
};

// One point as the link keeps it.
struct TouchPoint
{
    qint16 x = 0;
    qint16 y = 0;
    qint16 width = 0;
    qint16 height = 0;
    quint8 id = 0;
    quint32 status = 0;
};

// data must hold TOUCH_POINT_REPORT_BYTES bytes.
TouchPointReport parseTouchPointReport(const quint8 *data);

// Body of a touch frame: byte 0 the announced count, then the points. Clears all points, copies
// those announced that lie wholly within the body (at most 64) and returns how many it copied.
int readTouchPoints(const quint8 *body, int bodyLength, std::array<TouchPoint, MAX_TOUCH_POINTS> &points);
