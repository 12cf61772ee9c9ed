// The self-test window over the real link and the simulated frame. The countdown and check
// ticks are driven directly; between them the rig moves the frame's clock and lets the link read.

#include "windowkit/globals.h"
#include "windowkit/windowsupport.h"
#include "link/addatastore.h"
#include "views/subdialog_report.h"
#include "views/subw_diagnostic.h"
#include "widgets/nwidgetdiagpix.h"

#include "support/simulatedlinkrig.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

// Lets SignalScenario be used as a QTest data column type in verdictAndLampLines_data.
Q_DECLARE_METATYPE(SignalScenario)

namespace {
constexpr int checkTickMs = 300; // frame time between two check ticks; 15 frames at 50 a second

// A fixed clock makes the report name predictable. With this time the report is
// PCBA_Report_20220307_090502.txt, and the milliseconds do not appear in the name.
QDateTime fixedTime()
{
    return QDateTime(QDate(2022, 3, 7), QTime(9, 5, 2, 37));
}

// The link reaches the self-test window as the application's hooks do. The draw test exists and
// is not active, so connecting leaves the report mode alone: the modes the frame sees are the
// self-test's own.
class SelfTestLinkHooks : public RecordingLinkHooks
{
public:
    SelfTestLinkHooks() { drawExists = true; }
    DiagnosticResult *diagnosticTarget() override
    {
        // Forwards to whatever window the global points at, and gives null once cleanup has
        // cleared it.
        return diagnosticWindow ? diagnosticWindow->diagnosticTarget() : nullptr;
    }
    // The device texts in the chosen language, as the application's hooks give them.
    QString translationFile() const override { return ::translationFile(languageIndex); }
};

// A frame connected through the link's scan, probe and status query, the window, a working
// directory and a fixed clock for the report.
struct Bench
{
    QTemporaryDir dir;
    // The rig must be declared before frame because frame is built from rig.backend in the
    // initialiser list.
    SimulatedLinkRig<SelfTestLinkHooks> rig;
    std::shared_ptr<FrameSim> frame;
    subw_diagnostic window;
    QStringList notices;
    // Result of rig.connect(). The silent-frame test expects it to be false.
    bool connected = false;

    // The Frame shape adds a full frame; any other shape adds a bare interface of that shape, such
    // as the silent frame.
    explicit Bench(FrameSim::InterfaceShape shape = FrameSim::InterfaceShape::Frame)
        : frame(shape == FrameSim::InterfaceShape::Frame ? rig.backend.addFrame()
                                                         : rig.backend.addInterface(shape))
    {
        HIDSendThread = &rig.link;
        diagnosticWindow = &window;
        // Reports go under the temporary folder and are stamped with fixedTime.
        window.setReportWriter(PcbaReportWriter(fixedTime, dir.path()));
        setNoticeHandlerForTests([this](QWidget *, const QString &text) { notices << text; });
        connected = rig.connect();
        // Clears what the frame received during connect, so modeCommands sees only the commands
        // the window sends.
        frame->clearReceived();
    }

    ~Bench()
    {
        // The window is hidden while HIDSendThread still points at the link, so whatever the hide
        // sends can still reach the rig before the link global is cleared.
        window.hide();
        HIDSendThread = nullptr;
        // The global reportDialog is set once the report button has opened the viewer; it is
        // deleted here so the next test starts without one.
        if (reportDialog)
            delete reportDialog.data();
        setNoticeHandlerForTests({});
    }

    void setSignal(SignalScenario scenario, int axis = 0, int lamp = 10)
    {
        SignalSettings signal;
        signal.scenario = scenario;
        signal.axis = axis;
        signal.lamp = lamp;
        frame->setSignal(signal);
    }

    QString text() const { return window.findChild<QTextEdit *>("textEdit_info")->toPlainText(); }
    QPushButton *button(const char *name) const { return window.findChild<QPushButton *>(name); }
    NWidgetDiagPix *picture() const { return window.findChild<NWidgetDiagPix *>("widget"); }
    void tickReportBox(bool on) { window.findChild<QCheckBox *>("checkBox_report")->setChecked(on); }

    // Five countdown steps: the first four show 3, 2, 1 and 0, and the fifth starts the check, as
    // countdownCheckAndStreamCommands traces.
    void countdown()
    {
        for (int tick = 0; tick < 5; ++tick)
            window.countdownStep(true);
    }

    // Each tick first lets 300 ms of frames through the rig. The third tick ends the run, and the
    // last 20 ms lets the stream-off command go out.
    void check()
    {
        for (int tick = 0; tick < 3; ++tick) {
            rig.run(checkTickMs);
            window.checkTick();
        }
        rig.run(20); // the stream-off command goes out
    }

    // A whole run from the show: countdown, three seconds of frames, report.
    void showAndRun()
    {
        window.show();
        countdown();
        check();
    }

    QStringList visibleLabelTexts() const
    {
        QStringList texts;
        // Only the window's own labels count, not labels nested inside child widgets, and blank or
        // hidden ones are skipped.
        for (QLabel *label : window.findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly))
            if (label->isVisible() && !label->text().isEmpty())
                texts << label->text();
        return texts;
    }

    QImage pictureImage() const
    {
        const NWidgetDiagPix *widget = picture();
        // An empty image stands for "no picture shown": either it is hidden or none has been drawn
        // yet.
        if (widget->pictureHidden || !widget->picture)
            return QImage();
        return widget->picture->toImage();
    }

    // The first payload byte of every set-mode command (0x21) the frame received, in order:
    // 0x04 AD stream, 0x00 off.
    QList<int> modeCommands() const
    {
        QList<int> modes;
        for (const FrameSim::ReceivedReport &report : frame->received())
            if (report.bytes.size() > 2 && quint8(report.bytes[1]) == 0x21)
                modes << quint8(report.bytes[2]);
        return modes;
    }
};

bool isRed(QRgb pixel)
{
    return qRed(pixel) > 200 && qGreen(pixel) < 60 && qBlue(pixel) < 60;
}

bool isGreen(QRgb pixel)
{
    return qGreen(pixel) > 200 && qRed(pixel) < 60 && qBlue(pixel) < 60;
}

// Samples two pixels right and down from a mark's top-left corner, inside the mark rather than on
// its first row or column.
QRgb pixelAt(const QImage &image, const QPoint &topLeft)
{
    return image.pixel(topLeft + QPoint(2, 2));
}
} // namespace

class tst_subw_diagnostic : public QObject
{
    Q_OBJECT
private slots:
    // Runs after every test function. The Bench destructor leaves diagnosticWindow set and
    // reportFileMatchesGolden changes languageIndex, so both are reset here.
    void cleanup()
    {
        diagnosticWindow = nullptr;
        languageIndex = 0;
    }

    void countdownCheckAndStreamCommands()
    {
        Bench bench;
        QVERIFY(bench.connected);
        bench.window.show();
        QCOMPARE(bench.text(), QStringLiteral("请清空触摸框内遮挡物\n5秒钟后开始诊断..."));
        QVERIFY(!bench.button("pushButton_diag")->isEnabled());
        QVERIFY(!bench.button("pushButton_report")->isEnabled());

        const QStringList counts{"3", "2", "1", "0"};
        for (const QString &count : counts) {
            // The text grows by one count line per step. Throughout the countdown the stream stays
            // off and the window offers no diagnostic target.
            bench.window.countdownStep(true);
            bench.rig.run(20);
            QVERIFY(bench.text().endsWith("\n" + count));
            QCOMPARE(bench.frame->reportMode(), FrameSim::ReportMode::Off);
            QVERIFY(!bench.window.diagnosticTarget());
        }
        // The fifth step ends the countdown, starts the check and sets the target. The AD stream
        // mode reaches the frame after 20 ms more of rig time.
        bench.window.countdownStep(true);
        QVERIFY(!bench.window.countdownRunning());
        QVERIFY(bench.window.checkRunning());
        QCOMPARE(bench.text(), QStringLiteral("正在检测,请稍等..."));
        QVERIFY(bench.window.diagnosticTarget());
        bench.rig.run(20);
        QCOMPARE(bench.frame->reportMode(), FrameSim::ReportMode::AdStream);

        for (const QString &dots : {QStringLiteral("."), QStringLiteral("..")}) {
            bench.rig.run(checkTickMs);
            bench.window.checkTick();
            QCOMPARE(bench.text(), QStringLiteral("正在检测,请稍等...") + dots);
            QVERIFY(bench.picture()->pictureHidden); // frames arrived, but the run is not over
            QCOMPARE(bench.frame->reportMode(), FrameSim::ReportMode::AdStream);
        }
        bench.rig.run(checkTickMs);
        // The third tick ends the check. The target is cleared, the report text replaces the
        // waiting text, and the picture appears.
        bench.window.checkTick();
        QVERIFY(!bench.window.checkRunning());
        QVERIFY(!bench.window.diagnosticTarget());
        QVERIFY(bench.text().startsWith(QStringLiteral("检测时间：")));
        QVERIFY(!bench.picture()->pictureHidden);
        QVERIFY(bench.button("pushButton_diag")->isEnabled());
        QVERIFY(!bench.button("pushButton_report")->isEnabled()); // the report box is unticked
        bench.rig.run(20);
        QCOMPARE(bench.frame->reportMode(), FrameSim::ReportMode::Off);
        // Exactly one stream-on (0x04) and one stream-off (0x00) went out during the whole run.
        QCOMPARE(bench.modeCommands(), (QList<int>{0x04, 0x00}));

        // Results of the finished run stay: further frames are not evaluated into them.
        const int evaluations = bench.window.result().evaluationCount;
        QVERIFY(evaluations > 0);
        bench.rig.run(200);
        QCOMPARE(bench.window.result().evaluationCount, evaluations);
    }

    void verdictAndLampLines_data()
    {
        QTest::addColumn<SignalScenario>("scenario");
        QTest::addColumn<int>("axis");
        QTest::addColumn<int>("lamp");
        QTest::addColumn<QString>("verdict");
        QTest::addColumn<QString>("xLine");
        QTest::addColumn<QString>("yLine");
        QTest::addColumn<QString>("detail");
        // Faulty lamps use zero-based indices, while the report shows them one-based: lamp 10 is
        // position "11 " and Y lamp 5 is "6 ".
        QTest::addColumn<bool>("emitterSide"); // the faulty lamp's emitter dot is gone, red mark
        QTest::addColumn<bool>("receiverSide");

        const QString dead = QStringLiteral(" 1 个灯不工作, 位置：");
        QTest::newRow("healthy") << SignalScenario::Healthy << 0 << 0 << "自检合格" << ""
                                 << "" << "" << false << false;
        QTest::newRow("dead X emitter") << SignalScenario::DeadEmitter << 0 << 10 << "自检不合格"
                                        << "X轴发射" + dead + "11 " << "" << "" << true << false;
        QTest::newRow("dead X receiver") << SignalScenario::DeadReceiver << 0 << 10 << "自检不合格"
                                         << "X轴接收" + dead + "11 " << "" << "" << false << true;
        QTest::newRow("dead Y emitter") << SignalScenario::DeadEmitter << 1 << 20 << "自检不合格"
                                        << "" << "Y轴发射" + dead + "21 " << "" << true << false;
        QTest::newRow("dead Y receiver") << SignalScenario::DeadReceiver << 1 << 5 << "自检不合格"
                                         << "" << "Y轴接收" + dead + "6 " << "" << false << true;
        // A weak lamp marks both sides red, so neither emitterFaultMarks nor receiverFaultMarks is
        // expected to be set; their checks need the other side to be clean.
        QTest::newRow("weak X lamp")
            << SignalScenario::WeakLamp << 0 << 30 << "自检不合格"
            << "X轴 1 个灯信号低（请检查触摸框内是否有遮挡，如无遮挡则为故障）, 位置：31 " << ""
            << "" << true << true;
        QTest::newRow("low X axis") << SignalScenario::LowAxis << 0 << 0 << "自检不合格" << ""
                                    << "" << "X轴整板信号低" << false << false;
        QTest::newRow("low Y axis") << SignalScenario::LowAxis << 1 << 0 << "自检不合格" << ""
                                    << "" << "Y轴整板信号低" << false << false;
        QTest::newRow("no AD data") << SignalScenario::Mute << 0 << 0 << "未检测到信号" << ""
                                    << "" << "" << false << false;
    }

    void verdictAndLampLines()
    {
        QFETCH(SignalScenario, scenario);
        QFETCH(int, axis);
        QFETCH(int, lamp);
        QFETCH(QString, verdict);
        QFETCH(QString, xLine);
        QFETCH(QString, yLine);
        QFETCH(QString, detail);
        QFETCH(bool, emitterSide);
        QFETCH(bool, receiverSide);

        Bench bench;
        bench.setSignal(scenario, axis, lamp);
        bench.showAndRun();

        QCOMPARE(bench.window.verdictText, verdict);
        QCOMPARE(bench.window.xLampLine, xLine);
        QCOMPARE(bench.window.yLampLine, yLine);
        QCOMPARE(bench.window.verdictDetail, detail);
        // Each expected non-empty lamp or detail line must appear as a whole line of the text
        // area.
        const QStringList lines = bench.text().split('\n');
        for (const QString &line : {xLine, yLine, detail})
            if (!line.isEmpty())
                QVERIFY2(lines.contains(line), qPrintable(line));
        // The verdict words themselves are the picture's, never the report's.
        QVERIFY(!bench.text().contains(QStringLiteral("自检")));

        const DiagnosticResult &result = bench.window.result();
        QCOMPARE(result.emitterFaultMarks != 0, emitterSide && !receiverSide);
        QCOMPARE(result.receiverFaultMarks != 0, receiverSide && !emitterSide);

        // With no AD data nothing arrives. The text carries the ":未检测到信号" line, the picture stays
        // hidden, and there is no picture to check further.
        if (scenario == SignalScenario::Mute) {
            QVERIFY(!result.resultsArrived);
            QVERIFY(lines.contains(QStringLiteral(":未检测到信号")));
            QVERIFY(bench.picture()->pictureHidden);
            return;
        }
        QVERIFY(result.resultsArrived);
        const QImage image = bench.pictureImage();
        QVERIFY(!image.isNull());
        // A passing run shows the "Pass" label; a failing run shows its verdict text as a label.
        if (verdict == QStringLiteral("自检合格")) {
            QCOMPARE(result.xFaultCount + result.yFaultCount, 0);
            QVERIFY(bench.visibleLabelTexts().contains(QStringLiteral("Pass")));
        } else {
            QVERIFY(bench.visibleLabelTexts().contains(verdict));
        }
        if (xLine.isEmpty() && yLine.isEmpty())
            return;

        // The faulty lamp on the picture: red marks on the failing side, the other dot kept.
        const BoardPictureGeometry geometry(image.size(), adDataStore.xLedCount(),
                                            adDataStore.yLedCount());
        const int position = lamp + 1;
        const bool onX = axis == 0;
        const QPoint emitterMark = onX ? geometry.xEmitterMark(position) : geometry.yEmitterMark(position);
        const QPoint receiverMark =
            onX ? geometry.xReceiverMark(position) : geometry.yReceiverMark(position);
        const QPoint emitterDot = onX ? geometry.xEmitterDot(position) : geometry.yEmitterDot(position);
        const QPoint receiverDot =
            onX ? geometry.xReceiverDot(position) : geometry.yReceiverDot(position);
        // The failing side shows its red mark in place of its dot, and the other side keeps its
        // green dot.
        QCOMPARE(isRed(pixelAt(image, emitterMark)), emitterSide);
        QCOMPARE(isRed(pixelAt(image, receiverMark)), receiverSide);
        QCOMPARE(isGreen(pixelAt(image, emitterDot)), !emitterSide);
        QCOMPARE(isGreen(pixelAt(image, receiverDot)), !receiverSide);
    }

    void reportFileMatchesGolden_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("golden");
        QTest::newRow("Simplified Chinese") << 0 << QStringLiteral("pcba_report_dead_emitter_x.txt");
        QTest::newRow("English") << 1 << QStringLiteral("pcba_report_dead_emitter_x_en.txt");
    }

    void reportFileMatchesGolden()
    {
        QFETCH(int, language);
        QFETCH(QString, golden);
        // Set before the Bench is built, so the window runs in the chosen language. Rows 0 and 1
        // each compare against their own golden file.
        languageIndex = language;
        Bench bench;
        bench.setSignal(SignalScenario::DeadEmitter, 0, 10);
        bench.tickReportBox(true);
        bench.showAndRun();

        const QString expectedPath =
            bench.dir.path() + QStringLiteral("/reports/PCBA_Report_20220307_090502.txt");
        QCOMPARE(bench.window.reportPath, expectedPath);
        QCOMPARE(bench.window.findChild<QLabel *>("label_reportPath")->text(), expectedPath);
        QVERIFY(bench.button("pushButton_report")->isEnabled());
        QVERIFY(bench.notices.isEmpty());

        QFile written(expectedPath);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QFile goldenFile(QStringLiteral(TEST_DATA_DIR "/") + golden);
        QVERIFY(goldenFile.open(QIODevice::ReadOnly));
        const QByteArray bytes = written.readAll();
        // The written bytes must match the golden file exactly.
        QCOMPARE(bytes, goldenFile.readAll());
        // The text area shows the same lines.
        QCOMPARE(bench.text() + QLatin1Char('\n'), QString::fromUtf8(bytes));
    }

    void viewerOpensReportJustWritten()
    {
        Bench bench;
        bench.setSignal(SignalScenario::DeadReceiver, 1, 5);
        bench.tickReportBox(true);
        bench.showAndRun();
        QVERIFY(!bench.window.reportPath.isEmpty());

        // Clicking the report button creates and shows the global reportDialog with the file just
        // written.
        QTest::mouseClick(bench.button("pushButton_report"), Qt::LeftButton);
        QVERIFY(reportDialog);
        QVERIFY(reportDialog->isVisible());
        QFile file(bench.window.reportPath);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(reportDialog->text(), QString::fromUtf8(file.readAll()));
        QVERIFY(reportDialog->text().contains(QStringLiteral("Y轴接收 1 个灯不工作, 位置：6 ")));
    }

    void unwritableReportIsNotShownAsSaved()
    {
        Bench bench;
        // A file where the folder should be: neither the folder nor the report can be made.
        QFile blocker(bench.dir.path() + QStringLiteral("/reports"));
        // Creating a plain file named reports blocks the folder, so both making the folder and
        // writing the report fail.
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        bench.tickReportBox(true);
        bench.showAndRun();

        {
            // The notice is made under the window's translator, in the window's language.
            const LanguageScope language;
            QCOMPARE(bench.notices, QStringList{pcbaReportFailNotice()});
        }
        // After the failed write there is no path or path label, but the run itself still finishes
        // with its text and verdict.
        QVERIFY(bench.window.reportPath.isEmpty());
        QVERIFY(bench.window.findChild<QLabel *>("label_reportPath")->text().isEmpty());
        QVERIFY(bench.text().startsWith(QStringLiteral("检测时间：")));
        QCOMPARE(bench.window.verdictText, QStringLiteral("自检合格"));
        QVERIFY(bench.button("pushButton_report")->isEnabled());
    }

    void deviceTextsShownAsTheyStand()
    {
        Bench bench;
        FrameSim::ShipInfo ship;
        ship.model = "<b>TF-86</b>";
        bench.frame->setShipInfo(ship);
        // The device records are read again after the ship info changes, so the run sees the new
        // model.
        QVERIFY(bench.rig.readRecords());
        bench.showAndRun();
        // The tags appear literally in the plain text.
        QVERIFY(bench.text().split('\n').contains(QStringLiteral("型号： <b>TF-86</b>")));
    }

    void noFrameSendsNothing()
    {
        // Shaped like a frame but silent: the probe drops it and nothing is connected.
        Bench bench(FrameSim::InterfaceShape::SilentFrame);
        // The silent frame fails the probe: connect returns false and the link's connected counter
        // stays 0.
        QVERIFY(!bench.connected);
        QCOMPARE(bench.rig.link.connected.load(), 0);
        bench.frame->clearReceived();
        bench.window.show();
        QCOMPARE(bench.text(), QStringLiteral("设备未连接"));
        bench.window.on_pushButton_diag_clicked();
        // Pressing diagnose while disconnected only appends another not-connected line and starts
        // no timers.
        QCOMPARE(bench.text(), QStringLiteral("设备未连接\n设备未连接"));
        QVERIFY(!bench.window.countdownRunning());
        QVERIFY(!bench.window.checkRunning());
        bench.window.hide();
        bench.rig.run(50);
        // Over 50 ms of rig time after hiding, the frame receives nothing at all.
        QVERIFY(bench.frame->received().empty());
    }

    void secondRunStartsClean()
    {
        Bench bench;
        bench.setSignal(SignalScenario::LowAxis, 0);
        bench.showAndRun();
        // The first run, with a low X axis, sets lowAxis to 1 and gives a detail line.
        QCOMPARE(bench.window.verdictDetail, QStringLiteral("X轴整板信号低"));
        QCOMPARE(bench.window.result().lowAxis, 1);

        bench.setSignal(SignalScenario::Healthy);
        QTest::mouseClick(bench.button("pushButton_diag"), Qt::LeftButton);
        QVERIFY(bench.window.countdownRunning());
        bench.countdown();
        bench.check();
        // The second run must clear the previous verdict detail, the lowAxis flag and the old
        // text.
        QCOMPARE(bench.window.verdictText, QStringLiteral("自检合格"));
        QVERIFY(bench.window.verdictDetail.isEmpty());
        QCOMPARE(bench.window.result().lowAxis, 0);
        QVERIFY(!bench.text().contains(QStringLiteral("整板信号低")));
    }

    void escapeDuringCountdownStartsAfresh()
    {
        Bench bench;
        bench.window.show();
        bench.window.countdownStep(true);
        bench.window.countdownStep(true);
        // Escape hides the window mid-countdown. Only a stream-off goes out, since the stream was
        // never switched on.
        QTest::keyClick(&bench.window, Qt::Key_Escape);
        QVERIFY(!bench.window.isVisible());
        QVERIFY(!bench.window.countdownRunning());
        bench.rig.run(20);
        QCOMPARE(bench.modeCommands(), QList<int>{0x00});

        bench.window.show();
        // Showing the window again restarts the countdown from the beginning: one step shows 3
        // again, not the next count.
        QVERIFY(bench.window.countdownRunning());
        bench.window.countdownStep(true);
        QCOMPARE(bench.text(), QStringLiteral("请清空触摸框内遮挡物\n5秒钟后开始诊断...\n3"));
    }

    void hideDuringCheckEndsStream()
    {
        Bench bench;
        bench.window.show();
        bench.countdown();
        bench.rig.run(checkTickMs);
        bench.window.checkTick();
        QCOMPARE(bench.frame->reportMode(), FrameSim::ReportMode::AdStream);

        // Hiding mid-check stops the check, clears the target, the tick count and the text,
        // disables both buttons, and switches the stream off without writing a report.
        bench.window.hide();
        QVERIFY(!bench.window.checkRunning());
        QVERIFY(!bench.window.diagnosticTarget());
        QCOMPARE(bench.window.checkTickCount, 0);
        QVERIFY(bench.text().isEmpty());
        QVERIFY(!bench.button("pushButton_diag")->isEnabled());
        QVERIFY(!bench.button("pushButton_report")->isEnabled());
        bench.rig.run(20);
        QCOMPARE(bench.frame->reportMode(), FrameSim::ReportMode::Off);
        QVERIFY(bench.window.verdictText.isEmpty()); // no report was written
    }

    // The window system's own hide and show (minimise, restore) neither end nor start a run:
    // the finished result stays and no second report is written; a countdown goes on.
    void minimiseKeepsRun()
    {
        Bench bench;
        bench.tickReportBox(true);
        bench.showAndRun();
        QCOMPARE(bench.window.verdictText, QStringLiteral("自检合格"));
        const QString report = bench.text();
        const QString path = bench.window.reportPath;
        const QDir reports(bench.dir.path() + QStringLiteral("/reports"));
        QCOMPARE(reports.entryList(QDir::Files).size(), 1);
        const QList<int> modes = bench.modeCommands();

        // Minimise then restore: the finished run's state, text, path, buttons and picture must
        // survive, no new file may appear, and no mode command may be sent.
        bench.window.setWindowState(bench.window.windowState() | Qt::WindowMinimized);
        bench.window.setWindowState(bench.window.windowState() & ~Qt::WindowMinimized);
        bench.rig.run(20);
        QVERIFY(!bench.window.countdownRunning());
        QVERIFY(!bench.window.checkRunning());
        QVERIFY(bench.window.pcbaCheckFinished);
        QCOMPARE(bench.text(), report);
        QCOMPARE(bench.window.reportPath, path);
        QVERIFY(bench.button("pushButton_diag")->isEnabled());
        QVERIFY(bench.button("pushButton_report")->isEnabled());
        QVERIFY(!bench.picture()->pictureHidden);
        QCOMPARE(reports.entryList(QDir::Files).size(), 1);
        QCOMPARE(bench.modeCommands(), modes);

        // Minimised during the countdown, the run goes on from where it was.
        QTest::mouseClick(bench.button("pushButton_diag"), Qt::LeftButton);
        // The countdown keeps running through both the minimise and the restore, and each step
        // still adds its count.
        bench.window.countdownStep(true);
        bench.window.setWindowState(bench.window.windowState() | Qt::WindowMinimized);
        QVERIFY(bench.window.countdownRunning());
        bench.window.countdownStep(true);
        bench.window.setWindowState(bench.window.windowState() & ~Qt::WindowMinimized);
        QVERIFY(bench.window.countdownRunning());
        QCOMPARE(bench.text(), QStringLiteral("请清空触摸框内遮挡物\n5秒钟后开始诊断...\n3\n2"));
    }

    // A run that saved its report shows the path and so shifts the bottom row. Reopened, the
    // window must show the row as it is now, not the old row's pixels beside the new one.
    void reopenedWindowShowsRowAsDrawn()
    {
        Bench bench;
        // The offscreen screen (800 x 600) is smaller than the window's minimum size: with a
        // smaller one the window grows when maximised, as it does on a real screen.
        bench.window.setMinimumSize(400, 300);
        bench.tickReportBox(true);
        bench.showAndRun();
        // A saved report shows its path label, which moves the report check box. Its geometry is
        // recorded here for comparison.
        QCoreApplication::processEvents(); // paints; both timers are stopped
        QVERIFY(!bench.window.findChild<QLabel *>("label_reportPath")->text().isEmpty());
        const QCheckBox *box = bench.window.findChild<QCheckBox *>("checkBox_report");
        const QRect boxWithPath = box->geometry();

        auto *buttons = bench.window.findChild<QDialogButtonBox *>("buttonBox");
        // Ok hides the window. Showing it again starts a countdown, which clears the path, so the
        // box moves back.
        QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
        QVERIFY(!bench.window.isVisible());
        QCoreApplication::processEvents();
        bench.window.show();
        QCoreApplication::processEvents();
        QVERIFY(bench.window.countdownRunning());
        QVERIFY(box->geometry() != boxWithPath);

        // What the screen shows of the window against what the window draws now.
        const QImage shown = bench.window.screen()
                                 ->grabWindow(bench.window.winId())
                                 .toImage()
                                 .convertToFormat(QImage::Format_RGB32);
        const QImage drawn = bench.window.grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shown.size(), drawn.size());
        const QWidget *line = bench.window.findChild<QWidget *>("line");
        // The bottom row is everything below the widget named line, across the full width.
        const QRect row(0, line->geometry().bottom() + 1, drawn.width(),
                        drawn.height() - line->geometry().bottom() - 1);
        QVERIFY(row.contains(box->geometry()));
        QVERIFY(row.contains(boxWithPath));
        QVERIFY(row.top() >= bench.window.minimumHeight()); // below the size the show shrinks to
        int differing = 0;
        QPoint first;
        for (int y = row.top(); y <= row.bottom(); ++y)
            for (int x = row.left(); x <= row.right(); ++x)
                if (shown.pixel(x, y) != drawn.pixel(x, y) && differing++ == 0)
                    first = QPoint(x, y);
        QVERIFY2(differing == 0, qPrintable(QStringLiteral("%1 pixels of the row are not as drawn, "
                                                           "the first at (%2, %3)")
                                                .arg(differing)
                                                .arg(first.x())
                                                .arg(first.y())));
    }

    void resizeAfterRunRedrawsPicture()
    {
        Bench bench;
        bench.setSignal(SignalScenario::DeadEmitter, 0, 10);
        bench.showAndRun();
        const QSize before = bench.pictureImage().size();
        // The picture canvas size follows the widget size through boardPictureCanvasSize.
        QCOMPARE(before, boardPictureCanvasSize(bench.picture()->size()));

        // Leaves any maximised or minimised state, so the explicit resize takes effect.
        bench.window.setWindowState(Qt::WindowNoState);
        bench.window.resize(before.width() + 700, before.height() + 300);
        QCoreApplication::processEvents(); // both timers are stopped: only the resize runs
        // A larger window must give a picture redrawn at the new canvas size, not the old image.
        const QSize after = bench.pictureImage().size();
        QVERIFY(after != before);
        QCOMPARE(after, boardPictureCanvasSize(bench.picture()->size()));
    }
};

// QTEST_MAIN supplies main(). The moc include is needed for the Q_OBJECT class in this .cpp file.
QTEST_MAIN(tst_subw_diagnostic)
#include "tst_subw_diagnostic.moc"
