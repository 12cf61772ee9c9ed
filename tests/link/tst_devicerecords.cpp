/*
 * Tests the decoders for device records: the 16-byte device info block and its texts, flash map
 * selection and range checks, maximum points codes, run state flags, the ship info record, the app
 * parameter block and gain records. Helpers in the anonymous namespace build the byte images the
 * parsers take. Each data-driven slot fetches one row of its _data table, decodes the built bytes
 * and compares every decoded field with the row. No state is shared between tests.
 */
#include "link/devicerecords.h"

#include <QtTest>

namespace {

// Builds a DeviceInfoBlock::size image: 16 bytes, the length deviceInfoTexts compares back. The
// boot code goes in byte 0, hardware and firmware go little-endian in bytes 8–9 and 10–11, and
// flash state, flash size and run flags go in 12–14. Example: hardware 540 = 0x21C gives byte 8 =
// 0x1C and byte 9 = 0x02.
QByteArray infoBytes(quint8 bootCode, quint16 hardware, quint16 firmware, quint8 flashState,
                     quint8 flashSize, quint8 runFlags)
{
    QByteArray bytes(DeviceInfoBlock::size, char(0x11)); // bytes 1..7 are not interpreted
    bytes[0] = char(bootCode);
    bytes[8] = char(hardware & 0xFF);
    bytes[9] = char(hardware >> 8);
    bytes[10] = char(firmware & 0xFF);
    bytes[11] = char(firmware >> 8);
    bytes[12] = char(flashState);
    bytes[13] = char(flashSize);
    bytes[14] = char(runFlags);
    // Byte 15 is 0x30, the code that maximumPointsCodes maps to 20 points; deviceInfoDecoding
    // reads it back through maximumPointsCode.
    bytes[15] = char(0x30);
    return bytes;
}

// Views a QByteArray as the unsigned bytes the parsers take; the pointer is valid only while the
// array lives.
const quint8 *bytesOf(const QByteArray &bytes)
{
    return reinterpret_cast<const quint8 *>(bytes.constData());
}

// A ship record as bytes 3..63 of its reply report: 61 bytes, texts from byte 16.
QByteArray shipRecord(quint32 shipTime, const QByteArray &texts)
{
    QByteArray record(61, 0);
    // The CPU id bytes run 0x0F, 0x20, 0x31 … 0xCA, rising by 0x11, which shipInfoRules expects
    // cpuIdHex to print in byte order.
    for (int i = 0; i < 12; ++i)
        record[i] = char(0x0F + 0x11 * i);
    // The ship time goes little-endian into bytes 12–15.
    for (int i = 0; i < 4; ++i)
        record[12 + i] = char(shipTime >> (8 * i));
    // Texts longer than 45 bytes are cut so the record stays 61 bytes; shorter texts leave the
    // remaining bytes zero.
    record.replace(16, std::min(texts.size(), 45), texts.left(45));
    return record;
}

// Each of serial, model and custom model is followed by a NUL, which is the separator the ship
// texts are split on.
QByteArray nulTexts(const QByteArray &serial, const QByteArray &model, const QByteArray &custom)
{
    return serial + '\0' + model + '\0' + custom + '\0';
}

} // namespace

class tst_devicerecords : public QObject
{
    Q_OBJECT
private slots:
    // Each row gives a boot code and a flash size in 32 KiB units, then the expected block
    // addresses and sizes from selectFlashMap.
    void flashMapTable_data()
    {
        QTest::addColumn<int>("bootCode");
        QTest::addColumn<int>("flashSize");
        QTest::addColumn<quint32>("factory");
        QTest::addColumn<quint32>("blockSize");
        QTest::addColumn<quint32>("user");
        QTest::addColumn<quint32>("calibration");
        QTest::addColumn<quint32>("calibrationSize");
        QTest::addColumn<QString>("writable"); // factory, user, calibration: '+' or '-'

        // Code 25 (0x99 & 0x7F) in 64 KiB: the 64 KiB rule moves the factory block.
        QTest::newRow("0x99 / 2") << 0x99 << 2 << 0xF800u << 2048u << 0x4000u << 0x4800u << 2048u
                                  << "+++";
        // For code 5 in 128 KiB, paramBlockSize is 0, so the factory address 0x1F000 is not
        // writable even though it lies inside flash; only calibration is writable.
        QTest::newRow("5 / 4") << 5 << 4 << 0x1F000u << 0u << 0u << 0x1F000u << 2048u << "--+";
        // Codes 16 and 18 put a 1 KiB factory block at 0xF400, 3 KiB below 64 KiB, whatever the
        // flash size, as the 256 KiB row 18/8 shows.
        QTest::newRow("16 / 2, no 64 KiB rule")
            << 16 << 2 << 0xF400u << 1024u << 0x4000u << 0x4800u << 2048u << "+++";
        QTest::newRow("18 / 8") << 18 << 8 << 0xF400u << 1024u << 0x4000u << 0x4800u << 2048u
                                << "+++";
        QTest::newRow("55 / 2, no blocks") << 55 << 2 << 0u << 0u << 0u << 0u << 0u << "---";
        // User address 0 would be the frame's boot area: never writable.
        QTest::newRow("100 / 2") << 100 << 2 << 0xF800u << 2048u << 0u << 0u << 0u << "+--";
        QTest::newRow("12 / 2, other codes")
            << 12 << 2 << 0xF800u << 2048u << 0u << 0u << 0u << "+--";
        // Codes with no table entry keep a 2 KiB factory block at the end of flash: 131072 − 2048
        // = 0x1F800 in 128 KiB.
        QTest::newRow("26 / 4, other codes")
            << 26 << 4 << 0x1F800u << 2048u << 0u << 0u << 0u << "+--";
        QTest::newRow("85 / 2") << 85 << 2 << 0xF800u << 2048u << 0x5000u << 0x5800u << 2048u
                                << "+++";
        // With 128 KiB, code 85 moves the factory block down to 0x4000 instead of the end of
        // flash.
        QTest::newRow("85 / 4") << 85 << 4 << 0x4000u << 2048u << 0x5000u << 0x5800u << 2048u
                                << "+++";
        QTest::newRow("70 / 4") << 70 << 4 << 0x1F800u << 2048u << 0x4000u << 0x4800u << 2048u
                                << "+++";
        QTest::newRow("127 / 4") << 127 << 4 << 0x4000u << 2048u << 0x8000u << 0x8800u << 2048u
                                 << "+++";
        // A flash size of 0 must not wrap the addresses below the end round to 4 GiB.
        QTest::newRow("25 / 0") << 25 << 0 << 0u << 2048u << 0x4000u << 0x4800u << 2048u << "-++";
        // Code 5 has no blocks at size 0 either, so nothing is writable.
        QTest::newRow("5 / 0") << 5 << 0 << 0u << 0u << 0u << 0u << 0u << "---";
        // 32 KiB is too small for the fixed user and calibration blocks.
        QTest::newRow("90 / 1") << 90 << 1 << 0x4000u << 2048u << 0x8000u << 0x8800u << 2048u
                                << "+--";
    }

    void flashMapTable()
    {
        QFETCH(int, bootCode);
        QFETCH(int, flashSize);
        QFETCH(quint32, factory);
        QFETCH(quint32, blockSize);
        QFETCH(quint32, user);
        QFETCH(quint32, calibration);
        QFETCH(quint32, calibrationSize);
        QFETCH(QString, writable);

        // The map's flashSize is the size byte times 32768: 2 gives 65536, and 0 gives 0, which
        // flashRangeRules treats as unknown.
        const FlashMap map = selectFlashMap(quint8(bootCode), quint8(flashSize));
        QCOMPARE(map.flashSize, quint32(flashSize) * 32768u);
        QCOMPARE(map.factoryParamAddress, factory);
        QCOMPARE(map.paramBlockSize, blockSize);
        QCOMPARE(map.userParamAddress, user);
        QCOMPARE(map.calibrationAddress, calibration);
        QCOMPARE(map.calibrationSize, calibrationSize);
        // Builds the three marks in the same order as the writable column, so one comparison shows
        // which block differs.
        const QString actual = QString(map.factoryParamWritable() ? '+' : '-') +
                               (map.userParamWritable() ? '+' : '-') +
                               (map.calibrationWritable() ? '+' : '-');
        QCOMPARE(actual, writable);
    }

    void flashRangeRules_data()
    {
        QTest::addColumn<quint32>("address");
        QTest::addColumn<quint32>("size");
        QTest::addColumn<quint32>("flashSize");
        QTest::addColumn<bool>("writable");

        // 0xF800 + 2048 = 0x10000 = 65536, so a range may end exactly at the flash end; moving it
        // up 4 bytes goes past.
        QTest::newRow("ends at the flash end") << 0xF800u << 2048u << 65536u << true;
        QTest::newRow("one word past the end") << 0xF804u << 2048u << 65536u << false;
        QTest::newRow("address 0") << 0u << 2048u << 65536u << false;
        QTest::newRow("size 0") << 0x4000u << 0u << 65536u << false;
        // Address and size must both be multiples of 4: 0x4002 and 110 are not.
        QTest::newRow("address not word aligned") << 0x4002u << 2048u << 65536u << false;
        QTest::newRow("size not word aligned") << 0x4000u << 110u << 65536u << false;
        // A flash size of 0 means unknown, and an aligned range with nonzero address and size is
        // then accepted with no end check.
        QTest::newRow("flash size unknown") << 0x4000u << 2048u << 0u << true;
        // 0xFFFFF800 + 4096 wraps to 0x800 in 32 bits, which would look below the flash size; the
        // row requires that the wrapped sum not pass.
        QTest::newRow("would pass 4 GiB") << 0xFFFFF800u << 4096u << 0xFFFFF000u << false;
    }

    void flashRangeRules()
    {
        QFETCH(quint32, address);
        QFETCH(quint32, size);
        QFETCH(quint32, flashSize);
        QFETCH(bool, writable);
        QCOMPARE(flashRangeWritable(address, size, flashSize), writable);
    }

    void deviceInfoTexts_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("texts"); // boot, hardware, firmware, software, flash

        // Boot code 0x99 reads as 2.5 (0x99 & 0x7F = 25, as tens.units), hardware 540 as 5.40 and
        // firmware 1234 as 1.23.4; the software text joins boot and firmware.
        QTest::newRow("typical frame")
            << infoBytes(0x99, 540, 1234, 1, 2, 0x01)
            << QStringList{"2.5", "5.40", "1.23.4", "2.5 - 1.23.4", "正常"};
        // Hardware 505 gives 5.5 (505 / 100 and 505 % 100). Firmware 2005 gives 2.0.5: thousands,
        // then (2005 / 10) % 100 = 0, then units.
        QTest::newRow("hardware 505, blank flash")
            << infoBytes(0x19, 505, 2005, 2, 2, 0x01)
            << QStringList{"2.5", "5.5", "2.0.5", "2.5 - 2.0.5", "空白"};
        // Firmware 0xFFFF gives N/A and also makes the software text N/A, while the boot text
        // stays.
        QTest::newRow("firmware not available") << infoBytes(0x1A, 540, 0xFFFF, 3, 2, 0x01)
                                                << QStringList{"2.6", "5.40", "N/A", "N/A", "损坏"};
        // Hardware 0xFFFF gives N/A, boot code 5 reads 0.5, and flash state 7 gets a text distinct
        // from states 1, 2 and 3.
        QTest::newRow("hardware not available")
            << infoBytes(0x05, 0xFFFF, 999, 7, 2, 0x01)
            << QStringList{"0.5", "N/A", "0.99.9", "0.5 - 0.99.9", "未知"};
    }

    void deviceInfoTexts()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, texts);

        const std::optional<DeviceInfoBlock> info = parseDeviceInfo(bytesOf(bytes), bytes.size());
        QVERIFY(info);
        // The parsed block keeps all 16 input bytes unchanged, including bytes 1–7 that no text
        // uses.
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(info->bytes.data()), 16), bytes);
        const DeviceInfoTexts actual = ::deviceInfoTexts(*info);
        QCOMPARE((QStringList{actual.bootVersionText, actual.hardwareVersionText,
                              actual.firmwareVersionText, actual.softwareVersionText,
                              actual.flashStateText}),
                 texts);
        // Every row uses run flags 0x01, so the run state is the normal one here; runStatePriority
        // covers the other flags.
        QCOMPARE(actual.runStateText, QStringLiteral("正常"));
        QCOMPARE(actual.runStateOk, 1);
    }

    void deviceInfoDecoding()
    {
        const QByteArray bytes = infoBytes(0x99, 540, 1234, 1, 4, 0x01);
        // One byte short, or a null pointer with a full length, both give no block.
        QVERIFY(!parseDeviceInfo(bytesOf(bytes), 15));
        QVERIFY(!parseDeviceInfo(nullptr, 16));

        const std::optional<DeviceInfoBlock> info = parseDeviceInfo(bytesOf(bytes), bytes.size());
        QVERIFY(info);
        // flashMapFor takes the boot code and flash size byte from the block, here 0x99 and 4, and
        // must match selectFlashMap(25, 4).
        QCOMPARE(flashMapFor(*info), selectFlashMap(25, 4));
        QCOMPARE(maximumPoints(info->maximumPointsCode), 20);

        // Boot code 0xFF: the frame gave no information, so there is no flash map at all.
        const QByteArray none = infoBytes(0xFF, 540, 1234, 1, 4, 0x01);
        QCOMPARE(flashMapFor(*parseDeviceInfo(bytesOf(none), none.size())), FlashMap());
    }

    void maximumPointsCodes_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("points");
        // Only the high nibble decides in these rows: 0x1F, 0x55 and 0xA5 carry low bits that
        // change nothing. Nibbles 0, 1, 3, 5 and 7 map to fixed counts; 2 and 0xA give their own
        // value.
        QTest::newRow("0") << 0x00 << 32;
        QTest::newRow("1") << 0x1F << 16;
        QTest::newRow("3") << 0x30 << 20;
        QTest::newRow("5") << 0x55 << 24;
        QTest::newRow("7") << 0x70 << 28;
        QTest::newRow("2 stands for itself") << 0x20 << 2;
        QTest::newRow("10 stands for itself") << 0xA5 << 10;
    }

    void maximumPointsCodes()
    {
        QFETCH(int, code);
        QFETCH(int, points);
        // The int column is cast to quint8, the type maximumPoints takes.
        QCOMPARE(maximumPoints(quint8(code)), points);
    }

    void runStatePriority_data()
    {
        QTest::addColumn<int>("flags");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("ok");

        // In these rows bit 0x04 is error 1, 0x08 error 2, 0x20 error 3, 0x10 error 4 and 0x40
        // error 5. 0x40 wins over 0x04, and 0x08 over 0x20 over 0x10. Without bit 0, bit 0x02
        // chooses the plain error text over N/A. 0x03 gives N/A and 0x80 is no error.
        QTest::newRow("0x01 normal") << 0x01 << "正常" << 1;
        QTest::newRow("0x05 error 1") << 0x05 << "错误 1" << 0;
        QTest::newRow("0x03 not available") << 0x03 << "N/A" << 0;
        QTest::newRow("0x00 not available") << 0x00 << "N/A" << 0;
        QTest::newRow("0x02 error") << 0x02 << "错误" << 0;
        QTest::newRow("0x06 error, bits not read") << 0x06 << "错误" << 0;
        QTest::newRow("0x45: 0x40 before 0x04") << 0x45 << "错误 5" << 0;
        QTest::newRow("0x39: 0x08 before 0x20 and 0x10") << 0x39 << "错误 2" << 0;
        QTest::newRow("0x31: 0x20 before 0x10") << 0x31 << "错误 3" << 0;
        QTest::newRow("0x11") << 0x11 << "错误 4" << 0;
        QTest::newRow("0x81: bit 7 is no error") << 0x81 << "正常" << 1;
    }

    void runStatePriority()
    {
        QFETCH(int, flags);
        QFETCH(QString, text);
        QFETCH(int, ok);
        const RunState state = runState(quint8(flags));
        QCOMPARE(state.text, text);
        QCOMPARE(state.ok, ok);
        // DeviceText::runStateText must give the same text as runState for every row.
        QCOMPARE(DeviceText::runStateText(quint8(flags)), text);
    }

    void shipInfoRules_data()
    {
        QTest::addColumn<quint32>("shipTime");
        QTest::addColumn<QByteArray>("texts");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("serial");
        QTest::addColumn<QString>("model");

        // The custom model "AB-12" has 5 characters, below the 6 the later row accepts, so the
        // model field is used, rewritten from K7-3.2 to K7-83.2; the date is the ship time in Unix
        // seconds, shown in UTC.
        QTest::newRow("custom model too short")
            << 1700000000u << nulTexts("SN123", "K7-3.2", "AB-12") << "2023-11-14 22:13:20"
            << "SN123"
            << "K7-83.2";
        // Ship time 0 is the Unix epoch, not N/A; only 0xFFFFFFFF gives N/A, as the next row
        // shows. The model R30.6-2-BX gains a dash after the R.
        QTest::newRow("older model name")
            << 0u << nulTexts("S1", "R30.6-2-BX", "") << "1970-01-01 00:00:00"
            << "S1"
            << "R-30.6-2-BX";
        // A custom model of upper-case letters, a dash, digits and a dot replaces the model field.
        QTest::newRow("valid custom model")
            << 0xFFFFFFFFu << nulTexts("S2", "K7-3.2", "ABC-12.3456") << "N/A"
            << "S2"
            << "ABC-12.3456";
        // One lower-case letter rejects the custom model, and the model field is used.
        QTest::newRow("custom model with a lower-case letter")
            << 0u << nulTexts("S3", "M1", "ABc-12.3456") << "1970-01-01 00:00:00"
            << "S3"
            << "M1";
        QTest::newRow("custom model of 6")
            << 0u << nulTexts("S4", "M1", "A-1.2Z") << "1970-01-01 00:00:00"
            << "S4"
            << "A-1.2Z";
        QTest::newRow("custom model of 19")
            << 0u << nulTexts("S5", "M1", "ABCDEFGHIJ-0123.456") << "1970-01-01 00:00:00"
            << "S5"
            << "ABCDEFGHIJ-0123.456";
        // One character more than the 19-character row, and the custom model is rejected; together
        // the rows accept lengths 6 to 19.
        QTest::newRow("custom model of 20")
            << 0u << nulTexts("S6", "M1", "ABCDEFGHIJ-0123.4567") << "1970-01-01 00:00:00"
            << "S6"
            << "M1";
        // The model is cut to its first 27 characters, dropping -XYZ.
        QTest::newRow("model cut to 27")
            << 0u << nulTexts("S", "MODEL-0123456789-0123456789-XYZ", "") << "1970-01-01 00:00:00"
            << "S"
            << "MODEL-0123456789-0123456789";
        // shipRecord cuts the 50 bytes to 45 with no NUL in them, so the serial takes all 45 and
        // the model is empty rather than N/A.
        QTest::newRow("serial running off the report")
            << 0u << QByteArray(50, 'Q') << "1970-01-01 00:00:00" << QString(45, 'Q') << "";
        // The model ends at the report's end (35 characters), then is cut to 27; the custom
        // model would start beyond the report and is empty.
        QTest::newRow("model running off the report")
            << 0u << QByteArray("SERIAL-01") + '\0' + QByteArray(40, 'M') << "1970-01-01 00:00:00"
            << "SERIAL-01" << QString(27, 'M');
        // A first text byte of 0xFF makes both serial and model N/A, even though NUL-separated
        // texts follow.
        QTest::newRow("no texts") << 0u << QByteArray(1, char(0xFF)) + nulTexts("S", "M", "")
                                  << "1970-01-01 00:00:00"
                                  << "N/A"
                                  << "N/A";
        // The single byte 0xE9 must become U+00E9, so each text byte is read as one character
        // rather than as UTF-8.
        QTest::newRow("Latin-1 bytes kept as such")
            << 0u << nulTexts("S\xE9", "M", "") << "1970-01-01 00:00:00"
            << "S\u00E9"
            << "M";
    }

    void shipInfoRules()
    {
        QFETCH(quint32, shipTime);
        QFETCH(QByteArray, texts);
        QFETCH(QString, date);
        QFETCH(QString, serial);
        QFETCH(QString, model);

        const QByteArray record = shipRecord(shipTime, texts);
        const std::optional<ShipInfoBlock> ship = parseShipInfo(bytesOf(record), record.size());
        QVERIFY(ship);
        QCOMPARE(ship->shipTime, shipTime);
        // Every row shares the CPU id from shipRecord, printed as upper-case hex in byte order.
        QCOMPARE(cpuIdHex(ship->cpuId), QStringLiteral("0F2031425364758697A8B9CA"));
        const ShipInfoTexts actual = shipInfoTexts(*ship);
        QCOMPARE(actual.shipDateText, date);
        QCOMPARE(actual.serialNumberText, serial);
        QCOMPARE(actual.modelText, model);
    }

    void shipInfoShortRecords()
    {
        const QByteArray record = shipRecord(0, nulTexts("S", "M", ""));
        // 15 bytes cannot hold the 12-byte CPU id and the 4-byte ship time, so no block is
        // returned.
        QVERIFY(!parseShipInfo(bytesOf(record), 15));
        // Nothing after the ship time: the texts are empty, not absent.
        const std::optional<ShipInfoBlock> ship = parseShipInfo(bytesOf(record), 16);
        QVERIFY(ship);
        QCOMPARE(DeviceText::serialNumberText(*ship), QString());
        QCOMPARE(DeviceText::modelText(*ship), QString());
    }

    void appParamBlock_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<QVector<int>>("fields"); // pairs of (offset, value) over a valid block
        QTest::addColumn<int>("status");
        QTest::addColumn<QVector<int>>("xLeds");
        QTest::addColumn<QVector<int>>("yLeds");
        QTest::addColumn<bool>("limited");

        // X board count 3 at offset 8, Y board count 2 at offset 9, a default of 40 LEDs per X
        // board at 142 and 30 per Y board at 169.
        const QVector<int> threeByTwo{8, 3, 9, 2, 142, 40, 169, 30};
        const int decoded = AppParamResult::Decoded;
        // 197 is TooShort although the buffer holds 250 bytes: only the length argument counts.
        QTest::newRow("197 bytes") << 197 << threeByTwo << int(AppParamResult::TooShort)
                                   << QVector<int>() << QVector<int>() << false;
        QTest::newRow("plain boards") << 198 << threeByTwo << decoded << QVector<int>{40, 40, 40}
                                      << QVector<int>{30, 30} << false;
        // Override pairs are (board index, LED count), starting at 150 for X and at 177 for Y,
        // with 0-based indexes. (2, 32) sets the third X board and (0, 25) the first Y board.
        QTest::newRow("override pairs")
            << 198 << threeByTwo + QVector<int>{150, 2, 151, 32, 177, 0, 178, 25} << decoded
            << QVector<int>{40, 40, 32} << QVector<int>{25, 30} << false;
        // The pairs at 160–161 and 187–188 are still read, so each axis has six pairs: 150–161 and
        // 177–188.
        QTest::newRow("last pair of each axis")
            << 198 << threeByTwo + QVector<int>{160, 0, 161, 9, 187, 1, 188, 8} << decoded
            << QVector<int>{9, 40, 40} << QVector<int>{30, 8} << false;
        // Board index 3 is out of range for 3 boards, so the pair is skipped and the count stays
        // 3.
        QTest::newRow("pair (3, 20) with 3 boards ignored")
            << 198 << threeByTwo + QVector<int>{150, 3, 151, 20} << decoded
            << QVector<int>{40, 40, 40} << QVector<int>{30, 30} << false;
        // A pair with LED count 0 is skipped, so board 1 keeps its default of 40.
        QTest::newRow("pair with LED count 0 unused")
            << 198 << threeByTwo + QVector<int>{150, 1, 151, 0} << decoded
            << QVector<int>{40, 40, 40} << QVector<int>{30, 30} << false;
        QVector<int> thirty(30, 40);
        thirty[29] = 7;
        // An X count of 40 becomes 30 with countsLimited set. Pair (29, 7) still sets the last
        // kept board; pair (35, 9) falls past it. A Y count of 0 leaves every Y slot zero.
        QTest::newRow("40 boards limited to 30")
            << 198 << QVector<int>{8, 40, 9, 0, 142, 40, 150, 29, 151, 7, 152, 35, 153, 9}
            << decoded << thirty << QVector<int>() << true;
        // Y has the same limit: 31 boards become 30, each with the default 20.
        QTest::newRow("31 Y boards limited to 30")
            << 198 << QVector<int>{8, 1, 9, 31, 142, 10, 169, 20} << decoded << QVector<int>{10}
            << QVector<int>(30, 20) << true;
        // 0xFF at byte 1 gives NoParameters even though the counts are valid.
        QTest::newRow("no parameters")
            << 198 << threeByTwo + QVector<int>{1, 0xFF} << int(AppParamResult::NoParameters)
            << QVector<int>() << QVector<int>() << false;
    }

    void appParamBlock()
    {
        QFETCH(int, length);
        QFETCH(QVector<int>, fields);
        QFETCH(int, status);
        QFETCH(QVector<int>, xLeds);
        QFETCH(QVector<int>, yLeds);
        QFETCH(bool, limited);

        QByteArray block(250, 0);
        // Bytes 0–2 are 1 in every row; only the no-parameters row overwrites byte 1.
        block[0] = block[1] = block[2] = 1;
        for (int i = 0; i < fields.size(); i += 2)
            block[fields[i]] = char(fields[i + 1]);
        const AppParamResult result = parseAppParam(bytesOf(block), length);
        QCOMPARE(int(result.status), status);
        // A block that does not decode has no counts or LED values to compare.
        if (status != AppParamResult::Decoded)
            return;
        QCOMPARE(result.countsLimited, limited);
        QCOMPARE(int(result.block.xBoardCount), xLeds.size());
        QCOMPARE(int(result.block.yBoardCount), yLeds.size());
        // Copies both 30-slot arrays so that used and unused slots can be compared separately.
        QVector<int> x(30, 0), y(30, 0);
        for (int i = 0; i < 30; ++i) {
            x[i] = result.block.xBoardLeds[i];
            y[i] = result.block.yBoardLeds[i];
        }
        QCOMPARE(x.mid(0, xLeds.size()), xLeds);
        QCOMPARE(y.mid(0, yLeds.size()), yLeds);
        // Boards beyond the count hold nothing.
        QCOMPARE(x.mid(xLeds.size()), QVector<int>(30 - xLeds.size(), 0));
        QCOMPARE(y.mid(yLeds.size()), QVector<int>(30 - yLeds.size(), 0));
    }

    void appParamMessageKeepsItsBlanks()
    {
        // The expected text ends in blanks that must survive, so a trimmed message fails.
        QCOMPARE(appParamLengthErrorText(), QStringLiteral("获取数据长度有误，解析失败！       "));
    }

    void gainRecords_data()
    {
        QTest::addColumn<int>("firstByte");
        QTest::addColumn<bool>("absent");
        // Only a first byte of 0xFF marks a record absent; 0x00 and 0xFE do not, and the other
        // bytes, all 0x5A, play no part.
        QTest::newRow("erased") << 0xFF << true;
        QTest::newRow("present") << 0x00 << false;
        QTest::newRow("present, 0xFE") << 0xFE << false;
    }

    void gainRecords()
    {
        QFETCH(int, firstByte);
        QFETCH(bool, absent);
        QByteArray bytes(gainRecordSize, char(0x5A));
        bytes[0] = char(firstByte);
        // A buffer one byte short of gainRecordSize yields no record.
        QVERIFY(!gainRecordFrom(bytesOf(bytes), gainRecordSize - 1));
        const std::optional<GainRecordBytes> record = gainRecordFrom(bytesOf(bytes), bytes.size());
        QVERIFY(record);
        // The record carries the same gainRecordSize bytes it was given.
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(record->data()), gainRecordSize), bytes);
        QCOMPARE(gainRecordAbsent(*record), absent);
    }
};

QTEST_GUILESS_MAIN(tst_devicerecords)
#include "tst_devicerecords.moc"
