/*
 * Pins down the bytes the device simulator produces: the word CRC, boot-mode replies and their
 * padding, the split of long records, replies and frames into 64-byte reports, AD and touch
 * frames, and the default parameter blocks. Expected values are written out as hex, so a change in
 * any encoder shows up as a byte-by-byte difference. The helpers build inputs: hex parses text
 * with spaces allowed, padded zero-fills to a report length, and counting gives bytes equal to
 * their position plus a start.
 */
#include "sim/frameencoder.h"
#include "sim/framesim.h"
#include "sim/wordcrc.h"

#include <QtTest>

namespace {
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text));
}

QByteArray padded(QByteArray bytes, int length = 64)
{
    bytes.append(QByteArray(length - bytes.size(), '\0'));
    return bytes;
}

// Byte index holds start plus index cut to 8 bits, which lets a test see exactly which bytes were
// moved or dropped.
QByteArray counting(int length, int start = 0)
{
    QByteArray bytes(length, '\0');
    for (int index = 0; index < length; ++index)
        bytes[index] = char(start + index);
    return bytes;
}
} // namespace

class tst_frameencoder : public QObject
{
    Q_OBJECT
private slots:
    void wordCrc_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<quint32>("crc");
        // With no words the result is the starting value 0xFFFFFFFF, and a single all-ones word
        // brings it to zero.
        QTest::newRow("no words") << QByteArray() << 0xFFFFFFFFu;
        QTest::newRow("one zero word") << hex("00000000") << 0xC704DD7Bu;
        QTest::newRow("one all-ones word") << hex("ffffffff") << 0x00000000u;
        QTest::newRow("12345678") << QByteArray("12345678") << 0xFEFC54F9u;
        QTest::newRow("bytes 01 02 03 04") << hex("01020304") << 0x1DABE74Fu;
        QTest::newRow("identity coefficients") << hex("0000803f"
                                                      "00000000"
                                                      "00000000"
                                                      "00000000"
                                                      "0000803f"
                                                      "00000000")
                                               << 0xC39FB419u;
    }
    void wordCrc()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(quint32, crc);
        // The length is passed in 32-bit words, so every row is a multiple of four bytes;
        // "12345678" is two words of ASCII digits.
        QCOMPARE(wordCrc32(reinterpret_cast<const quint8 *>(bytes.constData()), bytes.size() / 4),
                 crc);
    }

    void bootReplies_data()
    {
        QTest::addColumn<QByteArray>("report");
        QTest::addColumn<QByteArray>("expected");
        // A boot reply is the report id, the command byte and a zero, then the record, zero-padded
        // to 64 bytes.
        QTest::newRow("device information, standard profile")
            << FrameEncoder::bootReply(0x02, 0x10, FrameSim::DeviceProfile::standard().deviceInfo)
            << padded(hex("021000"
                          "1e00000000000000"
                          "1c02"
                          "d204"
                          "01"
                          "04"
                          "01"
                          "00"));
        QTest::newRow("device information, boot code 0x99")
            << FrameEncoder::bootReply(0x02, 0x10, FrameSim::DeviceProfile::bootCode25().deviceInfo)
            << padded(hex("021000"
                          "9900000000000000"
                          "1c02"
                          "d204"
                          "01"
                          "02"
                          "01"
                          "00"));
        QTest::newRow("cpu id") << FrameEncoder::bootReply(0x02, 0x16, FrameSim::defaultCpuId())
                                << padded(hex("021600"
                                              "0a1b2c3d4e5f60718293a4b5"));
        QTest::newRow("ship information")
            << FrameEncoder::bootReply(0x05, 0x17,
                                       FrameEncoder::shipInfoRecord(hex("0102030405060708090a0b0c"),
                                                                    1700000000u, "SN1", "M7", "",
                                                                    false))
            << padded(hex("051700"
                          "0102030405060708090a0b0c"
                          "00f15365"
                          "534e3100"
                          "4d3700"
                          "00"));
        // With the last argument true the record stops after the time value with a single 0xFF and
        // carries none of the texts.
        QTest::newRow("ship information without texts")
            << FrameEncoder::bootReply(0x02, 0x17,
                                       FrameEncoder::shipInfoRecord(hex("0102030405060708090a0b0c"),
                                                                    0xFFFFFFFFu, "SN1", "M7", "",
                                                                    true))
            << padded(hex("021700"
                          "0102030405060708090a0b0c"
                          "ffffffff"
                          "ff"));
        // 45 text bytes fit; the rest of a long serial number is cut at the report's end.
        QTest::newRow("ship texts cut at the report end")
            << FrameEncoder::bootReply(0x02, 0x17,
                                       FrameEncoder::shipInfoRecord(QByteArray(12, '\0'), 0,
                                                                    QByteArray(50, 'A'), "M", "",
                                                                    false))
            << QByteArray(hex("021700") + QByteArray(16, '\0') + QByteArray(45, 'A'));
    }
    void bootReplies()
    {
        QFETCH(QByteArray, report);
        QFETCH(QByteArray, expected);
        // Comparing spaced hex makes a failure print both reports readably.
        QCOMPARE(report.toHex(' '), expected.toHex(' '));
    }

    void gainRecordOverTwoReports()
    {
        // A 107-byte record needs two reports: the first has a 3-byte header and record bytes 0 to
        // 60, the second starts with only the report id.
        const auto reports = FrameEncoder::gainRecordReplies(0x02, 0x19, counting(107));
        QCOMPARE(reports[0], QByteArray(hex("021900") + counting(61)));
        // Record byte 61 is replaced by the input id; 62..106 follow as they are.
        QCOMPARE(reports[1], padded(QByteArray(hex("02") + counting(45, 62))));
    }

    void appReplyPiecesAndSum_data()
    {
        QTest::addColumn<quint8>("endType");
        QTest::addColumn<int>("sumError");
        QTest::addColumn<QByteArray>("end");
        // Sum of 0..119 is 7140 = 0x1BE4.
        QTest::newRow("good end") << quint8(0x22) << 0 << padded(hex("02220000ffe4"));
        // endType goes straight into the closing report's second byte, so a wrong type is produced
        // as easily as a wrong sum.
        QTest::newRow("wrong end type") << quint8(0x23) << 0 << padded(hex("02230000ffe4"));
        QTest::newRow("wrong sum") << quint8(0x22) << 1 << padded(hex("02220000ffe5"));
    }
    void appReplyPiecesAndSum()
    {
        QFETCH(quint8, endType);
        QFETCH(int, sumError);
        QFETCH(QByteArray, end);
        const QByteArray block = counting(120);
        const std::vector<QByteArray> reports =
            FrameEncoder::appReply(0x02, block, endType, sumError);
        // A 5-byte header leaves 59 block bytes per report, so 120 splits into 59, 59 and 2, with
        // offsets 0, 0x3B and 0x76 stored little-endian; the fourth report closes the reply, and a
        // sumError of 1 raises its last byte from e4 to e5.
        QCOMPARE(int(reports.size()), 4);
        QCOMPARE(reports[0], QByteArray(hex("022200003b") + block.mid(0, 59)));
        QCOMPARE(reports[1], QByteArray(hex("02223b003b") + block.mid(59, 59)));
        QCOMPARE(reports[2], padded(QByteArray(hex("0222760002") + block.mid(118, 2))));
        QCOMPARE(reports[3], end);
    }

    void adFrames_data()
    {
        QTest::addColumn<quint8>("type");
        QTest::addColumn<QByteArray>("expected");
        // Family 1 writes the six offset bytes twice, so its frame is 32 bytes against 26 for
        // family 0.
        QTest::newRow("family 1, two offset sets")
            << quint8(0x10)
            << hex("10 00 00 02 01 02 01 03 00 02 00 00 00 ff ff 01 00 00 00 ff ff 01 00 01 02 03 "
                   "04 05 06 07 08 3d");
        QTest::newRow("family 0, one offset set")
            << quint8(0x00)
            << hex("00 00 00 02 01 02 01 03 00 02 00 00 00 ff ff 01 00 01 02 03 04 05 06 07 08 2e");
    }
    void adFrames()
    {
        QFETCH(quint8, type);
        QFETCH(QByteArray, expected);
        // Small numbers keep the frame short: 0x0102 appears as 02 01, the LED counts 3 and 2 as
        // 03 00 and 02 00, and the offsets 0, -1 and 1 as 00 00, ff ff and 01 00.
        FrameEncoder::AdGeometry geometry;
        geometry.xLedCount = 3;
        geometry.yLedCount = 2;
        geometry.xOffsets = {0, -1};
        geometry.yOffsets = {1};
        const QByteArray frame =
            FrameEncoder::adFrame(type, 0x0102, geometry, hex("0102030405060708"));
        QCOMPARE(frame.toHex(' '), expected.toHex(' '));
    }

    void touchFrame()
    {
        FrameEncoder::AdGeometry geometry;
        geometry.xLedCount = 160;
        geometry.yLedCount = 90;
        geometry.xOffsets = {0};
        geometry.yOffsets = {0};
        const QByteArray body =
            FrameEncoder::touchBody({FrameEncoder::TouchReport{16384, 8192, 100, 100, 1, 9}});
        const QByteArray frame = FrameEncoder::adFrame(0x03, 0, geometry, body);
        QCOMPARE(frame.toHex(' '), QByteArray("03 00 00 00 00 01 01 a0 00 5a 00 00 00 00 00 01 00 "
                                              "40 00 20 64 00 64 00 01 09 32"));
    }

    void pieces_data()
    {
        QTest::addColumn<int>("frameLength");
        QTest::addColumn<QByteArray>("types");
        QTest::addColumn<QList<int>>("counts");
        // A frame that fits one piece still gets a second, empty piece, so the sequence ends with
        // the last-piece type 0x32.
        QTest::newRow("short frame, empty last piece") << 27 << hex("3032") << QList<int>{27, 0};
        QTest::newRow("two full pieces") << 122 << hex("3032") << QList<int>{61, 61};
        // Each report holds at most 61 frame bytes after its 3-byte header: 203 = 3 × 61 + 20
        // gives first, two middle and last pieces, and 612 = 10 × 61 + 2 gives eleven.
        QTest::newRow("first, two middle, last")
            << 203 << hex("30313132") << QList<int>{61, 61, 61, 20};
        QTest::newRow("default AD frame, 612 bytes")
            << 612 << hex("3031313131313131313132")
            << QList<int>{61, 61, 61, 61, 61, 61, 61, 61, 61, 61, 2};
    }
    void pieces()
    {
        QFETCH(int, frameLength);
        QFETCH(QByteArray, types);
        QFETCH(QList<int>, counts);
        const QByteArray frame = counting(frameLength, 7);
        const std::vector<QByteArray> reports = FrameEncoder::pieces(0x02, frame);
        QCOMPARE(int(reports.size()), types.size());
        QByteArray joined;
        for (size_t index = 0; index < reports.size(); ++index) {
            const QByteArray &report = reports[index];
            QCOMPARE(report.size(), 64);
            QCOMPARE(quint8(report[0]), quint8(0x02));
            QCOMPARE(quint8(report[1]), quint8(types[int(index)]));
            QCOMPARE(int(quint8(report[2])), counts[int(index)]);
            // Rejoining the payloads by their stated counts must give the frame back, so no byte
            // is lost, repeated or reordered.
            joined.append(report.mid(3, quint8(report[2])));
        }
        QCOMPARE(joined, frame);
    }

    void appParamBlockLayout()
    {
        const QByteArray block =
            FrameSim::makeAppParamBlock(3, 40, 2, 30, {{2, 32}}, {{0, 20}, {1, 25}});
        QCOMPARE(block.size(), 200);
        QVERIFY(quint8(block[0]) != 0xFF && quint8(block[1]) != 0xFF && quint8(block[2]) != 0xFF);
        // The arguments land at fixed offsets: 3 and 2 at bytes 8 and 9, 40 at 142, 30 at 169, and
        // each pair list as two-byte entries in a six-entry area at 150 and 177, zero past the
        // pairs given.
        QCOMPARE(block.mid(8, 2), hex("0302"));
        QCOMPARE(int(block[142]), 40);
        QCOMPARE(block.mid(150, 12), hex("0220"
                                         "0000"
                                         "0000"
                                         "0000"
                                         "0000"
                                         "0000"));
        QCOMPARE(int(block[169]), 30);
        QCOMPARE(block.mid(177, 12), hex("0014"
                                         "0119"
                                         "0000"
                                         "0000"
                                         "0000"
                                         "0000"));
    }

    void defaultRecordsAgree()
    {
        // The board totals of the application block must be the scan geometry, and the gain
        // record's continuation type byte must not fall into a reply family.
        const QByteArray block = FrameSim::defaultAppParamBlock();
        // A default-constructed geometry holds the scan counts that the default block must match.
        const FrameEncoder::AdGeometry geometry;
        QVERIFY(block.size() >= 198);
        // Board count times per-board count must equal the LED count on each axis, as 3 × 40 = 120
        // and 2 × 30 = 60 would for the block above.
        QCOMPARE(quint8(block[8]) * quint8(block[142]), int(geometry.xLedCount));
        QCOMPARE(quint8(block[9]) * quint8(block[169]), int(geometry.yLedCount));
        const QByteArray record = FrameSim::defaultFactoryRecord();
        QCOMPARE(record.size(), 107);
        QVERIFY(quint8(record[0]) != 0xFF);
        // Record byte 62 lands in the second gain report's type position, as
        // gainRecordOverTwoReports shows, so its high four bits must be 0.
        QCOMPARE(quint8(record[62]) >> 4, 0);
        // The sum must match the 612-byte default AD frame that pieces_data splits into eleven
        // reports.
        QCOMPARE(11 + 4 * 6 + geometry.mainRowBytes() + 1, 612);
    }
};

QTEST_GUILESS_MAIN(tst_frameencoder)
#include "tst_frameencoder.moc"
