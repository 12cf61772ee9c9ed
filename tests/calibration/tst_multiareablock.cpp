/*
 * Checks how setMultiAreaBlock fills a CalibrationBlock from the applied area layout: the range
 * text it returns, the area rectangles turned by the display direction, and the byte image that
 * toBytes lays out. DefaultAreas applies the editor's default two-area texts and then runs
 * updateAreaCoordinates for a 1920 x 1080 area, so each test starts from records whose frame units
 * are already filled. The block test reads the bytes back at fixed offsets.
 */
#include "calibration/multiareablock.h"
#include "support/blockfields.h"

#include <QtEndian>
#include <QtTest>


using Rect = std::array<qint32, 4>;
// Registers the four-integer rectangle so QFETCH can carry it as a data column.
Q_DECLARE_METATYPE(Rect)

namespace {
// The editor's two default areas on a 1920 x 1080 calibration area.
struct DefaultAreas
{
    LayoutTexts texts = defaultLayoutTexts();
    MultiAreaLayout layout;
    AreaRecords records{};
    DefaultAreas()
    {
        applyLayoutTexts(texts, layout, records);
        updateAreaCoordinates(layout, records, 1920, 1080);
    }
};

} // namespace

class tst_multiareablock : public QObject
{
    Q_OBJECT
private slots:
    void rangeTextOfTheDefaultAreas()
    {
        DefaultAreas areas;
        CalibrationBlock block;
        const QString text =
            setMultiAreaBlock(block, {0, 0, 32767, 32767}, areas.layout, areas.records, 0);
        // 12288 is 3450 / 9200 of 32768: A1's right edge in mm over the frame width, expressed in
        // frame units.
        QCOMPARE(text, QString("(0,0) to (32767,32767)\n"
                               "0: x0=0, y0=0, x1=12288, y1=32768\n"
                               "1: x0=12288, y0=0, x1=32768, y1=32768\n"));
    }

    void areaRectanglesTurnWithTheDirection_data()
    {
        QTest::addColumn<int>("direction");
        QTest::addColumn<Rect>("first");
        QTest::addColumn<Rect>("second");
        QTest::newRow("none") << 0 << Rect{0, 0, 12288, 32768} << Rect{12288, 0, 32768, 32768};
        // A quarter turn swaps the axes, so A1 becomes the top strip instead of the left one.
        QTest::newRow("clockwise") << 1 << Rect{0, 0, 32768, 12288}
                                   << Rect{0, 12288, 32768, 32768};
        // A half turn mirrors x: 32768 - 12288 = 20480, so A1 moves to the right end.
        QTest::newRow("half turn") << 2 << Rect{20480, 0, 32768, 32768}
                                   << Rect{0, 0, 20480, 32768};
        QTest::newRow("counter-clockwise") << 3 << Rect{0, 20480, 32768, 32768}
                                           << Rect{0, 0, 32768, 20480};
        // A direction outside 0 to 3 leaves the rectangles as for direction 0.
        QTest::newRow("unknown") << 7 << Rect{0, 0, 12288, 32768} << Rect{12288, 0, 32768, 32768};
    }

    void areaRectanglesTurnWithTheDirection()
    {
        QFETCH(int, direction);
        QFETCH(Rect, first);
        QFETCH(Rect, second);
        DefaultAreas areas;
        CalibrationBlock block;
        const QString text = setMultiAreaBlock(block, {0, 0, 32767, 32767}, areas.layout,
                                               areas.records, short(direction));
        QCOMPARE(block.areaRect[0], first);
        QCOMPARE(block.areaRect[1], second);
        // The range text lists the turned rectangle, not the one the records hold.
        QVERIFY(text.contains(QString::asprintf("0: x0=%d, y0=%d, x1=%d, y1=%d\n", first[0],
                                                first[1], first[2], first[3])));
        // The records keep their unturned units for the next download.
        QCOMPARE(areas.records[0].frameUnits, (Rect{0, 0, 12288, 32768}));
    }

    void blockBytes()
    {
        DefaultAreas areas;
        CalibrationBlock block;
        // The mode expected below has 0x2 cleared, 0x1 and 0x4 set, and 0x8 kept.
        block.mode = 0x2 | 0x8;
        block.fixedByte4 = 0;
        block.fixedByte5 = 0; // not written: it stays as the record holds it
        block.fixedWord6 = 0;
        block.k[0].K = {1, 2, 3, 4, 5, 6};
        // Slot 2 lies beyond the two applied areas; byte 882 shows it is left as it was, not
        // cleared.
        block.areaRect[2] = {1, 2, 3, 4};
        setMultiAreaBlock(block, {100, 200, 30000, 31000}, areas.layout, areas.records, 0);
        const QByteArray bytes = block.toBytes();
        QCOMPARE(bytes.size(), CALIBRATION_BLOCK_SIZE);
        QCOMPARE(qFromLittleEndian<quint32>(bytes.constData()), quint32(0x1 | 0x4 | 0x8));
        // Byte 4 reads 2 after the call although it was set to 0 above.
        QCOMPARE(quint8(bytes[4]), quint8(2));
        QCOMPARE(quint8(bytes[5]), quint8(0));
        QCOMPARE(qFromLittleEndian<quint32>(bytes.constData() + 6), quint32(0x4000));
        QCOMPARE(qFromLittleEndian<quint32>(bytes.constData() + 10), quint32(0x4000));
        QCOMPARE(floatAt(bytes, 14), 1.0f);
        QCOMPARE(floatAt(bytes, 14 + 20), 6.0f);
        // Offsets: 806 holds the range rectangle, 822 the six layout floats, 846 the area count,
        // and 850 onward 25 area slots of 16 bytes.
        QCOMPARE(rectAt(bytes, 806), (Rect{100, 200, 30000, 31000}));
        const float layout[6] = {9200.0f, 2819.0f, 8621.6f, 2819.0f, 216.9f, 0.0f};
        for (int i = 0; i < 6; ++i)
            QCOMPARE(floatAt(bytes, 822 + 4 * i), layout[i]);
        QCOMPARE(qFromLittleEndian<qint32>(bytes.constData() + 846), 2);
        QCOMPARE(rectAt(bytes, 850), (Rect{0, 0, 12288, 32768}));
        QCOMPARE(rectAt(bytes, 866), (Rect{12288, 0, 32768, 32768}));
        QCOMPARE(rectAt(bytes, 882), (Rect{1, 2, 3, 4}));
        // 850 + 16 x 25 = 1250: the block ends with the last of the 25 area slots.
        QCOMPARE(bytes.size(), 850 + 16 * 25);
    }

    void noAreas()
    {
        CalibrationBlock block;
        block.areaRect[0] = {5, 6, 7, 8};
        MultiAreaLayout layout;
        AreaRecords records{};
        // With no areas, only the range line is returned and direction 2 has nothing to turn.
        const QString text = setMultiAreaBlock(block, {0, 0, 32767, 32767}, layout, records, 2);
        QCOMPARE(text, QString("(0,0) to (32767,32767)\n"));
        QCOMPARE(block.layout.areas, 0);
        QCOMPARE(block.areaRect[0], (Rect{5, 6, 7, 8}));
        // These are the same 0x1 and 0x4 bits blockBytes expects, set here on a freshly built
        // block with no areas.
        QCOMPARE(block.mode, quint32(0x5));
    }
};

QTEST_APPLESS_MAIN(tst_multiareablock)
#include "tst_multiareablock.moc"
