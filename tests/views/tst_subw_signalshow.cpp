/*
 * Tests the signal view window against a simulated frame connected through a link rig. The fixture
 * connects the frame, builds the peers' board summary from the link's board counts, then creates
 * the view and sets the globals HIDSendThread and signalShowWindow that the view and the hooks
 * use. Sample frames reach the store in two ways: feed() hands one encoded frame straight to
 * ProcessFrame, and stream() runs the rig so the frame's own stream arrives. Showing starts a
 * re-read, so tests follow the order show, readRecords, refreshTimer, then renderTick, which is
 * called by hand in place of the render timer; flush() lets queued commands reach the frame, whose
 * received mode requests and report mode are then checked.
 */
#include "windowkit/globals.h"
#include "windowkit/windowsupport.h"
#include "deviceinfo/boardrecord.h"
#include "link/addatalogger.h"
#include "link/addatastore.h"
#include "link/usbcomm.h"
#include "sim/frameencoder.h"
#include "sim/signalmodel.h"
#include "views/ncustomplot.h"
#include "views/signalviewpeers.h"
#include "views/subw_signalshow.h"

#include "simulatedframe.h"
#include "support/simulatedlinkrig.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <memory>

namespace {
// Used to build the expected command bytes of gainTableAndRead.
constexpr char setModeCommand = char(APP_CMD_SET_MODE);

// The product information window's part: its board summary is made from the link's board
// counts, as that window makes it; tests change it only for what the link cannot hold.
class TestPeers : public SignalViewPeers
{
public:
    bool productInfoExists() const override { return exists; }
    SignalViewBoards boards() const override { return summary; }
    // Records which kind of refresh the view asked for, so tests can compare the calls list.
    void refreshProductInfo(QWidget *, bool clickRefresh) override
    {
        calls << (clickRefresh ? "refresh" : "refreshDeviceInfo");
    }
    // Does nothing: only running the table is recorded.
    void createGainTable(QWidget *) override {}
    void runGainTable(QWidget *) override { calls << "gainTable"; }

    void takeBoardsFrom(const usbcommuncation &link)
    {
        // Built from the link's counts after connection, as the product information window builds
        // it.
        const BoardLedSummary boards = buildLedSummary(buildBoardList(
            link.xBoardCount, link.xBoardLeds.data(), link.yBoardCount, link.yBoardLeds.data()));
        // The two per-board lists start empty and are filled from the summary's board entries
        // below.
        summary = {boards.xPcbCount, boards.yPcbCount, boards.xLedTotal, boards.yLedTotal, {}, {}};
        for (quint16 leds : boards.xPcbLeds)
            summary.xPcbLeds << leds;
        for (quint16 leds : boards.yPcbLeds)
            summary.yPcbLeds << leds;
    }

    SignalViewBoards summary;
    // Read by the view through productInfoExists; no test here sets it false.
    bool exists = true;
    QStringList calls;
};

// The link reaches the signal view as the application's hooks do: the recording switch and
// where the file name shows. The draw test exists and is not active, so connecting leaves the
// report mode alone: the modes the frame sees are the view's own.
class SignalViewLinkHooks : public RecordingLinkHooks
{
public:
    // Reports the draw test as present, which keeps connecting from changing the report mode.
    SignalViewLinkHooks() { drawExists = true; }
    // Recording follows the view's logOn, and only while signalShowWindow is set.
    bool signalViewLogOn() const override { return signalShowWindow && signalShowWindow->logOn; }
    void showLogFileName(const QString &fileName) override
    {
        if (signalShowWindow)
            signalShowWindow->showLogFileName(fileName);
    }
};

// Device information of the standard frame with another hardware version and run state.
QByteArray deviceInfo(quint16 hardwareVersion, quint8 runFlags)
{
    // Starts from the standard profile's device info, then writes the hardware version
    // little-endian at byte 8 and the run flags at byte 14; version 120 shows as "v1.20".
    QByteArray info = FrameSim::DeviceProfile::standard().deviceInfo;
    qToLittleEndian<quint16>(hardwareVersion, reinterpret_cast<uchar *>(info.data()) + 8);
    info[14] = char(runFlags);
    return info;
}
constexpr quint8 runningNormally = 0x01;
constexpr quint8 runError = 0x02;

struct Fixture
{
    QTemporaryDir workFolder; // the working directory: the AD log goes to its "data" folder
    // Captured when the fixture is built, before the constructor body changes the working
    // directory.
    const QString previousFolder = QDir::currentPath();
    SimulatedLinkRig<SignalViewLinkHooks> rig;
    // Bound to the rig's link, so rig must be declared before it.
    usbcommuncation &link = rig.link;
    SimulatedFrame frame{rig.backend.addFrame()};
    TestPeers peers;
    FrameEncoder::AdGeometry geometry; // the simulator's default: 3 x 120 and 3 x 72 lamps
    SignalModel model;
    // Increased with each feed, so every frame carries a new counter.
    quint16 counter = 0;
    // Held by pointer so the destructor can destroy the view first, while HIDSendThread still
    // points at the link.
    std::unique_ptr<subw_signalShow> view;
    bool connected = false;

    Fixture()
    {
        // The AD log's data folder is then made under the temporary folder.
        QDir::setCurrent(workFolder.path());
        // Set before connecting so the link reads hardware version 120 and the running-normally
        // flag.
        frame.sim().setDeviceInfo(deviceInfo(120, runningNormally));
        connected = rig.connect();
        peers.takeBoardsFrom(link);
        // Drops the commands of connection, so later checks see only what the view sends.
        frame.takeCommands();
        HIDSendThread = &link;
        // Feeds use this model and geometry; tests that change the geometry configure it again.
        model.configure(geometry, SignalSettings());
        view = std::make_unique<subw_signalShow>();
        view->setPeers(&peers);
        // The hooks read this global for logOn and the log file name.
        signalShowWindow = view.get();
    }

    ~Fixture()
    {
        view.reset();
        HIDSendThread = nullptr;
        // Restored after the view is gone, so nothing is left writing under the temporary folder.
        QDir::setCurrent(previousFolder);
    }

    QDir logFolder() const { return QDir(workFolder.path() + QStringLiteral("/data")); }

    // Lets the I/O pass write what the view queued.
    void flush() { rig.ioPasses(); }

    // Moves the frame's clock; the link writes what is queued, reads what the frame sent and
    // its receive poll joins it into frames for the store.
    void stream(int milliseconds) { rig.run(milliseconds); }

    // The frame goes away and the link's scan notices.
    void unplug()
    {
        frame.sim().unplug();
        // The link's scan then finds the frame gone and the link shows not connected.
        link.refreshDevices();
    }

    // One sample frame through the link's frame handling into the store (and the AD log).
    AdFrameStatus feed(const QByteArray &rows, quint8 type = 0x10)
    {
        // type 0x10 by default; closeGesture passes 0x14 and 0x11 for the reference frames.
        const QByteArray bytes = FrameEncoder::adFrame(type, counter++, geometry, rows);
        return link.ProcessFrame(reinterpret_cast<const quint8 *>(bytes.constData()),
                                 bytes.size());
    }
    // A healthy frame from the model, with every lamp near SignalModel::healthyLevel.
    AdFrameStatus feedSimulated() { return feed(model.sampleRows({})); }

    // Shown, re-read and rendering: the first tick requests the stream and fills the boards,
    // the second draws them.
    void showReady()
    {
        // Showing starts a re-read; readRecords completes it on the link and refreshTimer takes it
        // up before the two render ticks.
        view->show();
        rig.readRecords();
        view->refreshTimer();
        view->renderTick();
        view->renderTick();
        flush();
    }

    template <typename T> T *child(const char *name) { return view->findChild<T *>(name); }
};

QVector<double> plotValues(NCustomPlot *plot)
{
    QVector<double> values;
    // A curve plot keeps its samples in graph 0; a bar plot has no graph, so its samples are read
    // from plottable 0; a plot with neither gives an empty vector.
    if (plot->graphCount() > 0) {
        for (auto it = plot->graph(0)->data()->constBegin();
             it != plot->graph(0)->data()->constEnd(); ++it)
            values << it->value;
    } else if (auto *bars = dynamic_cast<QCPBars *>(plot->plottable(0))) {
        for (auto it = bars->data()->constBegin(); it != bars->data()->constEnd(); ++it)
            values << it->value;
    }
    return values;
}

QVector<double> plotKeys(NCustomPlot *plot)
{
    QVector<double> keys;
    // Bars give no keys, so callers use this only for curve plots.
    if (plot->graphCount() > 0)
        for (auto it = plot->graph(0)->data()->constBegin();
             it != plot->graph(0)->data()->constEnd(); ++it)
            keys << it->key;
    return keys;
}

// Rows of the default geometry at one level, row 0 with dark runs of 5 lamps.
QByteArray rowsWithShadows(const FrameEncoder::AdGeometry &geometry, int shadows)
{
    // Every lamp at 200, then each shadow is five lamps at 20 starting at 10 and every 20: two
    // shadows darken lamps 10 to 14 and 30 to 34.
    QByteArray rows(geometry.mainRowBytes(), char(200));
    for (int s = 0; s < shadows; ++s)
        for (int k = 0; k < 5; ++k)
            rows[10 + 20 * s + k] = char(20);
    return rows;
}
} // namespace

// Registered so SignalPlot can be a QTest data column.
Q_DECLARE_METATYPE(SignalPlot)

class tst_subw_signalShow : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void formHasItsControls();
    void plotsShowTheStore_data();
    void plotsShowTheStore();
    void boardSelectionNarrowsPlots();
    void yBoardWithoutCountShowsNothing();
    void frameWithoutYScans();
    void axisWithoutScansShowsEmptyPlots_data();
    void axisWithoutScansShowsEmptyPlots();
    void layoutAtWindowSizes_data();
    void layoutAtWindowSizes();
    void barsAndCurvesSwitch();
    void streamRequestedOncePerReadyPeriod();
    void pauseHoldsDataAndResumes();
    void showWhilePausedResumes();
    void showAgainShowsEveryLamp();
    void closeStopsStreamAndTimers();
    void closeDuringRefreshStaysClosed();
    void reconnectRefreshes();
    void showWithoutFrame();
    void recordingSwitchFollowsLogger();
    void minimiseKeepsStreamAndRecording();
    void closeGesture();
    void qualityMarksFollowFlag();
    void identityFields_data();
    void identityFields();
    void gainTableAndRead_data();
    void gainTableAndRead();

private:
    // Made fresh in init and dropped in cleanup, so every test starts with a newly connected
    // frame.
    std::unique_ptr<Fixture> f;
    QStringList notices;
};

void tst_subw_signalShow::init()
{
    // Reset before the fixture builds the view, so no earlier test's quality setting reaches it.
    signalQualityOn = false;
    notices.clear();
    // Set before the view is made, so notices from showing are collected rather than shown.
    setNoticeHandlerForTests([this](QWidget *, const QString &text) { notices << text; });
    f = std::make_unique<Fixture>();
    // A QVERIFY failing in init fails the test function about to run.
    QVERIFY(f->connected);
}

void tst_subw_signalShow::cleanup()
{
    // The fixture goes first, so the view is destroyed while the notice handler is still set.
    f.reset();
    setNoticeHandlerForTests(NoticeHandler());
    signalQualityOn = false;
    languageIndex = 0;
    // layoutAtWindowSizes points AppPaths at the built translations; clearing it keeps that from
    // the next test.
    AppPaths::setAppDirForTests(QString());
}

void tst_subw_signalShow::formHasItsControls()
{
    const char *names[] = {"lineEdit_type",
                           "lineEdit_ver",
                           "label_runSta",
                           "pushButton_reboot",
                           "lineEdit_XBs",
                           "lineEdit_YBs",
                           "comboBox_XBoards",
                           "lineEdit_XLeds",
                           "comboBox_YBoards",
                           "lineEdit_YLeds",
                           "plotXMain",
                           "plotXRight",
                           "plotXLeft",
                           "plotYMain",
                           "plotYRight",
                           "plotYLeft",
                           "groupBox_gain",
                           "pushButton_gainAable",
                           "pushButton_bar",
                           "pushButton_curve",
                           "pushButton_pause",
                           "pushButton_continue",
                           "checkBox_signalQulity",
                           "checkBox_logOn",
                           "label_logOnFileName",
                           "buttonBox",
                           "pushButton_table",
                           "pushButton_read"};
    for (const char *name : names)
        QVERIFY2(f->view->findChild<QWidget *>(name), name);
    QCOMPARE(f->view->windowTitle(), QStringLiteral("信号查看"));
    QVERIFY(f->child<QRadioButton>("pushButton_curve")->isChecked());
    // Curves are mode 1 and bars mode 0, as barsAndCurvesSwitch checks.
    QCOMPARE(f->view->plotMode, 1);
    QVERIFY(f->view->isModal());
    QVERIFY(f->child<QWidget>("groupBox_gain")->isHidden());
    // The continue button appears only while paused; the gain group is hidden when the view is
    // made.
    QVERIFY(f->child<QWidget>("pushButton_continue")->isHidden());
}

void tst_subw_signalShow::plotsShowTheStore_data()
{
    QTest::addColumn<SignalPlot>("plot");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("lamps");
    QTest::addColumn<int>("offset");
    QTest::newRow("X main") << SignalPlot::XMain << 0 << 120 << 0;
    // Side plots are shifted: with offset −6 the first six lamps have no light, with +6 the last
    // six.
    QTest::newRow("X right") << SignalPlot::XRight << 1 << 120 << -6;
    QTest::newRow("X left") << SignalPlot::XLeft << 2 << 120 << 6;
    QTest::newRow("Y main") << SignalPlot::YMain << 3 << 72 << 0;
    QTest::newRow("Y right") << SignalPlot::YRight << 4 << 72 << -4;
    QTest::newRow("Y left") << SignalPlot::YLeft << 5 << 72 << 4;
}

void tst_subw_signalShow::plotsShowTheStore()
{
    QFETCH(SignalPlot, plot);
    QFETCH(int, row);
    QFETCH(int, lamps);
    QFETCH(int, offset);
    // Dark rows first, so only the streamed frames can bring the level seen below.
    QCOMPARE(f->feed(QByteArray(f->geometry.mainRowBytes(), char(7))), AdFrameStatus::Accepted);
    f->showReady();
    // showReady has asked the frame for the AD stream.
    QCOMPARE(f->frame.reportMode(), QStringLiteral("ad"));
    f->stream(200);
    QCOMPARE(adDataStore.xLedCount(), 120);
    QCOMPARE(adDataStore.yLedCount(), 72);
    // One more render so the plots show the streamed rows.
    f->view->renderTick();

    NCustomPlot *widget = f->view->plot(plot);
    const QVector<double> keys = plotKeys(widget);
    const QVector<double> values = plotValues(widget);
    QCOMPARE(keys.size(), lamps);
    QCOMPARE(keys.first(), 1.0);
    QCOMPARE(keys.last(), double(lamps));
    const quint8 *samples = adDataStore.signalRow(row);
    QVERIFY(samples);
    for (int k = 0; k < lamps; ++k) {
        // With 120 lamps, offset −6 leaves k 0 to 5 unlit and offset 6 leaves k 114 to 119 unlit;
        // those lamps must plot as NaN.
        const bool noLight = (offset >= 0 && offset + k >= lamps) || (offset < 0 && offset + k < 0);
        if (noLight) {
            QVERIFY2(std::isnan(values.at(k)), qPrintable(QString::number(k)));
        } else {
            // Lit lamps plot the store's sample unchanged.
            QCOMPARE(values.at(k), double(samples[k]));
            // A healthy simulated frame: every lamp near its level.
            QVERIFY2(qAbs(values.at(k) - SignalModel::healthyLevel) <= 10,
                     qPrintable(QString::number(k)));
        }
    }
    QCOMPARE(widget->graph(0)->pen().color(), QColor(Qt::darkBlue));
    QCOMPARE(widget->xAxis->range(), QCPRange(1, lamps));
    // The top is 250 for a peak near 200, and the right axis takes the same range.
    QCOMPARE(widget->yAxis->range().upper, 250.0); // peak about 200 plus noise
    QCOMPARE(widget->yAxis2->range().upper, widget->yAxis->range().upper);
    // The model and version come from the standard profile and the version 120 set in the fixture.
    QCOMPARE(f->child<QLineEdit>("lineEdit_type")->text(), QStringLiteral("TF-86-R40"));
    QCOMPARE(f->child<QLineEdit>("lineEdit_ver")->text(), QStringLiteral("v1.20"));
    QCOMPARE(f->child<QLineEdit>("lineEdit_XLeds")->text(), QStringLiteral("120"));
    // Each board combo has one more entry than boards: three X boards give 4 entries and two Y
    // boards 3, matching yBoardWithoutCountShowsNothing where a count of 3 makes 4.
    QCOMPARE(f->child<QComboBox>("comboBox_XBoards")->count(), 4);
    QCOMPARE(f->child<QComboBox>("comboBox_YBoards")->count(), 3);
}

void tst_subw_signalShow::boardSelectionNarrowsPlots()
{
    f->feedSimulated();
    f->showReady();
    auto *combo = f->child<QComboBox>("comboBox_XBoards");
    // Entry 2 is the second X board: with 40 lamps per board it spans lamps 41 to 80.
    combo->setCurrentIndex(2);
    QCOMPARE(f->child<QLineEdit>("lineEdit_XLeds")->text(), QStringLiteral("40"));
    f->view->renderTick();
    const QVector<double> keys = plotKeys(f->view->plot(SignalPlot::XMain));
    QCOMPARE(keys.size(), 40);
    QCOMPARE(keys.first(), 41.0);
    QCOMPARE(f->view->plot(SignalPlot::XMain)->xAxis->range(), QCPRange(41, 80));
    // Key 41 carries the store's lamp index 40, so keys count lamps from 1.
    QCOMPARE(plotValues(f->view->plot(SignalPlot::XMain)).at(0),
             double(adDataStore.signalRow(0)[40]));
    // The Y plots keep the whole axis.
    QCOMPARE(plotKeys(f->view->plot(SignalPlot::YMain)).size(), 72);
}

// The Y combo holds more boards than the per-board list names: that selection shows nothing
// rather than the X window.
void tst_subw_signalShow::yBoardWithoutCountShowsNothing()
{
    // The count grows to 3 while the per-board list still names two boards.
    f->peers.summary.yPcbCount = 3;
    f->feedSimulated();
    f->showReady();
    auto *combo = f->child<QComboBox>("comboBox_YBoards");
    QCOMPARE(combo->count(), 4);
    f->child<QComboBox>("comboBox_XBoards")->setCurrentIndex(1);
    // Entry 3 is the board with no lamp count in the list.
    combo->setCurrentIndex(3);
    f->view->renderTick();
    QCOMPARE(plotKeys(f->view->plot(SignalPlot::XMain)).size(), 40);
    // The Y plot keeps its graph but empties it.
    QCOMPARE(f->view->plot(SignalPlot::YMain)->graphCount(), 1);
    QVERIFY(plotKeys(f->view->plot(SignalPlot::YMain)).isEmpty());
    QVERIFY(plotKeys(f->view->plot(SignalPlot::YLeft)).isEmpty());
}

void tst_subw_signalShow::frameWithoutYScans()
{
    // With no Y offsets the frame carries no Y scans, and the model is configured again so its
    // rows match.
    f->geometry.yOffsets.clear();
    f->model.configure(f->geometry, SignalSettings());
    QCOMPARE(f->feedSimulated(), AdFrameStatus::Accepted);
    QCOMPARE(adDataStore.yScanCount(), 0);
    f->showReady();
    QCOMPARE(plotKeys(f->view->plot(SignalPlot::XMain)).size(), 120);
    // The Y plots then have no plottable at all, not just an empty one.
    for (SignalPlot plot : {SignalPlot::YMain, SignalPlot::YLeft, SignalPlot::YRight})
        QCOMPARE(f->view->plot(plot)->plottableCount(), 0);
}

// A frame whose geometry drops an axis's scans after another frame was drawn: that axis's
// plots show nothing rather than the earlier frame's signal.
void tst_subw_signalShow::axisWithoutScansShowsEmptyPlots_data()
{
    QTest::addColumn<bool>("dropX");
    QTest::newRow("no X scans") << true;
    QTest::newRow("no Y scans") << false;
}

void tst_subw_signalShow::axisWithoutScansShowsEmptyPlots()
{
    QFETCH(bool, dropX);
    f->feedSimulated();
    f->showReady();
    // Every plot is drawn from the first frame, so an empty plot later can only come from the
    // second.
    for (int i = 0; i < signalPlotCount; ++i)
        QVERIFY2(!plotValues(f->view->plot(SignalPlot(i))).isEmpty(), qPrintable(QString::number(i)));

    (dropX ? f->geometry.xOffsets : f->geometry.yOffsets).clear();
    f->model.configure(f->geometry, SignalSettings());
    QCOMPARE(f->feedSimulated(), AdFrameStatus::Accepted);
    // The store agrees that the dropped axis has no scans.
    QCOMPARE(dropX ? adDataStore.xScanCount() : adDataStore.yScanCount(), 0);
    f->view->renderTick();
    for (int i = 0; i < signalPlotCount; ++i) {
        const SignalPlot plot = SignalPlot(i);
        // Selects the plots of the dropped axis.
        if (isXPlot(plot) == dropX)
            QVERIFY2(plotValues(f->view->plot(plot)).isEmpty(), qPrintable(QString::number(i)));
    }
    if (!dropX) // the X axis is still drawn from the new frame
        QCOMPARE(plotKeys(f->view->plot(SignalPlot::XMain)).size(), 120);
}

namespace {
// The first fault of the view's layout: two controls on top of each other, or a text that does
// not fit its control; empty when there is none.
QString layoutFault(const QWidget *view)
{
    QList<const QWidget *> controls;
    // Controls are the visible widgets placed directly in the view or in a group box; group boxes
    // themselves are left out, since they hold other controls.
    for (const QWidget *widget : view->findChildren<QWidget *>()) {
        const QWidget *parent = widget->parentWidget();
        const bool inRow = parent == view || qobject_cast<const QGroupBox *>(parent);
        if (inRow && widget->isVisible() && !qobject_cast<const QGroupBox *>(widget))
            controls << widget;
    }
    auto place = [view](const QWidget *widget) {
        return QRect(widget->mapTo(view, QPoint(0, 0)), widget->size());
    };
    // Every pair is checked once; QRect::intersects ignores rectangles that only share an edge.
    for (int i = 0; i < controls.size(); ++i) {
        for (int j = i + 1; j < controls.size(); ++j) {
            if (place(controls[i]).intersects(place(controls[j])))
                return controls[i]->objectName() + " overlaps " + controls[j]->objectName();
        }
    }
    for (const QWidget *control : controls) {
        if (const auto *label = qobject_cast<const QLabel *>(control)) {
            // A label needs at least its text's advance width inside its contents rectangle.
            const int needed = label->fontMetrics().horizontalAdvance(label->text());
            if (label->contentsRect().width() < needed)
                return QStringLiteral("%1 cuts its text: %2 wide, %3 needed")
                    .arg(label->objectName()).arg(label->contentsRect().width()).arg(needed);
        } else if (const auto *button = qobject_cast<const QPushButton *>(control)) {
            // Room beside the text, so it does not touch the button's rounded edge.
            const int needed = button->fontMetrics().horizontalAdvance(button->text()) + 12;
            if (button->width() < needed)
                return QStringLiteral("%1 squeezes its text: %2 wide, %3 needed")
                    .arg(button->objectName()).arg(button->width()).arg(needed);
        } else if (const auto *box = qobject_cast<const QAbstractButton *>(control)) {
            if (box->width() < box->sizeHint().width())
                return box->objectName() + " cuts its text";
        }
    }
    return QString();
}
} // namespace

// The plots take the height the rows of fields and controls leave; nothing overlaps, no text is
// cut, and the board row's first label keeps off the window's edge.
void tst_subw_signalShow::layoutAtWindowSizes_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("language");
    // Six rows: two window sizes in each of the three languages.
    for (const QSize &size : {QSize(1600, 900), QSize(1024, 768)}) {
        for (int language = 0; language < 3; ++language)
            QTest::addRow("%dx%d, language %d", size.width(), size.height(), language)
                << size << language;
    }
}

void tst_subw_signalShow::layoutAtWindowSizes()
{
    QFETCH(QSize, size);
    QFETCH(int, language);
    // The parent folder of the built lan directory, so the view loads each language's
    // translations.
    AppPaths::setAppDirForTests(QFileInfo(QStringLiteral(BUILT_LAN_DIR)).path());
    languageIndex = language;
    f->feedSimulated();
    f->showReady();
    // A non-empty run state label, so its width is really checked.
    QVERIFY(!f->child<QLabel>("label_runSta")->text().isEmpty());
    f->view->showNormal();
    f->view->resize(size);
    // Posted layout requests are handled now, so the geometry read below is the final one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCOMPARE(f->view->size(), size);

    QRect grid;
    for (int i = 0; i < signalPlotCount; ++i) {
        const NCustomPlot *plot = f->view->plot(SignalPlot(i));
        // The union of the six plots' rectangles in the view's coordinates.
        grid |= QRect(plot->mapTo(f->view.get(), QPoint(0, 0)), plot->size());
    }
    // At least two thirds of the height: in a 900-high window the plots take at least 600 pixels.
    QVERIFY2(grid.height() * 3 >= size.height() * 2,
             qPrintable(QStringLiteral("plots %1 of %2").arg(grid.height()).arg(size.height())));
    const QString fault = layoutFault(f->view.get());
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    const QLabel *first = f->child<QLabel>("label_9");
    // The label's text area starts at least 4 pixels from the view's left edge.
    QVERIFY(first->contentsRect().translated(first->mapTo(f->view.get(), QPoint(0, 0))).left() >= 4);
}

void tst_subw_signalShow::barsAndCurvesSwitch()
{
    f->feedSimulated();
    f->showReady();
    QTest::mouseClick(f->child<QRadioButton>("pushButton_bar"), Qt::LeftButton);
    // The click switches the mode at once; the next render rebuilds the plots.
    QCOMPARE(f->view->plotMode, 0);
    f->view->renderTick();
    for (int i = 0; i < signalPlotCount; ++i) {
        NCustomPlot *plot = f->view->plot(SignalPlot(i));
        QCOMPARE(plot->graphCount(), 0);
        QCOMPARE(plot->plottableCount(), 1);
        // Bars replace the graph: main plots use dark cyan and side plots dark grey, one lamp
        // wide.
        auto *bars = dynamic_cast<NSignalBars *>(plot->plottable(0));
        QVERIFY(bars);
        const QColor colour =
            isMainPlot(SignalPlot(i)) ? QColor(Qt::darkCyan) : QColor(Qt::darkGray);
        QCOMPARE(bars->brush().color(), colour);
        QCOMPARE(bars->width(), 1.0);
    }
    // plotValues reads the bars, all 72 Y lamps.
    QCOMPARE(plotValues(f->view->plot(SignalPlot::YMain)).size(), 72);

    QTest::mouseClick(f->child<QRadioButton>("pushButton_curve"), Qt::LeftButton);
    QCOMPARE(f->view->plotMode, 1);
    f->view->renderTick();
    QCOMPARE(f->view->plot(SignalPlot::XMain)->graphCount(), 1);
    QCOMPARE(f->view->plot(SignalPlot::XMain)->plottableCount(), 1);
}

void tst_subw_signalShow::streamRequestedOncePerReadyPeriod()
{
    f->showReady();
    // From here only new commands count.
    f->frame.takeCommands();
    f->view->renderTick();
    f->view->renderTick();
    f->flush();
    // Rendering while the frame is ready sends no further mode requests.
    QCOMPARE(f->frame.takeModeRequests(), 0);

    // A cleared ready flag makes the next render start another re-read.
    f->link.deviceReady = 0; // another window reads the frame again
    f->view->renderTick();
    QVERIFY(f->rig.readRecords());
    f->view->renderTick();
    f->view->renderTick();
    f->flush();
    // Exactly one request for the stream after the re-read.
    QCOMPARE(f->frame.takeModeRequests(), 1);
    QCOMPARE(f->frame.reportMode(), QStringLiteral("ad"));
}

void tst_subw_signalShow::pauseHoldsDataAndResumes()
{
    f->feedSimulated();
    f->showReady();
    f->frame.takeCommands();
    const QVector<double> before = plotValues(f->view->plot(SignalPlot::XMain));

    // Pausing stops the stream and the render timer; a frame fed while paused leaves the plots as
    // they were.
    f->child<QCheckBox>("pushButton_pause")->setChecked(true);
    f->flush();
    QCOMPARE(f->frame.reportMode(), QStringLiteral("off"));
    QVERIFY(!f->view->renderTimer.isActive());
    f->feed(QByteArray(f->geometry.mainRowBytes(), char(90)));
    QCOMPARE(plotValues(f->view->plot(SignalPlot::XMain)), before);

    // Resuming asks for the stream again, and the next render shows the level 90 fed during the
    // pause.
    f->child<QCheckBox>("pushButton_pause")->setChecked(false);
    f->flush();
    QCOMPARE(f->frame.reportMode(), QStringLiteral("ad"));
    QVERIFY(f->view->renderTimer.isActive());
    f->view->renderTick();
    QCOMPARE(plotValues(f->view->plot(SignalPlot::XMain)).at(0), 90.0);
}

void tst_subw_signalShow::showWhilePausedResumes()
{
    f->showReady();
    // Paused and then closed, so the next show must undo the pause.
    f->child<QCheckBox>("pushButton_pause")->setChecked(true);
    f->view->close();
    f->flush();
    f->frame.takeCommands();

    f->view->show();
    QVERIFY(!f->child<QCheckBox>("pushButton_pause")->isChecked());
    f->flush();
    // Resuming asks for the stream; the refresh of the show then stops it until the re-read.
    QCOMPARE(f->frame.takeModeRequests(), 2);
    // The view waits for the re-read before rendering.
    QVERIFY(f->view->refreshWaitTimer.isActive());
    QVERIFY(f->rig.readRecords());
    f->view->refreshTimer();
    QVERIFY(f->view->renderTimer.isActive());
    f->view->renderTick();
    f->flush();
    // The render after the re-read asks for the stream again.
    QCOMPARE(f->frame.reportMode(), QStringLiteral("ad"));
}

void tst_subw_signalShow::showAgainShowsEveryLamp()
{
    f->feedSimulated();
    f->showReady();
    QCOMPARE(f->view->plot(SignalPlot::XMain)->xAxis->range(), QCPRange(1, 120));
    f->view->close();
    // A second show resets every plot's range to its whole axis, 120 or 72 lamps, with a value top
    // of 250.
    f->showReady();
    for (int i = 0; i < signalPlotCount; ++i) {
        const double lamps = isXPlot(SignalPlot(i)) ? 120 : 72;
        QCOMPARE(f->view->plot(SignalPlot(i))->xAxis->range(), QCPRange(1, lamps));
        QCOMPARE(f->view->plot(SignalPlot(i))->valueRangeTop, 250);
    }
}

void tst_subw_signalShow::closeStopsStreamAndTimers()
{
    f->showReady();
    QVERIFY(f->view->renderTimer.isActive());
    f->frame.takeCommands();
    // The button box's first button closes the view.
    QTest::mouseClick(f->child<QDialogButtonBox>("buttonBox")->buttons().first(), Qt::LeftButton);
    QVERIFY(!f->view->isVisible());
    f->flush();
    // One request, which turns reporting off; both timers stop.
    QCOMPARE(f->frame.takeModeRequests(), 1);
    QCOMPARE(f->frame.reportMode(), QStringLiteral("off"));
    QVERIFY(!f->view->renderTimer.isActive());
    QVERIFY(!f->view->refreshWaitTimer.isActive());
}

// Closed while waiting for the re-read: the wait timer stops and a late tick starts nothing.
void tst_subw_signalShow::closeDuringRefreshStaysClosed()
{
    f->view->show();
    // A show starts the wait for the re-read, with the ready flag still 0.
    QVERIFY(f->view->refreshWaitTimer.isActive());
    QCOMPARE(f->link.deviceReady.load(), 0);
    QTest::keyClick(f->view.get(), Qt::Key_Escape);
    QVERIFY(!f->view->isVisible());
    QVERIFY(!f->view->refreshWaitTimer.isActive());
    f->flush();
    f->frame.takeCommands();

    QVERIFY(f->rig.readRecords());
    // A refreshTimer call after the close, with the re-read done.
    f->view->refreshTimer();
    QVERIFY(!f->view->renderTimer.isActive());
    f->flush();
    // The closed view neither renders nor asks for the stream.
    QCOMPARE(f->frame.takeModeRequests(), 0);
    QCOMPARE(f->frame.reportMode(), QStringLiteral("off"));
}

void tst_subw_signalShow::reconnectRefreshes()
{
    f->showReady();
    f->unplug();
    QCOMPARE(f->link.connected.load(), 0);
    // The render notices the lost link and shows the not connected text.
    f->view->renderTick();
    QCOMPARE(f->child<QLabel>("label_runSta")->text(), QStringLiteral("设备未连接"));
    f->peers.calls.clear();
    f->frame.takeCommands();

    f->frame.sim().plugIn();
    QVERIFY(f->rig.connect());
    f->view->renderTick();
    // After reconnecting, one render asks the peers for a full refresh and starts the wait,
    // leaving reporting off until the re-read.
    QCOMPARE(f->peers.calls, QStringList{"refresh"});
    QCOMPARE(f->link.deviceReady.load(), 0);
    QVERIFY(f->view->refreshWaitTimer.isActive());
    QVERIFY(!f->view->renderTimer.isActive());
    f->flush();
    QCOMPARE(f->frame.reportMode(), QStringLiteral("off"));
    // Reconnecting raises no notice.
    QVERIFY(notices.isEmpty());
}

void tst_subw_signalShow::showWithoutFrame()
{
    f->unplug();
    QCOMPARE(f->link.connected.load(), 0);
    // The store holds a frame, yet without a link the plots must not show it.
    f->feedSimulated();
    f->view->show();
    // The notice text is compared exactly, trailing spaces included.
    QCOMPARE(notices, QStringList{QStringLiteral("设备未连接       ")});
    QCOMPARE(f->child<QLabel>("label_runSta")->text(), QStringLiteral("设备未连接"));
    QCOMPARE(f->peers.calls, QStringList{"refresh"});
    // The render timer still runs with no frame; the next render draws no plottable.
    QVERIFY(f->view->renderTimer.isActive());
    f->view->renderTick();
    for (int i = 0; i < signalPlotCount; ++i)
        QCOMPARE(f->view->plot(SignalPlot(i))->plottableCount(), 0);
}

void tst_subw_signalShow::recordingSwitchFollowsLogger()
{
    f->showReady();
    auto *label = f->child<QLabel>("label_logOnFileName");
    QVERIFY(label->isHidden());
    f->child<QCheckBox>("checkBox_logOn")->setChecked(true);
    // Checking the box sets logOn, which the hooks report to the link.
    QCOMPARE(f->view->logOn, quint8(1));
    f->stream(100);
    // The link opens its log during the 100 ms of streaming, and the hook puts the file name in
    // the label.
    QVERIFY(f->link.adLogger.hasFile());
    const QString fileName = f->link.adLogger.fileName();
    QCOMPARE(label->text(), QStringLiteral("writing:") + fileName);
    QVERIFY(!label->isHidden());

    f->child<QCheckBox>("checkBox_logOn")->setChecked(false);
    QCOMPARE(f->view->logOn, quint8(0));
    QVERIFY(label->isHidden());
    f->stream(100);
    // Unchecking hides the label, and the file is closed within the next 100 ms.
    QVERIFY(!f->link.adLogger.hasFile());
    const QStringList files = f->logFolder().entryList(QDir::Files);
    QCOMPARE(files.size(), 1);
    QFile log(f->logFolder().filePath(files.first()));
    QVERIFY(log.open(QIODevice::ReadOnly));
    QVERIFY(log.readLine().startsWith("AD Log Data Version 2.0"));
    // Three reference records and at least the frames of 100 ms at 50 a second.
    int headerLines = 0;
    while (!log.atEnd())
        headerLines += log.readLine().startsWith("16 ");
    QVERIFY2(headerLines >= 1 + 4, qPrintable(QString::number(headerLines)));
}

// The window system's own hide and show (minimise, restore) neither end the stream and a
// recording nor set the view up again; only the program's close and show do.
void tst_subw_signalShow::minimiseKeepsStreamAndRecording()
{
    f->showReady();
    auto *recording = f->child<QCheckBox>("checkBox_logOn");
    recording->setChecked(true);
    f->stream(100);
    QVERIFY(f->link.adLogger.hasFile());
    const QString fileName = f->link.adLogger.fileName();
    f->frame.takeCommands();
    f->peers.calls.clear();

    // Only the window state changes: no close or show of the program's own.
    f->view->setWindowState(f->view->windowState() | Qt::WindowMinimized);
    f->stream(100);
    f->view->setWindowState(f->view->windowState() & ~Qt::WindowMinimized);
    f->stream(100);
    QVERIFY(recording->isChecked());
    QVERIFY(f->link.adLogger.hasFile());
    QCOMPARE(f->link.adLogger.fileName(), fileName);
    // No mode request, the same log file and no peer calls: the minimise and restore neither
    // stopped nor restarted anything.
    QCOMPARE(f->frame.takeModeRequests(), 0);
    QCOMPARE(f->frame.reportMode(), QStringLiteral("ad"));
    QVERIFY(f->peers.calls.isEmpty()); // no re-read
    QVERIFY(f->view->renderTimer.isActive());
    QVERIFY(!f->view->plot(SignalPlot::XMain)->yAxis->label().isEmpty());
    QVERIFY(f->view->plot(SignalPlot::XMain)->plottableCount() > 0);
    QCOMPARE(f->logFolder().entryList(QDir::Files).size(), 1);
}

void tst_subw_signalShow::closeGesture()
{
    // References as the frame sends them: the store's seeding may have gone to an earlier layout.
    QCOMPARE(f->feed(rowsWithShadows(f->geometry, 0), 0x14), AdFrameStatus::Accepted);
    // References of types 0x14 and 0x11 as the frame sends them, then AD_SEED_FRAMES frames
    // without shadows before the view is shown.
    QCOMPARE(f->feed(QByteArray(f->geometry.mainRowBytes(), char(50)), 0x11),
             AdFrameStatus::Accepted);
    for (int i = 0; i < AD_SEED_FRAMES; ++i)
        f->feed(rowsWithShadows(f->geometry, 0));
    f->showReady();
    f->frame.takeCommands();
    // Shadow counts of the five frames, one rendered after each; the view stays open until the
    // last of them is rendered.
    const int counts[] = {4, 4, 2, 2, 2};
    for (int tick = 0; tick < 5; ++tick) {
        f->feed(rowsWithShadows(f->geometry, counts[tick]));
        // The store finds as many shadows in row 0 as were written.
        QCOMPARE(int(adDataStore.shadows(0).count), counts[tick]);
        QVERIFY(f->view->isVisible());
        f->view->renderTick();
    }
    // The fifth render closed the view by itself, stopping rendering and turning reporting off
    // with one request.
    QVERIFY(!f->view->isVisible());
    QVERIFY(!f->view->renderTimer.isActive());
    f->flush();
    QCOMPARE(f->frame.takeModeRequests(), 1);
    QCOMPARE(f->frame.reportMode(), QStringLiteral("off"));
}

void tst_subw_signalShow::qualityMarksFollowFlag()
{
    f->showReady();
    auto *box = f->child<QCheckBox>("checkBox_signalQulity");
    // The Y left plot's own action sets the shared flag; the next render checks the box to match.
    f->view->plot(SignalPlot::YLeft)->qualityAction->trigger();
    QVERIFY(signalQualityOn);
    f->view->renderTick();
    QVERIFY(box->isChecked());
    // Unchecking the box clears the same flag.
    box->setChecked(false);
    QVERIFY(!signalQualityOn);
    // The view's own context action toggles the same flag.
    QAction *quality = f->view->actions().value(0);
    QVERIFY(quality);
    quality->trigger();
    QVERIFY(signalQualityOn);
}

void tst_subw_signalShow::identityFields_data()
{
    QTest::addColumn<QByteArray>("model");
    QTest::addColumn<int>("runFlags");
    // An xBoards of 0 keeps the count built from the link.
    QTest::addColumn<int>("xBoards"); // the product information window's count; 0: the frame's
    QTest::addColumn<QString>("xBoardsField");
    QTest::addColumn<QString>("runStateLabel");
    QTest::addColumn<QStringList>("peerCalls");
    QTest::addColumn<bool>("refreshAgain");
    const QByteArray model = "TF-86-R40";
    const QString normal = QStringLiteral("正常");
    QTest::newRow("normal") << model << int(runningNormally) << 0 << "3" << normal
                            << QStringList() << false;
    // A run state other than normal leaves the X board field empty.
    QTest::newRow("run state not normal") << model << int(runError) << 0 << "" << "错误"
                                          << QStringList() << false;
    // More boards than the link holds: only a misread list of the other window has them.
    QTest::newRow("over 200 boards") << model << int(runningNormally) << 201 << "" << normal
                                     << QStringList{"refreshDeviceInfo"} << false;
    // Without a model the view asks for a full refresh and waits for another re-read.
    QTest::newRow("no model yet") << QByteArray() << int(runningNormally) << 0 << "" << QString()
                                  << QStringList{"refresh"} << true;
}

void tst_subw_signalShow::identityFields()
{
    QFETCH(QByteArray, model);
    QFETCH(int, runFlags);
    QFETCH(int, xBoards);
    QFETCH(QStringList, peerCalls);
    QFETCH(bool, refreshAgain);
    FrameSim::ShipInfo ship;
    ship.model = model;
    // Set, then read by the link, before the view is shown.
    f->frame.sim().setShipInfo(ship);
    f->frame.sim().setDeviceInfo(deviceInfo(120, quint8(runFlags)));
    QVERIFY(f->rig.readRecords());
    if (xBoards != 0)
        f->peers.summary.xPcbCount = xBoards;
    f->view->show();
    QVERIFY(f->rig.readRecords());
    f->view->refreshTimer();
    // Only calls made by the render below are compared.
    f->peers.calls.clear();
    f->view->renderTick();

    // QTEST compares with the named column of the current data row.
    QTEST(f->child<QLineEdit>("lineEdit_XBs")->text(), "xBoardsField");
    QTEST(f->child<QLabel>("label_runSta")->text(), "runStateLabel");
    QCOMPARE(f->peers.calls, peerCalls);
    QCOMPARE(f->link.deviceReady.load(), refreshAgain ? 0 : 1);
    QCOMPARE(f->view->refreshWaitTimer.isActive(), refreshAgain);
    if (!refreshAgain)
        QCOMPARE(f->child<QLineEdit>("lineEdit_ver")->text(), QStringLiteral("v1.20"));
}

void tst_subw_signalShow::gainTableAndRead_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("paused");
    QTest::addColumn<QByteArray>("commands"); // command bytes the frame receives
    QTest::addColumn<QString>("modeAfter");
    QTest::addColumn<bool>("renderingAfter");
    const char mode = setModeCommand;
    // The gain table sends three mode commands and leaves the stream on, unless paused.
    QTest::newRow("gain table") << "pushButton_gainAable" << false << QByteArray(3, mode) << "ad"
                                << true;
    QTest::newRow("gain table while paused")
        << "pushButton_gainAable" << true << QByteArray(3, mode) << "off" << false;
    // The table button sends two mode commands; read sends one and then BOOT_CMD_READ_PARAM,
    // leaving reporting off with rendering still on.
    QTest::newRow("table button") << "pushButton_table" << false << QByteArray(2, mode) << "ad"
                                  << true;
    QTest::newRow("read") << "pushButton_read" << false
                          << QByteArray(1, mode) + char(BOOT_CMD_READ_PARAM) << "off" << true;
}

void tst_subw_signalShow::gainTableAndRead()
{
    QFETCH(QString, button);
    QFETCH(bool, paused);
    f->showReady();
    if (paused)
        f->child<QCheckBox>("pushButton_pause")->setChecked(true);
    // Lets the pause's command reach the frame before the commands are cleared.
    f->flush();
    f->frame.takeCommands();
    f->peers.calls.clear();

    f->child<QAbstractButton>(qPrintable(button))->click();
    f->flush();
    QTEST(f->frame.takeCommands(), "commands");
    QTEST(f->frame.reportMode(), "modeAfter");
    QTEST(f->view->renderTimer.isActive(), "renderingAfter");
    // Both table buttons run the peers' gain table; read calls no peer.
    QCOMPARE(f->peers.calls,
             button == "pushButton_read" ? QStringList() : QStringList{"gainTable"});
}

QTEST_MAIN(tst_subw_signalShow)
#include "tst_subw_signalshow.moc"
