/*
 * Checks how gain parameter blocks are prepared for download: the bytes laid into the transfer
 * buffer, the CRC word, the erased-flash restore block, and the rules that refuse a block's
 * address or size or a download while the device is busy. A golden 1024-byte file pins the exact
 * block built from a fixed record and buffer pattern. Refusal rows go through the pure check and
 * both buffer-writing functions with the same inputs, expecting the same refusal each time and an
 * unchanged buffer when refused. The last slots cover the busy-state gate and the choice between
 * factory and user record, with its block type and address.
 */
#include "deviceinfo/gaindownload.h"

#include "calibration/crc32words.h"

#include "support/bytediff.h"

#include <QFile>
#include <QtEndian>
#include <QtTest>

#include <vector>

namespace {
// Passed as the flash size. With 0 the end-of-flash check does not refuse a block, as the
// flash-size-unknown row shows.
const quint32 FLASH_64K = 65536;

// The record and buffer the golden block was made from
// (tests/deviceinfo/make_gain_block_golden.py).
GainParamRecord goldenBase()
{
    // Byte i is i*37+11 cut to eight bits, then byte 0 becomes 0x01 so the record counts as
    // present. Changing either line changes the block the golden file must match.
    GainParamRecord record;
    for (int i = 0; i < GAIN_PARAM_RECORD_SIZE; ++i)
        record.bytes[size_t(i)] = quint8(i * 37 + 11);
    record.bytes[0] = 0x01;
    return record;
}

GainParamRecord goldenRecord()
{
    BoardGainTable boards;
    for (int b = 1; b <= GAIN_BOARD_COUNT; ++b)
        boards[size_t(b - 1)] = {quint32(b % 8), quint32(b * 3 % 4), quint32(b * 5 % 8)};
    const GainSwitches switches{true, 12, true, false, true};
    return *packGainParams(goldenBase(), boards, switches, 540).record;
}

std::vector<quint8> patternBuffer()
{
    std::vector<quint8> buffer(PARAM_TRANSFER_BUFFER_SIZE);
    // Each byte follows i*13+7, so any byte written where the test expects none differs from the
    // copy taken beforehand.
    for (size_t i = 0; i < buffer.size(); ++i)
        buffer[i] = quint8(i * 13 + 7);
    return buffer;
}

QByteArray bytes(const std::vector<quint8> &buffer, int from, int count)
{
    return QByteArray(reinterpret_cast<const char *>(buffer.data()) + from, count);
}
} // namespace

class tst_gaindownload : public QObject
{
    Q_OBJECT
private slots:
    void userBlockMatchesGolden()
    {
        // TEST_DATA_DIR comes from the build, and the file must hold exactly the 1024 bytes the
        // block occupies.
        QFile file(QStringLiteral(TEST_DATA_DIR "/gainblock_user_1024.bin"));
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
        const QByteArray golden = file.readAll();

        std::vector<quint8> buffer = patternBuffer();
        const std::vector<quint8> before = buffer;
        const ParamBlockCheck check = prepareParamBlock(buffer.data(), int(buffer.size()),
                                                        goldenRecord(), 0x4000, 1024, FLASH_64K);
        QVERIFY(check.allowed());
        QVERIFY(check.text.isEmpty());
        const QByteArray block = bytes(buffer, 0, 1024);
        // On a mismatch, byteDiff lists the differing bytes in the failure message.
        QVERIFY2(block == golden, qPrintable(byteDiff(golden, block)));
        // Past the block the buffer is not touched.
        QCOMPARE(bytes(buffer, 1024, 1024), bytes(before, 1024, 1024));
    }

    // A full-size block: the record, the bytes the buffer held, the CRC in the last word.
    void blockLayout_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("filler");
        // A filler of 0 or 0xFF shows that the gap between record and CRC keeps whatever the
        // buffer held rather than being cleared. Flash size 0 keeps the end-of-flash rule out of
        // these rows.
        QTest::newRow("2048, buffer never used") << 2048 << 0x00;
        QTest::newRow("2048, after a restore") << 2048 << 0xFF;
        // One more than MIN_PARAM_BLOCK_SIZE is expected to pass, giving the shortest layout with
        // both the record and the CRC word.
        QTest::newRow("smallest block") << MIN_PARAM_BLOCK_SIZE + 1 << 0x00;
    }

    void blockLayout()
    {
        QFETCH(int, size);
        QFETCH(int, filler);
        std::vector<quint8> buffer(PARAM_TRANSFER_BUFFER_SIZE, quint8(filler));
        const GainParamRecord record = goldenRecord();
        QVERIFY(prepareParamBlock(buffer.data(), int(buffer.size()), record, 0x4000, size, 0)
                    .allowed());
        QCOMPARE(bytes(buffer, 0, GAIN_PARAM_RECORD_SIZE),
                 QByteArray(reinterpret_cast<const char *>(record.bytes.data()),
                            GAIN_PARAM_RECORD_SIZE));
        QCOMPARE(bytes(buffer, GAIN_PARAM_RECORD_SIZE, size - 4 - GAIN_PARAM_RECORD_SIZE),
                 QByteArray(size - 4 - GAIN_PARAM_RECORD_SIZE, char(filler)));
        // The CRC sits in the last 4 bytes, little-endian, over every word before it: a 2048-byte
        // block covers 2048/4 − 1 = 511 words starting at the record.
        QCOMPARE(qFromLittleEndian<quint32>(buffer.data() + size - 4),
                 crc32Words(buffer.data(), size / 4 - 1));
        // Nothing past the block size is written.
        QCOMPARE(bytes(buffer, size, PARAM_TRANSFER_BUFFER_SIZE - size),
                 QByteArray(PARAM_TRANSFER_BUFFER_SIZE - size, char(filler)));
    }

    void restoreBlockIsErasedFlash()
    {
        // The patterned buffer would show any byte the restore left unwritten.
        std::vector<quint8> buffer = patternBuffer();
        QVERIFY(prepareRestoreBlock(buffer.data(), int(buffer.size()), 0x4000, 1024, FLASH_64K)
                    .allowed());
        // The whole buffer, so a later download carries 0xFF between record and CRC.
        QCOMPARE(bytes(buffer, 0, PARAM_TRANSFER_BUFFER_SIZE),
                 QByteArray(PARAM_TRANSFER_BUFFER_SIZE, char(0xFF)));
    }

    void refusals_data()
    {
        QTest::addColumn<quint32>("address");
        QTest::addColumn<int>("size");
        QTest::addColumn<quint32>("flash");
        QTest::addColumn<int>("refusal");
        QTest::addColumn<QString>("text");
        const int none = int(ParamBlockRefusal::None);
        const int large = int(ParamBlockRefusal::TooLarge);
        const int size = int(ParamBlockRefusal::InvalidSize);
        const int address = int(ParamBlockRefusal::InvalidAddress);
        // The texts are compared exactly, including the seven trailing blanks that the size and
        // address texts carry and the too-large text lacks.
        const QString tooLarge = QStringLiteral("参数太多，需要修改程序！");
        const QString badSize = QStringLiteral("参数块大小无效，不能下载！       ");
        const QString badAddress = QStringLiteral("参数块地址无效，不能下载！       ");

        QTest::newRow("user block") << 0x4000u << 2048 << FLASH_64K << none << "";
        // 0xF800 + 2048 ends exactly at 65536, so a block may fill the flash to its last byte.
        // 0xF804 in a later row ends one word beyond and is refused.
        QTest::newRow("factory block at the flash end")
            << 0xF800u << 2048 << FLASH_64K << none << "";
        QTest::newRow("flash size unknown") << 0x8000u << 2048 << 0u << none << "";
        QTest::newRow("small block") << 0xF400u << 1024 << FLASH_64K << none << "";
        // Address 0 is refused even though it is aligned and inside the flash.
        QTest::newRow("user address 0, boot area")
            << 0u << 2048 << FLASH_64K << address << badAddress;
        // This address is refused with flash size 0, so the wrap rule holds without a known flash
        // size.
        QTest::newRow("address wrapped below 0")
            << 0xFFFFF800u << 2048 << 0u << address << badAddress;
        QTest::newRow("past the flash end") << 0xF800u << 2048 << 32768u << address << badAddress;
        QTest::newRow("one word past the end")
            << 0xF804u << 2048 << FLASH_64K << address << badAddress;
        QTest::newRow("address not word aligned")
            << 0x4002u << 2048 << FLASH_64K << address << badAddress;
        QTest::newRow("size 0") << 0x4000u << 0 << FLASH_64K << size << badSize;
        // 108 is a whole number of words yet too small; 1026 is not a multiple of 4; 0 and −4 are
        // refused as invalid sizes too.
        QTest::newRow("no room for the CRC") << 0x4000u << 108 << FLASH_64K << size << badSize;
        QTest::newRow("size not whole words") << 0x4000u << 1026 << FLASH_64K << size << badSize;
        QTest::newRow("negative size") << 0x4000u << -4 << FLASH_64K << size << badSize;
        // 2048 passes and 2052 is refused, so the limit lies between them. Too-large is a refusal
        // of its own, apart from an invalid size.
        QTest::newRow("larger than the buffer")
            << 0x4000u << 4096 << FLASH_64K << large << tooLarge;
        QTest::newRow("one word larger") << 0x4000u << 2052 << FLASH_64K << large << tooLarge;
    }

    void refusals()
    {
        QFETCH(quint32, address);
        QFETCH(int, size);
        QFETCH(quint32, flash);
        QFETCH(int, refusal);
        QFETCH(QString, text);

        // The check alone sets refusal and text, and allowed() must be true exactly when the
        // refusal is None.
        const ParamBlockCheck check = checkParamBlockTarget(address, size, flash);
        QCOMPARE(int(check.refusal), refusal);
        QCOMPARE(check.allowed(), refusal == int(ParamBlockRefusal::None));
        QCOMPARE(check.text, text);

        // A refused block leaves the buffer as it was, for both kinds of block.
        std::vector<quint8> buffer = patternBuffer();
        const std::vector<quint8> before = buffer;
        const ParamBlockCheck write = prepareParamBlock(buffer.data(), int(buffer.size()),
                                                        goldenRecord(), address, size, flash);
        QCOMPARE(int(write.refusal), refusal);
        if (!write.allowed())
            QVERIFY(buffer == before);
        // Reset before the restore call, because an allowed write has changed the buffer.
        buffer = before;
        const ParamBlockCheck restore =
            prepareRestoreBlock(buffer.data(), int(buffer.size()), address, size, flash);
        QCOMPARE(int(restore.refusal), refusal);
        if (!restore.allowed())
            QVERIFY(buffer == before);
    }

    void blockLargerThanTheBufferGiven()
    {
        // The caller's buffer length is honoured: 2048 is a valid size, but against a 1024-byte
        // buffer it is TooLarge and nothing is written.
        std::vector<quint8> buffer(1024, 0x5A);
        const ParamBlockCheck check =
            prepareParamBlock(buffer.data(), int(buffer.size()), goldenRecord(), 0x4000, 2048, 0);
        QCOMPARE(check.refusal, ParamBlockRefusal::TooLarge);
        QVERIFY(buffer == std::vector<quint8>(1024, 0x5A));
    }

    void gate_data()
    {
        QTest::addColumn<bool>("connected");
        QTest::addColumn<bool>("ready");
        QTest::addColumn<bool>("reading");
        QTest::addColumn<bool>("pending");
        QTest::addColumn<bool>("current");
        QTest::addColumn<int>("refusal");
        QTest::addColumn<QString>("text");
        const QString blanks = QStringLiteral("       ");
        const int none = int(ParamBlockRefusal::None);
        const int read = int(ParamBlockRefusal::ReadUnderWay);
        const QString readText = "设备参数未读取完成，请稍后再试！" + blanks;
        // NotConnected outranks a pending write. A read still under way is reported when the query
        // is unfinished, when the read timer runs, or when the records belong to another frame.
        QTest::newRow("ready") << true << true << false << false << true << none << "";
        QTest::newRow("not connected")
            << false << true << false << false << true << int(ParamBlockRefusal::NotConnected)
            << "设备未连接" + blanks;
        QTest::newRow("not connected, write pending")
            << false << true << false << true << true << int(ParamBlockRefusal::NotConnected)
            << "设备未连接" + blanks;
        QTest::newRow("write pending")
            << true << true << false << true << true << int(ParamBlockRefusal::WritePending)
            << "参数正在下载，请稍后再试！" + blanks;
        QTest::newRow("query not finished")
            << true << false << false << false << true << read << readText;
        QTest::newRow("read timer still running")
            << true << true << true << false << true << read << readText;
        QTest::newRow("records of another frame")
            << true << true << false << false << false << read << readText;
    }

    void gate()
    {
        QFETCH(bool, connected);
        QFETCH(bool, ready);
        QFETCH(bool, reading);
        QFETCH(bool, pending);
        QFETCH(bool, current);
        QFETCH(int, refusal);
        QFETCH(QString, text);
        const ParamBlockCheck check =
            checkDownloadGate({connected, ready, reading, pending, current});
        QCOMPARE(int(check.refusal), refusal);
        QCOMPARE(check.text, text);
    }

    void whichBlock_data()
    {
        QTest::addColumn<bool>("factoryPresent");
        QTest::addColumn<bool>("userPresent");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("type");
        QTest::addColumn<quint32>("address");
        QTest::newRow("user record")
            << true << true << int(GainDownloadKind::UserRecord) << 6 << 0x4000u;
        QTest::newRow("user record, no factory record")
            << false << true << int(GainDownloadKind::UserRecord) << 6 << 0x4000u;
        QTest::newRow("first user record")
            << true << false << int(GainDownloadKind::FirstUserRecord) << 6 << 0x4000u;
        // With neither record present, the factory record is chosen.
        QTest::newRow("neither record")
            << false << false << int(GainDownloadKind::FactoryRecord) << 5 << 0xF800u;
    }

    void whichBlock()
    {
        QFETCH(bool, factoryPresent);
        QFETCH(bool, userPresent);
        QFETCH(int, kind);
        QFETCH(int, type);
        QFETCH(quint32, address);
        GainParamRecord factory = goldenBase();
        GainParamRecord user = goldenBase();
        // Byte 0 decides presence: 0x00 and 0x5A count as present, 0xFF as absent.
        factory.bytes[0] = factoryPresent ? 0x00 : 0xFF;
        user.bytes[0] = userPresent ? 0x5A : 0xFF;
        const GainDownloadKind chosen = chooseGainDownload(factory, user);
        QCOMPARE(int(chosen), kind);
        // The second argument is the factory address and the third the user address. A user record
        // or first user record goes to 0x4000 with block type 6, and a factory record goes to
        // 0xF800 with type 5.
        const ParamBlockTarget target = paramBlockTarget(chosen, 0xF800, 0x4000);
        QCOMPARE(int(target.blockType), type);
        QCOMPARE(target.address, address);
    }
};

QTEST_APPLESS_MAIN(tst_gaindownload)
#include "tst_gaindownload.moc"
