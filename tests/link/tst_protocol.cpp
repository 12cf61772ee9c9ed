/*
 * Data-driven Qt Test checks for the link protocol helpers that build mode payloads and output
 * reports, serialise block write headers, and split a block write into chunks. Each `_data` slot
 * fills a table of rows, and its partner slot fetches one row and compares the helper's result
 * with the row's expected value. The rows pin down byte layouts, padding, cut-off lengths and the
 * inputs that are refused.
 */
#include "link/protocol.h"

#include <QtTest>

#include <numeric>

using Bytes = std::vector<quint8>;
Q_DECLARE_METATYPE(Bytes)
Q_DECLARE_METATYPE(std::vector<int>)
Q_DECLARE_METATYPE(ReportMode)

namespace {
// Expected AD stream payload: 60 bytes, with the given first byte, 0x31 second and zeros after, so
// the rows differ only in the first byte.
Bytes adPayload(quint8 first)
{
    Bytes payload(60, 0);
    payload[0] = first;
    payload[1] = 0x31;
    return payload;
}
} // namespace

class tst_protocol : public QObject
{
    Q_OBJECT
private slots:
    void modePayload_data()
    {
        QTest::addColumn<ReportMode>("mode");
        QTest::addColumn<bool>("old");
        QTest::addColumn<Bytes>("expected");
        QTest::newRow("off") << REPORT_MODE_OFF << false << Bytes{0x00, 0x00};
        QTest::newRow("off old") << REPORT_MODE_OFF << true << Bytes{0x00, 0x00};
        QTest::newRow("calibration") << REPORT_MODE_CALIBRATION << false << Bytes{0x03, 0xAA};
        QTest::newRow("calibration old") << REPORT_MODE_CALIBRATION << true << Bytes{0x03, 0xAA};
        QTest::newRow("draw") << REPORT_MODE_DRAW << false << Bytes{0x05, 0xAA};
        // With the old flag, draw mode yields calibration's bytes, 0x03 0xAA, not 0x05 0xAA.
        QTest::newRow("draw old is calibration") << REPORT_MODE_DRAW << true << Bytes{0x03, 0xAA};
        QTest::newRow("ad stream") << REPORT_MODE_AD_STREAM << false << adPayload(0x04);
        QTest::newRow("ad stream old") << REPORT_MODE_AD_STREAM << true << adPayload(0x01);
    }
    void modePayload()
    {
        QFETCH(ReportMode, mode);
        QFETCH(bool, old);
        QFETCH(Bytes, expected);
        QCOMPARE(::modePayload(mode, old), expected);
    }

    void outputReport_data()
    {
        QTest::addColumn<int>("payloadLength");
        QTest::addColumn<int>("keptLength");
        QTest::newRow("none") << 0 << 0;
        QTest::newRow("mode") << 2 << 2;
        // Payload bytes follow the id and command bytes, and at most 61 are kept: 60 bytes leave
        // the last payload byte zero, and 70 are cut to 61.
        QTest::newRow("ad stream leaves one zero") << 60 << 60;
        QTest::newRow("exactly full") << 61 << 61;
        QTest::newRow("cut to 61") << 70 << 61;
    }
    void outputReport()
    {
        QFETCH(int, payloadLength);
        QFETCH(int, keptLength);
        Bytes payload(static_cast<size_t>(payloadLength));
        // Ascending bytes from 0x40 let each kept byte be checked by position, since report[2 + i]
        // must equal 0x40 + i.
        std::iota(payload.begin(), payload.end(), quint8(0x40));
        const ReportBytes report =
            buildOutputReport(7, APP_CMD_SET_MODE, payload.data(), payloadLength);
        QCOMPARE(int(report[0]), 7);
        QCOMPARE(int(report[1]), int(APP_CMD_SET_MODE));
        for (int i = 0; i < keptLength; ++i)
            QCOMPARE(int(report[size_t(2 + i)]), 0x40 + i);
        // Every byte after the kept payload must be zero; the message names the first index that
        // is not.
        for (size_t i = size_t(2 + keptLength); i < report.size(); ++i)
            QVERIFY2(report[i] == 0, qPrintable(QString::number(i)));
    }

    void outputReport_nullPayload()
    {
        // A null payload with a nonzero length still gives an all-zero payload; BOOT_CMD_REBOOT
        // must be 0x11 on the wire.
        const ReportBytes report = buildOutputReport(3, BOOT_CMD_REBOOT, nullptr, 5);
        QCOMPARE(int(report[1]), 0x11);
        QVERIFY(std::all_of(report.begin() + 2, report.end(), [](quint8 b) { return b == 0; }));
    }

    void blockHeader_bytes()
    {
        BlockWriteHeader header;
        header.blockType = BLOCK_CALIBRATION;
        header.flashAddress = 0x0801F800;
        quint8 bytes[6] = {};
        header.toBytes(bytes);
        // Layout: block type, then flag, then the flash address little-endian, so 0x0801F800
        // becomes 00 F8 01 08. The default flag reads back as 0x10.
        const Bytes expected{0x07, 0x10, 0x00, 0xF8, 0x01, 0x08};
        QCOMPARE(Bytes(bytes, bytes + 6), expected);
        const BlockWriteHeader back = BlockWriteHeader::fromBytes(bytes);
        QCOMPARE(back.flashAddress, header.flashAddress);
        QCOMPARE(int(back.blockType), 7);
        QCOMPARE(int(back.blockFlag), 0x10);
    }

    void chunkReport()
    {
        BlockWriteHeader header{BLOCK_USER_PARAM, BLOCK_FLAG, 0x1234};
        Bytes data(52);
        std::iota(data.begin(), data.end(), quint8(1));
        const ReportBytes report = buildChunkReport(9, header, data.data(), 52);
        const Bytes front(report.begin(), report.begin() + 8);
        // Report id, the six header bytes (type 6, flag 0x10, address 0x1234 little-endian), then
        // the chunk length 52, followed by the 52 data bytes and zero padding.
        QCOMPARE(front, (Bytes{9, 6, 0x10, 0x34, 0x12, 0x00, 0x00, 52}));
        QCOMPARE(Bytes(report.begin() + 8, report.begin() + 60), data);
        QVERIFY(std::all_of(report.begin() + 60, report.end(), [](quint8 b) { return b == 0; }));
    }

    void chunkPlan_data()
    {
        QTest::addColumn<int>("total");
        QTest::addColumn<quint32>("address");
        QTest::addColumn<std::vector<int>>("expected");
        // Nineteen 52-byte chunks plus one of 36 make 1024 bytes. Chunks stop at 1024-byte
        // boundaries, so 108 bytes from 968 split as 52, then the 4 left before 1024, then 52.
        std::vector<int> page(19, 52);
        page.push_back(36);
        std::vector<int> twoPages = page;
        twoPages.insert(twoPages.end(), page.begin(), page.end());
        QTest::newRow("108 bytes 56 below a boundary")
            << 108 << 968u << std::vector<int>{52, 4, 52};
        QTest::newRow("one page from its boundary") << 1024 << 0x4800u << page;
        QTest::newRow("2048 from a boundary") << 2048 << 0x4800u << twoPages;
        QTest::newRow("shorter than one chunk") << 8 << 0u << std::vector<int>{8};
        QTest::newRow("4 below a boundary") << 12 << 1020u << std::vector<int>{4, 8};
        QTest::newRow("length not a multiple of 4") << 10 << 0u << std::vector<int>{};
        QTest::newRow("address not a multiple of 4") << 8 << 2u << std::vector<int>{};
        QTest::newRow("empty block") << 0 << 0u << std::vector<int>{};
    }
    void chunkPlan()
    {
        QFETCH(int, total);
        QFETCH(quint32, address);
        QFETCH(std::vector<int>, expected);
        // The frame report length is the limit that makes 52 the largest chunk in these rows.
        const std::vector<int> plan = planChunks(total, address, frameOutputReportLength);
        QCOMPARE(plan, expected);
        // Whenever a plan is produced, its chunks add up to the total; refused input gives an
        // empty plan.
        if (!plan.empty())
            QCOMPARE(std::accumulate(plan.begin(), plan.end(), 0), total);
    }

    void chunkLength_data()
    {
        QTest::addColumn<int>("remaining");
        QTest::addColumn<quint32>("address");
        QTest::addColumn<int>("reportLength");
        QTest::addColumn<int>("expected");
        // With 63-byte reports, 55 bytes of room round down to a multiple of 4, giving 52. From
        // 1016 only 8 bytes remain before 1024, and 7 remaining round down to 4. Below one word,
        // or with a report too short to carry data, the result is 0; a 200-byte report is still
        // capped at 56.
        QTest::newRow("report room 55 rounds to 52") << 500 << 0u << 63 << 52;
        QTest::newRow("page room") << 500 << 1016u << 63 << 8;
        QTest::newRow("rest rounds down") << 7 << 0u << 63 << 4;
        QTest::newRow("less than a word") << 3 << 0u << 63 << 0;
        QTest::newRow("report too short for data") << 100 << 0u << 10 << 0;
        QTest::newRow("longer reports stay in the slot") << 100 << 0u << 200 << 56;
    }
    void chunkLength()
    {
        QFETCH(int, remaining);
        QFETCH(quint32, address);
        QFETCH(int, reportLength);
        QFETCH(int, expected);
        QCOMPARE(::chunkLength(remaining, address, reportLength), expected);
    }

    void blockWriteAcceptable_data()
    {
        QTest::addColumn<int>("total");
        QTest::addColumn<quint32>("address");
        QTest::addColumn<int>("buffer");
        QTest::addColumn<bool>("accepted");
        // Accepted only when the length is positive, the length and address are both multiples of
        // 4, and the length does not exceed the buffer. 110 and 0x802 fail the multiple-of-4 rule.
        QTest::newRow("calibration image") << 2048 << 0x1F800u << 2048 << true;
        QTest::newRow("smaller than the buffer") << 112 << 0x800u << 2048 << true;
        QTest::newRow("zero") << 0 << 0u << 2048 << false;
        QTest::newRow("negative") << -4 << 0u << 2048 << false;
        QTest::newRow("odd length") << 110 << 0u << 2048 << false;
        QTest::newRow("odd address") << 112 << 0x802u << 2048 << false;
        QTest::newRow("longer than the buffer") << 2052 << 0u << 2048 << false;
    }
    void blockWriteAcceptable()
    {
        QFETCH(int, total);
        QFETCH(quint32, address);
        QFETCH(int, buffer);
        QFETCH(bool, accepted);
        QCOMPARE(::blockWriteAcceptable(total, address, buffer), accepted);
    }
};

// Runs the tests with a QCoreApplication, without any GUI.
QTEST_GUILESS_MAIN(tst_protocol)
#include "tst_protocol.moc"
