/*
 * Drives the simulated touch-frame HID backend from the host side with Qt Test, using raw report
 * bytes only. Host opens one interface path, writes 63-byte output reports built by command or
 * chunks, and drains every input report readable at that moment; join then rebuilds frames from
 * those 64-byte pieces so their checksum, type and length can be checked. Each test builds its own
 * SimulatedHidBackend and frame, and most step the manual clock with advance(), so streamed and
 * delayed reports become readable only once the clock passes their due time. The frame's own
 * records (received, blockEvents, protocolErrors, rebootCount and the like) are then compared with
 * what the host saw.
 */
#include "sim/simulatedhidbackend.h"
#include "sim/wordcrc.h"

#include <QtEndian>
#include <QtTest>

namespace {
// Lets rows and checks write bytes as hex text; QByteArray::fromHex ignores characters that are
// not hex digits.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text));
}

// A report as the host writes it: output id 0x03, command, payload, zero padded to 63 bytes.
QByteArray command(quint8 code, const QByteArray &payload = QByteArray(), quint8 outputId = 0x03)
{
    // The zero fill is part of the format: the rows of foreignReportsAreProtocolErrors show that a
    // nonzero byte where a command carries no payload is flagged.
    QByteArray report(63, '\0');
    report[0] = char(outputId);
    report[1] = char(code);
    // A payload longer than 61 bytes grows the array past 63; left(63) cuts it back, so the result
    // is always exactly 63 bytes.
    report.replace(2, payload.size(), payload);
    return report.left(63);
}

// Payloads for command 0x21; modeAd and modeOldAd are zero padded to 60 bytes, the others are two
// bytes long.
const QByteArray modeOff = hex("0000");
const QByteArray modeCalibration = hex("03aa");
const QByteArray modeDraw = hex("05aa");
const QByteArray modeAd = hex("0431") + QByteArray(58, '\0');
const QByteArray modeOldAd = hex("0131") + QByteArray(58, '\0');

// Adds the first length bytes and keeps the low 8 bits, e.g. 0xFF + 0x02 = 0x101 gives 0x01;
// length must not exceed bytes.size().
quint8 sum8(const QByteArray &bytes, int length)
{
    quint32 sum = 0;
    for (int index = 0; index < length; ++index)
        sum += quint8(bytes[index]);
    return quint8(sum);
}

// The host end of one open interface, written here without any of the link's code.
struct Host
{
    // Held by reference, so the backend must outlive the Host; every test declares the backend
    // first, and reverse destruction closes the handle before the backend goes.
    SimulatedHidBackend &backend;
    // Stays invalidHidHandle when open fails, as it does for an unknown path; the destructor still
    // passes it to close.
    HidHandle handle = invalidHidHandle;

    Host(SimulatedHidBackend &backend, const QByteArray &path) : backend(backend)
    {
        handle = backend.open(path, nullptr);
    }
    // Closing in the destructor ends the session whenever a test returns, including early on a
    // failed QCOMPARE.
    ~Host() { backend.close(handle); }

    // Writes the whole report with a 100 ms timeout and keeps only the status; writeFaults calls
    // backend.write directly when it needs the byte count.
    HidIoStatus send(const QByteArray &report)
    {
        return backend
            .write(handle, reinterpret_cast<const quint8 *>(report.constData()), report.size(), 100)
            .status;
    }
    // Everything readable now.
    std::vector<QByteArray> drain()
    {
        std::vector<QByteArray> reports;
        // Larger than the 64-byte input reports the tests expect.
        quint8 buffer[80];
        for (;;) {
            // A zero timeout polls: the loop ends at the first non-Ok status, such as a timeout
            // when nothing more is due or an error after unplug, and returns what it gathered.
            const HidIoResult result = backend.read(handle, buffer, sizeof buffer, 0);
            if (result.status != HidIoStatus::Ok)
                return reports;
            // result.bytes is the length actually read, which answersEveryCommand checks is 64.
            reports.emplace_back(reinterpret_cast<const char *>(buffer), result.bytes);
        }
    }
};

// Joins first/middle/last pieces into frames; a broken sequence fails the test.
struct Joined
{
    // Completed frames in arrival order, each the concatenated data of one first piece through its
    // last piece.
    std::vector<QByteArray> frames;
    // Cleared by any out-of-place piece; frames completed around the fault are still kept.
    bool wellFormed = true;
};

Joined join(const std::vector<QByteArray> &reports)
{
    // Each report has its piece type at byte 1, its data count at byte 2 and data from byte 3;
    // 0x30 opens a frame, 0x32 closes it, and any other 0x3X type continues it.
    Joined joined;
    QByteArray current;
    bool open = false;
    for (const QByteArray &report : reports) {
        const quint8 type = quint8(report[1]);
        const int count = quint8(report[2]);
        // A count above 61, the data room left in a 64-byte report, or a type outside 0x30..0x3F
        // drops that report and marks the sequence broken.
        if ((type & 0xF0) != 0x30 || count > 61) {
            joined.wellFormed = false;
            continue;
        }
        if (type == 0x30) {
            // A new first piece while a frame is open throws away the open data and starts over;
            // with a last piece left out, the broken frame is lost and the next frame still
            // completes.
            if (open)
                joined.wellFormed = false;
            current = report.mid(3, count);
            open = true;
        } else if (!open) {
            joined.wellFormed = false;
        } else {
            current += report.mid(3, count);
            if (type == 0x32) {
                joined.frames.push_back(current);
                open = false;
            }
        }
    }
    // A frame left unfinished at the end marks the whole sequence broken.
    if (open)
        joined.wellFormed = false;
    return joined;
}

bool sumHolds(const QByteArray &frame)
{
    // The last byte must equal sum8 of all bytes before it, so frame 01 02 03 holds; an empty
    // frame fails.
    return !frame.isEmpty() && sum8(frame, frame.size() - 1) == quint8(frame[frame.size() - 1]);
}

int countType(const std::vector<QByteArray> &frames, quint8 type)
{
    // Counts frames whose first byte, the frame type, equals type; every frame passed must be
    // non-empty.
    int count = 0;
    for (const QByteArray &frame : frames)
        count += quint8(frame[0]) == type ? 1 : 0;
    return count;
}

// A block image of the given size: counting bytes with its CRC word at the end.
QByteArray blockImage(int size, bool validCrc)
{
    // Bytes 0..size-5 get index * 7 + 1 truncated to 8 bits (index 37 gives 0x04), so neighbouring
    // bytes differ and a chunk stored at the wrong offset would not compare equal; the last four
    // bytes start zero.
    QByteArray image(size, '\0');
    for (int index = 0; index < size - 4; ++index)
        image[index] = char(index * 7 + 1);
    // The CRC covers all but the last word: size / 4 - 1 words, 511 for 2048 bytes, as
    // recordsFollowTheirSetters also checks the factory region.
    quint32 crc = wordCrc32(reinterpret_cast<const quint8 *>(image.constData()), size / 4 - 1);
    if (!validCrc)
        crc ^= 1;
    // The CRC word is stored little-endian in the last four bytes.
    qToLittleEndian<quint32>(crc, reinterpret_cast<uchar *>(image.data()) + size - 4);
    return image;
}

// Aligned is the correct layout; each other value breaks it in one way inside chunks, the
// per-chunk ones at a fixed chunk index.
enum class ChunkPlan {
    Aligned,
    IgnoresBoundary,
    StartsLate,
    SkipsChunk,
    BadFlag,
    OddCount,
    TrailingData,
    StopsHalfway
};

// Chunks as the host's block write lays them out, or broken in one way.
std::vector<QByteArray> chunks(quint8 type, quint32 address, const QByteArray &image,
                               ChunkPlan plan)
{
    // Each report: byte 0 output id 0x03, byte 1 block type, byte 2 flag 0x10, bytes 3..6 the
    // little-endian target address, byte 7 the data count, data from byte 8, 63 bytes in all.
    std::vector<QByteArray> reports;
    // StartsLate skips the first 52 bytes of both image and address, so the first chunk lands 52
    // bytes past the region base.
    int sent = plan == ChunkPlan::StartsLate ? 52 : 0;
    address += quint32(sent);
    int index = 0;
    while (sent < image.size()) {
        // At most 55 bytes, the room after the 8-byte header in 63 bytes; the rounding below makes
        // that 52.
        int count = qMin(image.size() - sent, 55);
        if (plan != ChunkPlan::IgnoresBoundary)
            count = qMin(count, int(1024 - address % 1024));
        // Counts are rounded down to whole 32-bit words; with a 4-aligned address and size the
        // count never drops to zero before the image is sent.
        count &= ~3;
        QByteArray report(63, '\0');
        report[0] = char(0x03);
        report[1] = char(type);
        // BadFlag changes only chunk 5's flag, to 0x11.
        report[2] = char(plan == ChunkPlan::BadFlag && index == 5 ? 0x11 : 0x10);
        qToLittleEndian<quint32>(address, reinterpret_cast<uchar *>(report.data()) + 3);
        // OddCount declares two bytes fewer than chunk 3 carries, 50 instead of 52, which is not a
        // multiple of 4.
        report[7] = char(plan == ChunkPlan::OddCount && index == 3 ? count - 2 : count);
        // With count at most 52 the data ends by byte 59, and left(63) holds the report at 63
        // bytes.
        report.replace(8, count, image.mid(sent, count));
        report = report.left(63);
        // TrailingData puts a nonzero byte at 62, past the data of chunk 9, which ends at byte 59.
        if (plan == ChunkPlan::TrailingData && index == 9)
            report[62] = char(0x01);
        // SkipsChunk leaves chunk 7 out but still advances sent and address, leaving a 52-byte
        // gap.
        if (!(plan == ChunkPlan::SkipsChunk && index == 7))
            reports.push_back(report);
        sent += count;
        address += quint32(count);
        ++index;
        // StopsHalfway ends once half the image is sent; for 2048 aligned bytes that is after
        // chunk 19 at exactly 1024 bytes, 20 chunks.
        if (plan == ChunkPlan::StopsHalfway && sent >= image.size() / 2)
            break;
    }
    return reports;
}
} // namespace

// Registers these types with Qt's meta-type system so QTest::addColumn and QFETCH can store them
// in data rows.
Q_DECLARE_METATYPE(ChunkPlan)
Q_DECLARE_METATYPE(FrameSim::StreamFault)
Q_DECLARE_METATYPE(FrameSim::InterfaceShape)
Q_DECLARE_METATYPE(HidIoStatus)

class tst_framesim : public QObject
{
    Q_OBJECT
private slots:
    // One row per interface shape: the usage page and output length enumerate should report, and
    // whether the shape answers a device-information command.
    void interfaceShapes_data()
    {
        QTest::addColumn<FrameSim::InterfaceShape>("shape");
        QTest::addColumn<int>("usagePage");
        QTest::addColumn<int>("outputLength");
        QTest::addColumn<bool>("answers");
        QTest::newRow("frame") << FrameSim::InterfaceShape::Frame << 0xFF00 << 63 << true;
        QTest::newRow("silent frame")
            << FrameSim::InterfaceShape::SilentFrame << 0xFF00 << 63 << false;
        QTest::newRow("keyboard") << FrameSim::InterfaceShape::Keyboard << 0x0001 << 2 << false;
        QTest::newRow("vendor, 64-byte output")
            << FrameSim::InterfaceShape::Vendor64 << 0xFF00 << 64 << false;
    }
    // Only Frame answers. The command is resized to each shape's output length: 63 is unchanged,
    // Keyboard cuts it to 2 and Vendor64 adds a zero byte, so each write matches the length the
    // shape declares.
    void interfaceShapes()
    {
        QFETCH(FrameSim::InterfaceShape, shape);
        QFETCH(int, usagePage);
        QFETCH(int, outputLength);
        QFETCH(bool, answers);
        SimulatedHidBackend backend;
        backend.addInterface(shape);
        const std::vector<HidInterfaceInfo> infos = backend.enumerate();
        QCOMPARE(int(infos.size()), 1);
        QCOMPARE(int(infos[0].usagePage), usagePage);
        QCOMPARE(infos[0].outputReportLength, outputLength);
        if (shape != FrameSim::InterfaceShape::Keyboard) {
            QCOMPARE(int(infos[0].inputReportId), 0x02);
            QCOMPARE(int(infos[0].outputReportId), 0x03);
            QCOMPARE(infos[0].inputReportLength, 64);
        }
        Host host(backend, infos[0].path);
        QByteArray report = command(0x10);
        report.resize(outputLength);
        QCOMPARE(host.send(report), HidIoStatus::Ok);
        QCOMPARE(host.drain().empty(), !answers);
    }

    // Interfaces enumerate in the order added, and frame paths are numbered among frames only: the
    // keyboard added first does not take frame0. addFrame's two arguments become the second
    // frame's input and output report ids.
    void enumerationKeepsOrderAndPaths()
    {
        SimulatedHidBackend backend;
        backend.addInterface(FrameSim::InterfaceShape::Keyboard);
        backend.addFrame();
        backend.addFrame(0x05, 0x06);
        const std::vector<HidInterfaceInfo> infos = backend.enumerate();
        QCOMPARE(int(infos.size()), 3);
        QCOMPARE(infos[1].path, QByteArray("sim:frame0"));
        QCOMPARE(infos[2].path, QByteArray("sim:frame1"));
        QCOMPARE(int(infos[2].inputReportId), 0x05);
        QCOMPARE(int(infos[2].outputReportId), 0x06);
        QString error;
        // An unknown path gives invalidHidHandle and fills the error text.
        QCOMPARE(backend.open("sim:nothing", &error), invalidHidHandle);
        QVERIFY(!error.isEmpty());
    }

    void answersEveryCommand_data()
    {
        // types holds one byte per expected answer report, the type each must carry at index 1; an
        // empty array means the command gets no answer.
        QTest::addColumn<int>("code");
        QTest::addColumn<QByteArray>("types");
        QTest::newRow("device information") << 0x10 << hex("10");
        QTest::newRow("cpu id") << 0x16 << hex("16");
        QTest::newRow("ship information") << 0x17 << hex("17");
        // The continuation's type byte is record byte 62, 0 in the default records.
        QTest::newRow("factory record") << 0x18 << hex("1800");
        QTest::newRow("user record") << 0x19 << hex("1900");
        QTest::newRow("application block, 200 bytes") << 0x22 << hex("2222222222");
        QTest::newRow("report mode") << 0x21 << QByteArray();
        QTest::newRow("reboot") << 0x11 << QByteArray();
    }
    // Each answer must be a 64-byte input report with id 0x02, and the frame must log the command
    // once with no protocol error. Report mode 0x21 is sent with modeOff as its payload.
    void answersEveryCommand()
    {
        QFETCH(int, code);
        QFETCH(QByteArray, types);
        SimulatedHidBackend backend;
        auto frame = backend.addFrame();
        Host host(backend, "sim:frame0");
        QCOMPARE(host.send(command(quint8(code), code == 0x21 ? modeOff : QByteArray())),
                 HidIoStatus::Ok);
        const std::vector<QByteArray> reports = host.drain();
        QCOMPARE(int(reports.size()), types.size());
        for (size_t index = 0; index < reports.size(); ++index) {
            QCOMPARE(reports[index].size(), 64);
            QCOMPARE(quint8(reports[index][0]), quint8(0x02));
            QCOMPARE(quint8(reports[index][1]), quint8(types[int(index)]));
        }
        QCOMPARE(frame->protocolErrors(), QStringList());
        QCOMPARE(int(frame->received().size()), 1);
    }

    void recordsFollowTheirSetters()
    {
        SimulatedHidBackend backend;
        auto frame = backend.addFrame();
        Host host(backend, "sim:frame0");
        // A 107-byte user record of 0xFF; its continuation then carries type byte 0xFF, as
        // reports[1] shows.
        QByteArray absent(107, char(0xFF));
        frame->setUserRecord(absent);
        QByteArray factory = FrameSim::defaultFactoryRecord();
        // Bytes 61 and 106 differ from the default; 106 is the last byte the continuation carries,
        // while the comparisons below cover bytes 0..60 and 62..106 only.
        factory[61] = char(0x77);
        factory[106] = char(0x5A);
        frame->setFactoryRecord(factory);
        host.send(command(0x19));
        host.send(command(0x18));
        // Both answers are drained together: the user record's two reports first, then the factory
        // record's.
        const std::vector<QByteArray> reports = host.drain();
        QCOMPARE(int(reports.size()), 4);
        // The first report holds record bytes 0..60 from index 3; the continuation holds bytes
        // 62..106 from index 1, after input id 0x02.
        QCOMPARE(reports[0].mid(3), absent.left(61));
        QCOMPARE(quint8(reports[1][1]), quint8(0xFF));
        QCOMPARE(reports[2].mid(3), factory.left(61));
        QCOMPARE(reports[3].left(46), QByteArray(hex("02") + factory.mid(62, 45)));
        // The flash holds the record with its CRC word at the end of the region.
        const QByteArray image = frame->flash(frame->regions().factoryAddress, 2048);
        QCOMPARE(image.left(107), factory);
        // 2044 = 2048 - 4: the CRC covers 511 words, the region's first 2044 bytes, the padding
        // after the record included.
        QCOMPARE(qFromLittleEndian<quint32>(image.constData() + 2044),
                 wordCrc32(reinterpret_cast<const quint8 *>(image.constData()), 511));
    }

    void foreignReportsAreProtocolErrors_data()
    {
        // Every row is one report the frame must log as exactly one protocol error while report
        // mode stays Off; status is the write result and answers the number of reports returned.
        QTest::addColumn<QByteArray>("report");
        QTest::addColumn<HidIoStatus>("status");
        QTest::addColumn<int>("answers");
        QTest::newRow("input id used as output id")
            << command(0x10, QByteArray(), 0x02) << HidIoStatus::Ok << 0;
        QTest::newRow("unknown command") << command(0x42) << HidIoStatus::Ok << 0;
        QTest::newRow("unknown report mode") << command(0x21, hex("0231")) << HidIoStatus::Ok << 0;
        // One byte over the 63-byte output report, so the write itself fails with Error.
        QTest::newRow("64-byte report") << (command(0x10) + '\0') << HidIoStatus::Error << 0;
        // Answered, but the stray byte shows a field written at the wrong place.
        QTest::newRow("payload on a command without one")
            << command(0x10, hex("0001")) << HidIoStatus::Ok << 1;
        QTest::newRow("mode bytes followed by data")
            << command(0x21, hex("000000000000000001")) << HidIoStatus::Ok << 0;
    }
    void foreignReportsAreProtocolErrors()
    {
        QFETCH(QByteArray, report);
        QFETCH(HidIoStatus, status);
        QFETCH(int, answers);
        SimulatedHidBackend backend;
        auto frame = backend.addFrame();
        Host host(backend, "sim:frame0");
        QCOMPARE(host.send(report), status);
        QCOMPARE(int(host.drain().size()), answers);
        QCOMPARE(frame->protocolErrors().size(), 1);
        QCOMPARE(frame->reportMode(), FrameSim::ReportMode::Off);
    }

    void blockWrites_data()
    {
        // type is the block type byte; blockWrites maps 5 to the factory region, 6 to the user
        // region and anything else to calibration.
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("imageKind"); // 0 valid, 1 bad CRC, 2 all 0xFF
        QTest::addColumn<ChunkPlan>("plan");
        QTest::addColumn<bool>("committed");
        QTest::newRow("user block") << 6 << 0 << ChunkPlan::Aligned << true;
        QTest::newRow("factory block") << 5 << 0 << ChunkPlan::Aligned << true;
        QTest::newRow("calibration block") << 7 << 0 << ChunkPlan::Aligned << true;
        // An all-0xFF image is accepted for the user region but rejected for the factory region.
        QTest::newRow("user restore, all 0xFF") << 6 << 2 << ChunkPlan::Aligned << true;
        QTest::newRow("factory all 0xFF is no restore") << 5 << 2 << ChunkPlan::Aligned << false;
        QTest::newRow("bad CRC") << 6 << 1 << ChunkPlan::Aligned << false;
        QTest::newRow("calibration with bad CRC") << 7 << 1 << ChunkPlan::Aligned << false;
        QTest::newRow("crossing a 1 KiB boundary") << 7 << 0 << ChunkPlan::IgnoresBoundary << false;
        QTest::newRow("not starting at the region base")
            << 6 << 0 << ChunkPlan::StartsLate << false;
        QTest::newRow("a chunk missing") << 6 << 0 << ChunkPlan::SkipsChunk << false;
        QTest::newRow("wrong flag byte") << 6 << 0 << ChunkPlan::BadFlag << false;
        QTest::newRow("count not a multiple of 4") << 7 << 0 << ChunkPlan::OddCount << false;
        QTest::newRow("data after the chunk's end") << 7 << 0 << ChunkPlan::TrailingData << false;
        QTest::newRow("partial block, then reboot") << 6 << 0 << ChunkPlan::StopsHalfway << false;
    }
    void blockWrites()
    {
        QFETCH(int, type);
        QFETCH(int, imageKind);
        QFETCH(ChunkPlan, plan);
        QFETCH(bool, committed);
        SimulatedHidBackend backend;
        auto frame = backend.addFrame();
        Host host(backend, "sim:frame0");
        const FrameSim::FlashRegions regions = frame->regions();
        // Region base by type: 5 factory, 6 user, anything else calibration.
        const quint32 base = type == 5
                                 ? regions.factoryAddress
                                 : (type == 6 ? regions.userAddress : regions.calibrationAddress);
        // imageKind 2 has no CRC word at all: every one of its 2048 bytes is 0xFF.
        const QByteArray image =
            imageKind == 2 ? QByteArray(2048, char(0xFF)) : blockImage(2048, imageKind == 0);
        // Flash and user record are captured before writing, so a rejected block can be shown to
        // have changed neither.
        const QByteArray before = frame->flash(base, 2048);
        const QByteArray userBefore = frame->userRecord();
        const std::vector<QByteArray> reports = chunks(quint8(type), base, image, plan);
        for (const QByteArray &report : reports)
            QCOMPARE(host.send(report), HidIoStatus::Ok);
        // Two reboots follow in every row, so the partial block of StopsHalfway ends in a reboot;
        // neither reboot gets an answer.
        host.send(command(0x11));
        host.send(command(0x11));
        QVERIFY(host.drain().empty());
        QCOMPARE(frame->rebootCount(), 2);

        const std::vector<FrameSim::BlockEvent> events = frame->blockEvents();
        // Every row must log at least one block event, committed or rejected.
        QVERIFY(!events.empty());
        if (committed) {
            QCOMPARE(int(reports.size()), 40); // 19 x 52 + 36, twice
            // Exactly one Committed event at the region base; flash then holds the image verbatim,
            // and a user or factory block also replaces the record the frame reports with the
            // image's first 107 bytes.
            QCOMPARE(int(events.size()), 1);
            QCOMPARE(events[0].kind, FrameSim::BlockEvent::Committed);
            QCOMPARE(int(events[0].type), type);
            QCOMPARE(events[0].address, base);
            QCOMPARE(frame->flash(base, 2048), image);
            QCOMPARE(frame->protocolErrors(), QStringList());
            if (type == 6)
                QCOMPARE(frame->userRecord(), image.left(107));
            if (type == 5)
                QCOMPARE(frame->factoryRecord(), image.left(107));
        } else {
            // A rejected row may log several events; each must be Rejected with a reason, flash
            // and user record must be untouched, and some protocol error must be logged.
            for (const FrameSim::BlockEvent &event : events) {
                QCOMPARE(event.kind, FrameSim::BlockEvent::Rejected);
                QVERIFY(!event.reason.isEmpty());
            }
            QCOMPARE(frame->flash(base, 2048), before);
            QCOMPARE(frame->userRecord(), userBefore);
            QVERIFY(!frame->protocolErrors().isEmpty());
        }
    }

    void blockOfSize1024()
    {
        SimulatedHidBackend backend;
        auto frame = backend.addFrame();
        // Under the bootCode16 profile a factory block is 1024 bytes at 0xF400, a multiple of
        // 1024, so Aligned sends 19 x 52 + 36 bytes in 20 chunks, and the record changes after the
        // last chunk with no reboot sent.
        frame->setProfile(FrameSim::DeviceProfile::bootCode16());
        Host host(backend, "sim:frame0");
        const QByteArray image = blockImage(1024, true);
        const std::vector<QByteArray> reports = chunks(5, 0xF400, image, ChunkPlan::Aligned);
        QCOMPARE(int(reports.size()), 20);
        for (const QByteArray &report : reports)
            host.send(report);
        QCOMPARE(frame->factoryRecord(), image.left(107));
        QCOMPARE(frame->flash(0xF400, 1024), image);
        QCOMPARE(frame->protocolErrors(), QStringList());
    }

    void restartedBlockReplacesAbandonedOne()
    {
        SimulatedHidBackend backend;
        auto frame = backend.addFrame();
        Host host(backend, "sim:frame0");
        const QByteArray image = blockImage(2048, true);
        // Half a type-7 block, the first KiB in 20 chunks, is abandoned when a full block restarts
        // at the same address; the half is logged as Rejected, the full one as Committed.
        const std::vector<QByteArray> half = chunks(7, 0x4800, image, ChunkPlan::StopsHalfway);
        for (const QByteArray &report : half)
            host.send(report);
        for (const QByteArray &report : chunks(7, 0x4800, image, ChunkPlan::Aligned))
            host.send(report);
        const std::vector<FrameSim::BlockEvent> events = frame->blockEvents();
        QCOMPARE(int(events.size()), 2);
        QCOMPARE(events[0].kind, FrameSim::BlockEvent::Rejected);
        QCOMPARE(events[1].kind, FrameSim::BlockEvent::Committed);
        QCOMPARE(frame->flash(0x4800, 2048), image);
    }

    void rebootInPlaceResetsStreams()
    {
        SimulatedHidBackend backend;
        auto frame = backend.addFrame();
        Host host(backend, "sim:frame0");
        host.send(command(0x21, modeAd));
        // After 40 ms the AD stream is running; four in-place reboots then each succeed and count,
        // leaving report mode Off and nothing to read, then or 100 ms later.
        backend.advance(40);
        QCOMPARE(frame->reportMode(), FrameSim::ReportMode::AdStream);
        for (int index = 0; index < 4; ++index)
            QCOMPARE(host.send(command(0x11)), HidIoStatus::Ok);
        QCOMPARE(frame->rebootCount(), 4);
        QCOMPARE(frame->reportMode(), FrameSim::ReportMode::Off);
        QVERIFY(host.drain().empty());
        backend.advance(100);
        QVERIFY(host.drain().empty());
        // Still the same device: it answers at once.
        host.send(command(0x10));
        QCOMPARE(int(host.drain().size()), 1);
    }

    void rebootReenumerates_data()
    {
        QTest::addColumn<QByteArray>("returnPath");
        QTest::newRow("same path") << QByteArray();
        QTest::newRow("new path") << QByteArray("sim:frame0-again");
    }
    void rebootReenumerates()
    {
        QFETCH(QByteArray, returnPath);
        SimulatedHidBackend backend;
        std::vector<int> codes;
        backend.setPresenceCallback([&codes](int code) { codes.push_back(code); });
        auto frame = backend.addFrame();
        // An empty return path brings the device back at sim:frame0; otherwise it returns under
        // the given path after 800 ms.
        frame->setRebootMode(FrameSim::RebootMode::Reenumerate, 800, returnPath);
        Host host(backend, "sim:frame0");
        QCOMPARE(host.send(command(0x11)), HidIoStatus::Ok);
        // The removal is recorded by the time send returns; no pump or clock step is needed.
        QCOMPARE(codes, std::vector<int>{DeviceRemoved});
        // Gone: writes fail, and the scan does not list it.
        QCOMPARE(host.send(command(0x11)), HidIoStatus::Error);
        QCOMPARE(host.send(command(0x11)), HidIoStatus::Error);
        QCOMPARE(host.send(command(0x11)), HidIoStatus::Error);
        QVERIFY(backend.enumerate().empty());
        // 799 ms is one short and the device is still absent; the 1 ms step to 800 brings it back
        // and fires DeviceArrived.
        backend.advance(799);
        QVERIFY(backend.enumerate().empty());
        backend.advance(1);
        QCOMPARE(codes, (std::vector<int>{DeviceRemoved, DeviceArrived}));
        const std::vector<HidInterfaceInfo> infos = backend.enumerate();
        QCOMPARE(int(infos.size()), 1);
        const QByteArray expectedPath =
            returnPath.isEmpty() ? QByteArray("sim:frame0") : returnPath;
        QCOMPARE(infos[0].path, expectedPath);
        // The old handle stays dead; a new one works.
        QCOMPARE(host.send(command(0x10)), HidIoStatus::Error);
        Host again(backend, expectedPath);
        QCOMPARE(again.send(command(0x10)), HidIoStatus::Ok);
        QCOMPARE(int(again.drain().size()), 1);
        // The three writes that failed while the device was gone did not count as reboots.
        QCOMPARE(frame->rebootCount(), 1);
    }

    void adStream_data()
    {
        // frameLength is the size of one joined sample frame of that type, sum byte included: 612
        // for family 1, 17 more for the partial update.
        QTest::addColumn<QByteArray>("mode");
        QTest::addColumn<quint8>("sampleType");
        QTest::addColumn<int>("frameLength");
        QTest::addColumn<bool>("oldMode");
        QTest::newRow("family 1") << modeAd << quint8(0x10) << 612 << false;
        // modeOldAd's stream passes the same checks as family 1; only oldAdMode() tells the two
        // apart.
        QTest::newRow("old mode bytes") << modeOldAd << quint8(0x10) << 612 << true;
        QTest::newRow("family 0, one offset set") << modeAd << quint8(0x00) << 600 << false;
        // 4 extra X rows of 7 bytes and 4 extra Y rows of 5 bytes.
        QTest::newRow("family 4, extra rows") << modeAd << quint8(0x40) << 660 << false;
        QTest::newRow("partial update") << modeAd << quint8(0x30) << 612 + 17 << false;
    }
    void adStream()
    {
        QFETCH(QByteArray, mode);
        QFETCH(quint8, sampleType);
        QFETCH(int, frameLength);
        QFETCH(bool, oldMode);
        SimulatedHidBackend backend;
        auto frame = backend.addFrame();
        frame->setAdFrameType(sampleType);
        Host host(backend, "sim:frame0");
        host.send(command(0x21, mode));
        QCOMPARE(frame->oldAdMode(), oldMode);
        std::vector<QByteArray> reports;
        // Fifty 20 ms steps make one simulated second, draining after each so pieces are joined
        // across steps.
        for (int step = 0; step < 50; ++step) {
            backend.advance(20);
            for (const QByteArray &report : host.drain())
                reports.push_back(report);
        }
        const Joined joined = join(reports);
        QVERIFY(joined.wellFormed);
        // Family 4 samples use 0x40-based reference types; every other sample type here uses
        // 0x10-based ones.
        const quint8 referenceFamily = sampleType == 0x40 ? 0x40 : 0x10;
        // One second at 50 frames a second, with references at the start and after 50 frames.
        QCOMPARE(countType(joined.frames, sampleType), 50);
        QCOMPARE(countType(joined.frames, referenceFamily | 1), 1);
        QCOMPARE(countType(joined.frames, referenceFamily | 4), 1);
        QCOMPARE(quint8(joined.frames[0][0]), quint8(referenceFamily | 1));
        QCOMPARE(quint8(joined.frames[1][0]), quint8(referenceFamily | 4));
        quint16 previousCounter = 0;
        for (size_t index = 0; index < joined.frames.size(); ++index) {
            const QByteArray &adFrame = joined.frames[index];
            QVERIFY(sumHolds(adFrame));
            if (quint8(adFrame[0]) == sampleType)
                QCOMPARE(adFrame.size(), frameLength);
            // These six bytes at offset 5 are the same in every frame, reference or sample.
            QCOMPARE(adFrame.mid(5, 6), hex("0303"
                                            "7800"
                                            "4800"));
            // The counter at bytes 3..4 rises by one from frame to frame, reference frames
            // included, and wraps in 16 bits.
            const quint16 counter = qFromLittleEndian<quint16>(adFrame.constData() + 3);
            if (index > 0)
                QCOMPARE(counter, quint16(previousCounter + 1));
            previousCounter = counter;
        }
        backend.advance(20);
        QCOMPARE(countType(join(host.drain()).frames, referenceFamily | 1), 1);
        QCOMPARE(frame->protocolErrors(), QStringList());
    }

    void frameRateAndStop()
    {
        SimulatedHidBackend backend;
        auto frame = backend.addFrame();
        // Twice the 50 frames a second seen in adStream: 1000 ms gives 100 sample frames.
        frame->setFrameRate(100);
        Host host(backend, "sim:frame0");
        host.send(command(0x21, modeAd));
        backend.advance(1000);
        const Joined joined = join(host.drain());
        QCOMPARE(countType(joined.frames, 0x10), 100);
        // Queued pieces go when the stream stops; nothing comes after.
        backend.advance(100);
        QVERIFY(frame->queuedReports() > 0);
        host.send(command(0x21, modeOff));
        QCOMPARE(frame->queuedReports(), 0);
        backend.advance(100);
        QVERIFY(host.drain().empty());
        QCOMPARE(frame->reportMode(), FrameSim::ReportMode::Off);
    }

    void muteSignalSendsNothing()
    {
        SimulatedHidBackend backend;
        auto frame = backend.addFrame();
        // In the Mute scenario AD mode gives not even reference frames: 200 ms yields no report at
        // all.
        frame->setSignal(SignalSettings{SignalScenario::Mute, 0, 0, 0});
        Host host(backend, "sim:frame0");
        host.send(command(0x21, modeAd));
        backend.advance(200);
        QVERIFY(host.drain().empty());
    }

    void touchFrames_data()
    {
        QTest::addColumn<QByteArray>("mode");
        QTest::newRow("calibration") << modeCalibration;
        QTest::newRow("draw") << modeDraw;
    }
    void touchFrames()
    {
        QFETCH(QByteArray, mode);
        SimulatedHidBackend backend;
        auto frame = backend.addFrame();
        Host host(backend, "sim:frame0");
        host.send(command(0x21, mode));
        backend.advance(30);
        QVERIFY(host.drain().empty()); // no contact, no frame
        // The fourth argument matches the tick of each finger's release frame: 50 ms for finger 1,
        // 20 ms for finger 2.
        frame->press(16384, 8192, 1, 50, 100, 100);
        frame->press(1000, 2000, 2, 20, 100, 100);
        std::vector<QByteArray> reports;
        for (int step = 0; step < 10; ++step) {
            backend.advance(10);
            for (const QByteArray &report : host.drain())
                reports.push_back(report);
        }
        const Joined joined = join(reports);
        QVERIFY(joined.wellFormed);
        QByteArray statuses;
        QByteArray counts;
        for (const QByteArray &touch : joined.frames) {
            QVERIFY(sumHolds(touch));
            QCOMPARE(quint8(touch[0]), quint8(0x13));
            // An 11-byte header plus four 6-byte offset sets puts the point count at byte 35.
            const int header = 11 + 4 * 6;
            counts.append(char('0' + touch[header]));
            // Each point takes 10 bytes and one sum byte ends the frame: two points give 35 + 1 +
            // 20 + 1 = 57 bytes.
            QCOMPARE(touch.size(), header + 1 + 10 * touch[header] + 1);
            const QByteArray point = touch.mid(header + 1, 10);
            // The first point is always finger 1: its press arguments as little-endian x, y and
            // the two 100 values, then id 1.
            QCOMPARE(point.left(9), hex("0040"
                                        "0020"
                                        "6400"
                                        "6400"
                                        "01"));
            // Point byte 9 is the status: 9 while finger 1 is down, 8 in its release frame.
            statuses.append(char('0' + point[9]));
        }
        // Ticks every 10 ms from the press: both fingers, finger 2 released beside finger 1,
        // finger 1 alone, then finger 1 released; nothing after the release frame.
        QCOMPARE(counts, QByteArray("22111"));
        QCOMPARE(statuses, QByteArray("99998"));
    }

    void touchSourceFeedsFrames()
    {
        SimulatedHidBackend backend;
        auto frame = backend.addFrame();
        frame->setTouchFrameType(0x03);
        // Called with the clock time in ms; it supplies one touch before 30 ms, its x scaled from
        // the time, then none.
        frame->setTouchSource([](qint64 nowMs) {
            if (nowMs < 30)
                return std::vector<FrameEncoder::TouchReport>{
                    FrameEncoder::TouchReport{quint16(nowMs * 100), 500, 80, 80, 7, 9}};
            return std::vector<FrameEncoder::TouchReport>();
        });
        Host host(backend, "sim:frame0");
        host.send(command(0x21, modeCalibration));
        backend.advance(100);
        const Joined joined = join(host.drain());
        QCOMPARE(int(joined.frames.size()), 2); // ticks at 10 and 20 ms
        const QByteArray &second = joined.frames[1];
        QCOMPARE(quint8(second[0]), quint8(0x03));
        // Family 0 has one offset set: 11 + 2 x 6 header bytes, then the count.
        QCOMPARE(int(second[23]), 1);
        // The second frame comes at 20 ms, so x = 20 * 100 = 2000, right after the count byte at
        // 23.
        QCOMPARE(qFromLittleEndian<quint16>(second.constData() + 24), quint16(2000));
        // Point byte 8 holds the TouchReport's fifth field, 7.
        QCOMPARE(int(second[24 + 8]), 7);
    }

    void streamFaults_data()
    {
        QTest::addColumn<FrameSim::StreamFault>("fault");
        QTest::newRow("bad sum") << FrameSim::StreamFault::BadSum;
        QTest::newRow("count too large") << FrameSim::StreamFault::CountTooLarge;
        QTest::newRow("missing last piece") << FrameSim::StreamFault::MissingLastPiece;
        QTest::newRow("short body") << FrameSim::StreamFault::ShortBody;
        QTest::newRow("malformed header") << FrameSim::StreamFault::MalformedHeader;
        QTest::newRow("oversized frame") << FrameSim::StreamFault::OversizedFrame;
    }
    void streamFaults()
    {
        QFETCH(FrameSim::StreamFault, fault);
        SimulatedHidBackend backend;
        auto frame = backend.addFrame();
        Host host(backend, "sim:frame0");
        // Armed before the stream starts; the checks below find it in the third frame, the first
        // sample after the two references.
        frame->injectStreamFault(fault);
        host.send(command(0x21, modeAd));
        backend.advance(40); // references and the first sample frame, then a clean one
        const std::vector<QByteArray> reports = host.drain();
        if (fault == FrameSim::StreamFault::CountTooLarge) {
            // The faulty frame is the third; its first piece claims more than a report holds.
            const Joined clean =
                join(std::vector<QByteArray>(reports.begin(), reports.begin() + 22));
            QVERIFY(clean.wellFormed);
            QCOMPARE(quint8(reports[22][1]), quint8(0x30));
            // 62 exceeds the 61 data bytes a piece can hold, the limit join enforces.
            QCOMPARE(int(quint8(reports[22][2])), 62);
            return;
        }
        const Joined joined = join(reports);
        if (fault == FrameSim::StreamFault::MissingLastPiece) {
            QVERIFY(!joined.wellFormed);
            // Without its last piece the faulty frame stays open until the next first piece
            // restarts it, so join keeps the two references and the clean frame: three.
            QCOMPARE(int(joined.frames.size()), 3);
            return;
        }
        QVERIFY(joined.wellFormed);
        QCOMPARE(int(joined.frames.size()), 4);
        const QByteArray &faulty = joined.frames[2];
        QCOMPARE(quint8(faulty[0]), quint8(0x10));
        // Only BadSum breaks the checksum; the other faults keep a valid sum over a wrong shape.
        QCOMPARE(sumHolds(faulty), fault != FrameSim::StreamFault::BadSum);
        QVERIFY(sumHolds(joined.frames[3]));
        QCOMPARE(joined.frames[3].size(), 612);
        switch (fault) {
        case FrameSim::StreamFault::BadSum:
            QCOMPARE(faulty.size(), 612);
            break;
        case FrameSim::StreamFault::ShortBody:
            // Ten bytes short of the 612-byte frame.
            QCOMPARE(faulty.size(), 602);
            break;
        case FrameSim::StreamFault::MalformedHeader:
            // Byte 5 is where adStream finds the same fixed byte in every frame; here it reads
            // 200.
            QCOMPARE(int(quint8(faulty[5])), 200);
            break;
        case FrameSim::StreamFault::OversizedFrame:
            QVERIFY(faulty.size() > 16384);
            break;
        default:
            break;
        }
    }

    void burstBeyondTheReceiveRing()
    {
        SimulatedHidBackend backend;
        auto frame = backend.addFrame();
        Host host(backend, "sim:frame0");
        // The burst is readable without any clock step; all 300 or more reports come out in one
        // drain and join cleanly.
        frame->queueBurst(300);
        const std::vector<QByteArray> reports = host.drain();
        QVERIFY(reports.size() >= 300);
        QVERIFY(join(reports).wellFormed);
        // Nobody reading: what waits stays bounded.
        frame->queueBurst(20000);
        // The first burst was drained, so the cap of 8192 comes from this burst alone.
        QCOMPARE(frame->queuedReports(), 8192);
    }

    void answerFaults()
    {
        SimulatedHidBackend backend;
        auto frame = backend.addFrame();
        Host host(backend, "sim:frame0");
        // Only the next 0x10 answer is dropped; the command is still sent successfully.
        frame->dropNextAnswers(0x10, 1);
        host.send(command(0x10));
        QVERIFY(host.drain().empty());
        // Later answers wait 60 ms of simulated time: none at 59 ms, one at exactly 60.
        frame->setAnswerDelay(60);
        host.send(command(0x10));
        backend.advance(59);
        QVERIFY(host.drain().empty());
        backend.advance(1);
        QCOMPARE(int(host.drain().size()), 1);
    }

    void writeFaults()
    {
        SimulatedHidBackend backend;
        auto frame = backend.addFrame();
        Host host(backend, "sim:frame0");
        // The next two writes time out without reaching the frame.
        frame->failNextWrites(2);
        QCOMPARE(host.send(command(0x10)), HidIoStatus::Timeout);
        QCOMPARE(host.send(command(0x10)), HidIoStatus::Timeout);
        frame->shortenNextWrites(1);
        const QByteArray report = command(0x10);
        const HidIoResult partial = backend.write(
            host.handle, reinterpret_cast<const quint8 *>(report.constData()), 63, 100);
        QCOMPARE(partial.status, HidIoStatus::Ok);
        // A shortened write reports Ok with 62 of 63 bytes, and received() is still empty, so
        // neither the timed-out writes nor the short one were logged.
        QCOMPARE(partial.bytes, 62);
        QVERIFY(frame->received().empty());
        // The faults are used up: the following write goes through whole and is answered.
        QCOMPARE(host.send(command(0x10)), HidIoStatus::Ok);
        QCOMPARE(int(host.drain().size()), 1);
    }

    void presenceReachesTheDeviceMonitor()
    {
        SimulatedHidBackend backend;
        SimulatedDeviceMonitor monitor;
        QVERIFY(monitor.start());
        // The backend's presence codes are forwarded into the monitor, which emits deviceChanged.
        backend.setPresenceCallback([&monitor](int code) { monitor.notify(code); });
        auto frame = backend.addFrame();
        QSignalSpy spy(&monitor, &DeviceMonitor::deviceChanged);
        frame->unplug();
        frame->plugIn();
        // After pumpAll the spy holds two signals, removal then arrival.
        backend.pumpAll();
        QCOMPARE(spy.count(), 2);
        QCOMPARE(spy.at(0).at(0).toInt(), int(DeviceRemoved));
        QCOMPARE(spy.at(1).at(0).toInt(), int(DeviceArrived));
    }

    void unplugAndPlugIn()
    {
        SimulatedHidBackend backend;
        std::vector<int> codes;
        backend.setPresenceCallback([&codes](int code) { codes.push_back(code); });
        auto frame = backend.addFrame();
        Host host(backend, "sim:frame0");
        host.send(command(0x21, modeAd));
        frame->unplug();
        backend.pumpAll();
        QCOMPARE(codes, std::vector<int>{DeviceRemoved});
        // After unplug the open handle fails both ways: writes and reads return Error, even a read
        // with a 10 ms timeout.
        QCOMPARE(host.send(command(0x10)), HidIoStatus::Error);
        quint8 buffer[64];
        QCOMPARE(backend.read(host.handle, buffer, 64, 10).status, HidIoStatus::Error);
        QVERIFY(backend.enumerate().empty());
        // plugIn notifies at once, without a pump, and the frame enumerates again.
        frame->plugIn();
        QCOMPARE(int(backend.enumerate().size()), 1);
        QCOMPARE(codes, (std::vector<int>{DeviceRemoved, DeviceArrived}));
        // The AD mode set before the unplug is not kept: the frame comes back with report mode
        // Off.
        QCOMPARE(frame->reportMode(), FrameSim::ReportMode::Off);
    }

    void receivedReportsKeepTheirTimes()
    {
        SimulatedHidBackend backend;
        auto frame = backend.addFrame();
        Host host(backend, "sim:frame0");
        host.send(command(0x10));
        backend.advance(30);
        host.send(command(0x21, modeOff));
        const std::vector<FrameSim::ReceivedReport> received = frame->received();
        QCOMPARE(int(received.size()), 2);
        // Times are microseconds on the manual clock: 0 before any step, 30000 after advance(30).
        QCOMPARE(received[0].timeMicroseconds, 0);
        QCOMPARE(received[1].timeMicroseconds, 30000);
        QCOMPARE(received[1].bytes, command(0x21, modeOff));
        // Here lastModeBytes equals the two-byte payload of the latest 0x21 command.
        QCOMPARE(frame->lastModeBytes(), hex("0000"));
        host.send(command(0x11));
        host.send(command(0x21, modeCalibration));
        host.send(command(0x11));
        // receivedCount counts logged commands by code: two 0x11 reboots, one 0x10.
        QCOMPARE(frame->receivedCount(0x11), 2);
        QCOMPARE(frame->receivedCount(0x10), 1);
        QCOMPARE(frame->lastModeBytes(), hex("03aa"));
    }

    void readerWakesWhenTimeMoves()
    {
        // The I/O thread blocks in read(); a clock step on the test's thread must wake it.
        SimulatedHidBackend backend;
        backend.addFrame();
        Host host(backend, "sim:frame0");
        host.send(command(0x21, modeAd));
        HidIoResult result;
        // result is written by the thread and read only after join, which orders the two.
        std::thread reader([&] {
            quint8 buffer[64];
            result = backend.read(host.handle, buffer, 64, 5000);
        });
        // A real second thread: give it time to block in read() before the clock moves. Were
        // it not blocked yet, it would find the report due and pass all the same.
        QTest::qWait(20);
        // The 20 ms step makes the stream's first piece due, which must release the blocked read
        // long before its 5000 ms timeout.
        backend.advance(20);
        reader.join();
        QCOMPARE(result.status, HidIoStatus::Ok);
        QCOMPARE(result.bytes, 64);
    }

    void instantTimeoutsOnTheManualClock()
    {
        // The rigs move the clock and read on one thread: a read with nothing due must come
        // back at once. Were it to wait, this test would hang for an hour.
        SimulatedHidBackend backend;
        backend.setInstantTimeouts(true);
        backend.addFrame();
        Host host(backend, "sim:frame0");
        const int hour = 3600 * 1000;
        quint8 buffer[64];
        QCOMPARE(backend.read(host.handle, buffer, 64, hour).status, HidIoStatus::Timeout);
        // What is due still comes, in order, and then the time-out again.
        host.send(command(0x21, modeAd));
        backend.advance(20);
        const HidIoResult first = backend.read(host.handle, buffer, 64, hour);
        QCOMPARE(first.status, HidIoStatus::Ok);
        QCOMPARE(first.bytes, 64);
        // The first readable report is the first piece, type 0x30, of the first frame.
        QCOMPARE(int(buffer[1]), 0x30);
        QVERIFY(!host.drain().empty());
        QCOMPARE(backend.read(host.handle, buffer, 64, hour).status, HidIoStatus::Timeout);
    }

    void environmentSelectsTheInteractiveFrame()
    {
        // Clears the variable so the first call sees it absent and returns null.
        qunsetenv("TOUCHFRAME_SIMULATOR");
        QVERIFY(!createSimulatedFrameFromEnvironment());
        qputenv("TOUCHFRAME_SIMULATOR", "1");
        std::unique_ptr<SimulatedHidBackend> backend = createSimulatedFrameFromEnvironment();
        // Unset right after the call, before any check that could return early, so a failure
        // cannot leave it set for later tests.
        qunsetenv("TOUCHFRAME_SIMULATOR");
        QVERIFY(backend);
        // This backend runs on a real clock, unlike the manual one of the other tests.
        QVERIFY(!backend->clock()->isManual());
        const std::vector<HidInterfaceInfo> infos = backend->enumerate();
        QCOMPARE(int(infos.size()), 1);
        Host host(*backend, infos[0].path);
        host.send(command(0x21, modeAd));
        // Real time: wait for the first pieces to arrive.
        quint8 buffer[64];
        // Waits up to 2 s of real time for the AD stream's first piece.
        const HidIoResult result = backend->read(host.handle, buffer, 64, 2000);
        QCOMPARE(result.status, HidIoStatus::Ok);
        QCOMPARE(int(buffer[1]), 0x30);
    }
};

// Runs the tests without a GUI application; the moc include supplies the Q_OBJECT code for the
// class defined in this .cpp.
QTEST_GUILESS_MAIN(tst_framesim)
#include "tst_framesim.moc"
