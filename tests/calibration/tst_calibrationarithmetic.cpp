/*
 * Exercises the calibration arithmetic through Qt Test data-driven slots. It covers the
 * least-squares affine fit from touch to target coordinates, its average error in pixels and
 * millimetres, the edge extension that stretches a fitted map, and the quarter-turn rotations of
 * targets and area rectangles. Captures are laid out on a 1920 x 1080 screen by layoutTargets and
 * then given touches through a known distortion, so the fitted coefficients can be checked against
 * that distortion's inverse. Coefficients are read as X = k0 u + k1 v + k2 and Y = k3 u + k4 v +
 * k5, with u and v the touch coordinates. Refusal cases check that a failing call leaves its
 * output as it was.
 */
#include "calibration/calibrationarithmetic.h"
#include "calibration/calibrationchecks.h"

#include <QtTest>

#include <cmath>

namespace {
// The distortion the touches come through: u = 0.9 tx + 0.02 ty + 1200,
// v = -0.01 tx + 0.95 ty + 800, truncated to integers as the capture stores them.
void distort(CalibrationRecord &capture)
{
    // Only the first count slots hold points. The qint32 casts truncate toward zero, so each touch
    // may be up to one unit off the exact distortion, which is why the fit checks use tolerances
    // rather than equality.
    for (int i = 0; i < capture.count; ++i) {
        CalibrationPoint &p = capture.points[size_t(i)];
        p.touchX = qint32(0.9 * p.targetX + 0.02 * p.targetY + 1200);
        p.touchY = qint32(-0.01 * p.targetX + 0.95 * p.targetY + 800);
    }
}

// The grid of a 1920 x 1080 screen with the default margins.
CalibrationRecord grid(int xPoints, int yPoints, bool centres)
{
    CalibrationRecord capture;
    capture.xPoints = quint8(xPoints);
    capture.yPoints = quint8(yPoints);
    // Targets cover the whole screen, with left and right margins of 96 pixels and up and down
    // margins of 54. The call fills count from xPoints, yPoints and the centres flag.
    layoutTargets(capture, {0, 0, 1920, 1080}, {96, 96, 54, 54}, 1920, 1080, centres);
    return capture;
}

CalibrationRecord points(std::initializer_list<CalibrationPoint> list)
{
    CalibrationRecord capture;
    // Each point goes into the next free slot in list order, with count as the index, so a list
    // must fit the record's point slots.
    for (const CalibrationPoint &p : list)
        capture.points[capture.count++] = p;
    return capture;
}

bool close(double actual, double expected, double tolerance)
{
    // The tolerance is absolute; relative checks pass one already scaled by the expected value.
    return std::fabs(actual - expected) <= tolerance;
}

using Rect = std::array<qint32, 4>;
} // namespace

// Lets CalibrationRecord and the Rect array travel as QTest data columns.
Q_DECLARE_METATYPE(CalibrationRecord)
Q_DECLARE_METATYPE(Rect)

class tst_calibrationarithmetic : public QObject
{
    Q_OBJECT
private slots:
    void fitRecoversDistortion_data()
    {
        QTest::addColumn<int>("xPoints");
        QTest::addColumn<int>("yPoints");
        QTest::addColumn<bool>("centres");
        QTest::addColumn<int>("count");
        // Corners alone give 2 x 2 = 4 points. Centres add one point per grid cell, so 3 x 3 gives
        // 9 + 4 = 13 and 6 x 6 gives 36 + 25 = 61.
        QTest::newRow("2x2 without centre") << 2 << 2 << false << 4;
        QTest::newRow("3x3 with centres") << 3 << 3 << true << 13;
        QTest::newRow("6x6 with centres") << 6 << 6 << true << 61;
    }

    void fitRecoversDistortion()
    {
        QFETCH(int, xPoints);
        QFETCH(int, yPoints);
        QFETCH(bool, centres);
        QFETCH(int, count);
        CalibrationRecord capture = grid(xPoints, yPoints, centres);
        // Confirms the layout produced the expected number of targets before the fit relies on
        // them.
        QCOMPARE(int(capture.count), count);
        distort(capture);
        Coefficients k{};
        QVERIFY(fitAffine(k, capture));
        // The inverse of the distortion's linear part; the offsets carry the truncation.
        const double inverse[4] = {0.95 / 0.8552, -0.02 / 0.8552, 0.01 / 0.8552, 0.9 / 0.8552};
        // The distortion's determinant is 0.9 * 0.95 - 0.02 * -0.01 = 0.8552, so the inverse
        // linear part is [0.95, -0.02; 0.01, 0.9] / 0.8552. Each coefficient must match within 0.1
        // percent; fabs keeps the tolerance for the negative k1 positive.
        QVERIFY(close(k[0], inverse[0], 1e-3 * inverse[0]));
        QVERIFY(close(k[1], inverse[1], 1e-3 * std::fabs(inverse[1])));
        QVERIFY(close(k[3], inverse[2], 1e-3 * inverse[2]));
        QVERIFY(close(k[4], inverse[3], 1e-3 * inverse[3]));
        // The exact offsets are -(0.95 * 1200 - 0.02 * 800) / 0.8552 = -1124 / 0.8552 = -1314.31
        // and -(0.01 * 1200 + 0.9 * 800) / 0.8552 = -732 / 0.8552 = -855.94. Truncated touches
        // move them by about a unit, so 1.5 is allowed.
        QVERIFY(close(k[2], -1314.31, 1.5));
        QVERIFY(close(k[5], -855.94, 1.5));
        // Every touch maps back onto its target within a frame unit or two.
        for (int i = 0; i < capture.count; ++i) {
            const CalibrationPoint &p = capture.points[size_t(i)];
            QVERIFY(close(k[0] * p.touchX + k[1] * p.touchY + k[2], p.targetX, 2.0));
            QVERIFY(close(k[3] * p.touchX + k[4] * p.touchY + k[5], p.targetY, 2.0));
        }
    }

    void fitOfTheWorkedExample()
    {
        CalibrationRecord capture = grid(2, 2, false);
        distort(capture);
        Coefficients k{};
        QVERIFY(fitAffine(k, capture));
        // The offsets sit about one unit from the exact -1314.31 and -855.94 because the fit sees
        // only four truncated touches. The 1e-5 absolute term below keeps room for values near
        // zero.
        const double expected[6] = {1.11085, -0.02339, -1313.24, 0.011696, 1.05236, -855.13};
        for (int i = 0; i < 6; ++i)
            QVERIFY2(close(k[size_t(i)], expected[i], 1e-4 * std::fabs(expected[i]) + 1e-5),
                     qPrintable(QStringLiteral("K%1 = %2").arg(i).arg(double(k[size_t(i)]))));
    }

    // Three points fix an affine map completely, so the fit must pass through each to within 0.02
    // even though the targets were truncated; there is no fourth point to average against.
    void fitThroughThreePointsIsExact()
    {
        // Targets from X = 1.1 u - 0.05 v + 300, Y = 0.02 u + 0.9 v - 200.
        auto target = [](qint32 u, qint32 v) {
            return CalibrationPoint{qint32(1.1 * u - 0.05 * v + 300),
                                    qint32(0.02 * u + 0.9 * v - 200), u, v};
        };
        // Touches (1000, 1000), (30000, 2000) and (2000, 30000) span a large triangle, which keeps
        // the system well conditioned.
        const CalibrationRecord capture =
            points({target(1000, 1000), target(30000, 2000), target(2000, 30000)});
        Coefficients k{};
        QVERIFY(fitAffine(k, capture));
        for (int i = 0; i < 3; ++i) {
            const CalibrationPoint &p = capture.points[size_t(i)];
            QVERIFY(close(k[0] * p.touchX + k[1] * p.touchY + k[2], p.targetX, 0.02));
            QVERIFY(close(k[3] * p.touchX + k[4] * p.touchY + k[5], p.targetY, 0.02));
        }
    }

    void fitRefuses_data()
    {
        QTest::addColumn<CalibrationRecord>("capture");
        // The first two fields are the target and the last two the touch, as in the lambda above,
        // so in these three points target equals touch.
        const CalibrationPoint a{1000, 1000, 1000, 1000}, b{30000, 2000, 30000, 2000},
            c{2000, 30000, 2000, 30000};
        // These are the same three points as the exact-fit case with a and b swapped. The row name
        // records that this order gives a negative D, which the fit must refuse.
        QTest::newRow("two swapped points, D < 0") << points({b, a, c});
        // All four touches lie on one line, so the fit has no unique solution.
        QTest::newRow("collinear") << points(
            {{0, 0, 1000, 1000}, {10, 10, 2000, 2000}, {20, 20, 3000, 3000}, {30, 30, 4000, 4000}});
        // Two points cannot fix six coefficients.
        QTest::newRow("two points") << points({a, b});
        QTest::newRow("no points") << CalibrationRecord();
        // Su = 0 makes D NaN, which slips past a plain D < 0.0001.
        QTest::newRow("every u zero") << points({{1000, 1000, 0, 1000},
                                                 {30000, 2000, 0, 2000},
                                                 {2000, 30000, 0, 30000},
                                                 {9000, 9000, 0, 9000}});
        QTest::newRow("every v zero") << points({{1000, 1000, 1000, 0},
                                                 {30000, 2000, 30000, 0},
                                                 {2000, 30000, 2000, 0},
                                                 {9000, 9000, 9000, 0}});
    }

    void fitRefuses()
    {
        QFETCH(CalibrationRecord, capture);
        // The sevens mark coefficients that a refusing fit must leave alone.
        Coefficients k{7, 7, 7, 7, 7, 7};
        QVERIFY(!fitAffine(k, capture));
        QCOMPARE(k, (Coefficients{7, 7, 7, 7, 7, 7}));
    }

    void errorOfTheIdentity()
    {
        // Identity on a perfect capture: only the half unit the mapping adds remains.
        CalibrationRecord capture = grid(2, 2, true);
        // Putting each touch on its own target leaves the identity map nothing to correct.
        for (int i = 0; i < capture.count; ++i) {
            capture.points[size_t(i)].touchX = capture.points[size_t(i)].targetX;
            capture.points[size_t(i)].touchY = capture.points[size_t(i)].targetY;
        }
        const Coefficients identity{1, 0, 0, 0, 1, 0};
        const float error = averageErrorPixels(identity, capture, 1920, 1080);
        QVERIFY2(close(error, 0.033613, 2e-5), qPrintable(QString::number(double(error))));
        // One point off by 32768 / 1920 units in x adds one pixel to that point.
        capture.points[0].touchX += 17;
        const float shifted = averageErrorPixels(identity, capture, 1920, 1080);
        // 17 units are 17 / (32768 / 1920) = 0.996 pixels at one of the five points, so the
        // average should rise by roughly 0.2 pixels.
        QVERIFY(shifted > error + 0.15f && shifted < error + 0.25f);
        // An empty capture gives exactly zero rather than dividing by a count of zero.
        QCOMPARE(averageErrorPixels(identity, CalibrationRecord(), 1920, 1080), 0.0f);
    }

    void errorInMillimetres_data()
    {
        QTest::addColumn<float>("pixels");
        QTest::addColumn<int>("lamps");
        QTest::addColumn<int>("width");
        QTest::addColumn<float>("millimetres");
        // 955 / 160 = 5.96875 mm per lamp, so the full 1920 pixel width converts to the whole 955
        // mm.
        QTest::newRow("160 lamps: 955 mm over the width") << 1920.0f << 160 << 1920 << 955.0f;
        QTest::newRow("two pixels") << 2.0f << 160 << 1920 << 955.0f * 2 / 1920;
        // 100 lamps would give 596.875 mm; the expected 596 shows the frame width is truncated to
        // whole millimetres before dividing by the screen width.
        QTest::newRow("truncated frame width") << 1.0f << 100 << 1000 << 596.0f / 1000;
        // A zero screen width gives 0 instead of a division by zero.
        QTest::newRow("no screen width") << 3.0f << 160 << 0 << 0.0f;
    }

    void errorInMillimetres()
    {
        QFETCH(float, pixels);
        QFETCH(int, lamps);
        QFETCH(int, width);
        QFETCH(float, millimetres);
        QVERIFY(close(errorPixelsToMm(pixels, lamps, width), millimetres, 1e-5));
    }

    // The advice to calibrate again through the program's own conversion: 160 lamps make a
    // 955 mm frame, so on a screen 955 pixels wide a pixel of error is a millimetre.
    void largeError_data()
    {
        QTest::addColumn<float>("pixels");
        QTest::addColumn<bool>("large");
        QTest::newRow("well below") << 1.5f << false;
        // The limit is inclusive: exactly 3 mm is not large, but the next float above it is.
        QTest::newRow("exactly 3 mm") << 3.0f << false;
        QTest::newRow("next float above 3 mm") << std::nextafter(3.0f, 4.0f) << true;
        QTest::newRow("3.01 mm") << 3.01f << true;
    }

    void largeError()
    {
        QFETCH(float, pixels);
        QFETCH(bool, large);
        // With 160 lamps over 955 pixels the conversion is one to one, as the next line checks, so
        // the threshold is exercised directly in millimetres.
        const float millimetres = errorPixelsToMm(pixels, 160, 955);
        QCOMPARE(millimetres, pixels);
        QCOMPARE(largeCalibrationError(millimetres), large);
    }

    void edgeExtension()
    {
        Coefficients k{1, 0, 0, 0, 1, 0};
        QVERIFY(applyEdgeExtension(k, 3, 3, 0, 0, 160, 90));
        // With 3 and 3 in the first two extensions and 160 lamps, the span is 160 * 5.96 = 953.6.
        // The X scale becomes (3 + 3 + 953.6) / 953.6 = 1.006292, and the offset is -3 / 953.6 *
        // 32767 * 1.006292 = -103.73.
        QVERIFY(close(k[0], 1.0062920, 1e-7));
        QCOMPARE(k[1], 0.0f);
        QVERIFY(close(k[2], -103.7327, 1e-4));
        QCOMPARE(k[3], 0.0f);
        QCOMPARE(k[4], 1.0f); // no extension up or down
        QCOMPARE(k[5], 0.0f);

        Coefficients up{1, 0, 0, 0, 1, 0};
        QVERIFY(applyEdgeExtension(up, 0, 0, 5, 0, 160, 90));
        // With 90 lamps the Y span is 536.4. An extension of 5 scales Y by (5 + 536.4) / 536.4 and
        // shifts it by 5 / 536.4 of the 32767 range, scaled again by that factor.
        const double by = 90 * 5.96;
        QVERIFY(close(up[4], (5 + by) / by, 1e-6));
        QVERIFY(close(up[5], -5 / by * 32767 * ((5 + by) / by), 1e-3));
    }

    void edgeExtensionWithoutLamps_data()
    {
        QTest::addColumn<int>("xLeds");
        QTest::addColumn<int>("yLeds");
        QTest::newRow("no X lamps") << 0 << 90;
        QTest::newRow("no Y lamps") << 160 << 0;
    }

    void edgeExtensionWithoutLamps()
    {
        QFETCH(int, xLeds);
        QFETCH(int, yLeds);
        Coefficients k{1, 0, 0, 0, 1, 0};
        // With no lamps on one axis the span would be zero, so the call refuses and leaves k as it
        // was.
        QVERIFY(!applyEdgeExtension(k, 3, 3, 0, 0, xLeds, yLeds));
        QCOMPARE(k, (Coefficients{1, 0, 0, 0, 1, 0}));
    }

    void rotation_data()
    {
        QTest::addColumn<int>("direction");
        QTest::addColumn<QPoint>("origin");
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<Rect>("rect");
        QTest::newRow("none") << 0 << QPoint(0, 0) << QPoint(1000, 2000)
                              << Rect{1000, 2000, 3000, 4000};
        // Code 1 maps (x, y) to (32768 - y, x), so the corners (1000, 2000) and (3000, 4000) turn
        // to (30768, 1000) and (28768, 3000). They come back ordered with the minimum corner
        // first.
        QTest::newRow("clockwise")
            << 1 << QPoint(32768, 0) << QPoint(30768, 1000) << Rect{28768, 1000, 30768, 3000};
        // Code 2 maps (x, y) to (32768 - x, 32768 - y), and code 3 below maps it to (y, 32768 -
        // x).
        QTest::newRow("180") << 2 << QPoint(32768, 32768) << QPoint(31768, 30768)
                             << Rect{29768, 28768, 31768, 30768};
        QTest::newRow("counter-clockwise")
            << 3 << QPoint(0, 32768) << QPoint(2000, 31768) << Rect{2000, 29768, 4000, 31768};
        // An unknown code leaves both points and rectangle unchanged.
        QTest::newRow("unknown code")
            << 7 << QPoint(0, 0) << QPoint(1000, 2000) << Rect{1000, 2000, 3000, 4000};
    }

    void rotation()
    {
        QFETCH(int, direction);
        QFETCH(QPoint, origin);
        QFETCH(QPoint, point);
        QFETCH(Rect, rect);
        // The first point sits at (0, 0), so its row shows where the frame's origin turns to. The
        // touches 11 to 14 are arbitrary values that must survive the turn.
        CalibrationRecord capture = points({{0, 0, 11, 12}, {1000, 2000, 13, 14}});
        rotatePoints(capture, short(direction));
        QCOMPARE(QPoint(capture.points[0].targetX, capture.points[0].targetY), origin);
        QCOMPARE(QPoint(capture.points[1].targetX, capture.points[1].targetY), point);
        // Touches stay where the frame saw them.
        QCOMPARE(QPoint(capture.points[1].touchX, capture.points[1].touchY), QPoint(13, 14));
        Rect area{1000, 2000, 3000, 4000};
        rotateAreaRect(area, short(direction));
        QCOMPARE(area, rect);
    }

    // Only a turn reorders the corners: a rectangle given out of order stays as given otherwise.
    void areaRectOrder_data()
    {
        QTest::addColumn<int>("direction");
        QTest::addColumn<Rect>("rect");
        const Rect unordered{3000, 4000, 1000, 2000};
        QTest::newRow("none") << 0 << unordered;
        QTest::newRow("code 4") << 4 << unordered;
        QTest::newRow("negative code") << -1 << unordered;
        // (3000, 4000) and (1000, 2000) turn clockwise to (28768, 3000) and (30768, 1000).
        // Ordered, that is the same rectangle the ordered input gives in the rotation case.
        QTest::newRow("clockwise") << 1 << Rect{28768, 1000, 30768, 3000};
        QTest::newRow("180") << 2 << Rect{29768, 28768, 31768, 30768};
        QTest::newRow("counter-clockwise") << 3 << Rect{2000, 29768, 4000, 31768};
    }

    void areaRectOrder()
    {
        QFETCH(int, direction);
        QFETCH(Rect, rect);
        Rect area{3000, 4000, 1000, 2000};
        rotateAreaRect(area, short(direction));
        QCOMPARE(area, rect);
    }

    void orientationMapping()
    {
        // Orientations 1 and 3 map to codes 3 and 1, while 0 and 2 map to themselves; any index
        // outside 0 to 3 gives -1.
        const int codes[] = {0, 3, 2, 1};
        for (int orientation = 0; orientation < 4; ++orientation)
            QCOMPARE(directionOfOrientation(orientation), codes[orientation]);
        QCOMPARE(directionOfOrientation(-1), -1);
        QCOMPARE(directionOfOrientation(4), -1);
        QCOMPARE(orientationText(1), QStringLiteral("[纵向]"));
        // The text lookups give an empty string for codes outside their tables.
        QVERIFY(orientationText(4).isEmpty());
        QCOMPARE(displayDirectionText(2), QStringLiteral("[旋转180°]"));
        QVERIFY(displayDirectionText(4).isEmpty());
    }
};

QTEST_GUILESS_MAIN(tst_calibrationarithmetic)
#include "tst_calibrationarithmetic.moc"
