/*
 * Tests the input checks behind calibration setup against a 1920 x 1080 screen: the window area
 * fields, the target margin fields, the target grid layout and the firmware support check. The
 * field checks return an ok flag, a message naming each faulty field in field order, and the
 * values to use. A faulty field falls back to a default, while valid fields keep what was typed.
 * The grid cases trace how layoutTargets turns margins and point counts into targets in a frame of
 * 32768 units across the screen, and how it resets the capture first.
 */
#include "calibration/calibrationchecks.h"

#include <QtTest>

namespace {
using Corners = std::array<qint32, 4>;
using Points = QList<QPoint>;

Points targets(const CalibrationRecord &capture)
{
    // Collects the target of each of the first count points, in slot order.
    Points list;
    for (int i = 0; i < capture.count; ++i)
        list << QPoint(capture.points[size_t(i)].targetX, capture.points[size_t(i)].targetY);
    return list;
}
} // namespace

// These declarations let the check inputs and corner arrays travel as QTest data columns.
Q_DECLARE_METATYPE(Corners)
Q_DECLARE_METATYPE(AreaFields)
Q_DECLARE_METATYPE(MarginFields)

class tst_calibrationchecks : public QObject
{
    Q_OBJECT
private slots:
    void areaWindow_data()
    {
        QTest::addColumn<AreaFields>("fields");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QRect>("area");
        QTest::addColumn<Corners>("corners");
        // The corners cover the whole 0 to 32767 square when the area is the whole screen.
        const Corners whole{0, 0, 32767, 32767};
        auto on = [](const char *x, const char *y, const char *w, const char *h,
                     bool mask = false) {
            return AreaFields{true,
                              mask,
                              QString::fromLatin1(x),
                              QString::fromLatin1(y),
                              QString::fromLatin1(w),
                              QString::fromLatin1(h)};
        };
        // With the window area off, the typed fields are ignored, even a non-empty offset.
        QTest::newRow("window area off: whole screen")
            << AreaFields{false, false, "5000", "", "", ""} << true << QString()
            << QRect(0, 0, 1920, 1080) << whole;
        // With the mask on, the whole screen scales its far edge to 1920 * 32768 / 1920 = 32768,
        // which must come out as 32767.
        QTest::newRow("window area off, mask on: clamped from 32768")
            << AreaFields{false, true, "", "", "", ""} << true << QString()
            << QRect(0, 0, 1920, 1080) << whole;
        QTest::newRow("as wide as the screen from 0")
            << on("0", "0", "1920", "1080") << true << QString() << QRect(0, 0, 1920, 1080)
            << whole;
        // Corners scale by 32768 / 1920 and 32768 / 1080: the offsets 480 and 270 become 8192, and
        // the far edges 480 + 960 and 270 + 540 become 24576.
        QTest::newRow("centre quarter, mask on")
            << on("480", "270", "960", "540", true) << true << QString()
            << QRect(480, 270, 960, 540) << Corners{8192, 8192, 24576, 24576};
        // An offset must lie below the screen size. Here 1920 is refused and falls back to 0,
        // while the other fields keep their values.
        QTest::newRow("offset x equal to the width")
            << on("1920", "0", "1920", "1080") << false
            << QStringLiteral("Window Offset x out of range!\n") << QRect(0, 0, 1920, 1080)
            << whole;
        // A width of 319 is refused, while 320 passes in the ten-digit offset row.
        QTest::newRow("319 wide") << on("0", "0", "319", "1080") << false
                                  << QStringLiteral("Window Width out of range!\n")
                                  << QRect(0, 0, 1920, 1080) << whole;
        // 100 + 1821 = 1921 passes the edge by one. The width falls back to the screen's 1920,
        // while the valid offset of 100 is kept.
        QTest::newRow("beyond the right edge")
            << on("100", "0", "1821", "1080") << false
            << QStringLiteral("Window Width out of range!\n") << QRect(100, 0, 1920, 1080) << whole;
        // In int, 100 + 2147483647 wraps negative and the area would pass.
        QTest::newRow("ten-digit width")
            << on("100", "0", "2147483647", "1080") << false
            << QStringLiteral("Window Width out of range!\n") << QRect(100, 0, 1920, 1080) << whole;
        // 4294967396 is 2^32 + 100, so a 32-bit wrap would turn it into a valid 100. The offset is
        // refused, and the valid width of 320 is kept.
        QTest::newRow("ten-digit offset")
            << on("4294967396", "0", "320", "1080") << false
            << QStringLiteral("Window Offset x out of range!\n") << QRect(0, 0, 320, 1080) << whole;
        // 500 + 600 = 1100 runs past the 1080 height.
        QTest::newRow("height below the bottom edge")
            << on("0", "500", "1920", "600") << false
            << QStringLiteral("Window Height out of range!\n") << QRect(0, 500, 1920, 1080)
            << whole;
        // 2000 lies past the width, 1080 equals the height, 10 is too narrow and abc is not a
        // number.
        QTest::newRow("everything wrong, in field order")
            << on("2000", "1080", "10", "abc") << false
            << QStringLiteral("Window Offset x out of range!\nWindow Offset y out of range!\n"
                              "Window Width out of range!\nWindow Height out of range!\n")
            << QRect(0, 0, 1920, 1080) << whole;
    }

    void areaWindow()
    {
        QFETCH(AreaFields, fields);
        QFETCH(bool, ok);
        QFETCH(QString, message);
        QFETCH(QRect, area);
        QFETCH(Corners, corners);
        const AreaCheck check = checkAreaWindow(fields, 1920, 1080);
        QCOMPARE(check.ok, ok);
        QCOMPARE(check.message, message);
        QCOMPARE(QRect(check.area.x, check.area.y, check.area.width, check.area.height), area);
        QCOMPARE(check.corners, corners);
    }

    void targetMargins_data()
    {
        QTest::addColumn<MarginFields>("fields");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QList<int>>("margins");
        // The fields are left, right, up and down margins, then the X and Y point counts, matching
        // the list built in targetMargins.
        QTest::newRow("defaults") << MarginFields{"96", "96", "54", "54", "2", "3"} << true
                                  << QString() << QList<int>{96, 96, 54, 54, 2, 3};
        // A margin may range from a thirtieth of its screen side (1920 / 30 = 64, 1080 / 30 = 36)
        // up to the side itself.
        QTest::newRow("equal to the screen, and the lowest")
            << MarginFields{"1920", "64", "1080", "36", "5", "5"} << true << QString()
            << QList<int>{1920, 64, 1080, 36, 5, 5};
        // A bad margin is replaced by its default, 96 for left and right or 54 for up and down.
        // The message quotes the allowed minimum and maximum.
        QTest::newRow("below a thirtieth: the default")
            << MarginFields{"63", "96", "54", "54", "2", "2"} << false
            << QStringLiteral("InvalidParamLeft(64,1920), UseDefault 96!\n")
            << QList<int>{96, 96, 54, 54, 2, 2};
        QTest::newRow("beyond the height")
            << MarginFields{"96", "96", "1081", "54", "2", "2"} << false
            << QStringLiteral("InvalidParamUp(36,1080), UseDefault 54!\n")
            << QList<int>{96, 96, 54, 54, 2, 2};
        // The right margin exceeds the int range and the down margin is empty. Both are reported
        // in field order and replaced, while the point counts pass through.
        QTest::newRow("ten digits and empty, every fault in order")
            << MarginFields{"96", "9999999999", "54", "", "4", "2"} << false
            << QStringLiteral("InvalidParamRight(64,1920), UseDefault 96!\n"
                              "InvalidParamDown(36,1080), UseDefault 54!\n")
            << QList<int>{96, 96, 54, 54, 4, 2};
    }

    void targetMargins()
    {
        QFETCH(MarginFields, fields);
        QFETCH(bool, ok);
        QFETCH(QString, message);
        QFETCH(QList<int>, margins);
        const MarginCheck check = checkTargetMargins(fields, 1920, 1080);
        QCOMPARE(check.ok, ok);
        QCOMPARE(check.message, message);
        QCOMPARE((QList<int>{check.margins.left, check.margins.right, check.margins.up,
                             check.margins.down, check.xPoints, check.yPoints}),
                 margins);
    }

    void grid_data()
    {
        QTest::addColumn<int>("xPoints");
        QTest::addColumn<int>("yPoints");
        QTest::addColumn<bool>("centres");
        QTest::addColumn<QSize>("clamped");
        QTest::addColumn<Points>("points");
        // A 96 pixel margin is 96 / 1920 * 32768 = 1638.4, truncated to 1638. The far margin lands
        // at 0.95 * 32768 = 31129.6, truncated to 31129. 54 of 1080 is the same 0.05, so Y uses
        // the same values.
        QTest::newRow("2x2") << 2 << 2 << false << QSize(2, 2)
                             << Points{{1638, 1638}, {1638, 31129}, {31129, 1638}, {31129, 31129}};
        // The centre sits between the columns at 1638 + 29491 / 2 = 16383 and comes after the
        // column to its left.
        QTest::newRow("2x2 with the centre")
            << 2 << 2 << true << QSize(2, 2)
            << Points{{1638, 1638}, {1638, 31129}, {16383, 16383}, {31129, 1638}, {31129, 31129}};
        // With three columns the step is (31129 - 1638) / 2 = 14745 after truncation. The last
        // column therefore lands at 1638 + 2 * 14745 = 31128, and centres sit half a step (7372)
        // past each point.
        QTest::newRow("3x3 with centres, column by column")
            << 3 << 3 << true << QSize(3, 3)
            << Points{{1638, 1638},  {1638, 16383},  {1638, 31128},  {9010, 9010},  {9010, 23755},
                      {16383, 1638}, {16383, 16383}, {16383, 31128}, {23755, 9010}, {23755, 23755},
                      {31128, 1638}, {31128, 16383}, {31128, 31128}};
        // Counts are raised to 2 or lowered to 6. Six rows step by 29491 / 5 = 5898, giving 1638,
        // 7536 and so on up to 31128.
        QTest::newRow("counts 1 and 7 become 2 and 6")
            << 1 << 7 << false << QSize(2, 6)
            << Points{{1638, 1638},   {1638, 7536},   {1638, 13434},  {1638, 19332},
                      {1638, 25230},  {1638, 31128},  {31129, 1638},  {31129, 7536},
                      {31129, 13434}, {31129, 19332}, {31129, 25230}, {31129, 31128}};
    }

    void grid()
    {
        QFETCH(int, xPoints);
        QFETCH(int, yPoints);
        QFETCH(bool, centres);
        QFETCH(QSize, clamped);
        QFETCH(Points, points);
        CalibrationRecord capture;
        // The flag and the stale touch are set beforehand so the checks below show that
        // layoutTargets clears both.
        capture.flags = CAPTURE_COMPLETE;
        capture.xPoints = quint8(xPoints);
        capture.yPoints = quint8(yPoints);
        capture.points[0].touchX = 99;
        QVERIFY(layoutTargets(capture, {0, 0, 1920, 1080}, {96, 96, 54, 54}, 1920, 1080, centres));
        QCOMPARE(QSize(capture.xPoints, capture.yPoints), clamped);
        QCOMPARE(targets(capture), points);
        QCOMPARE(capture.flags, 0u);
        QCOMPARE(capture.points[0].touchX, 0);
    }

    void gridOfAnArea()
    {
        // 6 x 6 with centres fills every slot; an area moves the grid by its offset.
        CalibrationRecord capture;
        capture.xPoints = 6;
        capture.yPoints = 6;
        // The area starts at 960 / 1920 and 540 / 1080 of the screen, 16384 in both axes. Its 960
        // pixel width is 16384 units, stepped in fifths as 3276 after truncation.
        QVERIFY(layoutTargets(capture, {960, 540, 960, 540}, {0, 0, 0, 0}, 1920, 1080, true));
        QCOMPARE(int(capture.count), MAX_CALIBRATION_POINTS);
        QCOMPARE(capture.points[0].targetX, 16384);
        QCOMPARE(capture.points[0].targetY, 16384);
        QCOMPARE(capture.points[size_t(MAX_CALIBRATION_POINTS - 1)].targetX, 16384 + 5 * 3276);
    }

    void gridRefusesAScreenWithoutSize_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::newRow("no width") << QSize(0, 1080);
        QTest::newRow("no height") << QSize(1920, 0);
    }

    void gridRefusesAScreenWithoutSize()
    {
        QFETCH(QSize, screen);
        CalibrationRecord capture;
        capture.xPoints = 2;
        capture.yPoints = 2;
        // A zero screen side is refused, and count stays 0.
        QVERIFY(!layoutTargets(capture, {0, 0, 1920, 1080}, {96, 96, 54, 54}, screen.width(),
                               screen.height(), true));
        QCOMPARE(int(capture.count), 0);
    }

    void firmware_data()
    {
        QTest::addColumn<int>("bootCode");
        QTest::addColumn<int>("calibrationSize");
        QTest::addColumn<bool>("supported");
        // The rows treat 154 as 26 and 0x99 as 25, so bit 7 does not count. They accept boot codes
        // 10, 27 and 30 and refuse 11, 25 and 26.
        QTest::newRow("30, 2048") << 30 << 2048 << true;
        QTest::newRow("27, 2048") << 27 << 2048 << true;
        QTest::newRow("26, 2048") << 26 << 2048 << false;
        QTest::newRow("154 (26 with bit 7), 2048") << 154 << 2048 << false;
        QTest::newRow("0x99 (25), 2048") << 0x99 << 2048 << false;
        QTest::newRow("11, 2048") << 11 << 2048 << false;
        QTest::newRow("10, 2048") << 10 << 2048 << true;
        // A region of 0, one larger than the image or one smaller than the block is refused
        // whatever the boot code.
        QTest::newRow("10 without a calibration region") << 10 << 0 << false;
        QTest::newRow("30 without a calibration region") << 30 << 0 << false;
        QTest::newRow("a region larger than the image") << 30 << 4096 << false;
        QTest::newRow("a region smaller than the block") << 30 << 1024 << false;
    }

    void firmware()
    {
        QFETCH(int, bootCode);
        QFETCH(int, calibrationSize);
        QFETCH(bool, supported);
        QCOMPARE(calibrationFirmwareSupported(quint8(bootCode), quint32(calibrationSize)),
                 supported);
    }
};

QTEST_GUILESS_MAIN(tst_calibrationchecks)
#include "tst_calibrationchecks.moc"
