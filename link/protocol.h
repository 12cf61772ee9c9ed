#pragma once
// Every byte the link sends to the frame: command reports, report-mode payloads and block-write
// chunks. Pure functions; the link object queues and writes what they build.

#include <QtGlobal>

#include <array>
#include <vector>

enum commandCodes : quint8 {
    BOOT_CMD_READ_INFO = 0x10,
    BOOT_CMD_REBOOT = 0x11,
    BOOT_CMD_CPUID = 0x16,
    BOOT_CMD_READ_SHIP_INFO = 0x17,
    BOOT_CMD_READ_PARAM = 0x18,
    BOOT_CMD_READ_USER_PARAM = 0x19,
    APP_CMD_SET_MODE = 0x21,
    APP_CMD_READ_PARAM = 0x22,
};

// Block types of a block-write chunk (byte 0 of BlockWriteHeader).
enum BlockType : quint8 {
    BLOCK_FACTORY_PARAM = 5,
    BLOCK_USER_PARAM = 6,
    BLOCK_CALIBRATION = 7,
};
constexpr quint8 BLOCK_FLAG = 0x10;

// Reply families: the high nibble of the reply type (byte 1 of an input report).
enum ReplyFamily : quint8 {
    REPLY_BOOT = 0x10,
    REPLY_APP = 0x20,
    REPLY_DEBUG_DATA = 0x30,
};

enum ReportMode {
    REPORT_MODE_OFF,
    REPORT_MODE_CALIBRATION,
    REPORT_MODE_DRAW,
    REPORT_MODE_AD_STREAM,
};

constexpr int frameOutputReportLength = 63; // report id included
constexpr int reportSlotSize = 64;          // bytes kept of one report, in and out
constexpr int maxCommandPayload = 61;
constexpr int chunkHeaderBytes = 8; // report id, 6 header bytes, count
constexpr quint32 flashPageSize = 1024;

using ReportBytes = std::array<quint8, reportSlotSize>;

// The payload of APP_CMD_SET_MODE for a mode; oldAdMode selects the older draw and AD bytes.
std::vector<quint8> modePayload(ReportMode mode, bool oldAdMode);

// [report id, command, payload cut to 61 bytes, zeros]. Bytes beyond the payload are zero.
ReportBytes buildOutputReport(quint8 reportId, quint8 command, const quint8 *payload,
                              int payloadLength);

// The caller's 6-byte header of a block write; the link advances flashAddress per chunk.
struct BlockWriteHeader
{
    quint8 blockType = 0;
    quint8 blockFlag = BLOCK_FLAG;
    quint32 flashAddress = 0;

    static constexpr int size = 6;
    void toBytes(quint8 *out) const; // out holds 6 bytes
    static BlockWriteHeader fromBytes(const quint8 *bytes);
};

// Data bytes in the next chunk: the bytes left, capped by the report room and by the next
// 1 KiB flash boundary, rounded down to a multiple of 4. 0 means nothing can be sent.
int chunkLength(int remaining, quint32 flashAddress, int outputReportLength);

// [report id, header bytes, n, n data bytes, zeros]; n must fit the report.
ReportBytes buildChunkReport(quint8 reportId, const BlockWriteHeader &header, const quint8 *data,
                             int n);

// Whether a block write can run to its end: a length above zero and a start address, both
// multiples of 4, and a length within the caller's buffer. Anything else would make a chunk of
// 0 bytes and a chunk loop that never ends.
bool blockWriteAcceptable(int total, quint32 flashAddress, int bufferSize);

// The chunk lengths of a whole block, in order; empty when the block is not acceptable.
std::vector<int> planChunks(int total, quint32 flashAddress, int outputReportLength);
