/*
 * Checks crc32Words, which reads a buffer as little-endian 32-bit words, against fixed results. It
 * also checks storeBlockCrc, which writes a block's checksum into the block's last word. The
 * helpers build byte images from words and float bit patterns, so each input has a readable
 * layout. The calibration image row and storeBlockCrcWritesLastWord use the same 2048-byte image,
 * so the result over its first 511 words is what the store test expects in the last four bytes.
 */
#include "calibration/crc32words.h"

#include <QtEndian>
#include <QtTest>

#include <cstring>

namespace {
QByteArray wordsToBytes(std::initializer_list<quint32> words)
{
    // Each word takes four bytes stored low byte first, whatever the host byte order.
    QByteArray bytes(int(words.size()) * 4, '\0');
    int offset = 0;
    for (quint32 word : words) {
        qToLittleEndian(word, reinterpret_cast<uchar *>(bytes.data()) + offset);
        offset += 4;
    }
    return bytes;
}

QByteArray floatsToBytes(std::initializer_list<float> values)
{
    QByteArray bytes;
    for (float value : values) {
        quint32 bits;
        // memcpy copies the float's bit pattern into a word without breaking aliasing rules.
        std::memcpy(&bits, &value, 4);
        bytes += wordsToBytes({bits});
    }
    return bytes;
}

// The calibration block that maps touches unchanged, in its 2048-byte image.
QByteArray identityCalibrationImage()
{
    // The head is 38 bytes: a zero word, two single bytes, two words and six floats forming the
    // rows 1 0 0 and 0 1 0. Every byte after it stays 0xFF.
    QByteArray image(2048, char(0xFF));
    const QByteArray head = wordsToBytes({0}) + QByteArray("\x02\x02", 2) +
                            wordsToBytes({0x4000, 0x4000}) + floatsToBytes({1, 0, 0, 0, 1, 0});
    image.replace(0, head.size(), head);
    return image;
}

const quint8 *bytesOf(const QByteArray &bytes)
{
    return reinterpret_cast<const quint8 *>(bytes.constData());
}
} // namespace

class tst_crc32words : public QObject
{
    Q_OBJECT
private slots:
    void knownVectors_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("words");
        QTest::addColumn<quint32>("crc");
        // The count is in words, not bytes: "12345678" is eight bytes, so two words.
        QTest::newRow("no words") << QByteArray() << 0 << quint32(0xFFFFFFFF);
        QTest::newRow("one zero word") << wordsToBytes({0}) << 1 << quint32(0xC704DD7B);
        QTest::newRow("one all-ones word") << wordsToBytes({0xFFFFFFFF}) << 1 << quint32(0);
        QTest::newRow("text 12345678") << QByteArray("12345678") << 2 << quint32(0xFEFC54F9);
        QTest::newRow("bytes 01 02 03 04")
            << QByteArray("\x01\x02\x03\x04", 4) << 1 << quint32(0x1DABE74F);
        QTest::newRow("identity coefficients")
            << floatsToBytes({1, 0, 0, 0, 1, 0}) << 6 << quint32(0xC39FB419);
        // 511 words cover the first 2044 bytes, everything but the last word of the 2048-byte
        // image.
        QTest::newRow("identity calibration image")
            << identityCalibrationImage() << 511 << quint32(0x43DC7B8C);
    }

    void knownVectors()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, words);
        QFETCH(quint32, crc);
        QCOMPARE(crc32Words(bytesOf(bytes), words), crc);
    }

    // Words are read little-endian from the buffer, so the same bytes in another order differ.
    void wordByteOrderMatters()
    {
        QVERIFY(crc32Words(bytesOf(QByteArray("\x01\x02\x03\x04", 4)), 1) !=
                crc32Words(bytesOf(QByteArray("\x04\x03\x02\x01", 4)), 1));
    }

    void storeBlockCrcWritesLastWord()
    {
        QByteArray block = identityCalibrationImage();
        // The last word is zeroed first, so only storeBlockCrc can put the expected value there.
        block.replace(2044, 4, QByteArray(4, '\0'));
        QVERIFY(storeBlockCrc(reinterpret_cast<quint8 *>(block.data()), block.size()));
        // These bytes are 0x43DC7B8C low byte first, the value the image row expects over 511
        // words; the bytes before them must stay as they were.
        QCOMPARE(block.mid(2044), QByteArray("\x8C\x7B\xDC\x43", 4));
        QCOMPARE(block.left(2044), identityCalibrationImage().left(2044));
    }

    void storeBlockCrcRefusesBadSizes_data()
    {
        QTest::addColumn<int>("size");
        QTest::newRow("empty") << 0;
        QTest::newRow("not whole words") << 10;
        QTest::newRow("negative") << -4;
    }

    void storeBlockCrcRefusesBadSizes()
    {
        QFETCH(int, size);
        // The 16-byte buffer is larger than every size tried, and comparing it after the call
        // shows that a refused size writes nothing.
        QByteArray block(16, char(0x5A));
        QVERIFY(!storeBlockCrc(reinterpret_cast<quint8 *>(block.data()), size));
        QCOMPARE(block, QByteArray(16, char(0x5A)));
    }
};

QTEST_APPLESS_MAIN(tst_crc32words)
#include "tst_crc32words.moc"
