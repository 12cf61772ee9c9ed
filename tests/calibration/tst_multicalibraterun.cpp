// The multi-area run and re-download over the real link and the simulated frame: the frame's
// touches follow the target window's current target through a distortion of each area, the
// capture ticks and the frame's clock are driven from a timer inside the windows' modal loops,
// and the block the frame commits is read back from its flash.

#include "calibration/subdialog_orientation.h"
#include "calibration/subw_calibrate.h"
#include "calibration/subw_calibrateconf.h"
#include "calibration/subw_multicalibrate.h"
#include "platform/displayinfo.h"
#include "windowkit/globals.h"
#include "windowkit/windowsupport.h"
#include "windowkit/windowtimer.h"

#include "support/blockfields.h"
#include "support/calibrationlinkhooks.h"
#include "support/simulatedlinkrig.h"

#include <QComboBox>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QtEndian>
#include <QtTest>

#include <cmath>

namespace {
// Where the frame sees a finger on a target: touch = D(target), one affine D per area.
struct Distortion
{
    double a, b, c, d, e, f;
    QPointF touchOf(double x, double y) const { return {a * x + b * y + c, d * x + e * y + f}; }
};
const Distortion distortions[2] = {{0.9, 0.02, 900, -0.01, 1.05, -400},
                                   {0.95, 0.0, 1000, 0.0, 0.97, 500}};

constexpr int captureTickMs = 30; // frame time between two capture ticks: three touch frames
constexpr int targetWindowLimitMs = 60000; // a capture that takes longer is abandoned with Esc

// Counts the shows of the target window, one per area it calibrates, and calls `hidden` when
// it hides (an area's capture has ended).
class ShowCounter : public QObject
{
public:
    int shows = 0;
    std::function<void()> hidden;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!qobject_cast<subw_calibrate *>(watched))
            return false;
        if (event->type() == QEvent::Show)
            ++shows;
        else if (event->type() == QEvent::Hide && hidden)
            hidden();
        return false;
    }
};

const QString orientationBox = QStringLiteral("(orientation dialog)");

// A connected frame, the multi-area window shown on a 1920 x 1080 screen, and the driver that
// plays the technician inside the modal loops.
struct RunBench
{
    // The windows' timers wait on it: the capture and progress ticks come from the driver.
    ManualWindowClock clock;
    SimulatedLinkRig<CalibrationLinkHooks> rig;
    std::shared_ptr<FrameSim> frame;
    FakeDisplayInfo display;
    subw_calibrateConf settings{nullptr, &display};
    subw_multiCalibrate window;
    QStringList notices;
    QList<QWidget *> noticeParents;
    QStringList boxes; // the notices and the orientation dialog, in the order they came up
    QTimer driver;
    bool connected = false;
    ShowCounter targetShows;
    int escInArea = -1; // leave the target window of this area with Esc
    int firstTouchOffsetInArea1 = 0; // frame units away from the area's distortion
    int dialogDirection = -1;
    qint64 shownAtMs = 0;
    int lastShow = 0;

    explicit RunBench(const FrameSim::DeviceProfile &profile = FrameSim::DeviceProfile::standard())
    {
        setScreenRectForTests([](int) { return QRect(0, 0, 1920, 1080); });
        frame = rig.backend.addFrame();
        frame->setProfile(profile);
        HIDSendThread = &rig.link;
        calibrateConfWindow = &settings;
        setNoticeHandlerForTests([this](QWidget *parent, const QString &text) {
            notices << text;
            noticeParents << parent;
            boxes << text;
        });
        connected = rig.connect();
        frame->setTouchSource([this](qint64) { return touches(); });
        driver.setInterval(0);
        QObject::connect(&driver, &QTimer::timeout, [this] { drive(); });
        driver.start();
        qApp->installEventFilter(&targetShows);
        // Opened from the settings window, as the program does.
        settings.show();
        window.show();
    }

    ~RunBench()
    {
        driver.stop();
        qApp->removeEventFilter(&targetShows);
        frame->setTouchSource({});
        window.hide();
        settings.hide();
        delete calibrateWindow.data();
        delete orientationDialog.data();
        calibrateConfWindow = nullptr;
        HIDSendThread = nullptr;
        setNoticeHandlerForTests({});
        setScreenRectForTests({});
    }

    // The area whose targets are up: areas are side by side, A2 starts 720 pixels in.
    static int currentArea() { return calibrationArea.x > 0 ? 1 : 0; }

    std::vector<FrameSim::TouchReport> touches() const
    {
        if (!calibrateWindow || calibrateWindow->isHidden())
            return {};
        const int point = calibrateWindow->captureMachine().currentPoint;
        if (point >= calibrationCapture.count)
            return {};
        const CalibrationPoint &target = calibrationCapture.points[size_t(point)];
        QPointF touch = distortions[currentArea()].touchOf(target.targetX, target.targetY);
        if (currentArea() == 1 && point == 0)
            touch.rx() += firstTouchOffsetInArea1;
        FrameSim::TouchReport report;
        report.x = quint16(std::lround(touch.x()));
        report.y = quint16(std::lround(touch.y()));
        report.width = report.height = 120;
        report.id = quint8(1 + point + 20 * currentArea()); // a new finger for each target
        report.status = 9;
        return {report};
    }

    void drive()
    {
        if (orientationDialog && orientationDialog->isVisible()) {
            boxes << orientationBox;
            if (dialogDirection >= 0)
                orientationDialog->findChild<QComboBox *>("comboBox_displayDir")
                    ->setCurrentIndex(dialogDirection);
            orientationDialog->accept();
            return;
        }
        if (!calibrateWindow || !calibrateWindow->isVisible())
            return;
        if (targetShows.shows != lastShow) {
            lastShow = targetShows.shows;
            shownAtMs = rig.elapsedMs;
        }
        if (currentArea() == escInArea || rig.elapsedMs - shownAtMs > targetWindowLimitMs) {
            QTest::keyClick(calibrateWindow.data(), Qt::Key_Escape);
            return;
        }
        rig.run(SimulatedLinkRig<CalibrationLinkHooks>::tickMs);
        if (rig.elapsedMs % captureTickMs == 0)
            calibrateWindow->capturePointStep();
    }

    void click(const char *name) { window.findChild<QPushButton *>(name)->click(); }

    void removeEveryArea()
    {
        auto *table = window.findChild<QTableView *>("tableView_grid");
        while (window.areaModel()->rowCount() > 0) {
            table->setCurrentIndex(window.areaModel()->index(0, 1));
            click("pushButton_remove");
        }
    }

    // The blocks the frame committed, after the download's progress ticks have run to its end.
    std::vector<FrameSim::BlockEvent> committedBlocks()
    {
        for (int t = 0; t < 5000 && settings.downloadTimer.isActive(); t += 100) {
            rig.run(100);
            settings.downloadStep();
        }
        rig.run(100);
        std::vector<FrameSim::BlockEvent> committed;
        for (const FrameSim::BlockEvent &event : frame->blockEvents())
            if (event.kind == FrameSim::BlockEvent::Committed)
                committed.push_back(event);
        return committed;
    }

    QByteArray calibrationFlash() const
    {
        return frame->flash(rig.link.flashMap.calibrationAddress, 2048);
    }

    // Coefficient set `area` of the flash maps each distorted target back onto the target.
    bool setUndoesDistortion(const QByteArray &flash, int area) const
    {
        float k[6];
        for (int j = 0; j < 6; ++j)
            k[j] = floatAt(flash, 14 + 32 * area + 4 * j);
        const double left = area == 0 ? 1000 : 13000;
        for (const QPointF &target : {QPointF(left, 2000), QPointF(left + 8000, 30000),
                                      QPointF(left + 4000, 16000)}) {
            const QPointF touch = distortions[area].touchOf(target.x(), target.y());
            const double x = k[0] * touch.x() + k[1] * touch.y() + k[2];
            const double y = k[3] * touch.x() + k[4] * touch.y() + k[5];
            if (std::abs(x - target.x()) > 4 || std::abs(y - target.y()) > 4) {
                qWarning("area %d maps (%g, %g) to (%g, %g)", area, target.x(), target.y(), x, y);
                return false;
            }
        }
        return true;
    }
};

const QString largeErrorAdvice = QStringLiteral("误差较大！建议重新校准！");

const QString defaultRangeText = QStringLiteral("触摸坐标范围：(0,0) to (32767,32767)\n"
                                                "0: x0=0, y0=0, x1=12288, y1=32768\n"
                                                "1: x0=12288, y0=0, x1=32768, y1=32768\n");
} // namespace

class tst_multicalibraterun : public QObject
{
    Q_OBJECT
private slots:
    void init() { firstResizePending = false; }
    void cleanup() { languageIndex = 0; }

    void twoAreaRunWritesTheMultiAreaBlock()
    {
        RunBench bench;
        QVERIFY(bench.connected);
        bench.click("pushButton_start");
        QCOMPARE(bench.targetShows.shows, 2);
        QCOMPARE(bench.notices.size(), 2);
        QCOMPARE(bench.notices[0], defaultRangeText);
        const QString report = bench.notices[1];
        QVERIFY2(QRegularExpression("^\n区域0: 平均误差:[0-9.e-]+像素 / [0-9.e-]+mm\n"
                                    "\n区域1: 平均误差:[0-9.e-]+像素 / [0-9.e-]+mm\n$")
                     .match(report)
                     .hasMatch(),
                 qPrintable(report));
        QVERIFY(bench.window.capturesStored);

        const std::vector<FrameSim::BlockEvent> blocks = bench.committedBlocks();
        QCOMPARE(int(blocks.size()), 1);
        QCOMPARE(blocks[0].type, quint8(7));
        QCOMPARE(blocks[0].address, bench.rig.link.flashMap.calibrationAddress);
        const QByteArray flash = bench.calibrationFlash();
        const quint32 mode = qFromLittleEndian<quint32>(flash.constData());
        QCOMPARE(mode & 0x7, quint32(0x5));
        QCOMPARE(quint8(flash[4]), quint8(2));
        const float layout[6] = {9200.0f, 2819.0f, 8621.6f, 2819.0f, 216.9f, 0.0f};
        for (int i = 0; i < 6; ++i)
            QCOMPARE(floatAt(flash, 822 + 4 * i), layout[i]);
        QCOMPARE(qFromLittleEndian<qint32>(flash.constData() + 846), 2);
        QCOMPARE(rectAt(flash, 850), (std::array<qint32, 4>{0, 0, 12288, 32768}));
        QCOMPARE(rectAt(flash, 866), (std::array<qint32, 4>{12288, 0, 32768, 32768}));
        QCOMPARE(rectAt(flash, 806), (std::array<qint32, 4>{0, 0, 32767, 32767}));
        QVERIFY(bench.setUndoesDistortion(flash, 0));
        QVERIFY(bench.setUndoesDistortion(flash, 1));
    }

    void escInTheSecondAreaWritesNothing()
    {
        RunBench bench;
        QVERIFY(bench.connected);
        bench.escInArea = 1;
        bench.click("pushButton_start");
        QCOMPARE(bench.targetShows.shows, 2);
        QCOMPARE(bench.notices.size(), 1);
        QVERIFY2(bench.notices[0].startsWith("\n区域0: ") && !bench.notices[0].contains("区域1"),
                 qPrintable(bench.notices[0]));
        QVERIFY(!bench.window.capturesStored);
        QVERIFY(bench.committedBlocks().empty());
        QVERIFY(!calibrationCapture.complete());
        QVERIFY(bench.window.areaCaptures[0].complete());
    }

    // With every area deleted there is nothing to calibrate: no block of no areas goes out.
    void noAreasNoRun_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("runFirst");
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("notice");
        QTest::newRow("run") << "pushButton_start" << false << 0 << "没有校准区域！";
        QTest::newRow("run, English")
            << "pushButton_start" << false << 1 << "No calibration areas!";
        QTest::newRow("run, Traditional Chinese")
            << "pushButton_start" << false << 2 << "沒有校準區域！";
        QTest::newRow("re-download after a run")
            << "pushButton_changeOrientation" << true << 0 << "没有校准区域！";
        QTest::newRow("re-download without a run")
            << "pushButton_changeOrientation" << false << 0 << "没有校准区域！";
    }

    void noAreasNoRun()
    {
        QFETCH(QString, button);
        QFETCH(bool, runFirst);
        QFETCH(int, language);
        QFETCH(QString, notice);
        RunBench bench;
        QVERIFY(bench.connected);
        if (runFirst) {
            bench.click("pushButton_start");
            QCOMPARE(int(bench.committedBlocks().size()), 1);
        }
        const size_t blocks = bench.frame->blockEvents().size();
        const int shows = bench.targetShows.shows;
        bench.removeEveryArea();
        QCOMPARE(bench.window.layout.areas, 0);
        bench.notices.clear();
        bench.noticeParents.clear();
        bench.boxes.clear();
        bench.frame->clearReceived();

        languageIndex = language;
        bench.click(qPrintable(button));
        languageIndex = 0;
        // Refused before anything is asked: the re-download shows no orientation dialog.
        QCOMPARE(bench.boxes, QStringList{notice + noticeBlanks});
        QCOMPARE(bench.noticeParents.first(), &bench.window);
        QCOMPARE(bench.targetShows.shows, shows);
        QVERIFY(!bench.settings.downloadTimer.isActive());
        bench.rig.run(500);
        QCOMPARE(bench.frame->blockEvents().size(), blocks);
        QCOMPARE(bench.frame->receivedCount(0x21), 0); // no report-mode change either
    }

    // The device checks speak from the multi-area window, over which the technician works.
    void deviceChecksOnTheMultiAreaWindow_data()
    {
        QTest::addColumn<bool>("oldFirmware");
        QTest::addColumn<QString>("notice");
        QTest::newRow("no frame") << false << "设备未连接";
        QTest::newRow("old firmware") << true << "固件版本太低，不支持该功能。";
    }

    void deviceChecksOnTheMultiAreaWindow()
    {
        QFETCH(bool, oldFirmware);
        QFETCH(QString, notice);
        RunBench bench(oldFirmware ? FrameSim::DeviceProfile::bootCode25()
                                   : FrameSim::DeviceProfile::standard());
        QVERIFY(bench.connected);
        if (!oldFirmware) {
            bench.frame->unplug();
            bench.rig.link.refreshDevices(); // the device monitor's scan
            QVERIFY(bench.rig.runUntil([&] { return !bench.rig.link.connected; }));
        }
        bench.click("pushButton_start");
        QCOMPARE(bench.notices, QStringList{notice + noticeBlanks});
        QCOMPARE(bench.noticeParents.first(), &bench.window);
        QCOMPARE(bench.targetShows.shows, 0);
    }

    // Another block write still runs when the last area is done: the busy note comes from the
    // multi-area window, the report follows, and the block waits in the settings window.
    void busyLinkAtTheEndOfTheRun()
    {
        RunBench bench;
        QVERIFY(bench.connected);
        std::array<quint8, CALIBRATION_IMAGE_SIZE> otherImage{};
        BlockWriteHeader otherHeader;
        otherHeader.flashAddress = bench.rig.link.flashMap.calibrationAddress;
        const quint32 size = bench.rig.link.flashMap.calibrationSize;
        QVERIFY(buildCalibrationImage(CalibrationBlock::restoreDefault(), size, otherImage.data()));
        bool otherWriteStarted = false;
        bench.targetShows.hidden = [&] {
            if (bench.targetShows.shows == 2)
                otherWriteStarted = bench.rig.link.startBulkWrite(
                    1, int(size), otherImage.data(), int(otherImage.size()), &otherHeader)
                                        .has_value();
        };
        const auto image = bench.settings.calibrationImage;
        bench.click("pushButton_start");
        bench.targetShows.hidden = nullptr;
        QVERIFY(otherWriteStarted);
        QCOMPARE(bench.notices.size(), 3);
        QCOMPARE(bench.notices[0], defaultRangeText);
        QCOMPARE(bench.notices[1], QStringLiteral("设备忙，请稍后再试！") + noticeBlanks);
        QCOMPARE(bench.noticeParents[1], &bench.window);
        QVERIFY2(bench.notices[2].startsWith(QStringLiteral("\n区域0: ")),
                 qPrintable(bench.notices[2]));
        QVERIFY(bench.settings.calibrationImage == image);
        QVERIFY(!bench.settings.downloadTimer.isActive());
        const CalibrationBlock &kept = bench.settings.calibrationBlock;
        QCOMPARE(kept.mode & CALIBRATION_MODE_MULTI_AREA, CALIBRATION_MODE_MULTI_AREA);
        QCOMPARE(kept.layout.areas, 2);
        QCOMPARE(kept.areaRect[1], (std::array<qint32, 4>{12288, 0, 32768, 32768}));
    }

    // The advice to calibrate again follows each area's millimetres.
    void largeErrorAdvisedForItsAreaOnly()
    {
        RunBench bench;
        QVERIFY(bench.connected);
        bench.firstTouchOffsetInArea1 = 1500;
        bench.click("pushButton_start");
        QCOMPARE(bench.notices.size(), 2);
        const QString report = bench.notices[1];
        const QRegularExpressionMatch match =
            QRegularExpression(
                QStringLiteral("^\n区域0: 平均误差:[0-9.e-]+像素 / ([0-9.e-]+)mm\n"
                               "\n区域1: 平均误差:[0-9.e-]+像素 / ([0-9.e-]+)mm\n(.*)$"))
                .match(report);
        QVERIFY2(match.hasMatch(), qPrintable(report));
        QVERIFY(match.captured(1).toDouble() <= 3.0);
        QVERIFY(match.captured(2).toDouble() > 3.0);
        QCOMPARE(match.captured(3), largeErrorAdvice);
    }

    void reDownloadWithoutARun()
    {
        RunBench bench;
        bench.click("pushButton_changeOrientation");
        QCOMPARE(bench.boxes, (QStringList{orientationBox, "无校准数据，请先校准！       "}));
        QCOMPARE(bench.targetShows.shows, 0);
        QVERIFY(bench.committedBlocks().empty());
    }

    void reDownloadTurnsTheRectanglesWithoutTargets()
    {
        RunBench bench;
        QVERIFY(bench.connected);
        bench.click("pushButton_start");
        QCOMPARE(int(bench.committedBlocks().size()), 1);
        const QByteArray first = bench.calibrationFlash();
        bench.notices.clear();

        bench.dialogDirection = 2;
        bench.click("pushButton_changeOrientation");
        QCOMPARE(calibrateConfWindow->comboBox_displayDir->currentIndex(), 2);
        QCOMPARE(bench.targetShows.shows, 2);
        QCOMPARE(bench.notices.size(), 2);
        QVERIFY(bench.notices[0].contains("0: x0=20480, y0=0, x1=32768, y1=32768\n"));
        QVERIFY2(bench.notices[1].startsWith("\n区域0: 平均误差: "), qPrintable(bench.notices[1]));
        QCOMPARE(int(bench.committedBlocks().size()), 2);
        const QByteArray flash = bench.calibrationFlash();
        QCOMPARE(rectAt(flash, 850), (std::array<qint32, 4>{20480, 0, 32768, 32768}));
        QCOMPARE(rectAt(flash, 866), (std::array<qint32, 4>{0, 0, 20480, 32768}));
        // The targets turn with the picture, so the sets differ from the run's.
        QVERIFY(flash.mid(14, 24) != first.mid(14, 24));
    }
};

QTEST_MAIN(tst_multicalibraterun)
#include "tst_multicalibraterun.moc"
