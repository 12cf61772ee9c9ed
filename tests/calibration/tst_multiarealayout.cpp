/*
 * Checks how applyLayoutTexts reads the editor's texts into a MultiAreaLayout and AreaRecords,
 * clamps each field and cell, and writes the clamped values back as one-decimal text. It also
 * checks how updateAreaCoordinates and autoArrangeAreas build on the applied result. The fields
 * hold the frame extents, display extents, display offsets and area count. Each row holds eight
 * cells: a frame rectangle, then a display rectangle, in millimetres. AppliedDefault gives a test
 * the state of a freshly opened editor, and the helpers turn the fixed-size arrays into string
 * lists so whole rows compare at once.
 */
#include "calibration/multiarealayout.h"

#include <QtTest>

namespace {
LayoutTexts layoutWithFields(const QStringList &fields)
{
    LayoutTexts texts = defaultLayoutTexts();
    // Only the given fields are replaced; the area count field and the rows keep their defaults.
    for (int i = 0; i < fields.size(); ++i)
        texts.fields[i] = fields[i];
    return texts;
}

QStringList fieldList(const LayoutTexts &texts)
{
    return QStringList(texts.fields.begin(), texts.fields.end());
}

QStringList cellList(const AreaCells &cells)
{
    return QStringList(cells.begin(), cells.end());
}

AreaCells cellsOf(const QStringList &list)
{
    AreaCells cells;
    // QStringList::value yields an empty string past the end, so a short list leaves the trailing
    // cells empty.
    for (int i = 0; i < 8; ++i)
        cells[i] = list.value(i);
    return cells;
}

// The default layout applied, as a freshly opened editor holds it.
struct AppliedDefault
{
    LayoutTexts texts = defaultLayoutTexts();
    MultiAreaLayout layout;
    AreaRecords records{};
    AppliedDefault() { applyLayoutTexts(texts, layout, records); }
};
} // namespace

class tst_multiarealayout : public QObject
{
    Q_OBJECT
private slots:
    void layoutFieldClamps_data()
    {
        QTest::addColumn<QStringList>("fields"); // touchx .. dispyoff
        QTest::addColumn<QStringList>("shown");  // the seven fields after the apply
        // Field seven, the area count, is rewritten from the row count, so every row shows the
        // default table's 2.
        QTest::newRow("defaults")
            << QStringList{"9200", "2819", "8621.6", "2819", "216.9", "0"}
            << QStringList{"9200.0", "2819.0", "8621.6", "2819.0", "216.9", "0.0", "2"};
        QTest::newRow("frame width above 100000")
            << QStringList{"200000", "2819", "8621.6", "2819", "216.9", "0"}
            << QStringList{"100000.0", "2819.0", "8621.6", "2819.0", "216.9", "0.0", "2"};
        QTest::newRow("frame height above 10000")
            << QStringList{"9200", "20000", "8621.6", "2819", "216.9", "0"}
            << QStringList{"9200.0", "10000.0", "8621.6", "2819.0", "216.9", "0.0", "2"};
        // The display is capped at the frame (9500 to 9200, 3000 to 2819) and then fills it, which
        // leaves no room for an offset, so both offsets become 0.
        QTest::newRow("display wider than the frame")
            << QStringList{"9200", "2819", "9500", "3000", "216.9", "10"}
            << QStringList{"9200.0", "2819.0", "9200.0", "2819.0", "0.0", "0.0", "2"};
        // An offset is cut so the display stays inside the frame: 9200 - 8621.6 = 578.4 and 2819 -
        // 2000 = 819.
        QTest::newRow("offset pushes the display out")
            << QStringList{"9200", "2819", "8621.6", "2000", "1000", "900"}
            << QStringList{"9200.0", "2819.0", "8621.6", "2000.0", "578.4", "819.0", "2"};
        QTest::newRow("negative offsets stay")
            << QStringList{"9200", "2819", "8621.6", "2819", "-50", "-7.5"}
            << QStringList{"9200.0", "2819.0", "8621.6", "2819.0", "-50.0", "-7.5", "2"};
        // Negative offsets are bounded by the largest allowed frame extents, 100000 and 10000.
        QTest::newRow("offsets no further out than the largest frame")
            << QStringList{"9200", "2819", "8621.6", "2819", "-1e30", "-20000"}
            << QStringList{"9200.0", "2819.0", "8621.6", "2819.0", "-100000.0", "-10000.0", "2"};
        // Unparsable text reads as 0, including 1,5 with its comma, and extents of 0 are then
        // raised to 100 mm.
        QTest::newRow("not numbers read as 0")
            << QStringList{"9200", "2819", "abc", "", "1,5", "x"}
            << QStringList{"9200.0", "2819.0", "100.0", "100.0", "0.0", "0.0", "2"};
        QTest::newRow("nan and inf read as 0")
            << QStringList{"nan", "inf", "-inf", "NaN", "inf", "nan"}
            << QStringList{"100.0", "100.0", "100.0", "100.0", "0.0", "0.0", "2"};
        QTest::newRow("extents of 0 raised to the smallest area")
            << QStringList{"0", "0", "0", "0", "0", "0"}
            << QStringList{"100.0", "100.0", "100.0", "100.0", "0.0", "0.0", "2"};
        QTest::newRow("negative extents raised")
            << QStringList{"-9200", "-1", "-5", "-5", "0", "0"}
            << QStringList{"100.0", "100.0", "100.0", "100.0", "0.0", "0.0", "2"};
        // The 100 mm floor applies to the display even when the frame is far larger.
        QTest::newRow("display extent below the bound, frame above")
            << QStringList{"9200", "2819", "20", "0.5", "0", "0"}
            << QStringList{"9200.0", "2819.0", "100.0", "100.0", "0.0", "0.0", "2"};
    }

    void layoutFieldClamps()
    {
        QFETCH(QStringList, fields);
        QFETCH(QStringList, shown);
        LayoutTexts texts = layoutWithFields(fields);
        MultiAreaLayout layout;
        AreaRecords records{};
        // Out-of-range values are clamped rather than refused, so the apply succeeds in every row.
        QVERIFY(applyLayoutTexts(texts, layout, records));
        QCOMPARE(fieldList(texts), shown);
        QCOMPARE(layout.areas, 2);
        // The layout holds the clamped values at full precision.
        QCOMPARE(oneDecimal(layout.touchx), shown[TouchX]);
        QCOMPARE(oneDecimal(layout.dispxoff), shown[DispXOff]);
        QCOMPARE(oneDecimal(layout.dispyoff), shown[DispYOff]);
        // smallestAreaMm is the floor that the rows show as 100.0 for zero and negative extents.
        QVERIFY(layout.touchx >= smallestAreaMm && layout.dispy >= smallestAreaMm);
    }

    void areaCellClamps_data()
    {
        QTest::addColumn<QStringList>("cells"); // columns 1-8
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("default A1")
            << QStringList{"0", "0", "3450", "2819", "0", "0", "3233.1", "2819"}
            << QStringList{"0.0", "0.0", "3450.0", "2819.0", "0.0", "0.0", "3233.1", "2819.0"};
        // A start is pulled back to 100 mm before its end: 9180 - 100 = 9080.
        QTest::newRow("start edge too close to the far edge")
            << QStringList{"9150", "0", "9180", "2819", "0", "0", "100", "100"}
            << QStringList{"9080.0", "0.0", "9180.0", "2819.0", "0.0", "0.0", "100.0", "100.0"};
        // Ends are raised first, so the display's end of 20 becomes 100 and its start of 10 must
        // then drop to 100 - 100 = 0.
        QTest::newRow("narrower than the smallest area")
            << QStringList{"0", "0", "50", "2819", "0", "10", "1000", "20"}
            << QStringList{"0.0", "0.0", "100.0", "2819.0", "0.0", "0.0", "1000.0", "100.0"};
        QTest::newRow("negative values")
            << QStringList{"-10", "-3", "-1", "500", "-1000", "-2", "-3", "-4"}
            << QStringList{"0.0", "0.0", "100.0", "500.0", "0.0", "0.0", "100.0", "100.0"};
        // Frame cells are capped at the frame extents and display cells at the display extents,
        // without the offset: 9000 becomes 8621.6, and 8700 becomes 8621.6 - 100 = 8521.6.
        QTest::newRow("past the extents")
            << QStringList{"0", "0", "99999", "5000", "8700", "3000", "9000", "3100"}
            << QStringList{"0.0", "0.0", "9200.0", "2819.0", "8521.6", "2719.0", "8621.6",
                           "2819.0"};
        // When a start exceeds its end, the end is kept and the start moves to 100 mm before it:
        // 1000 gives 900, and 3000 gives 2900.
        QTest::newRow("start after end")
            << QStringList{"5000", "2000", "1000", "1000", "4000", "0", "3000", "2819"}
            << QStringList{"900.0", "900.0", "1000.0", "1000.0", "2900.0", "0.0", "3000.0",
                           "2819.0"};
        QTest::newRow("empty cells become the smallest area at the origin")
            << QStringList{"", "", "", "", "", "", "", ""}
            << QStringList{"0.0", "0.0", "100.0", "100.0", "0.0", "0.0", "100.0", "100.0"};
        QTest::newRow("nan and inf cells read as 0")
            << QStringList{"nan", "0", "inf", "2819", "0", "-inf", "1000", "NAN"}
            << QStringList{"0.0", "0.0", "100.0", "2819.0", "0.0", "0.0", "1000.0", "100.0"};
        // Cells are shown rounded to one decimal, and the records, printed to one decimal, match
        // the same text.
        QTest::newRow("many decimals")
            << QStringList{"3066.6667", "0", "6133.3335", "2819", "0", "0", "1000.04", "2819"}
            << QStringList{"3066.7", "0.0", "6133.3", "2819.0", "0.0", "0.0", "1000.0",
                           "2819.0"};
    }

    void areaCellClamps()
    {
        QFETCH(QStringList, cells);
        QFETCH(QStringList, shown);
        LayoutTexts texts = defaultLayoutTexts();
        // A single row makes the area count field read 1 after the apply.
        texts.rows = {cellsOf(cells)};
        MultiAreaLayout layout;
        AreaRecords records{};
        QVERIFY(applyLayoutTexts(texts, layout, records));
        QCOMPARE(texts.fields[AreaCount], QString("1"));
        QCOMPARE(cellList(texts.rows[0]), shown);
        for (int column = 0; column < 4; ++column) {
            QCOMPARE(oneDecimal(records[0].frameRect[column]), shown[column]);
            QCOMPARE(oneDecimal(records[0].displayRect[column]), shown[column + 4]);
        }
    }

    void moreThan25RowsChangeNothing()
    {
        AppliedDefault editor;
        const MultiAreaLayout before = editor.layout;
        const AreaRecords recordsBefore = editor.records;
        LayoutTexts texts = layoutWithFields({"5000", "1000", "5000", "1000", "0", "0"});
        // One row past maxAreaCount makes the apply refuse: the texts, including the changed
        // fields, and the applied layout and records all stay as they were.
        texts.rows = QVector<AreaCells>(maxAreaCount + 1, addedAreaCells());
        const LayoutTexts textsBefore = texts;
        QVERIFY(!applyLayoutTexts(texts, editor.layout, editor.records));
        QCOMPARE(fieldList(texts), fieldList(textsBefore));
        QCOMPARE(cellList(texts.rows[0]), cellList(addedAreaCells()));
        QCOMPARE(editor.layout.touchx, before.touchx);
        QCOMPARE(editor.layout.areas, 2);
        QVERIFY(editor.records[0].frameRect == recordsBefore[0].frameRect);

        // Trimming back to maxAreaCount rows lets the same texts apply.
        texts.rows.resize(maxAreaCount);
        QVERIFY(applyLayoutTexts(texts, editor.layout, editor.records));
        QCOMPARE(editor.layout.areas, maxAreaCount);
        QCOMPARE(texts.fields[AreaCount], QString("25"));
    }

    void areaCoordinates()
    {
        AppliedDefault editor;
        // Frame units scale millimetres by 32768 / 9200, so 3450 mm becomes 12288; screen pixels
        // scale by 1920 / 9200, so 3450 mm becomes 720.
        updateAreaCoordinates(editor.layout, editor.records, 1920, 1080);
        QCOMPARE(editor.records[0].frameUnits, (AreaRectInt{0, 0, 12288, 32768}));
        QCOMPARE(editor.records[1].frameUnits, (AreaRectInt{12288, 0, 32768, 32768}));
        QCOMPARE(editor.records[0].screenPixels, (AreaRectInt{0, 0, 720, 1080}));
        QCOMPARE(editor.records[1].screenPixels, (AreaRectInt{720, 0, 1920, 1080}));
        // Against a window area of half the screen.
        updateAreaCoordinates(editor.layout, editor.records, 960, 540);
        QCOMPARE(editor.records[1].screenPixels, (AreaRectInt{360, 0, 960, 540}));
        // Only the applied areas are converted.
        QCOMPARE(editor.records[2].frameUnits, (AreaRectInt{0, 0, 0, 0}));
    }

    void autoArrangeThreeRows()
    {
        AppliedDefault editor;
        editor.texts.rows.append(addedAreaCells());
        // The layout of the last apply counts, not fields typed since.
        editor.texts.fields[TouchX] = "5000";
        // The rows split the applied frame width and display width into equal full-height strips:
        // 9200 / 3 = 3066.7 and 8621.6 / 3 = 2873.9.
        autoArrangeAreas(editor.layout, editor.texts, editor.records);
        QCOMPARE(cellList(editor.texts.rows[0]),
                 (QStringList{"0.0", "0.0", "3066.7", "2819.0", "0.0", "0.0", "2873.9", "2819.0"}));
        QCOMPARE(cellList(editor.texts.rows[1]), (QStringList{"3066.7", "0.0", "6133.3", "2819.0",
                                                              "2873.9", "0.0", "5747.7", "2819.0"}));
        QCOMPARE(cellList(editor.texts.rows[2]), (QStringList{"6133.3", "0.0", "9200.0", "2819.0",
                                                              "5747.7", "0.0", "8621.6", "2819.0"}));
        // The records follow the new strips as well as the texts do.
        QCOMPARE(oneDecimal(editor.records[2].frameRect[0]), QString("6133.3"));
        QCOMPARE(oneDecimal(editor.records[2].displayRect[2]), QString("8621.6"));
    }

    void autoArrangeTouchesAt25Records()
    {
        AppliedDefault editor;
        // 30 rows is more than maxAreaCount can hold as records.
        editor.texts.rows = QVector<AreaCells>(30, addedAreaCells());
        autoArrangeAreas(editor.layout, editor.texts, editor.records);
        // Every row gets its strip; the records stop at the 25th.
        QCOMPARE(editor.texts.rows[29][2], QString("9200.0"));
        // Strips are sized for all 30 rows, so record 24 ends at 9200 / 30 x 25, not at the
        // frame's edge.
        QCOMPARE(oneDecimal(editor.records[24].frameRect[2]), oneDecimal(9200.0f / 30 * 25));
    }

    void defaultTable()
    {
        const LayoutTexts texts = defaultLayoutTexts();
        QCOMPARE(fieldList(texts),
                 (QStringList{"9200", "2819", "8621.6", "2819", "216.9", "0", "2"}));
        QCOMPARE(cellList(texts.rows[0]),
                 (QStringList{"0", "0", "3450", "2819", "0", "0", "3233.1", "2819"}));
        QCOMPARE(cellList(texts.rows[1]),
                 (QStringList{"3450", "0", "9200", "2819", "3233.1", "0", "8621.6", "2819"}));
        // Area names count from 1 while indexes count from 0.
        QCOMPARE(areaName(0), QString("A1"));
        QCOMPARE(areaName(24), QString("A25"));
    }
};

QTEST_APPLESS_MAIN(tst_multiarealayout)
#include "tst_multiarealayout.moc"
