/*
 * Turns the receive ring into replies. It walks the slots from the read index to the write index
 * the caller passes, routes each report by the high nibble of its type byte, and returns where the
 * next drain starts. Gain-record types use two slots joined into one record. Application pieces
 * are gathered by offset until an end piece whose byte sum is checked. AD pieces fill a frame
 * buffer; an end piece moves that frame into a ring of 64 buffers, and every waiting frame is then
 * handed to the sink. reset and restart clear the joined state between devices.
 */
#include "link/replyintake.h"

#include "link/devicerecords.h"
#include "platform/logline.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <numeric>

namespace {

constexpr int bootRecordOffset = 3; // record starts at byte 3
constexpr int bootRecordLength = ReplyIntake::slotSize - bootRecordOffset; // 61
constexpr int gainRecordHead = bootRecordLength;                // 61 bytes from the reply
constexpr int gainRecordTail = gainRecordSize - gainRecordHead; // 46 from the next report
constexpr int appCountOffset = 4;
constexpr int appDataOffset = 5;
constexpr int appPieceRoom = ReplyIntake::slotSize - appDataOffset; // 59
constexpr quint8 appEndCount = 0xFF;
constexpr int adCountOffset = 2;
constexpr int adDataOffset = 3;
constexpr int adPieceRoom = ReplyIntake::slotSize - adDataOffset; // 61
constexpr int handlerLength = 62; // what the dispatcher reports for one boot reply
constexpr int driftLimit = 10;

int nextSlot(int index)
{
    // Wraps slot 255 back to 0.
    return (index + 1) % ReplyIntake::ringSlots;
}

// Sets the flag for the guard's life and clears it on every exit from drain, the early break
// included, so a handler that calls drain gets its readIndex back untouched.
class DrainGuard
{
public:
    explicit DrainGuard(bool *flag) : m_flag(flag) { *m_flag = true; }
    ~DrainGuard() { *m_flag = false; }
    DrainGuard(const DrainGuard &) = delete;
    DrainGuard &operator=(const DrainGuard &) = delete;

private:
    bool *m_flag;
};

} // namespace

// All 64 frame-buffer pointers start null; frameBuffer allocates each on first use.
ReplyIntake::ReplyIntake(ReplySink *sink)
    : m_sink(sink), m_frameBuffers(frameBufferCount)
{
}

// A buffer is allocated when a frame first lands in it, and never cleared: every byte of a
// frame handed on was written by that frame's pieces.
quint8 *ReplyIntake::frameBuffer(int index)
{
    std::unique_ptr<quint8[]> &buffer = m_frameBuffers[size_t(index)];
    if (!buffer)
        buffer.reset(new quint8[frameCapacity]);
    return buffer.get();
}

int ReplyIntake::drain(const quint8 *ring, quint8 inputReportId, int readIndex, int writeIndex)
{
    // Out-of-range indices or a re-entered call change nothing and return readIndex as given.
    if (m_draining || !ring || readIndex < 0 || readIndex >= ringSlots || writeIndex < 0 ||
        writeIndex >= ringSlots)
        return readIndex;
    const DrainGuard guard(&m_draining);

    int index = readIndex;
    while (index != writeIndex) {
        const quint8 *report = ring + index * slotSize;
        // Slots of another report id are passed over and released with the rest.
        if (report[0] != inputReportId) {
            index = nextSlot(index);
            continue;
        }
        const quint8 type = report[1];
        if (type == gainRecordType1 || type == gainRecordType2) {
            // The record goes on in the next report, which belongs to it and is not a reply of
            // its own. Until it has arrived the record waits here for a later poll.
            const int continuation = nextSlot(index);
            // The index stays on the first report of the pair, so the next drain starts with the
            // whole record again.
            if (continuation == writeIndex)
                break;
            // Both slots count as handled, so m_usbPrc keeps pace with one count per stored
            // report.
            m_usbPrc += 2;
            gainRecord(report, ring + continuation * slotSize);
            index = nextSlot(continuation);
            continue;
        }
        ++m_usbPrc;
        dispatchReport(report);
        index = nextSlot(index);
    }
    return index;
}

void ReplyIntake::reset()
{
    m_frameWrite = 0;
    m_frameRead = 0;
    m_frameFill = 0;
    m_frameStarted = false;
    m_frameEnded = false;
}

void ReplyIntake::restart()
{
    reset();
    // Only the first m_appReplyWritten bytes can be non-zero, so clearing stops there instead of
    // covering all 16384.
    std::fill_n(m_appReply.begin(), m_appReplyWritten, quint8(0));
    m_appReplyWritten = 0;
    m_appReplyLength = 0;
    m_usbPrc = 0;
    m_framesLost = 0;
    std::fill(std::begin(m_frameLengths), std::end(m_frameLengths), 0);
}

void ReplyIntake::checkDrift(std::atomic<int> &usbRev)
{
    const int received = usbRev.load();
    // For example, 25 received against 14 handled is 11 ahead and gets logged; 24 against 14
    // returns here.
    if (received - m_usbPrc <= driftLimit)
        return;
    LOG_LINE(QStringLiteral("usbRev:") + QString::number(received) + QStringLiteral("  usbPrc:") +
             QString::number(m_usbPrc));
    // Both counts restart together, so the difference starts again from 0.
    usbRev.store(0);
    m_usbPrc = 0;
}

void ReplyIntake::PrintDebugStr(const QString &label, quint8 length)
{
    if (!label.isEmpty())
        LOG_LINE(label + QStringLiteral("[") + QString::number(length) + QStringLiteral("]"));
    LOG_LINE(QString());
}

void ReplyIntake::dispatchReport(const quint8 *report)
{
    // Families other than boot, application and debug data are ignored.
    switch (report[1] & 0xF0) {
    case REPLY_BOOT:
        m_sink->bootReplyReceived(report[1], report + bootRecordOffset, bootRecordLength);
        PrintDebugStr(QStringLiteral("Bootloader_Cmd data->:"), handlerLength);
        break;
    case REPLY_APP:
        appReplyPiece(report);
        break;
    case REPLY_DEBUG_DATA:
        debugDataPiece(report);
        break;
    default:
        break;
    }
}

void ReplyIntake::gainRecord(const quint8 *report, const quint8 *continuation)
{
    // Record bytes 61..106 are bytes 0..45 of the next report, its id and type byte included.
    quint8 record[gainRecordSize];
    std::memcpy(record, report + bootRecordOffset, gainRecordHead);
    std::memcpy(record + gainRecordHead, continuation, gainRecordTail);
    m_sink->bootReplyReceived(report[1], record, gainRecordSize);
    PrintDebugStr(QStringLiteral("Bootloader_Cmd data->:"), handlerLength);
}

void ReplyIntake::appReplyPiece(const quint8 *report)
{
    // Bytes 2..3 carry a little-endian offset into the reply and byte 4 a count; a count of 0xFF
    // marks the end piece.
    const quint8 count = report[appCountOffset];
    if (count != appEndCount) {
        const int offset = qFromLittleEndian<quint16>(report + 2);
        // A piece is stored only when offset + count stays under 16384, and at most 59 bytes are
        // copied from one report.
        if (offset + count < appReplyCapacity) {
            const int copied = std::min<int>(count, appPieceRoom);
            std::memcpy(m_appReply.data() + offset, report + appDataOffset, size_t(copied));
            m_appReplyWritten = std::max(m_appReplyWritten, offset + copied);
        }
        // The length follows the last piece even when that piece was not stored. For example,
        // offset 16380 with count 10 sets it to 16390, and the end piece then drops the reply.
        m_appReplyLength = offset + count;
        return;
    }
    if (m_appReplyLength > appReplyCapacity) {
        LOG_LINE(QStringLiteral("application reply of %1 bytes is longer than its buffer, dropped")
                     .arg(m_appReplyLength));
        return;
    }
    // The sum wraps modulo 256 over the first m_appReplyLength bytes and is compared with byte 5
    // of the end piece.
    const quint8 sum = std::accumulate(m_appReply.cbegin(), m_appReply.cbegin() + m_appReplyLength,
                                       quint8(0), [](quint8 a, quint8 b) { return quint8(a + b); });
    // A reply reaches the sink only when its type is 0x22, even if its sum checked out.
    if (sum != report[appDataOffset] || report[1] != appParamType)
        return;
    m_sink->appReplyReceived(m_appReply.data(), m_appReplyLength);
    PrintDebugStr(QStringLiteral("App_Cmd data->:"), quint8(m_appReplyLength));
}

void ReplyIntake::debugDataPiece(const quint8 *report)
{
    // Low nibble 0 starts a frame, 1 continues it and 2 ends it; any higher kind is ignored.
    const int kind = report[1] & 0x0F;
    if (kind > 2)
        return;
    const int count = report[adCountOffset];
    const quint8 *data = report + adDataOffset;
    if (count > adPieceRoom) {
        // More than the report holds: the piece is not stored and what was gathered is given
        // up, as when a frame outgrows its buffer.
        LOG_LINE(
            QStringLiteral("AD piece count %1 is more than a report holds, dropped").arg(count));
        m_frameFill = 0;
        return;
    }
    quint8 *buffer = frameBuffer(m_frameWrite);
    switch (kind) {
    case 0:
        // A start piece arriving before the last frame ended means that frame never reached its
        // end piece.
        if (m_frameStarted && !m_frameEnded)
            LOG_LINE(QStringLiteral("previous pakage lost!"));
        std::memcpy(buffer, data, size_t(count));
        m_frameFill = count;
        m_frameStarted = true;
        m_frameEnded = false;
        break;
    case 1:
        if (m_frameFill + count <= frameCapacity) {
            std::memcpy(buffer + m_frameFill, data, size_t(count));
            m_frameFill += count;
        } else {
            // When the piece would overflow, the gathered bytes are given up and the fill starts
            // again at 0.
            m_frameFill = 0;
        }
        break;
    default:
        frameEndPiece(data, count);
        break;
    }
}

void ReplyIntake::frameEndPiece(const quint8 *data, int count)
{
    // A frame that would outgrow its buffer is not recorded, but frames already waiting are still
    // handed on below.
    if (m_frameFill + count <= frameCapacity) {
        std::memcpy(frameBuffer(m_frameWrite) + m_frameFill, data, size_t(count));
        m_frameLengths[m_frameWrite] = m_frameFill + count;
        m_frameWrite = (m_frameWrite + 1) % frameBufferCount;
        // The write index catching up with the read index means the ring is full; the oldest
        // waiting frame is skipped and counted as lost.
        if (m_frameWrite == m_frameRead) {
            ++m_framesLost;
            m_frameRead = (m_frameRead + 1) % frameBufferCount;
            LOG_LINE(QStringLiteral("too much... Packet lost!:") + QString::number(m_framesLost) +
                     QStringLiteral("\n"));
        }
    }
    m_frameFill = 0;
    m_frameEnded = true;
    // m_frameRead moves before each call, so the frames go out in order and each goes out once.
    while (m_frameRead != m_frameWrite) {
        const int index = m_frameRead;
        m_frameRead = (m_frameRead + 1) % frameBufferCount;
        m_sink->adFrameReceived(frameBuffer(index), m_frameLengths[index]);
    }
}
