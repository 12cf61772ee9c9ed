/*
 * Checks the byte layout of the calibration block and of the images built from it. Golden files
 * under TEST_DATA_DIR pin the full image and the short coefficient export, and single field writes
 * are traced to fixed offsets. A round trip through fromBytes must reproduce the same bytes. The
 * image region ends in a CRC word that crc32Words computes over the words before it. Sizes the
 * builder refuses must leave the output buffer untouched, and setSingleAreaBlock is checked for
 * the mode bits and fields it rewrites.
 */
#include "calibration/calibrationblock.h"
#include "calibration/crc32words.h"

#include "support/bytediff.h"

#include <QFile>
#include <QtEndian>
#include <QtTest>

#include <cstring>

namespace {
QByteArray golden(const QString &name)
{
    QFile file(QStringLiteral(TEST_DATA_DIR "/") + name);
    // An unreadable file yields an empty array, which then fails the caller's size check.
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

QByteArray image(const CalibrationBlock &block, quint32 size = CALIBRATION_IMAGE_SIZE)
{
    // The buffer is always the full image size, even when a smaller region is requested, so bytes
    // past the region can be inspected. A refused build returns an empty array.
    QByteArray bytes(CALIBRATION_IMAGE_SIZE, '\0');
    if (!buildCalibrationImage(block, size, reinterpret_cast<quint8 *>(bytes.data())))
        return QByteArray();
    return bytes;
}

quint32 wordAt(const QByteArray &bytes, int offset)
{
    // Block fields are stored little-endian, so words are read that way whatever the host byte
    // order.
    return qFromLittleEndian<quint32>(reinterpret_cast<const uchar *>(bytes.constData()) + offset);
}

float floatAt(const QByteArray &bytes, int offset)
{
    const quint32 bits = wordAt(bytes, offset);
    float value;
    // memcpy reinterprets the stored bits as a float without breaking aliasing rules.
    std::memcpy(&value, &bits, 4);
    return value;
}
} // namespace

// Lets a whole CalibrationBlock travel as a QTest data column.
Q_DECLARE_METATYPE(CalibrationBlock)

class tst_calibrationblock : public QObject
{
    Q_OBJECT
private slots:
    void goldenImages_data()
    {
        QTest::addColumn<CalibrationBlock>("block");
        QTest::addColumn<QString>("file");
        QTest::addColumn<quint32>("crc");
        // Each row also carries the CRC expected in the image's last word, so a CRC mismatch is
        // reported apart from the byte comparison.
        QTest::newRow("restore default") << CalibrationBlock::restoreDefault()
                                         << "calibration_restore_default.bin" << 0x43DC7B8Cu;
        CalibrationBlock plain;
        setSingleAreaBlock(plain, identityCoefficients(), std::nullopt);
        QTest::newRow("single area") << plain << "calibration_single_area.bin" << 0xFCB0446Bu;
        CalibrationBlock ranged;
        // A touch range over the whole 0 to 32767 square must produce a different golden image
        // from no range at all.
        setSingleAreaBlock(ranged, identityCoefficients(),
                           std::array<qint32, 4>{0, 0, 32767, 32767});
        QTest::newRow("single area with touch range")
            << ranged << "calibration_single_area_range.bin" << 0xD1545A72u;
    }

    void goldenImages()
    {
        QFETCH(CalibrationBlock, block);
        QFETCH(QString, file);
        QFETCH(quint32, crc);
        const QByteArray expected = golden(file);
        // A missing or wrongly sized golden file fails here, before any comparison.
        QCOMPARE(expected.size(), CALIBRATION_IMAGE_SIZE);
        const QByteArray actual = image(block);
        QVERIFY2(actual == expected, qPrintable(byteDiff(expected, actual)));
        QCOMPARE(wordAt(actual, CALIBRATION_IMAGE_SIZE - 4), crc);
    }

    void identityExport()
    {
        const QByteArray expected = golden(QStringLiteral("calibration_identity.cfg"));
        QCOMPARE(expected.size(), CALIBRATION_CFG_SIZE);
        const QByteArray cfg = calibrationCfg(CalibrationBlock::restoreDefault());
        QVERIFY2(cfg == expected, qPrintable(byteDiff(expected, cfg)));
        // The export holds six coefficient floats and then a CRC word at byte 24.
        QCOMPARE(wordAt(cfg, 24), 0xC39FB419u);
    }

    void exportTakesSetZeroAsHeld()
    {
        CalibrationBlock block;
        block.k[0].K = {1.5f, -0.25f, -103.7327f, 0.01f, 1.05f, -855.13f};
        // Set 1 holds nines to show that only set 0 goes into the export.
        block.k[1].K = {9, 9, 9, 9, 9, 9};
        const QByteArray cfg = calibrationCfg(block);
        QCOMPARE(cfg.size(), CALIBRATION_CFG_SIZE);
        for (int j = 0; j < 6; ++j)
            QCOMPARE(floatAt(cfg, 4 * j), block.k[0].K[size_t(j)]);
        // The CRC covers exactly the six coefficient words.
        QCOMPARE(wordAt(cfg, 24), crc32Words(reinterpret_cast<const quint8 *>(cfg.constData()), 6));
    }

    // Coefficient set i starts at 14 + 32 i, with six floats in 24 bytes followed by eight spare
    // bytes. So set 3 starts at 110, and set 24's K[5] lands at 14 + 768 + 20 = 802.
    void fieldOffsets()
    {
        CalibrationBlock block;
        block.mode = 0x80000005u;
        block.k[3].K = {1, 2, 3, 4, 5, 6};
        block.k[3].spare = {1, 2, 3, 4, 5, 6, 7, 8};
        block.k[24].K[5] = -2.5f;
        block.k[24].spare.fill(0xAB);
        block.touchRange = {-1, 200, 30000, 32767};
        block.layout = {1.5f, 2.5f, 1920, 1080, 10, 20, 3};
        block.areaRect[24] = {11, 22, 33, 44};
        const QByteArray bytes = block.toBytes();
        QCOMPARE(bytes.size(), CALIBRATION_BLOCK_SIZE);
        QCOMPARE(bytes.left(14).toHex(' '),
                 QByteArray("05 00 00 80 02 02 00 40 00 00 00 40 00 00"));
        QCOMPARE(floatAt(bytes, 14 + 3 * 32), 1.0f);
        QCOMPARE(floatAt(bytes, 14 + 3 * 32 + 20), 6.0f);
        QCOMPARE(bytes.mid(14 + 3 * 32 + 24, 8).toHex(' '), QByteArray("01 02 03 04 05 06 07 08"));
        QCOMPARE(floatAt(bytes, 14 + 24 * 32 + 20), -2.5f); // bytes 802..805
        // Set 24's spare bytes lie under the touch range; the range is what goes out.
        QCOMPARE(wordAt(bytes, 806), 0xFFFFFFFFu);
        QCOMPARE(wordAt(bytes, 810), 200u);
        QCOMPARE(wordAt(bytes, 818), 32767u);
        // The layout starts at 822 with six floats at 4-byte steps (1.5, 2.5, 1920, 1080, 10, 20),
        // followed by 3 as a word at 846.
        QCOMPARE(floatAt(bytes, 822), 1.5f);
        QCOMPARE(floatAt(bytes, 834), 1080.0f);
        QCOMPARE(floatAt(bytes, 842), 20.0f);
        QCOMPARE(wordAt(bytes, 846), 3u);
        // Area rectangle i starts at 850 + 16 i with four words each, so rectangle 24's last word
        // is at 1246 and the rectangles end at 1250.
        QCOMPARE(wordAt(bytes, 850 + 24 * 16), 11u);
        QCOMPARE(wordAt(bytes, 1246), 44u);

        // Parsing and then serialising must give back the same bytes, including where the spare
        // bytes and the range overlap.
        const std::optional<CalibrationBlock> back = CalibrationBlock::fromBytes(
            reinterpret_cast<const quint8 *>(bytes.constData()), bytes.size());
        QVERIFY(back);
        QCOMPARE(back->toBytes(), bytes);
        QCOMPARE(back->touchRange, block.touchRange);
        // A buffer one byte short of the block size is refused.
        QVERIFY(!CalibrationBlock::fromBytes(reinterpret_cast<const quint8 *>(bytes.constData()),
                                             CALIBRATION_BLOCK_SIZE - 1));
    }

    void singleAreaKeepsOtherModeBitsAndSets()
    {
        CalibrationBlock block = CalibrationBlock::restoreDefault();
        block.mode = 0x10u | CALIBRATION_MODE_MULTI_AREA | CALIBRATION_MODE_TOUCH_RANGE;
        block.fixedByte5 = 9;
        const Coefficients k{1.1f, 0, -10, 0, 0.9f, 20};
        setSingleAreaBlock(block, k, std::nullopt);
        // Bit 0x10 survives, the multi-area and touch-range bits are cleared and the calibrated
        // bit is set.
        QCOMPARE(block.mode, 0x10u | CALIBRATION_MODE_CALIBRATED);
        QCOMPARE(int(block.fixedByte5), 2);
        QCOMPARE(block.k[0].K, k);
        // After a restore default the rest of the record stays 0xFF.
        const QByteArray bytes = block.toBytes();
        // Set 0's spare bytes at 38, all of set 1 from 46, and everything from the touch range at
        // 806 onward keep restoreDefault's 0xFF, since no touch range was given.
        QCOMPARE(bytes.mid(14 + 24, 8), QByteArray(8, char(0xFF)));
        QCOMPARE(bytes.mid(14 + 32, 32), QByteArray(32, char(0xFF)));
        QCOMPARE(bytes.mid(806), QByteArray(CALIBRATION_BLOCK_SIZE - 806, char(0xFF)));
    }

    void imageOfASmallerRegion()
    {
        // The CRC ends the region, wherever the flash map puts its end.
        const QByteArray bytes = image(CalibrationBlock::restoreDefault(), 1280);
        QCOMPARE(bytes.size(), CALIBRATION_IMAGE_SIZE);
        // 1280 bytes hold 320 words; the last is the CRC over the first 319, and the image past
        // 1280 stays 0xFF.
        QCOMPARE(wordAt(bytes, 1276),
                 crc32Words(reinterpret_cast<const quint8 *>(bytes.constData()), 319));
        QCOMPARE(bytes.mid(1280), QByteArray(CALIBRATION_IMAGE_SIZE - 1280, char(0xFF)));
    }

    void imageRefusesSizes_data()
    {
        QTest::addColumn<quint32>("size");
        // The rows cover zero, a size that is not a multiple of four, a size too small for the
        // block plus its CRC, and a size beyond the image.
        QTest::newRow("none") << 0u;
        QTest::newRow("not a word multiple") << 2046u;
        QTest::newRow("smaller than block and CRC") << 1252u;
        QTest::newRow("larger than the image") << 2052u;
    }

    void imageRefusesSizes()
    {
        QFETCH(quint32, size);
        // The 0x5A fill shows whether a refused build wrote anything.
        QByteArray bytes(CALIBRATION_IMAGE_SIZE, char(0x5A));
        QVERIFY(!buildCalibrationImage(CalibrationBlock(), size,
                                       reinterpret_cast<quint8 *>(bytes.data())));
        QCOMPARE(bytes, QByteArray(CALIBRATION_IMAGE_SIZE, char(0x5A)));
    }
};

QTEST_GUILESS_MAIN(tst_calibrationblock)
#include "tst_calibrationblock.moc"
