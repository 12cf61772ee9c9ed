#include "windowkit/globals.h"
#include "app/hidbackendchoice.h"
#include "app/mainwindow.h"
#include "tuio/subw_tuio.h"
#include "app/qdebugstream.h"
#include "app/windowlinkhooks.h"
#include "calibration/subw_calibrate.h"
#include "calibration/subw_calibrateconf.h"
#include "windowkit/windowsupport.h"
#include "deviceinfo/subdialog_gaintable.h"
#include "deviceinfo/subw_productinfo.h"
#include "link/adframe.h"
#include "link/diagnosticresult.h"
#include "link/usbcomm.h"
#include "platform/fakedevicemonitor.h"
#include "sim/framesim.h"
#include "sim/simulatedhidbackend.h"
#include "views/subw_diagnostic.h"
#include "views/subw_draw.h"
#include "windowkit/pointertouchinput.h"

#include "support/simulatedlinkrig.h"
#include "views/subw_signalshow.h"
#include "support/windowrig.h"
#include "app/subw_about.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QLabel>
#include <QTableWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>

#include <iostream>
#include <memory>

namespace {
// Passes everything to the simulated frames and notes the time of each scan on the rig's clock.
class CountingBackend : public HidBackend
{
public:
    std::vector<HidInterfaceInfo> enumerate() override
    {
        scanTimes.push_back(clock ? clock->nowMs() : 0);
        return inner->enumerate();
    }
    HidHandle open(const QByteArray &path, QString *error) override
    {
        return inner->open(path, error);
    }
    void close(HidHandle handle) override { inner->close(handle); }
    HidIoResult write(HidHandle handle, const quint8 *data, int length, int timeoutMs) override
    {
        return inner->write(handle, data, length, timeoutMs);
    }
    HidIoResult read(HidHandle handle, quint8 *buffer, int capacity, int timeoutMs) override
    {
        return inner->read(handle, buffer, capacity, timeoutMs);
    }
    int scans() const { return int(scanTimes.size()); }

    HidBackend *inner = nullptr;
    const ManualWindowClock *clock = nullptr;
    std::vector<qint64> scanTimes;
};

// The main window with the real link over simulated frames, all on the window rig's time: the
// window's own scan and 20 ms poll timers, the link's probe and status query and the I/O passes
// move only when the test runs the rig. Built in the program's order: window first (it clears
// HIDSendThread), then the link is handed to it.
struct LinkedWindow
{
    LinkedWindow()
    {
        counting.inner = &rig.backend;
        counting.clock = &rig.windowClock;
        rig.receivePoll = false; // the window's own poll timer reads the link
        window.attachDeviceMonitor(&monitor);
        HIDSendThread = &rig.link;
    }
    ~LinkedWindow() { HIDSendThread = nullptr; }

    // Sends a notice and runs until the scan it schedules.
    bool noticeAndScan()
    {
        const int before = counting.scans();
        monitor.fire(DeviceArrived);
        rig.runUntil([&] { return counting.scans() > before; }, 5000);
        return counting.scans() == before + 1;
    }

    // A frame with its own model text and a factory record whose first board's gains stand out,
    // run until it is connected and through its status query.
    bool connectFrame(std::shared_ptr<FrameSim> *added = nullptr)
    {
        std::shared_ptr<FrameSim> frame = frames.addFrame();
        FrameSim::ShipInfo ship;
        ship.model = frameModel;
        frame->setShipInfo(ship);
        QByteArray record = FrameSim::defaultFactoryRecord();
        record[5] = char(0x66); // gain 1 of the first board is 6, whichever nibble holds it
        frame->setFactoryRecord(record);
        if (added)
            *added = frame;
        return rig.runUntil(
            [] { return HIDSendThread->deviceReady && HIDSendThread->connected; }, 10000);
    }
    QPushButton *button(const char *name) { return window.findChild<QPushButton *>(name); }

    static constexpr const char *frameModel = "TF-TEST-55";
    CountingBackend counting;
    WindowRig<WindowLinkHooks> rig{&counting}; // before the window, whose timers run on it
    SimulatedHidBackend &frames = rig.backend;
    WindowLinkHooks &hooks = rig.hooks;
    FakeDeviceMonitor monitor;
    MainWindow window;
};

template <typename T>
T *field(QWidget *window, const char *name)
{
    T *widget = window ? window->findChild<T *>(name) : nullptr;
    if (!widget)
        qFatal("no %s", name);
    return widget;
}
} // namespace

// The window alone (language, title, drag, buttons, the safe close) and over the real link
// (scans and the connect and disconnect steps).
class tst_mainwindow : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<QTemporaryDir> folder;

    void writeSettings(const QByteArray &content)
    {
        QFile file(folder->filePath("lan/lan.ini"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    QString buttonText(MainWindow &window, const char *name)
    {
        auto *button = window.findChild<QPushButton *>(name);
        return button ? button->text() : QStringLiteral("<no %1>").arg(name);
    }

private slots:
    void init()
    {
        // Each case gets its own application folder with the built translations.
        folder = std::make_unique<QTemporaryDir>();
        QVERIFY(folder->isValid());
        QVERIFY(QDir(folder->path()).mkpath("lan"));
        for (const char *name : {"cns.qm", "en.qm", "cnt.qm"})
            QVERIFY(QFile::copy(QStringLiteral(BUILT_LAN_DIR "/") + name,
                                folder->filePath(QStringLiteral("lan/") + name)));
        AppPaths::setAppDirForTests(folder->path());
        languageIndex = 0;
        lastTitleState = 0;
        setScreenRectForTests({});
    }
    void cleanup()
    {
        setScreenRectForTests({});
        setNoticeHandlerForTests({});
        // The link makes the gain table without parent when a record arrives.
        delete gainTableDialog.data();
        // The draw test leaves the main window when it is shown.
        delete drawWindow.data();
    }

    void storedLanguageChoosesTranslation_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("diagnosticButton");
        const QString chinese = QStringLiteral("诊断工具 v3.0.6 -- 未连接!");
        QTest::newRow("2") << QByteArray("[Default]\nLanguage=2\n") << 2
                           << QStringLiteral("診斷工具 v3.0.6 -- 未連接!")
                           << QStringLiteral("   診 斷  ");
        QTest::newRow("1") << QByteArray("[Default]\nLanguage=1\n") << 1
                           << QStringLiteral("Diagnostic tool v3.0.6 -- Disconnected!")
                           << QStringLiteral("   Diagnostics");
        QTest::newRow("0") << QByteArray("[Default]\nLanguage=0\n") << 0 << chinese
                           << QStringLiteral("   诊 断  ");
        QTest::newRow("absent") << QByteArray() << 0 << chinese << QStringLiteral("   诊 断  ");
        QTest::newRow("out of range") << QByteArray("[Default]\nLanguage=7\n") << 0 << chinese
                                      << QStringLiteral("   诊 断  ");
        QTest::newRow("not a number") << QByteArray("[Default]\nLanguage=abc\n") << 0 << chinese
                                      << QStringLiteral("   诊 断  ");
    }
    void storedLanguageChoosesTranslation()
    {
        QFETCH(QByteArray, ini);
        QFETCH(int, language);
        QFETCH(QString, title);
        QFETCH(QString, diagnosticButton);
        if (!ini.isEmpty())
            writeSettings(ini);
        MainWindow window;
        QCOMPARE(window.findChild<QComboBox *>("cmBox_laguSelect")->currentIndex(), language);
        QCOMPARE(languageIndex, language);
        QCOMPARE(window.windowTitle(), title);
        QCOMPARE(buttonText(window, "puBn_diag"), diagnosticButton);
    }

    void selectingEnglishStoresOne()
    {
        writeSettings("[0]\nLabel16=某公司\n");
        MainWindow window;
        window.findChild<QComboBox *>("cmBox_laguSelect")->setCurrentIndex(1);
        QCOMPARE(languageIndex, 1);
        QCOMPARE(window.windowTitle(), QStringLiteral("Diagnostic tool v3.0.6 -- Disconnected!"));
        QCOMPARE(buttonText(window, "puBn_about"), QStringLiteral("   About..."));
        QSettings settings(AppPaths::settingsFile(), QSettings::IniFormat);
        settings.setIniCodec("UTF-8");
        QCOMPARE(settings.value("Default/Language").toString(), QStringLiteral("1"));
        QCOMPARE(settings.value("0/Label16").toString(), QStringLiteral("某公司"));
    }

    void constructorLogsWithSourcePlace()
    {
        QTextEdit log(QStringLiteral("coutTextEdit"));
        {
            QDebugStream redirect(std::cout, &log);
            MainWindow window;
        }
        const QStringList lines = log.toPlainText().split('\n');
        const QRegularExpression form(
            QStringLiteral(R"(^\d\d:\d\d:\d\dapp/mainwindow\.cpp\d+MainWindow:  .*$)"));
        bool found = false;
        for (const QString &line : lines)
            found = found || form.match(line).hasMatch();
        QVERIFY2(found, qPrintable(log.toPlainText()));
    }

    void dragOnlyOnLowScreens_data()
    {
        QTest::addColumn<int>("screenHeight");
        QTest::addColumn<bool>("moves");
        QTest::newRow("768") << 768 << true;
        QTest::newRow("899") << 899 << true;
        QTest::newRow("900") << 900 << false;
        QTest::newRow("1080") << 1080 << false;
    }
    void dragOnlyOnLowScreens()
    {
        QFETCH(int, screenHeight);
        QFETCH(bool, moves);
        setScreenRectForTests([screenHeight](int) { return QRect(0, 0, 1600, screenHeight); });
        MainWindow window;
        window.move(100, 100);
        const QPoint start = window.pos();
        const QPoint grab(300, 300);
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(200, 200), QPointF(grab),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&window, &press);
        QMouseEvent move(QEvent::MouseMove, QPointF(230, 220), QPointF(grab + QPoint(30, 20)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&window, &move);
        QCOMPARE(window.pos(), moves ? start + QPoint(30, 20) : start);
    }

    void buttonsEnabledLeavesAboutAlone()
    {
        MainWindow window;
        window.setButtonsEnabled(false);
        for (const char *name : {"puBn_diag", "puBn_calibration", "puBn_tuio", "puBn_productInfo",
                                 "puBn_showSgn", "puBn_drawPoint"})
            QVERIFY2(!window.findChild<QPushButton *>(name)->isEnabled(), name);
        QVERIFY(window.findChild<QPushButton *>("puBn_about")->isEnabled());
        window.setButtonsEnabled(true);
        for (const char *name : {"puBn_diag", "puBn_productInfo", "puBn_showSgn",
                                 "puBn_calibration", "puBn_drawPoint", "puBn_tuio"})
            QVERIFY2(window.findChild<QPushButton *>(name)->isEnabled(), name);
    }

    void aboutButtonOpensOneAboutBox()
    {
        MainWindow window;
        auto *about = window.findChild<QPushButton *>("puBn_about");
        QTest::mouseClick(about, Qt::LeftButton);
        QVERIFY(aboutWindow);
        QVERIFY(aboutWindow->isVisible());
        QCOMPARE(aboutWindow->parent(), &window);
        subw_about *first = aboutWindow;
        aboutWindow->hide();
        QTest::mouseClick(about, Qt::LeftButton);
        QCOMPARE(aboutWindow.data(), first);
        QVERIFY(aboutWindow->isVisible());
    }

    void burstOfNoticesGivesOneScanAfterTheLast()
    {
        LinkedWindow linked;
        linked.rig.run(10);
        QCOMPARE(linked.counting.scans(), 1); // the scan at start
        QCOMPARE(linked.counting.scanTimes.front(), qint64(2));
        linked.rig.run(100);
        QCOMPARE(linked.counting.scans(), 1);

        // Notices 300 ms apart, each within the debounce time of the one before.
        const int codes[] = {DeviceArrived, DeviceRemoved, DeviceNodesChanged};
        qint64 lastNotice = -1;
        for (int code : codes) {
            if (lastNotice >= 0)
                linked.rig.run(300);
            lastNotice = linked.rig.windowClock.nowMs();
            linked.monitor.fire(code);
        }
        QCOMPARE(linked.counting.scans(), 1);
        linked.rig.runUntil([&] { return linked.counting.scans() >= 2; }, 3000);
        QCOMPARE(linked.counting.scans(), 2);
        // The scan waits out the debounce after the last notice, and no longer.
        QCOMPARE(linked.counting.scanTimes.back() - lastNotice, qint64(1000));
        linked.rig.run(300);
        QCOMPARE(linked.counting.scans(), 2);

        linked.monitor.fire(0x8001); // neither arrival, removal nor node change
        linked.rig.run(1300);
        QCOMPARE(linked.counting.scans(), 2);
    }

    void connectStepsOnlyWhenTheDeviceCountChanges()
    {
        LinkedWindow linked;
        std::shared_ptr<FrameSim> first = linked.frames.addFrame();
        // Probed, connected and queried: nothing else will touch the status text now.
        linked.rig.runUntil([] { return HIDSendThread->deviceReady.load() == 1; }, 10000);
        QCOMPARE(HIDSendThread->deviceReady.load(), 1);
        QCOMPARE(HIDSendThread->connected.load(), 1);
        const QString marker = QStringLiteral("untouched");

        // Same devices: neither step.
        HIDSendThread->linkStatusText = marker;
        QVERIFY(linked.noticeAndScan());
        QCOMPARE(HIDSendThread->linkStatusText, marker);

        // One frame replaced by another: the count stays, neither step.
        first->unplug();
        std::shared_ptr<FrameSim> second = linked.frames.addFrame();
        HIDSendThread->linkStatusText = marker;
        QVERIFY(linked.noticeAndScan());
        QCOMPARE(HIDSendThread->Devices.size(), std::size_t(1));
        QCOMPARE(HIDSendThread->linkStatusText, marker);
        linked.rig.runUntil([] { return HIDSendThread->connected.load() == 1; }, 10000);
        QCOMPARE(HIDSendThread->connected.load(), 1);
        // Connected comes at the open, before the frame has answered the probe: unplugged
        // earlier, the probe drops it and the scan would find the count unchanged.
        QVERIFY(linked.rig.runUntil(
            [] { return HIDSendThread->probeTimer == 0 && HIDSendThread->deviceReady; }, 10000));

        // The frame leaves: the count changes and the link is not connected.
        second->unplug();
        HIDSendThread->linkStatusText = marker;
        QVERIFY(linked.noticeAndScan());
        QCOMPARE(HIDSendThread->Devices.size(), std::size_t(0));
        QCOMPARE(HIDSendThread->connected.load(), 0);
        QVERIFY(HIDSendThread->linkStatusText != marker);
    }

    void closesWithoutRunningLink_data()
    {
        QTest::addColumn<bool>("withLink");
        QTest::newRow("no link") << false;
        QTest::newRow("link thread not started") << true;
    }
    void closesWithoutRunningLink()
    {
        QFETCH(bool, withLink);
        MainWindow window;
        SimulatedHidBackend frames{std::make_shared<RealSimClock>()};
        WindowLinkHooks hooks;
        if (withLink)
            HIDSendThread = new usbcommuncation(&frames, &hooks);
        window.show();
        // The close runs from the real event loop, as the program's quit does; no window rig
        // here, so the window's timers are real ones. The guard only ends a loop that hangs.
        QTimer::singleShot(0, &window, &QWidget::close);
        QTimer::singleShot(10000, [] { QCoreApplication::exit(99); });
        const int result = QCoreApplication::exec();
        delete HIDSendThread;
        HIDSendThread = nullptr;
        QCOMPARE(result, 0);
        QVERIFY(!window.isVisible());
    }

    void doubleClickWithoutLinkShrinksToMinimum()
    {
        MainWindow window;
        window.resize(1000, 700);
        QTest::mouseDClick(&window, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
        QCOMPARE(window.size(), window.minimumSize());
    }

    void tuioButtonOpensOneTuioWindow()
    {
        QStringList notices;
        setNoticeHandlerForTests([&](QWidget *, const QString &text) { notices << text; });
        LinkedWindow linked;
        QPushButton *tuio = linked.button("puBn_tuio");
        linked.connectFrame();
        QVERIFY(tuio->isEnabled());
        QCOMPARE(tuio->toolTip(), QString());
        QTest::mouseClick(tuio, Qt::LeftButton);
        QVERIFY(tuioWindow);
        QCOMPARE(tuioWindow->parent(), &linked.window);
        QVERIFY(tuioWindow->isVisible());
        // This system's services: without a service manager the window says so.
        QVERIFY(!notices.isEmpty());
        subw_tuio *first = tuioWindow;
        tuioWindow->hide();
        QTest::mouseClick(tuio, Qt::LeftButton);
        QCOMPARE(tuioWindow.data(), first);
        tuioWindow->hide();
        setNoticeHandlerForTests({});
    }

    void featureButtonsOpenTheirWindows()
    {
        QStringList notices;
        setNoticeHandlerForTests([&](QWidget *, const QString &text) { notices << text; });
        LinkedWindow linked;
        QVERIFY(linked.connectFrame());
        QCOMPARE(HIDSendThread->deviceReady.load(), 1);
        const QString model = QString::fromLatin1(LinkedWindow::frameModel);

        // The scan made the product information window, hidden; the button shows the same one.
        QVERIFY(productInfoWindow);
        QVERIFY(productInfoWindow->isHidden());
        subw_productInfo *info = productInfoWindow;
        linked.button("puBn_productInfo")->click();
        QCOMPARE(productInfoWindow.data(), info);
        QCOMPARE(productInfoWindow->parent(), &linked.window);
        QVERIFY(productInfoWindow->isVisible());
        linked.rig.runUntil(
            [&] { return field<QLineEdit>(info, "lineEdit_customType")->text() == model; }, 10000);
        QCOMPARE(field<QLineEdit>(info, "lineEdit_customType")->text(), model);
        productInfoWindow->hide();

        // The signal view takes the identity and the board counts through its peers.
        linked.button("puBn_showSgn")->click();
        QVERIFY(signalShowWindow);
        QCOMPARE(signalShowWindow->parent(), &linked.window);
        QVERIFY(signalShowWindow->isVisible());
        linked.rig.runUntil(
            [&] { return field<QLineEdit>(signalShowWindow, "lineEdit_type")->text() == model; },
            10000);
        QCOMPARE(field<QLineEdit>(signalShowWindow, "lineEdit_type")->text(), model);
        QVERIFY(productInfoWindow->xPcbCount > 0);
        const QString xBoards = QString::number(productInfoWindow->xPcbCount);
        linked.rig.runUntil(
            [&] { return field<QLineEdit>(signalShowWindow, "lineEdit_XBs")->text() == xBoards; },
            10000);
        QCOMPARE(field<QLineEdit>(signalShowWindow, "lineEdit_XBs")->text(), xBoards);
        subw_signalShow *view = signalShowWindow;
        signalShowWindow->hide();
        linked.button("puBn_showSgn")->click();
        QCOMPARE(signalShowWindow.data(), view);
        signalShowWindow->hide();

        // The self-test window opens cleared: no finished run, no lamps of the last one.
        linked.button("puBn_diag")->click();
        QVERIFY(diagnosticWindow);
        subw_diagnostic *diagnostic = diagnosticWindow;
        QCOMPARE(diagnosticWindow->parent(), &linked.window);
        QVERIFY(diagnosticWindow->isVisible());
        diagnosticWindow->hide();
        diagnosticWindow->pcbaCheckFinished = true;
        diagnosticWindow->reportClosed = true;
        const_cast<DiagnosticResult &>(diagnosticWindow->result()).resultCode = 3;
        linked.button("puBn_diag")->click();
        QCOMPARE(diagnosticWindow.data(), diagnostic);
        QVERIFY(diagnosticWindow->isVisible());
        QVERIFY(!diagnosticWindow->pcbaCheckFinished);
        QVERIFY(!diagnosticWindow->reportClosed);
        QCOMPARE(int(diagnosticWindow->result().resultCode), 0);
        // Its report names the frame from the link's device texts.
        QCOMPARE(diagnosticWindow->reportInput().modelText, model);
        diagnosticWindow->hide();

        // Calibration: enabled by the status query, without the unavailable note; its settings
        // window is made once, owned by the main window.
        QPushButton *calibration = linked.button("puBn_calibration");
        QVERIFY(calibration->isEnabled());
        QVERIFY(calibration->toolTip().isEmpty());
        QVERIFY(!calibrateConfWindow);
        calibration->click();
        QVERIFY(calibrateConfWindow);
        subw_calibrateConf *settings = calibrateConfWindow;
        QCOMPARE(calibrateConfWindow->parent(), &linked.window);
        QVERIFY(calibrateConfWindow->isVisible());
        calibrateConfWindow->hide();
        calibration->click();
        QCOMPARE(calibrateConfWindow.data(), settings);
        QVERIFY(calibrateConfWindow->isVisible());
        calibrateConfWindow->hide();
    }

    // The draw test's button opens it full screen and on its own; the link then hands it the
    // frame's touches, which it draws; closing it ends the draw mode.
    void drawTestButtonOpensTheDrawTest()
    {
        setNoticeHandlerForTests([](QWidget *, const QString &) {});
        LinkedWindow linked;
        std::shared_ptr<FrameSim> frame;
        QVERIFY(linked.connectFrame(&frame));
        QCOMPARE(HIDSendThread->deviceReady.load(), 1);
        QPushButton *button = linked.button("puBn_drawPoint");
        QVERIFY(button->isEnabled());
        QVERIFY(button->toolTip().isEmpty());
        QVERIFY(!linked.hooks.drawWindowExists());

        button->click();
        QVERIFY(drawWindow);
        QVERIFY(linked.hooks.drawWindowExists());
        QVERIFY(drawWindow->isVisible());
        QVERIFY(drawWindow->isFullScreen());
        QVERIFY(!drawWindow->parent());
        QVERIFY(linked.rig.runUntil(
            [&] { return frame->reportMode() == FrameSim::ReportMode::Draw; }));

        // The window takes the screen's size after the show; the canvas follows it.
        QCoreApplication::processEvents();
        const QSize screen = drawWindow->screen()->geometry().size();
        QCOMPARE(drawWindow->canvas.size(), screen);
        frame->press(8192, 8192, 1, 400, 1600, 1600);
        const QPoint centre(screen.width() / 4, screen.height() / 4);
        QVERIFY(linked.rig.runUntil([&] {
            return drawWindow->canvas.toImage().pixel(centre) == QColor(Qt::red).rgb();
        }));

        QTest::keyClick(drawWindow, Qt::Key_Escape);
        QVERIFY(!drawWindow->isVisible());
        QVERIFY(linked.rig.runUntil(
            [&] { return frame->reportMode() == FrameSim::ReportMode::Off; }));
        subw_draw *first = drawWindow;
        button->click();
        QCOMPARE(drawWindow.data(), first);
        QVERIFY(drawWindow->isVisible());
        drawWindow->hide();
    }

    // On the simulated frame a left-button press on a window that takes touches is a touch of
    // the frame, read by the link where it was pressed.
    void mouseTouchesTheSimulatedFrame()
    {
        SimulatedLinkRig<> rig;
        rig.backend.addFrame();
        routeMouseTouches(rig.backend);
        QVERIFY(rig.connect());
        QWidget window;
        window.setGeometry(0, 0, 400, 300);
        attachPointerTouches(&window);
        window.show();
        const QPoint at(200, 150);
        QTest::mousePress(&window, Qt::LeftButton, {}, at);
        rig.run(40);
        setPointerTouchTarget(nullptr);
        QCOMPARE(int(rig.link.touchPointCount), 1);
        QCOMPARE(QPoint(rig.link.touchPoints[0].x, rig.link.touchPoints[0].y),
                 frameCoordinates(window.mapToGlobal(at), window.screen()->geometry()));
        QCOMPARE(rig.link.touchPoints[0].status, 9u);
    }

    void scanRefreshesShownDeviceList()
    {
        setNoticeHandlerForTests([](QWidget *, const QString &) {});
        LinkedWindow linked;
        QVERIFY(linked.connectFrame());
        linked.button("puBn_productInfo")->click();
        auto *devices = field<QComboBox>(productInfoWindow, "cmbx_devices");
        linked.rig.runUntil([&] { return devices->count() >= 1; }, 5000);
        QCOMPARE(devices->count(), 1);

        // Shown: the scan refills its list (which enumerates the devices once more).
        std::shared_ptr<FrameSim> second = linked.frames.addFrame();
        const int scans = linked.counting.scans();
        linked.monitor.fire(DeviceArrived);
        QVERIFY(linked.rig.runUntil([&] { return linked.counting.scans() >= scans + 2; }, 5000));
        QCOMPARE(devices->count(), 2);

        // Hidden: its list stays as it was.
        productInfoWindow->hide();
        second->unplug();
        QVERIFY(linked.noticeAndScan());
        linked.rig.runUntil([] { return HIDSendThread->Devices.size() <= 1; }, 5000);
        QCOMPARE(int(HIDSendThread->Devices.size()), 1);
        QCOMPARE(devices->count(), 2);
    }

    void hooksReachTheWindows()
    {
        setNoticeHandlerForTests([](QWidget *, const QString &) {});
        LinkedWindow linked;
        std::shared_ptr<FrameSim> frame;
        QVERIFY(linked.connectFrame(&frame));
        QCOMPARE(HIDSendThread->deviceReady.load(), 1);

        // The status query's gain records reached the gain table the link made for them.
        QVERIFY(linked.hooks.gainTableExists());
        QCOMPARE(gainTableDialog->recordTable()->item(0, 1)->text(), QStringLiteral("6"));
        // And its board rows follow the product information window's board list.
        QCOMPARE(gainTableDialog->boardTable()->rowCount(),
                 productInfoWindow->xPcbCount + productInfoWindow->yPcbCount);

        // Recording switch and log file name go to the signal view.
        QVERIFY(!linked.hooks.signalViewLogOn());
        linked.button("puBn_showSgn")->click();
        QVERIFY(!linked.hooks.signalViewLogOn());
        signalShowWindow->logOn = 1;
        QVERIFY(linked.hooks.signalViewLogOn());
        linked.hooks.showLogFileName(QStringLiteral("/tmp/ad.log"));
        QVERIFY(field<QLabel>(signalShowWindow, "label_logOnFileName")->text().endsWith("/tmp/ad.log"));
        signalShowWindow->logOn = 0;
        signalShowWindow->hide();

        // The self-test target: none while idle, the window's result while its check runs, and
        // the link's evaluation of the streamed frames lands there.
        QVERIFY(!linked.hooks.diagnosticTarget());
        linked.button("puBn_diag")->click();
        const qint64 shown = linked.rig.windowClock.nowMs();
        QVERIFY(!linked.hooks.diagnosticTarget());
        diagnosticWindow->resetDiagnosticState();
        // The window's own countdown: five 1000 ms ticks, then the check starts.
        QVERIFY(diagnosticWindow->countdownRunning());
        QVERIFY(linked.rig.runUntil([] { return diagnosticWindow->checkRunning(); }, 6000));
        QCOMPARE(linked.rig.windowClock.nowMs() - shown, qint64(5000));
        QCOMPARE(linked.hooks.diagnosticTarget(), &diagnosticWindow->result());
        QVERIFY(linked.rig.runUntil([] { return diagnosticWindow->result().resultsArrived; }, 10000));
        diagnosticWindow->hide();
        QVERIFY(!linked.hooks.diagnosticTarget());

        // The frame leaves: the disconnect step reaches the gain table.
        auto *runState = field<QLabel>(gainTableDialog, "label_runSta");
        runState->clear();
        frame->unplug();
        QVERIFY(linked.noticeAndScan());
        QCOMPARE(HIDSendThread->connected.load(), 0);
        QCOMPARE(runState->text(), QStringLiteral("设备未连接"));
    }

    void translationFileFollowsLanguage_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("file");
        QTest::newRow("Simplified Chinese") << 0 << QStringLiteral("/lan/cns.qm");
        QTest::newRow("English") << 1 << QStringLiteral("/lan/en.qm");
        QTest::newRow("Traditional Chinese") << 2 << QStringLiteral("/lan/cnt.qm");
    }
    void translationFileFollowsLanguage()
    {
        QFETCH(int, language);
        QFETCH(QString, file);
        MainWindow window;
        window.findChild<QComboBox *>("cmBox_laguSelect")->setCurrentIndex(language);
        WindowLinkHooks hooks;
        QCOMPARE(hooks.translationFile(), AppPaths::appDir() + file);
        QVERIFY(QFile::exists(hooks.translationFile()));
    }

    void linkTextsFollowTheLanguage()
    {
        // English selected before the frame comes: the link's decoded run state is English.
        writeSettings("[Default]\nLanguage=1\n");
        setNoticeHandlerForTests([](QWidget *, const QString &) {});
        LinkedWindow linked;
        QVERIFY(linked.connectFrame());
        QCOMPARE(languageIndex, 1);
        QVERIFY(!HIDSendThread->runStateText.isEmpty());
        for (const QChar c : HIDSendThread->runStateText)
            QVERIFY2(c.unicode() < 0x80, qPrintable(HIDSendThread->runStateText));
        QVERIFY(linked.window.windowTitle().endsWith(QStringLiteral("Connected!")));
    }

    void hooksReachMainWindowAndBoxes()
    {
        MainWindow window;
        WindowLinkHooks hooks;
        hooks.setButtonsEnabled(false);
        QVERIFY(!window.findChild<QPushButton *>("puBn_showSgn")->isEnabled());
        hooks.setButtonsEnabled(true);
        QVERIFY(window.findChild<QPushButton *>("puBn_showSgn")->isEnabled());

        QStringList shown;
        setNoticeHandlerForTests([&](QWidget *parent, const QString &text) {
            QVERIFY(!parent);
            shown << text;
        });
        hooks.showNotice(QStringLiteral("InvalidParam"), LinkHooks::NoticeKind::About);
        hooks.showNotice(QStringLiteral("log creat error!"), LinkHooks::NoticeKind::InformationOk);
        setNoticeHandlerForTests({});
        QCOMPARE(shown, (QStringList{"InvalidParam", "log creat error!"}));
    }

    void hooksPassTouchFramesToTheShownTargetWindow()
    {
        WindowLinkHooks hooks;
        TouchPoint point;
        point.x = 100;
        point.y = 200;
        point.id = 1;
        point.status = 9;
        hooks.calibrationPushTouchFrame(1, &point); // no target window: nobody takes it
        subw_calibrate target;
        calibrateWindow = &target;
        hooks.calibrationPushTouchFrame(1, &point);
        QCOMPARE(target.captureMachine().pendingFrames(), 0);
        target.show();
        hooks.calibrationPushTouchFrame(1, &point);
        QCOMPARE(target.captureMachine().pendingFrames(), 1);
        target.hide();
        hooks.calibrationPushTouchFrame(1, &point);
        QCOMPARE(target.captureMachine().pendingFrames(), 1);
        calibrateWindow = nullptr;
    }
};

QTEST_MAIN(tst_mainwindow)
#include "tst_mainwindow.moc"
