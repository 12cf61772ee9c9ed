/*
 * Checks the pixel geometry the canvas derives from a layout and the cell edits a drag produces.
 * canvasScale turns the layout's millimetre extents and a canvas size into pixels per millimetre
 * and a whole-pixel display offset. frameAreaGeometry and displayAreaGeometry place a record's
 * rectangles with that scale. areaDragEdit maps a dragged widget's geometry and grip back into
 * millimetre cells and the positions of the X and Y value boxes. The drag test uses a hand-built
 * layout at 10 mm per pixel, so each pixel maps to a round number.
 */
#include "calibration/multiareacanvas.h"

#include <QtTest>

namespace {
// 10 mm per pixel both ways on a 920 x 300 canvas; the display starts 21 pixels in.
MultiAreaLayout tenMmLayout()
{
    MultiAreaLayout layout;
    layout.touchx = 9200;
    layout.touchy = 3000;
    layout.dispx = 8621.6f;
    layout.dispy = 3000;
    // 216.9 mm / 10 = 21.69 pixels, truncated to the offset of 21 that the tests expect.
    layout.dispxoff = 216.9f;
    layout.dispyoff = 0;
    layout.areas = 2;
    return layout;
}

QStringList cellTexts(const AreaDragEdit &edit)
{
    QStringList texts;
    for (const AreaDragEdit::Cell &cell : edit.cells)
        texts << QString("%1=%2").arg(cell.offset).arg(cell.text);
    return texts;
}
} // namespace

class tst_multiareacanvas : public QObject
{
    Q_OBJECT
private slots:
    void defaultLayoutPlacement()
    {
        LayoutTexts texts = defaultLayoutTexts();
        MultiAreaLayout layout;
        AreaRecords records{};
        QVERIFY(applyLayoutTexts(texts, layout, records));
        // 9200 mm over 920 pixels gives 0.1 pixel per mm, so the 216.9 mm display offset becomes
        // 21 pixels.
        const CanvasScale scale = canvasScale(layout, 920, 400);
        QCOMPARE(scale.displayOffsetPixelsX, 21);
        QCOMPARE(scale.displayOffsetPixelsY, 0);
        const QRect frameA1 = frameAreaGeometry(scale, records[0]);
        QCOMPARE(frameA1.x(), 0);
        // A1's 3450 mm at 0.1 pixel per mm ends at pixel 345.
        QCOMPARE(frameA1.x() + frameA1.width(), 345);
        QCOMPARE(frameA1.height(), 400);
        QCOMPARE(displayAreaGeometry(scale, records[0]).x(), 21);
        const QRect frameA2 = frameAreaGeometry(scale, records[1]);
        QCOMPARE(frameA2.x(), 345);
        QCOMPARE(frameA2.x() + frameA2.width(), 920);
        // 21 + int(0.1 x 3233.1) = 344: the offset is whole pixels before the area is added.
        QCOMPARE(displayAreaGeometry(scale, records[1]), QRect(344, 0, 538, 400));
    }

    void scaleOfAnUnappliedLayoutIsEmpty()
    {
        // A default layout has zero extents; the test expects zero scales rather than infinities,
        // and every geometry collapses to an empty rectangle.
        const CanvasScale scale = canvasScale(MultiAreaLayout(), 920, 400);
        QCOMPARE(scale.pixelsPerMmX, 0.0f);
        QCOMPARE(scale.mmPerPixelX, 0.0f);
        AreaRecord record;
        record.frameRect = {0, 0, 1000, 1000};
        QCOMPARE(frameAreaGeometry(scale, record), QRect(0, 0, 0, 0));
    }

    void dragEdits_data()
    {
        QTest::addColumn<bool>("displayArea");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<int>("grip");
        QTest::addColumn<QStringList>("cells");
        QTest::addColumn<QPoint>("boxX"); // (-1000, -1000): hidden
        QTest::addColumn<QPoint>("boxY");
        const QPoint hidden(-1000, -1000);
        // A grip's first digit is the row (1 top, 2 middle, 3 bottom) and its second the column (1
        // left, 2 middle, 3 right), so 21 is the left edge and 33 the bottom-right corner. For the
        // left edge at (10, 0, 335, 280), box X sits at x 10 - 20 = -10 and y 0 + 140 + 35 = 175.
        QTest::newRow("frame left edge")
            << false << QRect(10, 0, 335, 280) << 21 << QStringList{"0=100.0"}
            << QPoint(-10, 175) << hidden;
        // The right edge cell is x + width: (0 + 347) x 10 = 3470.0 mm.
        QTest::newRow("frame right edge")
            << false << QRect(0, 0, 347, 280) << 23 << QStringList{"2=3470.0"}
            << QPoint(295, 90) << hidden;
        QTest::newRow("frame top edge")
            << false << QRect(0, 3, 345, 277) << 12 << QStringList{"1=30.0"} << hidden
            << QPoint(72, 3);
        // Box Y for the bottom edge at (0, 0, 345, 250) sits at x 172 + 45 = 217 and y 250 - 12 =
        // 238.
        QTest::newRow("frame bottom edge")
            << false << QRect(0, 0, 345, 250) << 32 << QStringList{"3=2500.0"} << hidden
            << QPoint(217, 238);
        // A corner edits both axes, with the x cell first, and shows both boxes.
        QTest::newRow("frame bottom-right corner")
            << false << QRect(0, 0, 340, 250) << 33 << QStringList{"2=3400.0", "3=2500.0"}
            << QPoint(288, 75) << QPoint(215, 238);
        QTest::newRow("frame top-left corner")
            << false << QRect(5, 7, 340, 250) << 11 << QStringList{"0=50.0", "1=70.0"}
            << QPoint(-15, 167) << QPoint(75, 7);
        QTest::newRow("frame top-right corner")
            << false << QRect(5, 7, 340, 250) << 13 << QStringList{"2=3450.0", "1=70.0"}
            << QPoint(293, 82) << QPoint(75, 7);
        QTest::newRow("frame bottom-left corner")
            << false << QRect(5, 7, 340, 250) << 31 << QStringList{"0=50.0", "3=2570.0"}
            << QPoint(-15, 167) << QPoint(220, 245);
        // Display edges count from the display's origin at pixel 21: (31 - 21) x 10 = 100.0 mm,
        // and below (11 - 21) x 10 = -100.0.
        QTest::newRow("display left edge from the display's origin")
            << true << QRect(31, 0, 300, 300) << 21 << QStringList{"0=100.0"}
            << QPoint(11, 185) << hidden;
        QTest::newRow("display left edge before the origin")
            << true << QRect(11, 0, 300, 300) << 21 << QStringList{"0=-100.0"}
            << QPoint(-9, 185) << hidden;
        // A move shifts both ends by the same amount and prints three decimals: x0 = (22 - 21) x
        // 10 = 10, and x1 = 10 + 300 x 10 = 3010.
        QTest::newRow("move inside both origins")
            << true << QRect(22, 1, 300, 200) << gripInside
            << QStringList{"0=10.000", "2=3010.000", "1=10.000", "3=2010.000"} << hidden
            << hidden;
        // An axis at or before its origin yields no cells: x sits on 21 here, so only y is edited.
        QTest::newRow("move at the display's x origin")
            << true << QRect(21, 4, 300, 200) << gripInside
            << QStringList{"1=40.000", "3=2040.000"} << hidden << hidden;
        QTest::newRow("move left of the origin, at the top")
            << true << QRect(3, 0, 300, 200) << gripInside << QStringList{} << hidden << hidden;
        // Frame widgets measure from pixel 0, so x = 1 gives 10 mm while y = 0 gives no cells.
        QTest::newRow("move of a frame widget")
            << false << QRect(1, 0, 300, 200) << gripInside
            << QStringList{"0=10.000", "2=3010.000"} << hidden << hidden;
        QTest::newRow("no grip") << false << QRect(1, 1, 300, 200) << 0 << QStringList{}
                                 << hidden << hidden;
    }

    void dragEdits()
    {
        QFETCH(bool, displayArea);
        QFETCH(QRect, geometry);
        QFETCH(int, grip);
        QFETCH(QStringList, cells);
        QFETCH(QPoint, boxX);
        QFETCH(QPoint, boxY);
        // The two checks that follow confirm the fixture scale that the rows' numbers are worked
        // from.
        const CanvasScale scale = canvasScale(tenMmLayout(), 920, 300);
        QCOMPARE(scale.mmPerPixelX, 10.0f);
        QCOMPARE(scale.displayOffsetPixelsX, 21);
        const AreaDragEdit edit = areaDragEdit(scale, displayArea, geometry, grip);
        QCOMPARE(cellTexts(edit), cells);
        const QPoint hidden(-1000, -1000);
        QCOMPARE(edit.showBoxX, boxX != hidden);
        QCOMPARE(edit.showBoxY, boxY != hidden);
        // Box X shows the first cell's text and box Y the last cell's, which for a corner are the
        // x and y cells.
        if (edit.showBoxX) {
            QCOMPARE(edit.boxXPosition, boxX);
            // section('=', 1) strips the offset, leaving the text the box must show.
            QCOMPARE(edit.boxXText, cells.first().section('=', 1));
        }
        if (edit.showBoxY) {
            QCOMPARE(edit.boxYPosition, boxY);
            QCOMPARE(edit.boxYText, cells.last().section('=', 1));
        }
    }
};

QTEST_APPLESS_MAIN(tst_multiareacanvas)
#include "tst_multiareacanvas.moc"
