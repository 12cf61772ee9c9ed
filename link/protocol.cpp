/*
 * Builds the bytes of output reports: report-mode payloads, command reports, block-write chunks
 * and the plan of chunk lengths for a whole block. Every report is a zeroed 64-byte array filled
 * from the front. planChunks calls chunkLength in a loop and advances the flash address after each
 * chunk, as the link does while it writes.
 */
#include "link/protocol.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>

std::vector<quint8> modePayload(ReportMode mode, bool oldAdMode)
{
    switch (mode) {
    case REPORT_MODE_OFF:
        return {0x00, 0x00};
    case REPORT_MODE_CALIBRATION:
        return {0x03, 0xAA};
    case REPORT_MODE_DRAW:
        return {quint8(oldAdMode ? 0x03 : 0x05), 0xAA};
    case REPORT_MODE_AD_STREAM: {
        // The AD-stream payload is 60 bytes, zero past its first two.
        std::vector<quint8> payload(60, 0);
        payload[0] = oldAdMode ? 0x01 : 0x04;
        payload[1] = 0x31;
        return payload;
    }
    }
    // Reached only for a value outside the enumerators; the empty payload then goes out as a
    // command with no data bytes.
    return {};
}

ReportBytes buildOutputReport(quint8 reportId, quint8 command, const quint8 *payload,
                              int payloadLength)
{
    ReportBytes report{};
    report[0] = reportId;
    report[1] = command;
    if (payload && payloadLength > 0)
        std::memcpy(report.data() + 2, payload, size_t(std::min(payloadLength, maxCommandPayload)));
    return report;
}

void BlockWriteHeader::toBytes(quint8 *out) const
{
    out[0] = blockType;
    out[1] = blockFlag;
    qToLittleEndian<quint32>(flashAddress, out + 2);
}

BlockWriteHeader BlockWriteHeader::fromBytes(const quint8 *bytes)
{
    BlockWriteHeader header;
    header.blockType = bytes[0];
    header.blockFlag = bytes[1];
    header.flashAddress = qFromLittleEndian<quint32>(bytes + 2);
    return header;
}

int chunkLength(int remaining, quint32 flashAddress, int outputReportLength)
{
    // With a 63-byte report, reportRoom is 63 - 8 = 55; at flash address 1000, pageRoom is 24, so
    // 100 remaining bytes give a chunk of 24.
    const int reportRoom = std::min(outputReportLength, reportSlotSize) - chunkHeaderBytes;
    const int pageRoom = int(flashPageSize - flashAddress % flashPageSize);
    const int n = std::min({remaining, reportRoom, pageRoom});
    // n & ~3 rounds down to a multiple of 4, so 55 becomes 52; a room under 4 gives 0.
    return n > 0 ? (n & ~3) : 0;
}

ReportBytes buildChunkReport(quint8 reportId, const BlockWriteHeader &header, const quint8 *data,
                             int n)
{
    ReportBytes report{};
    report[0] = reportId;
    header.toBytes(report.data() + 1);
    // Byte 7 holds the count and data starts at byte 8, so the count is clamped to 56 to end
    // within the 64 bytes.
    const int count = std::clamp(n, 0, reportSlotSize - chunkHeaderBytes);
    report[7] = quint8(count);
    if (data && count > 0)
        std::memcpy(report.data() + chunkHeaderBytes, data, size_t(count));
    return report;
}

bool blockWriteAcceptable(int total, quint32 flashAddress, int bufferSize)
{
    return total > 0 && total % 4 == 0 && flashAddress % 4 == 0 && total <= bufferSize;
}

std::vector<int> planChunks(int total, quint32 flashAddress, int outputReportLength)
{
    std::vector<int> chunks;
    // The total is passed as the buffer size, so only the length and the alignment are checked
    // here.
    if (!blockWriteAcceptable(total, flashAddress, total))
        return chunks;
    int sent = 0;
    while (sent < total) {
        const int n = chunkLength(total - sent, flashAddress, outputReportLength);
        // A zero chunk would never advance sent, so the whole plan is dropped rather than returned
        // in part. For example, 100 bytes at address 0 with 63-byte reports plan as 52, then 48.
        if (n == 0)
            return {};
        chunks.push_back(n);
        sent += n;
        flashAddress += quint32(n);
    }
    return chunks;
}
