/*
 * Checks how per-axis lamp counts become board records, and how those records are summed into
 * per-axis text, counts and totals, plus the size text built from the totals. Each data row feeds
 * fixed-size lamp arrays to buildBoardList and renders the records with describe. The same records
 * then go to buildLedSummary, and every summary field is compared against the row's inputs.
 * Separate slots cover counts above the array capacity, negative counts and the size text on its
 * own.
 */
#include "deviceinfo/boardrecord.h"

#include <QtTest>

#include <vector>

namespace {
// A lamp array as the link holds it: exactly MAX_BOARDS_PER_AXIS slots, so that a read past
// the end shows under the address sanitizer.
std::vector<quint8> lampSlots(const QList<int> &counts)
{
    // Slots past the given counts stay 0, and counts beyond the capacity are dropped, so the
    // vector never grows past MAX_BOARDS_PER_AXIS.
    std::vector<quint8> lamps(MAX_BOARDS_PER_AXIS, 0);
    for (int i = 0; i < counts.size() && i < MAX_BOARDS_PER_AXIS; ++i)
        lamps[size_t(i)] = quint8(counts[i]);
    return lamps;
}

// "index axis first-last count" per record, separated by "; ".
QString describe(const QVector<BoardRecord> &boards)
{
    QStringList parts;
    for (const BoardRecord &b : boards) {
        // An axis other than X or Y prints as "?", so a wrong axis shows up in the comparison.
        parts << QStringLiteral("%1 %2 %3-%4 %5")
                     .arg(b.boardIndex)
                     .arg(b.axis == BOARD_AXIS_X   ? "X"
                          : b.axis == BOARD_AXIS_Y ? "Y"
                                                   : "?")
                     .arg(b.firstLed)
                     .arg(b.lastLed)
                     .arg(b.ledCount);
    }
    return parts.join(QStringLiteral("; "));
}

QString repeated(const QString &part, int times)
{
    QStringList parts;
    for (int i = 0; i < times; ++i)
        parts << part;
    return parts.join(QString());
}
} // namespace

class tst_boardrecord : public QObject
{
    Q_OBJECT
private slots:
    void geometries_data()
    {
        QTest::addColumn<int>("xCount");
        QTest::addColumn<QList<int>>("xLeds");
        QTest::addColumn<int>("yCount");
        QTest::addColumn<QList<int>>("yLeds");
        QTest::addColumn<QString>("records");
        QTest::addColumn<QString>("xText");
        QTest::addColumn<QString>("yText");

        // Each axis numbers its LEDs from 0: X boards of 40, 40 and 32 take 0-39, 40-79 and
        // 80-111. The text is the total in brackets followed by each board's count with a trailing
        // comma.
        QTest::newRow("three X boards, two Y boards")
            << 3 << QList<int>{40, 40, 32} << 2 << QList<int>{30, 30}
            << "0 X 0-39 40; 1 X 40-79 40; 2 X 80-111 32; 0 Y 0-29 30; 1 Y 30-59 30"
            << "[112]: 40,40,32,"
            << "[60]: 30,30,";
        QTest::newRow("no boards") << 0 << QList<int>{} << 0 << QList<int>{} << ""
                                   << "[0]: "
                                   << "[0]: ";
        // A board with no lamps still gets a record. Its last LED is first plus count minus one in
        // 16 bits, so 0 + 0 - 1 wraps to 65535, and the next board starts at 0 again.
        QTest::newRow("first board without lamps") << 2 << QList<int>{0, 20} << 1 << QList<int>{0}
                                                   << "0 X 0-65535 0; 1 X 0-19 20; 0 Y 0-65535 0"
                                                   << "[20]: 0,20,"
                                                   << "[0]: 0,";
        // Only the first xCount slots are read: the two 99s give no boards, and a Y count of 0
        // ignores the 77.
        QTest::newRow("lamps beyond the count are not boards")
            << 1 << QList<int>{16, 99, 99} << 0 << QList<int>{77} << "0 X 0-15 16"
            << "[16]: 16,"
            << "[0]: ";
        // 255 is the largest value a quint8 slot holds, yet two such boards run 0-254 and 255-509,
        // past what one byte could count.
        QTest::newRow("only Y boards")
            << 0 << QList<int>{} << 2 << QList<int>{255, 255} << "0 Y 0-254 255; 1 Y 255-509 255"
            << "[0]: "
            << "[510]: 255,255,";
    }

    void geometries()
    {
        QFETCH(int, xCount);
        QFETCH(QList<int>, xLeds);
        QFETCH(int, yCount);
        QFETCH(QList<int>, yLeds);
        QFETCH(QString, records);
        QFETCH(QString, xText);
        QFETCH(QString, yText);

        const std::vector<quint8> xSlots = lampSlots(xLeds);
        const std::vector<quint8> ySlots = lampSlots(yLeds);
        const QVector<BoardRecord> boards =
            buildBoardList(xCount, xSlots.data(), yCount, ySlots.data());
        QCOMPARE(describe(boards), records);

        const BoardLedSummary summary = buildLedSummary(boards);
        QCOMPARE(summary.xPcbLedsText, xText);
        QCOMPARE(summary.yPcbLedsText, yText);
        QCOMPARE(int(summary.xPcbCount), xCount);
        QCOMPARE(int(summary.yPcbCount), yCount);
        QCOMPARE(summary.xPcbLeds.size(), xCount);
        QCOMPARE(summary.yPcbLeds.size(), yCount);
        // The totals are recomputed from the row inputs, so the numeric fields are checked apart
        // from the formatted text.
        int xTotal = 0;
        for (int i = 0; i < xCount; ++i) {
            QCOMPARE(int(summary.xPcbLeds[i]), xLeds[i]);
            xTotal += xLeds[i];
        }
        int yTotal = 0;
        for (int i = 0; i < yCount; ++i) {
            QCOMPARE(int(summary.yPcbLeds[i]), yLeds[i]);
            yTotal += yLeds[i];
        }
        QCOMPARE(int(summary.xLedTotal), xTotal);
        QCOMPARE(int(summary.yLedTotal), yTotal);
    }

    // The frame's arrays hold 30 boards per axis; a larger count must not read past them.
    void countsLimitedToTheArrays()
    {
        // Counts of 200 and 31 are both cut to the 30 slots. That gives 60 records, an X total of
        // 30 × 10 = 300 and a Y total of 30 × 5 = 150, and the last Y board starts at 29 × 5 =
        // 145.
        const std::vector<quint8> xSlots(MAX_BOARDS_PER_AXIS, 10);
        const std::vector<quint8> ySlots(MAX_BOARDS_PER_AXIS, 5);
        const QVector<BoardRecord> boards = buildBoardList(200, xSlots.data(), 31, ySlots.data());
        QCOMPARE(boards.size(), 2 * MAX_BOARDS_PER_AXIS);
        const BoardLedSummary summary = buildLedSummary(boards);
        QCOMPARE(int(summary.xPcbCount), MAX_BOARDS_PER_AXIS);
        QCOMPARE(int(summary.yPcbCount), MAX_BOARDS_PER_AXIS);
        QCOMPARE(summary.xPcbLedsText, "[300]: " + repeated("10,", 30));
        QCOMPARE(summary.yPcbLedsText, "[150]: " + repeated("5,", 30));
        QCOMPARE(boards.last().firstLed, quint16(145));
    }

    void negativeCountsGiveNoBoards()
    {
        // The arrays are null, so a negative count must return before any slot is read.
        QVERIFY(buildBoardList(-1, nullptr, -5, nullptr).isEmpty());
    }

    void productSize_data()
    {
        QTest::addColumn<int>("xLamps");
        QTest::addColumn<int>("yLamps");
        QTest::addColumn<QString>("text");
        // The expected texts fit any factor from 5.96 up to but not including 5.965 per lamp,
        // rounded to the nearest integer: 112 gives 667.52 → 668, 60 gives 357.6 → 358, 100 gives
        // 596 and 1 gives 6.
        QTest::newRow("rounds up") << 112 << 60 << "668 x 358";
        QTest::newRow("rounds down") << 100 << 1 << "596 x 6";
        QTest::newRow("no lamps") << 0 << 0 << "0 x 0";
    }

    void productSize()
    {
        QFETCH(int, xLamps);
        QFETCH(int, yLamps);
        QFETCH(QString, text);
        // Only the two totals are set; every other summary field keeps its default.
        BoardLedSummary summary;
        summary.xLedTotal = quint16(xLamps);
        summary.yLedTotal = quint16(yLamps);
        QCOMPARE(productSizeText(summary), text);
    }
};

QTEST_APPLESS_MAIN(tst_boardrecord)
#include "tst_boardrecord.moc"
