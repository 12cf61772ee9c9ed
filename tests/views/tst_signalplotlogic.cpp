/*
 * Checks the pure functions behind the signal plots: which frame row a plot reads, which lamps a
 * board window covers and how a row becomes keys and values. It also covers the value-axis top,
 * tick counts and steps, mark kinds and the close gesture. Each check is table-driven through a
 * QTest data function and needs no application object. The mark limits and tick steps here match
 * what the NCustomPlot pixel tests expect.
 */
#include "views/signalplotlogic.h"

#include <QtTest>

#include <cmath>
#include <vector>

// Lets the enums travel through QTest data columns.
Q_DECLARE_METATYPE(SignalPlot)
Q_DECLARE_METATYPE(MarkKind)

class tst_SignalPlotLogic : public QObject
{
    Q_OBJECT
private slots:
    void plotRows_data();
    void plotRows();
    void lampWindows_data();
    void lampWindows();
    void points_data();
    void points();
    void maximumSkipsNan();
    void valueTopSequence();
    void keyRanges();
    void tickCounts_data();
    void tickCounts();
    void tickSteps_data();
    void tickSteps();
    void marks_data();
    void marks();
    void gesture_data();
    void gesture();
};

void tst_SignalPlotLogic::plotRows_data()
{
    QTest::addColumn<SignalPlot>("plot");
    QTest::addColumn<int>("xScans");
    QTest::addColumn<int>("yScans");
    QTest::addColumn<int>("row");
    // Y main sits at row xScans. The side plots take the last two scans of their axis, left the
    // last one and right the one before; with 4 X and 5 Y scans, Y left is row 4 + 5 - 1 = 8.
    QTest::newRow("X main") << SignalPlot::XMain << 3 << 3 << 0;
    QTest::newRow("Y main") << SignalPlot::YMain << 3 << 3 << 3;
    QTest::newRow("X left") << SignalPlot::XLeft << 3 << 3 << 2;
    QTest::newRow("X right") << SignalPlot::XRight << 3 << 3 << 1;
    QTest::newRow("Y left") << SignalPlot::YLeft << 3 << 3 << 5;
    QTest::newRow("Y right") << SignalPlot::YRight << 3 << 3 << 4;
    QTest::newRow("Y left of 5 scans") << SignalPlot::YLeft << 4 << 5 << 8;
    // A side plot needs at least three scans on its axis, else the row is -1.
    QTest::newRow("X sides need 3 scans") << SignalPlot::XLeft << 2 << 3 << -1;
    QTest::newRow("Y sides need 3 scans") << SignalPlot::YRight << 3 << 2 << -1;
    // A frame without Y scans: row 3 would be past the rows of the frame.
    QTest::newRow("no Y scans") << SignalPlot::YMain << 3 << 0 << -1;
    // One Y scan is enough for Y main.
    QTest::newRow("one Y scan") << SignalPlot::YMain << 3 << 1 << 3;
}

void tst_SignalPlotLogic::plotRows()
{
    QFETCH(SignalPlot, plot);
    QFETCH(int, xScans);
    QFETCH(int, yScans);
    QFETCH(int, row);
    QCOMPARE(plotRow(plot, xScans, yScans), row);
}

void tst_SignalPlotLogic::lampWindows_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QVector<int>>("boards");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("count");
    const QVector<int> three{56, 64, 64};
    // Index 0 covers all 120 lamps. Index n is board n, starting after the lamps of the boards
    // before it, so board 3 starts at 56 + 64 = 120.
    QTest::newRow("all") << 0 << three << true << 0 << 120;
    QTest::newRow("board 1") << 1 << three << true << 0 << 56;
    QTest::newRow("board 2") << 2 << three << true << 56 << 64;
    // first may reach the lamp total and the window is still valid; points shows rowPoints then
    // gives NaN for every lamp.
    QTest::newRow("board 3") << 3 << three << true << 120 << 64;
    // An index past the board list, an empty list or the -1 of an empty combo box gives no window.
    QTest::newRow("board without count") << 4 << three << false << 0 << 0;
    QTest::newRow("no board list") << 1 << QVector<int>() << false << 0 << 0;
    QTest::newRow("empty combo") << -1 << three << false << 0 << 0;
}

void tst_SignalPlotLogic::lampWindows()
{
    QFETCH(int, index);
    QFETCH(QVector<int>, boards);
    QFETCH(bool, valid);
    // 120 is the lamp total, which sets the count for index 0.
    const std::optional<LampWindow> window = lampWindow(index, 120, boards);
    QCOMPARE(window.has_value(), valid);
    if (valid) {
        QTEST(window->first, "first");
        QTEST(window->count, "count");
    }
}

void tst_SignalPlotLogic::points_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("firstKey");
    QTest::addColumn<QVector<int>>("nanKeys"); // keys whose value is NaN

    QTest::newRow("offset 0") << 0 << 0 << 120 << 1 << QVector<int>{};
    // Keys are 1-based; offset +3 blanks the last three lamps and -3 the first three.
    QTest::newRow("offset +3") << 3 << 0 << 120 << 1 << QVector<int>{118, 119, 120};
    QTest::newRow("offset -3") << -3 << 0 << 120 << 1 << QVector<int>{1, 2, 3};
    QTest::newRow("board 2 of 56,64,64") << 0 << 56 << 64 << 57 << QVector<int>{};
    QTest::newRow("board 2 with offset +3") << 3 << 56 << 64 << 57 << QVector<int>{118, 119, 120};
    QVector<int> past;
    for (int key = 121; key <= 184; ++key)
        past << key;
    // The window lies wholly past the 120 samples, so every value is NaN.
    QTest::newRow("board past the row") << 0 << 120 << 64 << 121 << past;
}

void tst_SignalPlotLogic::points()
{
    QFETCH(int, offset);
    QFETCH(int, first);
    QFETCH(int, count);
    QFETCH(int, firstKey);
    QFETCH(QVector<int>, nanKeys);
    std::vector<unsigned char> samples(120);
    // Distinct odd samples, so a value shows which lamp it came from.
    for (int k = 0; k < 120; ++k)
        samples[k] = static_cast<unsigned char>(k * 2 + 1);

    const PlotPoints points = rowPoints(samples.data(), 120, offset, LampWindow{first, count});
    QCOMPARE(points.keys.size(), count);
    QCOMPARE(points.values.size(), count);
    QCOMPARE(points.keys.first(), double(firstKey));
    for (int i = 0; i < count; ++i) {
        const int key = int(points.keys.at(i));
        QCOMPARE(key, firstKey + i);
        if (nanKeys.contains(key)) {
            QVERIFY2(std::isnan(points.values.at(i)), qPrintable(QString::number(key)));
        } else {
            // The lamp's own sample, not the shifted one: rows are stored unshifted.
            QCOMPARE(points.values.at(i), double(samples[key - 1]));
        }
    }
}

void tst_SignalPlotLogic::maximumSkipsNan()
{
    const double nan = std::nan("");
    // NaN entries are skipped and the result is truncated, so 180.9 gives 180; empty or all-NaN
    // input gives 0.
    QCOMPARE(valueMaximum({nan, 12.0, 180.9, nan, 3.0}), 180);
    QCOMPARE(valueMaximum({nan, nan}), 0);
    QCOMPARE(valueMaximum({}), 0);
}

void tst_SignalPlotLogic::valueTopSequence()
{
    // Show resets the top to 0; a peak of 0 then gives 50.
    QCOMPARE(valueTop(0, 0), 50);
    int top = 0;
    const int peaks[] = {180, 230, 160, 120};
    const int tops[] = {200, 250, 250, 150};
    for (int i = 0; i < 4; ++i) {
        // The cases fit this rule: top1 is the next multiple of 50 above the peak and top2 is 50
        // more; the top stays if it already lies within top1 to top2, else it becomes top1. For
        // 160 with top 250 the range is 200 to 250 and 250 stays; 120 gives 150 to 200, so the top
        // drops to 150.
        top = valueTop(top, peaks[i]);
        QCOMPARE(top, tops[i]);
    }
    QCOMPARE(valueTop(250, 199), 250); // top1 of 199 is 200, top2 250
    QCOMPARE(valueTop(251, 199), 200);
}

void tst_SignalPlotLogic::keyRanges()
{
    // No keys give no range.
    QVERIFY(!keyRange({}).has_value());
    const std::optional<KeyRange> range = keyRange({57, 58, 59, 60});
    QVERIFY(range.has_value());
    QCOMPARE(range->first, 57);
    QCOMPARE(range->last, 60);
}

void tst_SignalPlotLogic::tickCounts_data()
{
    QTest::addColumn<int>("screenWidth");
    QTest::addColumn<int>("xLeds");
    QTest::addColumn<int>("ticks");
    // The pairs pin the count for two screen widths, down to a few lamps on a wide screen.
    QTest::newRow("1920, 120 lamps") << 1920 << 120 << 12;
    QTest::newRow("1920, 200 lamps") << 1920 << 200 << 32;
    QTest::newRow("800, 50 lamps") << 800 << 50 << 5;
    QTest::newRow("800, 400 lamps") << 800 << 400 << 10;
    QTest::newRow("1920, 5 lamps") << 1920 << 5 << 32;
}

void tst_SignalPlotLogic::tickCounts()
{
    QFETCH(int, screenWidth);
    QFETCH(int, xLeds);
    QTEST(tickCount(screenWidth, xLeds), "ticks");
}

void tst_SignalPlotLogic::tickSteps_data()
{
    QTest::addColumn<double>("distance");
    QTest::addColumn<double>("step");
    QTest::addColumn<bool>("multiples");
    // Only a distance of 1.0 turns on multiples; the step goes from 5 at wide spacing to 20 at
    // 1.25 to 2.0 pixels, then back to 10 from 2.5.
    QTest::newRow("1.0") << 1.0 << 10.0 << true;
    QTest::newRow("1.25") << 1.25 << 20.0 << false;
    QTest::newRow("2.0") << 2.0 << 20.0 << false;
    QTest::newRow("2.5") << 2.5 << 10.0 << false;
    QTest::newRow("3.0") << 3.0 << 10.0 << false;
    QTest::newRow("5.0") << 5.0 << 5.0 << false;
    QTest::newRow("6.0") << 6.0 << 5.0 << false;
}

void tst_SignalPlotLogic::tickSteps()
{
    QFETCH(double, distance);
    const TickStep tick = tickStepForPixelDistance(distance);
    QTEST(tick.step, "step");
    QTEST(tick.multiples, "multiples");
}

void tst_SignalPlotLogic::marks_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<MarkKind>("kind");
    // The limits are inclusive: weak from 0 to 59, none from 60 to 240, strong from 241; NaN and
    // negative values are never marked.
    QTest::newRow("0") << 0.0 << MarkKind::Weak;
    QTest::newRow("59") << 59.0 << MarkKind::Weak;
    QTest::newRow("60") << 60.0 << MarkKind::None;
    QTest::newRow("240") << 240.0 << MarkKind::None;
    QTest::newRow("241") << 241.0 << MarkKind::Strong;
    QTest::newRow("NaN") << std::nan("") << MarkKind::None;
    QTest::newRow("-1") << -1.0 << MarkKind::None;
}

void tst_SignalPlotLogic::marks()
{
    QFETCH(double, value);
    QTEST(markKind(value), "kind");
}

void tst_SignalPlotLogic::gesture_data()
{
    QTest::addColumn<QVector<int>>("counts");
    QTest::addColumn<int>("closesOnTick"); // 0: never
    // Two ticks of 4, then three of 2, close on the fifth tick.
    QTest::newRow("4,4,2,2,2") << QVector<int>{4, 4, 2, 2, 2} << 5;
    // A 3 drops the gesture, so the 2s after it count for nothing.
    QTest::newRow("a 3 restarts") << QVector<int>{4, 4, 2, 3, 2, 2, 2} << 0;
    QTest::newRow("after the restart") << QVector<int>{4, 4, 2, 3, 4, 4, 2, 2, 2} << 9;
    // 2s count only after two 4s, and the 4s need not be adjacent.
    QTest::newRow("2s before the second 4 are ignored") << QVector<int>{4, 2, 2, 4, 2, 2, 2} << 7;
    QTest::newRow("one 4 is not enough") << QVector<int>{4, 2, 2, 2, 2} << 0;
    QTest::newRow("nothing") << QVector<int>{0, 0, 0, 0} << 0;
}

void tst_SignalPlotLogic::gesture()
{
    QFETCH(QVector<int>, counts);
    QFETCH(int, closesOnTick);
    CloseGesture gesture;
    int closedOn = 0;
    for (int tick = 1; tick <= counts.size(); ++tick) {
        // step returns true once per completed gesture; the checks here show both shadow counters
        // start over at that point.
        if (gesture.step(counts.at(tick - 1))) {
            QCOMPARE(closedOn, 0);
            closedOn = tick;
            QCOMPARE(gesture.fourShadowTicks(), 0);
            QCOMPARE(gesture.twoShadowTicks(), 0);
        }
    }
    QCOMPARE(closedOn, closesOnTick);
}

QTEST_APPLESS_MAIN(tst_SignalPlotLogic)
#include "tst_signalplotlogic.moc"
