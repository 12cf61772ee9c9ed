// The draw test's drawing without the window: rotation, touch sizes and boxes, the stroke
// weights against the whole table and the closed-form spline, the hold step.

#include "views/touchdrawing.h"

#include <QPainter>
#include <QtTest>

#include <cmath>
#include <vector>

namespace {
// The basis as the whole table is filled with it.
double tableBasis(double s)
{
    // The basis is piecewise quadratic on [0, 3) and zero elsewhere; on this first piece s = 0.5
    // gives 0.125.
    if (s >= 0 && s < 1)
        return s * s / 2;
    // The middle piece peaks at s = 1.5 with 0.75, and its ends meet the outer pieces at 0.5.
    if (s >= 1 && s < 2)
        return -s * s + 3 * s - 1.5;
    if (s >= 2 && s < 3)
        return (3 - s) * (3 - s) / 2;
    // Any s below 0 or from 3 up lands here, so for a given t only the columns j with t - 3 < j <=
    // t get a weight.
    return 0;
}

// The read corner of the 10,000 x 1,000 table, filled by its own accumulated loop: every
// column written, zeros included, a row written twice keeping its later t. With each row's t.
struct WholeTable
{
    // Every weight starts at 0.0 and every parameter at -1, so a row the loop never reaches keeps
    // zeros and the -1 marker.
    WholeTable()
        : weights(size_t(SplineWeights::rows) * SplineWeights::columns, 0.0),
          parameter(size_t(SplineWeights::rows), -1.0)
    {
        // t is summed in steps of 0.1 rather than computed as n / 10, so it drifts off exact
        // tenths. Truncating t * 10 can then land two steps on one row, the later one overwriting
        // weights and parameter, or skip a row.
        for (double t = 0.0; t < 900.0; t += 0.1) {
            const int row = int(t * 10.0);
            // Steps whose row lies past the table are dropped, not clamped.
            if (row >= SplineWeights::rows)
                continue;
            parameter[size_t(row)] = t;
            // All columns inside the table are written, zeros too, so a row hit twice holds only
            // its later t's weights.
            for (int j = 0; j < 900; ++j)
                if (j < SplineWeights::columns)
                    weights[size_t(row) * SplineWeights::columns + size_t(j)] = tableBasis(t - j);
        }
    }
    double at(int row, int column) const
    {
        // Entries are row-major: (row, column) sits at row * columns + column.
        return weights[size_t(row) * SplineWeights::columns + size_t(column)];
    }
    std::vector<double> weights;
    std::vector<double> parameter; // -1 for a row the loop skips
};

// A wavy stroke of `count` points, with negative coordinates in it.
QVector<QPointF> wavyStroke(int count)
{
    QVector<QPointF> points;
    // x grows about 13.7 per point with a sine wobble, and y falls about 7.1 per point with a
    // cosine wobble, so longer strokes run into negative y.
    for (int i = 0; i < count; ++i)
        points.append(QPointF(13.7 * i + 40 * std::sin(i * 0.3), 500 - 7.1 * i + 25 * std::cos(i)));
    return points;
}

// Sizes default to 0. Values are narrowed to qint16, and the callers here stay within 0..32767.
// The point is marked touchStateDown.
TouchPoint touchAt(int x, int y, int width = 0, int height = 0)
{
    TouchPoint point;
    point.x = qint16(x);
    point.y = qint16(y);
    point.width = qint16(width);
    point.height = qint16(height);
    point.status = touchStateDown;
    return point;
}
} // namespace

// Each private slot is one test, and a slot named X_data supplies the rows that QFETCH reads in X.
class tst_touchdrawing : public QObject
{
    Q_OBJECT
private slots:
    void rotation_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<QPoint>("turned");
        // Orientation 2 turns each coordinate v into 32768 - v: 1000 becomes 31768 and 2000
        // becomes 30768.
        QTest::newRow("2: the example") << 2 << QPoint(1000, 2000) << QPoint(31768, 30768);
        // Each corner of the frame goes to the corner the turn takes it to, never across.
        const struct
        {
            int orientation;
            QPoint point, turned;
        } edges[] = {
            {1, {0, 0}, {32767, 0}},         {1, {32767, 32767}, {1, 32767}},
            {1, {0, 32767}, {1, 0}},         {1, {32767, 0}, {32767, 32767}},
            {2, {0, 0}, {32767, 32767}},     {2, {32767, 32767}, {1, 1}},
            {2, {0, 32767}, {32767, 1}},     {2, {32767, 0}, {1, 32767}},
            {3, {0, 0}, {0, 32767}},         {3, {32767, 32767}, {32767, 1}},
            {3, {0, 32767}, {32767, 32767}}, {3, {32767, 0}, {0, 1}},
        };
        // In these rows a coordinate that would become 32768 - 0 is held at 32767, while 32767
        // becomes 1. Orientations 1 and 3 also swap the axes; for example, 1 takes (0, 32767) to
        // (1, 0).
        for (const auto &edge : edges)
            QTest::addRow("%d: (%d, %d)", edge.orientation, edge.point.x(), edge.point.y())
                << edge.orientation << edge.point << edge.turned;
        // Orientation 0 is the identity, even at a corner.
        QTest::newRow("0 leaves it") << 0 << QPoint(0, 32767) << QPoint(0, 32767);
        // Out-of-range orientations leave the point as it is rather than failing.
        QTest::newRow("4 is unknown") << 4 << QPoint(1000, 2000) << QPoint(1000, 2000);
        QTest::newRow("-1 is unknown") << -1 << QPoint(32767, 0) << QPoint(32767, 0);
    }
    void rotation()
    {
        QFETCH(int, orientation);
        QFETCH(QPoint, point);
        QFETCH(QPoint, turned);
        // The non-square size of 300 x 700 shows that turning moves only the position: width and
        // height must come back unswapped, even for orientations 1 and 3.
        TouchPoint touch = touchAt(point.x(), point.y(), 300, 700);
        // The id must pass through the turn unchanged.
        touch.id = 6;
        const TouchPoint result = rotateTouch(touch, orientation);
        QCOMPARE(QPoint(result.x, result.y), turned);
        QCOMPARE(int(result.width), 300);
        QCOMPARE(int(result.height), 700);
        QCOMPARE(int(result.id), 6);
    }

    // A touch on the top edge with the display turned once is drawn on the right edge.
    void turnedEdgeTouchDrawnOnItsEdge()
    {
        QImage canvas(200, 100, QImage::Format_RGB32);
        canvas.fill(Qt::white);
        TouchDrawing drawing;
        // x 16384 is the middle of the top edge, and orientation 1 maps it to (32767, 16384), the
        // right edge halfway down.
        TouchPoint touch = touchAt(16384, 0, 1600, 1600);
        touch.id = 1;
        TouchDrawing::Frame frame;
        frame.size = canvas.size();
        frame.orientation = 1;
        QPainter painter(&canvas);
        // One touch is passed as a pointer with a count of 1.
        drawing.paintTouchFrame(painter, &touch, 1, frame);
        painter.end();
        // On the 200 x 100 canvas that point lies near x 199, y 50. The 1600-unit size makes the
        // mark reach x 197, while x 2 on the opposite edge must stay white.
        QCOMPARE(canvas.pixel(197, 50), QColor(Qt::red).rgb());
        QCOMPARE(canvas.pixel(2, 50), QColor(Qt::white).rgb());
    }

    void touchSize_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("xLeds");
        QTest::addColumn<int>("yLeds");
        QTest::addColumn<int>("widthMm");
        QTest::addColumn<bool>("big");
        // 2000 units across 250 lamps give 90 mm and count as big, while 1700 give 77 mm and do
        // not.
        QTest::newRow("2000 units at 250 lamps") << 2000 << 100 << 250 << 250 << 90 << true;
        QTest::newRow("1700 units at 250 lamps") << 1700 << 100 << 250 << 250 << 77 << false;
        // A touch is big when either dimension is: here the width is only 4 mm, but the height of
        // 2000 makes it big.
        QTest::newRow("tall") << 100 << 2000 << 250 << 250 << 4 << true;
        // 81 mm passes the 80 mm limit on width alone, with a height of 0 and a single y lamp.
        QTest::newRow("just over 80 mm") << 1800 << 0 << 250 << 1 << 81 << true;
        // With one lamp on each axis the size works out to 0 mm and nothing is big, however large
        // the raw size.
        QTest::newRow("no AD frame yet") << 2000 << 2000 << 1 << 1 << 0 << false;
    }
    void touchSize()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, xLeds);
        QFETCH(int, yLeds);
        QFETCH(int, widthMm);
        QFETCH(bool, big);
        QCOMPARE(touchSizeMm(width, xLeds), widthMm);
        // The position is fixed at 16000, 16000, so only the size and lamp counts vary between
        // rows.
        QCOMPARE(isBigTouch(touchAt(16000, 16000, width, height), xLeds, yLeds), big);
    }

    void box_data()
    {
        QTest::addColumn<QPoint>("centre");
        QTest::addColumn<QSize>("touchSize");
        QTest::addColumn<QSize>("canvas");
        QTest::addColumn<QRect>("box");
        QTest::addColumn<QPoint>("pixel");
        // Centre 16384 is half the 32768 span, so it lands at 400, 300 on 800 x 600. The left edge
        // is (16384 - 1000) x 800 / 32768 = 375.6, cut to 375.
        QTest::newRow("middle") << QPoint(16384, 16384) << QSize(2000, 1000) << QSize(800, 600)
                                << QRect(375, 290, 49, 19) << QPoint(400, 300);
        // (100 - 200) x 800 / 32768 = -2.44 rounds toward zero.
        QTest::newRow("over the left edge") << QPoint(100, 32767) << QSize(400, 3)
                                            << QSize(800, 600) << QRect(-2, 599, 9, 1)
                                            << QPoint(2, 599);
        // Centre x 32767 gives 32767 x 7680 / 32768 = 7679.8, cut to the last column 7679. The top
        // is (1 - 16383) x 4320 / 32768 = -2159.7, cut to -2159, so the box may start far off the
        // canvas.
        QTest::newRow("large screen") << QPoint(32767, 1) << QSize(32767, 32767)
                                      << QSize(7680, 4320) << QRect(3840, -2159, 7679, 4319)
                                      << QPoint(7679, 0);
    }
    void box()
    {
        QFETCH(QPoint, centre);
        QFETCH(QSize, touchSize);
        QFETCH(QSize, canvas);
        QFETCH(QRect, box);
        QFETCH(QPoint, pixel);
        const TouchPoint touch =
            touchAt(centre.x(), centre.y(), touchSize.width(), touchSize.height());
        QCOMPARE(touchBox(touch, canvas), box);
        QCOMPARE(touchCentre(touch, canvas), pixel);
    }

    // The kept weights are the whole table's, entry for entry, and the samples of a full
    // stroke are the same doubles as its sums over whole rows.
    void reducedWeightsAreTheWholeTable()
    {
        const WholeTable table;
        const SplineWeights weights;
        int differing = 0;
        // Entries are compared with != rather than a tolerance, so every kept weight must be the
        // very same double, zeros included.
        for (int row = 0; row < SplineWeights::rows; ++row)
            for (int column = 0; column < SplineWeights::columns; ++column)
                if (weights.weight(row, column) != table.at(row, column))
                    ++differing;
        QCOMPARE(differing, 0);

        const QVector<QPointF> stroke = wavyStroke(201);
        QVector<QPointF> samples;
        splineSamples(stroke, weights, &samples);
        QVector<QPointF> whole;
        // u accumulates in 0.1 steps from 2.0 like the table's t and stops below the point count;
        // for 201 points that is about 1990 samples.
        for (double u = 2.0; u < stroke.size(); u += 0.1) {
            const int row = int(u * 10.0);
            double x = 0;
            double y = 0;
            // Summing over every column in order, zeros included, fixes the order of additions
            // that the exact comparison below depends on.
            for (int j = 0; j < stroke.size(); ++j) {
                x += stroke[j].x() * table.at(row, j);
                y += stroke[j].y() * table.at(row, j);
            }
            whole.append(QPointF(x, y));
        }
        // The sample count must equal the number of u steps.
        QCOMPARE(samples.size(), whole.size());
        for (int i = 0; i < samples.size(); ++i) {
            // The comparison is exact, so any difference in summation order would show as a
            // last-bit mismatch.
            if (samples[i].x() != whole[i].x() || samples[i].y() != whole[i].y())
                QFAIL(qPrintable(QStringLiteral("sample %1 differs").arg(i)));
        }
    }

    // Each sample is the quadratic B-spline of the stroke at its row's parameter t (which the
    // accumulation leaves close to, not at, a tenth).
    void samplesFollowTheSpline_data()
    {
        QTest::addColumn<int>("count");
        // Three points is the smallest stroke here and yields about ten samples, all with t
        // between 2 and 3.
        QTest::newRow("3 points") << 3;
        QTest::newRow("40 points") << 40;
        QTest::newRow("201 points") << 201;
    }
    void samplesFollowTheSpline()
    {
        QFETCH(int, count);
        const QVector<QPointF> stroke = wavyStroke(count);
        QVector<QPointF> samples;
        splineSamples(stroke, SplineWeights(), &samples);
        // There are ten samples per point after the second. The accumulated steps may add or drop
        // one at the end, so 3 points allow 9 to 11.
        QVERIFY(std::abs(samples.size() - 10 * (count - 2)) <= 1);
        const WholeTable table;
        double u = 2.0;
        for (int n = 0; n < samples.size(); ++n, u += 0.1) {
            // The row found from u by truncation gives the t the table actually used, which may
            // differ slightly from u.
            const double t = table.parameter[size_t(u * 10.0)];
            // A skipped row still holds -1 and fails here.
            QVERIFY(std::abs(t - u) < 0.1);
            // With t = 2.35, i is 2 and f is 0.35, so points 0, 1 and 2 get 0.21125, 0.7275 and
            // 0.06125, which sum to 1.
            const int i = int(t);
            const double f = t - i;
            QPointF expected = stroke[i - 2] * ((1 - f) * (1 - f) / 2) +
                               stroke[i - 1] * ((-2 * f * f + 2 * f + 1) / 2);
            // When t reaches count, stroke[i] would be past the end, so its weight is dropped just
            // as the table has no such column.
            if (i < count)
                expected += stroke[i] * (f * f / 2);
            const QPointF error = samples[n] - expected;
            // A tolerance is used because this closed form adds its terms in a different order
            // than the table sums.
            if (std::abs(error.x()) > 1e-9 || std::abs(error.y()) > 1e-9)
                QFAIL(qPrintable(QStringLiteral("sample %1 at t %2 is off by (%3, %4)")
                                     .arg(n).arg(t).arg(error.x()).arg(error.y())));
        }
    }

    // Drawn move by move, through trims of its oldest points, a stroke keeps exactly the samples
    // that sampling its points afresh gives.
    void strokeSamplesStayExact()
    {
        QImage canvas(800, 600, QImage::Format_RGB32);
        canvas.fill(Qt::white);
        TouchDrawing drawing;
        // Runs with lineMode on, and the checks below read slot 0 of strokePoints and
        // smoothPoints.
        drawing.lineMode = true;
        TouchDrawing::Frame frame;
        frame.size = canvas.size();
        QPainter painter(&canvas);
        int trims = 0;
        for (int step = 0; step < 120; ++step) {
            // Points walk a circle of radius 12000 about (16000, 16000) at 0.02 radians per step,
            // so 120 steps cover 2.4 radians.
            TouchPoint touch = touchAt(int(16000 + 12000 * std::cos(step * 0.02)),
                                       int(16000 + 12000 * std::sin(step * 0.02)), 100, 100);
            // Each frame comes 10 ms after the last.
            frame.nowMs = step * 10;
            const int before = drawing.strokePoints[0].size();
            drawing.paintTouchFrame(painter, &touch, 1, frame);
            // The first two frames are drawn but not checked.
            if (step < 2)
                continue;
            // A drop in the point count from one frame to the next is counted as a trim of the
            // oldest points.
            trims += drawing.strokePoints[0].size() < before ? 1 : 0;
            QVector<QPointF> afresh;
            splineSamples(drawing.strokePoints[0], drawing.splineWeights, &afresh);
            const QVector<QPointF> &kept = drawing.smoothPoints[0];
            // The samples kept from frame to frame must equal a fresh resampling of the current
            // points, in count and bit for bit.
            QCOMPARE(kept.size(), afresh.size());
            for (int i = 0; i < kept.size(); ++i) {
                if (kept[i].x() != afresh[i].x() || kept[i].y() != afresh[i].y())
                    QFAIL(qPrintable(QStringLiteral("step %1: sample %2 differs").arg(step).arg(i)));
            }
        }
        // More than ten trims in 120 frames shows the trimming path ran, not only appends.
        QVERIFY(trims > 10);
    }

    // Each character is one 100 ms tick: 'c' the counter changed since the last tick, '.' it
    // did not. The ticks at which the button was pressed.
    void hold_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("ticks");
        QTest::addColumn<QList<int>>("presses");
        const QString thirty(30, 'c');
        const QString twenty(20, 'c');
        // Thirty changed ticks fire quit once, at tick 30.
        QTest::newRow("quit after 30") << int(TouchDrawing::HoldQuit) << thirty << QList<int>{30};
        // The 31st changed tick does not fire clear again straight away.
        QTest::newRow("clear after 30") << int(TouchDrawing::HoldClear) << thirty + "c"
                                        << QList<int>{30};
        // The line box repeats: forty changed ticks fire at 20 and at 40.
        QTest::newRow("line box every 20")
            << int(TouchDrawing::HoldLine) << twenty + twenty << QList<int>{20, 40};
        QTest::newRow("fixed-size box after 20")
            << int(TouchDrawing::HoldFixSize) << twenty << QList<int>{20};
        // One still tick at 30 restarts the count, so thirty more changed ticks fire at 60.
        QTest::newRow("quit: a still tick starts again")
            << int(TouchDrawing::HoldQuit) << QString(29, 'c') + "." + thirty << QList<int>{60};
        // Nineteen changed ticks on either side of a still one never reach 20, so nothing fires.
        QTest::newRow("line box: a still tick starts again")
            << int(TouchDrawing::HoldLine) << QString(19, 'c') + "." + QString(19, 'c')
            << QList<int>{};
    }
    void hold()
    {
        QFETCH(int, button);
        QFETCH(QString, ticks);
        QFETCH(QList<int>, presses);
        TouchDrawing drawing;
        // The array is indexed by the button value, so its order must follow HoldQuit, HoldClear,
        // HoldLine, HoldFixSize as 0 to 3.
        int *const counters[] = {&drawing.holdQuit, &drawing.holdClear, &drawing.holdLine,
                                 &drawing.holdFixSize};
        QList<int> pressed;
        for (int tick = 1; tick <= ticks.size(); ++tick) {
            // A changed tick moves the counter since the last step, while a '.' leaves it as it
            // was.
            if (ticks[tick - 1] == 'c')
                *counters[button] += 3; // three touch frames inside since the last tick
            // holdTimerStep runs once per tick whatever the counter did, and returns one flag per
            // button.
            const std::array<bool, TouchDrawing::holdButtonCount> fired = drawing.holdTimerStep();
            // Only the held button may ever fire.
            for (int other = 0; other < TouchDrawing::holdButtonCount; ++other)
                QVERIFY(other == button || !fired[size_t(other)]);
            if (fired[size_t(button)]) {
                pressed << tick;
                // Firing resets that button's counter to 0, which is what makes the next hold
                // start over.
                QCOMPARE(*counters[button], 0);
            }
        }
        QCOMPARE(pressed, presses);
    }
};

// QTEST_MAIN supplies main and runs every slot; the moc include after it is needed because
// Q_OBJECT sits in this .cpp file.
QTEST_MAIN(tst_touchdrawing)
#include "tst_touchdrawing.moc"
