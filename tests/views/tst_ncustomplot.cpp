/*
 * Renders NCustomPlot widgets off screen and checks their pixels and context actions against the
 * global signalQualityOn flag and the subw_signalShow window. Each drawing test builds its plot
 * through preparePlot, so keys and values land on known pixels of a white 600 by 300 image. It
 * then counts red mark pixels or near-black text pixels with the helpers below. init and cleanup
 * put the flag, the notice handler and signalShowWindow into a known state around every test, so a
 * test that flips the flag cannot leak it into the next one.
 */
#include "windowkit/globals.h"
#include "windowkit/windowsupport.h"
#include "views/ncustomplot.h"
#include "views/subw_signalshow.h"

#include <QAction>
#include <QtTest>

#include <cmath>
#include <memory>

namespace {
// Six bars at keys 1 to 6: the values sit on each side of the 60 and 240 limits, plus a NaN, so
// every mark case has a key of its own.
const QVector<double> barKeys{1, 2, 3, 4, 5, 6};
const QVector<double> barValues{0, 59, 60, 240, 241, std::nan("")};

// Only strongly red pixels pass, so the dark cyan bars, the axes and black text never count as
// marks.
bool isRed(QRgb pixel)
{
    return qRed(pixel) > 200 && qGreen(pixel) < 80 && qBlue(pixel) < 80;
}

// Dark cyan has green and blue well above 50 and fails this test, so only text and axis pixels are
// counted.
bool isNearBlack(QRgb pixel)
{
    return qRed(pixel) < 50 && qGreen(pixel) < 50 && qBlue(pixel) < 50;
}

// Red pixels in the columns within 3 pixels of a key.
int redAtKey(const QImage &image, const NCustomPlot &plot, double key)
{
    // Pixel column of the key; the band of seven columns is clamped to the image, so a key near an
    // edge counts fewer columns.
    const int centre = int(plot.xAxis->coordToPixel(key));
    int count = 0;
    for (int x = qMax(0, centre - 3); x <= qMin(image.width() - 1, centre + 3); ++x)
        for (int y = 0; y < image.height(); ++y)
            count += isRed(image.pixel(x, y));
    return count;
}

int countPixels(const QImage &image, bool (*test)(QRgb))
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += test(image.pixel(x, y));
    return count;
}

// The white background means only drawn marks and text can be red or near-black. The fixed size
// and the 0 to 7 key range put keys 1 to 6 well inside the plot.
void preparePlot(NCustomPlot &plot)
{
    plot.setBackground(QBrush(Qt::white));
    plot.resize(600, 300);
    plot.xAxis->setRange(0, 7);
    plot.yAxis->setRange(-10, 300); // a bar of 0 shows above the axis line
}
} // namespace

class tst_NCustomPlot : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void barMarks_data();
    void barMarks();
    void valueTextsReadable();
    void curveMarks();
    void tickStepFollowsZoom_data();
    void tickStepFollowsZoom();
    void rangesFollow();
    void qualityActionFlipsFlag();
    void exitActionClosesView();

private:
    std::unique_ptr<subw_signalShow> view;
};

void tst_NCustomPlot::init()
{
    // The flag is a global read by every plot, so each test starts with marks off.
    signalQualityOn = false;
    setNoticeHandlerForTests([](QWidget *, const QString &) {}); // no frame: the view says so
    // A fresh view for each test; signalShowWindow points at it, which exitActionClosesView relies
    // on.
    view = std::make_unique<subw_signalShow>();
    signalShowWindow = view.get();
}

void tst_NCustomPlot::cleanup()
{
    // Resetting the flag and the handler keeps later tests from seeing this test's state.
    view.reset();
    signalQualityOn = false;
    setNoticeHandlerForTests(NoticeHandler());
}

void tst_NCustomPlot::barMarks_data()
{
    QTest::addColumn<bool>("marks");
    QTest::newRow("marks on") << true;
    QTest::newRow("marks off") << false;
}

void tst_NCustomPlot::barMarks()
{
    QFETCH(bool, marks);
    // The flag is set before the plot is drawn, so replot already paints with it.
    signalQualityOn = marks;
    NCustomPlot plot;
    preparePlot(plot);
    auto *bars = new NSignalBars(plot.xAxis, plot.yAxis);
    bars->setWidth(1.0);
    bars->setPen(QPen(Qt::darkCyan));
    bars->setBrush(QBrush(Qt::darkCyan));
    bars->setData(barKeys, barValues);
    plot.replot();

    const QImage image = plot.toPixmap().toImage();
    for (int i = 0; i < barKeys.size(); ++i) {
        // Only 0 and 59 lie below 60. 60 and 240 are the edges of the unmarked band, 241 is strong
        // and draws no red, and NaN gets nothing, so those keys must stay red-free.
        const bool weak = marks && (barValues[i] == 0 || barValues[i] == 59);
        const int red = redAtKey(image, plot, barKeys[i]);
        QVERIFY2(weak ? red > 0 : red == 0,
                 qPrintable(QStringLiteral("value %1: %2 red pixels").arg(barValues[i]).arg(red)));
    }
    // With marks off the whole image must be red-free, not just the bands around the keys.
    if (!marks)
        QCOMPARE(countPixels(image, isRed), 0);
}

// The values of weak and strong bars are written in a colour that shows on the white plots.
void tst_NCustomPlot::valueTextsReadable()
{
    // dark[0] counts with the flag off, dark[1] with it on; both values are above 240, so only the
    // flag differs between the passes.
    int dark[2] = {0, 0};
    for (int on = 0; on < 2; ++on) {
        signalQualityOn = on;
        NCustomPlot plot;
        preparePlot(plot);
        auto *bars = new NSignalBars(plot.xAxis, plot.yAxis);
        bars->setWidth(1.0);
        bars->setPen(QPen(Qt::darkCyan));
        bars->setBrush(QBrush(Qt::darkCyan));
        bars->setData({3, 5}, {241, 250});
        plot.replot();
        dark[on] = countPixels(plot.toPixmap().toImage(), isNearBlack);
    }
    // More near-black pixels with the flag on shows the value texts are drawn dark enough to read
    // on white.
    QVERIFY2(dark[1] > dark[0], qPrintable(QStringLiteral("%1 vs %2").arg(dark[1]).arg(dark[0])));
}

void tst_NCustomPlot::curveMarks()
{
    // The plot is built apart from the view, yet the view's plotMode decides whether its curve
    // gets marks.
    view->plotMode = 1;
    NCustomPlot plot;
    preparePlot(plot);
    QCPGraph *graph = plot.addGraph();
    graph->setPen(QPen(Qt::darkBlue, 1));
    // Key 2 holds 59 (weak), key 4 holds 60 (the unmarked edge) and key 6 holds NaN; the keys
    // between hold 200, which is never marked.
    graph->setData({1, 2, 3, 4, 5, 6}, {200, 59, 200, 60, 200, std::nan("")});
    plot.replot();

    // The flag changes after replot and grab paints the widget again, so the marks follow the flag
    // at paint time.
    signalQualityOn = true;
    QImage image = plot.grab().toImage();
    QVERIFY(redAtKey(image, plot, 2) > 0);
    QCOMPARE(redAtKey(image, plot, 4), 0);
    QCOMPARE(redAtKey(image, plot, 6), 0);

    signalQualityOn = false;
    QCOMPARE(countPixels(plot.grab().toImage(), isRed), 0);

    // In bar mode the curve gets no marks.
    signalQualityOn = true;
    view->plotMode = 0;
    QCOMPARE(countPixels(plot.grab().toImage(), isRed), 0);
}

void tst_NCustomPlot::tickStepFollowsZoom_data()
{
    QTest::addColumn<double>("lamps"); // shown across the axis
    QTest::addColumn<double>("step");
    QTest::addColumn<int>("strategy");
    // The axis rect is a little narrower than the widget, so these land well inside each band.
    QTest::newRow("6 px apart") << 80.0 << 5.0 << int(QCPAxisTickerFixed::ssNone);
    QTest::newRow("3.5 px apart") << 140.0 << 10.0 << int(QCPAxisTickerFixed::ssNone);
    QTest::newRow("2 px apart") << 240.0 << 20.0 << int(QCPAxisTickerFixed::ssNone);
    // Below one pixel per lamp the step stays 10 but the ticker switches to ssMultiples, matching
    // tickStepForPixelDistance at a distance of 1.0.
    QTest::newRow("under a pixel") << 900.0 << 10.0 << int(QCPAxisTickerFixed::ssMultiples);
}

void tst_NCustomPlot::tickStepFollowsZoom()
{
    QFETCH(double, lamps);
    NCustomPlot plot;
    preparePlot(plot);
    // The tick count is set before the zoom, and the checks at the end show the ticker was
    // adjusted in place rather than replaced.
    plot.keyTicker()->setTickCount(12);
    plot.xAxis->setRange(1, 1 + lamps);
    plot.replot();
    // The step and strategy are read only after both a replot and a paint pass.
    plot.grab();
    QTEST(plot.keyTicker()->tickStep(), "step");
    QTEST(int(plot.keyTicker()->scaleStrategy()), "strategy");
    QCOMPARE(plot.xAxis->ticker(), plot.keyTicker()); // the same ticker, so its count stays
    QCOMPARE(plot.keyTicker()->tickCount(), 12);
}

void tst_NCustomPlot::rangesFollow()
{
    NCustomPlot plot;
    plot.xAxis->setRange(17, 140);
    plot.yAxis->setRange(0, 250);
    QCOMPARE(plot.xAxis2->range(), QCPRange(17, 140));
    QCOMPARE(plot.yAxis2->range(), QCPRange(0, 250));
    // Setting a secondary axis does not push its range back to the primary one.
    plot.yAxis2->setRange(5, 6); // not the other way round
    QCOMPARE(plot.yAxis->range(), QCPRange(0, 250));
}

void tst_NCustomPlot::qualityActionFlipsFlag()
{
    NCustomPlot plot;
    QVERIFY(plot.qualityAction->isCheckable());
    QVERIFY(plot.actions().contains(plot.qualityAction));
    QVERIFY(plot.actions().contains(plot.exitAction));
    // With ActionsContextMenu the widget's own actions form its right-click menu, which is why
    // both actions must be in actions().
    QCOMPARE(plot.contextMenuPolicy(), Qt::ActionsContextMenu);
    // Each trigger of the checkable action toggles the global flag, on then off.
    plot.qualityAction->trigger();
    QVERIFY(signalQualityOn);
    plot.qualityAction->trigger();
    QVERIFY(!signalQualityOn);
}

void tst_NCustomPlot::exitActionClosesView()
{
    // The view is maximized first, so the last check shows the exit action also leaves the
    // maximized state, not only hides the window.
    view->showMaximized();
    QVERIFY(view->isVisible());
    NCustomPlot plot;
    // This plot has no parent; the view it closes is the one init stored in signalShowWindow.
    plot.exitAction->trigger();
    QVERIFY(!view->isVisible());
    QVERIFY(!view->isMaximized());
}

QTEST_MAIN(tst_NCustomPlot)
#include "tst_ncustomplot.moc"
