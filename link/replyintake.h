#pragma once
// Reply intake: turns the input reports that the I/O thread stored in the receive ring into
// whole replies and hands them on by reply family. Boot replies go out as records (the gain
// records joined from two reports), application replies once assembled and checked, AD data
// pieces once joined into a frame.
//
// Threads: every member is called on the GUI thread only. The ring is shared with the I/O
// thread, which fills a slot before it advances the write index; the caller reads that index
// under its receive mutex and passes it in, so only complete slots are ever read.

#include "link/protocol.h"

#include <QString>
#include <QtGlobal>

#include <array>
#include <atomic>
#include <memory>
#include <vector>

// Where whole replies go. Called from inside ReplyIntake::drain; the bytes passed are valid
// only during the call (copy what is kept).
//
// Rule for implementations: a handler must not run a nested event loop (no exec() of a
// message box or dialog, no processEvents). Post such work instead, for example with
// QTimer::singleShot(0, ...). The intake refuses to re-enter itself, so a poll that fires
// inside a nested loop drains nothing and the reports wait for the next poll.
class ReplySink
{
public:
    virtual ~ReplySink() = default;
    // A boot reply; type is the whole type byte (0x10..0x1F, the command answered). record is
    // bytes 3..63 of the report (61 bytes), except for the two gain-record types, where it is
    // the whole 107-byte record joined from the reply and the report after it.
    virtual void bootReplyReceived(quint8 type, const quint8 *record, int length) = 0;
    // A whole application reply (type 0x22) whose byte sum checked out.
    virtual void appReplyReceived(const quint8 *reply, int length) = 0;
    // One joined AD frame (header, body, sum byte), not checked here.
    virtual void adFrameReceived(const quint8 *frame, int length) = 0;
};

class ReplyIntake
{
public:
    static constexpr int slotSize = 64; // bytes kept of each input report, id included
    static constexpr int ringSlots = 256;
    static constexpr int appReplyCapacity = 16384;
    static constexpr int frameCapacity = 16384;
    static constexpr int frameBufferCount = 64;
    static constexpr int gainRecordType1 = 0x18; // factory gain record
    static constexpr int gainRecordType2 = 0x19; // user gain record
    static constexpr int appParamType = 0x22;    // the one application reply the frame sends

    explicit ReplyIntake(ReplySink *sink); // not null; must outlive the intake
    ReplyIntake(const ReplyIntake &) = delete;
    ReplyIntake &operator=(const ReplyIntake &) = delete;

    // Handles the ring slots from readIndex up to, not including, writeIndex (both 0..255;
    // anything else is refused). ring points at 256 slots of 64 bytes. Slots whose byte
    // 0 is not inputReportId are skipped. A gain record whose second report has not arrived
    // yet stops the drain before it. Returns the new read index; returns readIndex unchanged
    // when called again from inside one of its own handlers.
    int drain(const quint8 *ring, quint8 inputReportId, int readIndex, int writeIndex);

    // After a drain: when the I/O thread's count is more than 10 ahead of the reports handled,
    // writes the drift line and restarts both counts at 0.
    void checkDrift(std::atomic<int> &usbRev);

    // Forgets a half-joined AD frame and the frames waiting for processing; used when the
    // current device changes, so pieces of two devices are never joined. The reply buffer keeps
    // its bytes: pieces simply overwrite it.
    void reset();

    // Back to the state of a new intake without reallocating: no reply bytes, no frames, counts
    // at 0. Clears only the reply bytes written since.
    void restart();

    int usbPrc() const { return m_usbPrc; } // reports handed to the dispatcher
    int framesLost() const { return m_framesLost; }
    bool draining() const { return m_draining; }

    // A log line with the label, "[", the length and "]", then a line with no text. The label's
    // line is left out when the label is empty; the data bytes are never printed.
    static void PrintDebugStr(const QString &label, quint8 length);

private:
    void dispatchReport(const quint8 *report);
    void gainRecord(const quint8 *report, const quint8 *continuation);
    void appReplyPiece(const quint8 *report);
    void debugDataPiece(const quint8 *report);
    void frameEndPiece(const quint8 *data, int count);
    quint8 *frameBuffer(int index);

    ReplySink *m_sink;
    bool m_draining = false;
    int m_usbPrc = 0;

    std::array<quint8, appReplyCapacity> m_appReply{};
    int m_appReplyLength = 0; // offset + count of the last piece; may exceed the buffer
    int m_appReplyWritten = 0; // end of the bytes ever written, for restart()

    std::vector<std::unique_ptr<quint8[]>> m_frameBuffers;
    int m_frameLengths[frameBufferCount] = {};
    int m_frameWrite = 0;
    int m_frameRead = 0;
    int m_framesLost = 0;
    int m_frameFill = 0;
    bool m_frameStarted = false;
    bool m_frameEnded = false;
};
