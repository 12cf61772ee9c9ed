#pragma once
// The parameter block written to the frame's flash: the gain record, whatever the transfer
// buffer holds after it, and the word CRC at its end; and the checks that refuse a write that
// could land outside the frame's parameter area. GUI thread in the program, any thread here.

#include "deviceinfo/gainparamrecord.h"

#include <QString>

// The link's transfer buffer; no parameter block is larger.
constexpr int PARAM_TRANSFER_BUFFER_SIZE = 2048;
// The record and the CRC word.
constexpr int MIN_PARAM_BLOCK_SIZE = GAIN_PARAM_RECORD_SIZE + 4;

// Block types of the block-write header.
constexpr quint8 FACTORY_PARAM_BLOCK_TYPE = 5;
constexpr quint8 USER_PARAM_BLOCK_TYPE = 6;

enum class ParamBlockRefusal {
    None,
    NotConnected,  // no frame
    WritePending,  // a block write of this window has not gone out yet
    ReadUnderWay,  // the frame's records are being read, or are not the current frame's
    TooLarge,      // larger than the transfer buffer
    InvalidSize,   // smaller than the record and its CRC, or not whole words
    InvalidAddress // 0 (the boot area), not word aligned, wrapping, or past the end of the flash
};

struct ParamBlockCheck
{
    ParamBlockRefusal refusal = ParamBlockRefusal::None;
    // The notice to show as it stands (translated in the context "subDialog_gainTable"), empty
    // when the write may go ahead.
    QString text;
    bool allowed() const { return refusal == ParamBlockRefusal::None; }
};

// What the windows know of the link when a download or restore is asked for.
struct GainLinkState
{
    bool connected = false;
    bool deviceReady = false;    // the link's status query has finished
    bool readRunning = false;    // a window's read or status poll is still stepping the query
    bool writePending = false;   // an accepted block write has not been seen to go out
    bool recordsCurrent = false; // the records held were read from the frame now connected
};

// May a download or restore start now? Refused while not connected, while a block write is
// pending (its buffer and header must stay as they are), and while the records are not a
// finished read of the current frame (a download would write blank cells or another frame's
// gains). A restore needs no records: it may pass recordsCurrent true.
ParamBlockCheck checkDownloadGate(const GainLinkState &state);

// May a block of `blockSize` bytes be written at `address`? `flashSizeBytes` is the frame's
// flash size (its flash size byte times 32 KiB); 0 when unknown, then only wrapping is caught.
ParamBlockCheck checkParamBlockTarget(quint32 address, int blockSize, quint32 flashSizeBytes);

// Which block a download writes, from the records the frame has.
enum class GainDownloadKind {
    UserRecord,      // the user record, packed over userRecordBase(): user block
    FirstUserRecord, // no user record: the factory columns, packed, become the first user block
    FactoryRecord    // neither record: the factory columns go to the factory block
};
GainDownloadKind chooseGainDownload(const GainParamRecord &factory, const GainParamRecord &user);

struct ParamBlockTarget
{
    quint8 blockType = 0;
    quint32 address = 0;
};
ParamBlockTarget paramBlockTarget(GainDownloadKind kind, quint32 factoryAddress,
                                  quint32 userAddress);

// Checks the target, then writes `record` at the start of `buffer` and the CRC of the block's
// words but the last into bytes blockSize - 4 .. blockSize - 1. Bytes from the record's end to
// the CRC keep what the buffer held (zero before any restore, 0xFF after one). On refusal the
// buffer is left as it was. `bufferSize` is the buffer's length, normally
// PARAM_TRANSFER_BUFFER_SIZE.
ParamBlockCheck prepareParamBlock(quint8 *buffer, int bufferSize, const GainParamRecord &record,
                                  quint32 address, int blockSize, quint32 flashSizeBytes);

// The erased user block that brings the factory record back into force: the whole buffer 0xFF,
// its last word included (no CRC). Checked like any block; on refusal the buffer is left as it
// was.
ParamBlockCheck prepareRestoreBlock(quint8 *buffer, int bufferSize, quint32 address, int blockSize,
                                    quint32 flashSizeBytes);
