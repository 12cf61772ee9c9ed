// Feeds arbitrary sequences of 64-byte input reports through the reply intake, and every reply
// it hands on through the record decoders; then the same reports through the whole link: the
// I/O pass that stores them, the receive poll, the link's own reply handling, the AD frame
// handling and the scan store.
//
// Input: byte 0 = how many reports arrive between two polls (1 + byte % 16), byte 1 = the ring
// slot the first report lands in, then the reports, 64 bytes each (the last one zero-padded).
#include "link/addatastore.h"
#include "link/devicerecords.h"
#include "link/replyintake.h"
#include "link/usbcomm.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <deque>
#include <iostream>
#include <vector>

namespace {

constexpr quint8 inputId = 0x01;
volatile unsigned keptSum; // keeps the decoders' reads from being optimised away

// Reads every byte it is given, so that a range past a buffer shows under the sanitizers.
unsigned touch(const quint8 *data, int length)
{
    unsigned sum = 0;
    for (int i = 0; i < length; ++i)
        sum += data[i];
    return sum;
}

struct DecodingSink : ReplySink
{
    unsigned seen = 0;

    void bootReplyReceived(quint8 type, const quint8 *record, int length) override
    {
        seen += touch(record, length);
        switch (type) {
        case 0x10:
            if (const auto info = parseDeviceInfo(record, length)) {
                seen += unsigned(deviceInfoTexts(*info).softwareVersionText.size());
                const FlashMap map = flashMapFor(*info);
                seen += map.factoryParamWritable() + map.userParamWritable() +
                        map.calibrationWritable();
                seen += unsigned(maximumPoints(info->maximumPointsCode));
            }
            break;
        case 0x16:
        case 0x17:
            if (const auto ship = parseShipInfo(record, length)) {
                const ShipInfoTexts texts = shipInfoTexts(*ship);
                seen += unsigned(texts.modelText.size() + texts.serialNumberText.size() +
                                 cpuIdHex(ship->cpuId).size());
            }
            break;
        case 0x18:
        case 0x19:
            if (const auto gain = gainRecordFrom(record, length))
                seen += gainRecordAbsent(*gain);
            break;
        default:
            break;
        }
    }

    void appReplyReceived(const quint8 *reply, int length) override
    {
        seen += touch(reply, length);
        const AppParamResult result = parseAppParam(reply, length);
        if (result.status == AppParamResult::Decoded)
            seen += touch(result.block.xBoardLeds.data(), result.block.xBoardCount) +
                    touch(result.block.yBoardLeds.data(), result.block.yBoardCount);
    }

    void adFrameReceived(const quint8 *frame, int length) override { seen += touch(frame, length); }
};

// One frame-shaped interface whose reads hand out the fuzz input's reports.
class ReportFeed : public HidBackend
{
public:
    std::deque<std::vector<quint8>> reports;

    std::vector<HidInterfaceInfo> enumerate() override
    {
        HidInterfaceInfo info;
        info.path = "fuzz";
        info.usagePage = 0xFF00;
        info.inputReportId = inputId;
        info.outputReportId = inputId;
        info.inputReportLength = 64;
        info.outputReportLength = 63;
        info.hasInputButton = true;
        info.hasOutputValue = true;
        return {info};
    }
    HidHandle open(const QByteArray &, QString *) override { return 1; }
    void close(HidHandle) override {}
    HidIoResult write(HidHandle, const quint8 *, int length, int) override
    {
        return {HidIoStatus::Ok, length};
    }
    HidIoResult read(HidHandle, quint8 *buffer, int capacity, int) override
    {
        if (reports.empty())
            return {HidIoStatus::Timeout, 0};
        const int n = std::min<int>(capacity, int(reports.front().size()));
        std::copy_n(reports.front().begin(), n, buffer);
        reports.pop_front();
        return {HidIoStatus::Ok, n};
    }
};

void throughTheLink(const uint8_t *data, size_t size, int reportsPerPoll)
{
    ReportFeed feed;
    usbcommuncation link(&feed, nullptr);
    adDataStore.reset(); // the link's store is the program's one: each input starts afresh
    link.EnumerateHidDevice();
    if (!link.Open_Device(&link.Devices.front()))
        return;
    link.connected = 1;
    for (size_t offset = 2; offset < size;) {
        for (int i = 0; i < reportsPerPoll && offset < size; ++i, offset += ReplyIntake::slotSize) {
            const size_t length = std::min<size_t>(ReplyIntake::slotSize, size - offset);
            feed.reports.emplace_back(data + offset, data + offset + length);
        }
        while (!feed.reports.empty())
            link.runPass();
        link.dataLink();
    }
    link.dataLink();
    keptSum = keptSum + link.touchPointCount + link.xBoardCount + link.modelText.size();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The intake logs to standard output; keep the fuzzer's own output readable.
    static const bool quiet = [] {
        std::cout.rdbuf(nullptr);
        return true;
    }();
    (void)quiet;

    if (size < 2)
        return 0;
    const int reportsPerPoll = 1 + data[0] % 16;
    const int start = data[1];
    constexpr int bytesPerSlot = ReplyIntake::slotSize;
    constexpr int ringSlots = ReplyIntake::ringSlots;

    // Kept for the whole run and restarted for each input: a fresh intake and ring per input
    // would cost more than the input itself.
    static DecodingSink sink;
    static ReplyIntake intake(&sink);
    static std::vector<quint8> ring(size_t(ringSlots) * bytesPerSlot, 0);
    sink.seen = 0;
    intake.restart();
    int read = start;
    int write = start;
    std::atomic<int> usbRev(0);
    int sincePoll = 0;

    const auto poll = [&] {
        read = intake.drain(ring.data(), inputId, read, write);
        intake.checkDrift(usbRev);
        sincePoll = 0;
    };

    for (size_t offset = 2; offset < size; offset += bytesPerSlot) {
        // The I/O thread never fills the slot the reader has not passed yet.
        if ((write + 1) % ringSlots == read)
            poll();
        if ((write + 1) % ringSlots == read)
            break;
        quint8 *slot = ring.data() + write * bytesPerSlot;
        const size_t length = std::min<size_t>(bytesPerSlot, size - offset);
        std::memset(slot, 0, bytesPerSlot);
        std::memcpy(slot, data + offset, length);
        write = (write + 1) % ringSlots;
        ++usbRev;
        if (++sincePoll >= reportsPerPoll)
            poll();
    }
    poll();

    // The decoders also take whole inputs of any length directly.
    const quint8 *bytes = data + 2;
    const int length = int(std::min<size_t>(size - 2, 1 << 16));
    parseDeviceInfo(bytes, length);
    parseShipInfo(bytes, length);
    parseAppParam(bytes, length);
    keptSum = sink.seen;

    throughTheLink(data, size, reportsPerPoll);
    return 0;
}
