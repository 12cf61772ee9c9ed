// Calibration runs and downloads over the real link and the simulated frame. The windows' timers
// run on a hand-moved clock that moves with the frame's; inside the target window's modal loop a
// zero-interval timer moves both.

#include "calibration/calibrationblock.h"
#include "calibration/subw_calibrate.h"
#include "calibration/subw_calibrateconf.h"
#include "platform/displayinfo.h"
#include "sim/pointertouches.h"
#include "windowkit/globals.h"
#include "windowkit/pointertouchinput.h"
#include "windowkit/windowsupport.h"
#include "windowkit/windowtimer.h"

#include "support/blockfields.h"
#include "support/bytediff.h"
#include "support/calibrationlinkhooks.h"
#include "support/capturedoutput.h"
#include "support/simulatedlinkrig.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <cmath>

namespace {
// The flash address the tests expect the calibration block at: committed events are compared with
// it and the flashed image is read back from it.
constexpr quint32 calibrationAddress = 0x4800;
// Texts in Simplified Chinese, the language the windows load without a stored choice.
const QString downloadFinished = QStringLiteral("下载完成");
// Each progress status but the last starts with this text, trailing space included, and ends with
// a percent sign.
const QString downloadWait = QStringLiteral("正在下载... ");
// Expected as the very end of the result text when the shown error is above 3 mm, and nowhere in
// it otherwise.
const QString largeErrorAdvice = QStringLiteral("误差较大！建议重新校准！");

// Where the frame sees a finger on a target: a slightly turned, scaled and shifted map.
QPoint trueMap(qint32 x, qint32 y)
{
    // For a target at (1000, 1000): x = 900 + 20 + 1200 = 2120 and y = -10 + 950 + 800 = 1740;
    // int() truncates, so the frame sees slightly less than the exact map.
    return QPoint(int(0.9 * x + 0.02 * y + 1200), int(-0.01 * x + 0.95 * y + 800));
}

// Copies all CALIBRATION_IMAGE_SIZE bytes, so an image can be compared byte for byte with a flash
// read or a golden file and shown with byteDiff.
QByteArray bytes(const std::array<quint8, CALIBRATION_IMAGE_SIZE> &image)
{
    return QByteArray(reinterpret_cast<const char *>(image.data()), int(image.size()));
}

QByteArray golden(const char *name)
{
    // Reference files are looked up under TEST_DATA_DIR, not the bench's temporary directory that
    // is current during a test.
    QFile file(QStringLiteral(TEST_DATA_DIR "/") + QLatin1String(name));
    // A missing file gives an empty array, so the comparison fails with a diff instead of the test
    // stopping here.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Calls `hidden` when a target window hides: the run's capture has just ended.
class TargetsClosed : public QObject
{
public:
    // Left empty unless a test sets it; a test that sets it clears it again after the run, because
    // the lambda holds references to that test's locals.
    std::function<void()> hidden;
    // Installed on the application in Bench, so it sees events for every object and picks out the
    // target window itself.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Hide && qobject_cast<subw_calibrate *>(watched) && hidden)
            hidden();
        // Only watches: the hide event still reaches the target window.
        return false;
    }
};

// Everything one test needs, torn down in its destructor. Members are built in declaration order,
// which matters: previousDir is read before the constructor body changes directory, frame needs
// rig, and window needs display.
struct Bench
{
    // Made the current directory, so exports and any folder they create land here and vanish with
    // the bench.
    QTemporaryDir dir;
    // Taken before the constructor body changes directory, and restored last in the destructor.
    QString previousDir = QDir::currentPath();
    SimulatedLinkRig<CalibrationLinkHooks> rig;
    // Moved only by run(), one tick at a time in step with the link and frame.
    ManualWindowClock clock;
    std::shared_ptr<FrameSim> frame;
    FakeDisplayInfo display;
    // Holds the address of display, which therefore must be declared above it.
    subw_calibrateConf window{nullptr, &display};
    QStringList notices;
    QStringList warnings;
    QString savePath;
    // What the confirm handler answers; false makes a question such as restore default's be
    // answered no.
    bool confirm = true;
    bool connected = false;
    // Frame time in milliseconds of a shown target window after which Esc is pressed on every
    // tick; 20000 ms is far longer than a run needs, so watchdogFired marks a run that hung.
    int watchdogMs = 20000;
    bool watchdogFired = false;
    // Elapsed run time at which one Esc is sent; elapsed is a positive multiple of tickMs, so -1
    // is never hit and a value that is not a multiple of tickMs is never hit either.
    int escapeAtMs = -1;
    // Frame units added to the first touch of a run, away from the finger's map.
    int firstTouchOffset = 0;
    // Another block write the link runs, from its own image and header.
    std::array<quint8, CALIBRATION_IMAGE_SIZE> otherImage{};
    // Members rather than locals, so the buffer and header handed to startBulkWrite stay valid for
    // the whole bench, however long the link's write runs.
    BlockWriteHeader otherHeader;
    TargetsClosed targetsClosed;

    // A test may pass another profile, as oldFirmwareIsRefused does, to see how the window treats
    // other firmware.
    explicit Bench(const FrameSim::DeviceProfile &profile = FrameSim::DeviceProfile::standard())
        : frame(rig.backend.addFrame())
    {
        QDir::setCurrent(dir.path());
        frame->setProfile(profile);
        // The link and settings window become the program's globals; the destructor clears both,
        // so a Bench must not outlive its test.
        HIDSendThread = &rig.link;
        calibrateConfWindow = &window;
        // Message boxes are replaced by handlers that only collect texts, so nothing blocks and
        // tests compare the lists.
        setNoticeHandlerForTests([this](QWidget *, const QString &text) { notices << text; });
        setWarningHandlerForTests(
            [this](QWidget *, const QString &, const QString &text) { warnings << text; });
        setConfirmHandlerForTests([this](QWidget *, const QString &) { return confirm; });
        // The save dialog returns savePath; an empty savePath stands for a cancelled dialog.
        setSaveFileHandlerForTests([this](QWidget *, const QString &, const QString &,
                                          const QString &) { return savePath; });
        // The frame asks for touches on every report; its time argument is ignored because the
        // touch depends only on the target shown.
        frame->setTouchSource([this](qint64) { return finger(); });
        // Stored, not checked: a constructor cannot QVERIFY, so each test checks connected itself.
        connected = rig.connect();
        window.show();
        // Cleared after connecting and showing, so modeCommands and receivedCount see only what
        // the test itself causes.
        frame->clearReceived();
        qApp->installEventFilter(&targetsClosed);
    }

    ~Bench()
    {
        // Teardown runs in reverse: the filter goes first, then the touch source, so the frame can
        // no longer call finger() on a bench being destroyed.
        qApp->removeEventFilter(&targetsClosed);
        frame->setTouchSource({});
        window.hide();
        // The target window, a child of the settings window after a run, is deleted while its
        // parent still exists; when no run made one, data() is null and delete does nothing.
        delete calibrateWindow.data();
        calibrateConfWindow = nullptr;
        HIDSendThread = nullptr;
        setNoticeHandlerForTests({});
        setWarningHandlerForTests({});
        setConfirmHandlerForTests({});
        setSaveFileHandlerForTests({});
        // Restored last; the temporary directory member is destroyed only after this body, so it
        // is no longer current when removed.
        QDir::setCurrent(previousDir);
    }

    // One point on the current target, a new id per target: each target is touched afresh.
    std::vector<FrameSim::TouchReport> finger() const
    {
        // No report while no target window is shown, which the frame sees as a lifted finger.
        if (!calibrateWindow || calibrateWindow->isHidden())
            return {};
        const int current = calibrateWindow->captureMachine().currentPoint;
        // Once currentPoint reaches the capture's count, every target is done and no touch is
        // reported.
        if (current >= calibrationCapture.count)
            return {};
        const CalibrationPoint &target = calibrationCapture.points[size_t(current)];
        // Only target 0 gets the offset; with an offset of 1500 the first point lands 1500 frame
        // units right of where the map puts it.
        const QPoint at = trueMap(target.targetX, target.targetY) +
                          QPoint(current == 0 ? firstTouchOffset : 0, 0);
        FrameSim::TouchReport touch;
        touch.x = quint16(at.x());
        touch.y = quint16(at.y());
        touch.width = touch.height = 120;
        // Target 0 is touched with id 1, target 4 with id 5.
        touch.id = quint8(1 + current);
        return {touch};
    }

    // Clicks a button whose slot may run the target window modally; the modal loop gets the
    // frame's time and the capture ticks, and Esc from the watchdog.
    void clickThroughRun(const char *button)
    {
        // A zero-interval timer fires whenever the event loop is idle, including inside the modal
        // loop that the click below may start.
        QTimer driver;
        int elapsed = 0;
        QObject::connect(&driver, &QTimer::timeout, [&] {
            // Time moves only while a target window is shown, so elapsed counts the run's frame
            // time and nothing moves before the window exists or after it hides.
            if (!calibrateWindow || calibrateWindow->isHidden())
                return;
            elapsed += SimulatedLinkRig<>::tickMs;
            run(SimulatedLinkRig<>::tickMs);
            // Exact equality: Esc is sent once, on the tick where elapsed reaches escapeAtMs.
            const bool escape = elapsed == escapeAtMs;
            // Latches: once set, Esc goes out on every later tick until the window hides.
            if (elapsed >= watchdogMs)
                watchdogFired = true;
            if ((escape || watchdogFired) && calibrateWindow && !calibrateWindow->isHidden())
                QTest::keyClick(calibrateWindow.data(), Qt::Key_Escape);
        });
        driver.start(0);
        // Returns only after a modal run ends; when the slot refuses and shows no target window,
        // it returns at once and the driver never moved time.
        window.findChild<QPushButton *>(QLatin1String(button))->click();
        driver.stop();
    }

    // The frame's time and the windows' together.
    void run(int milliseconds)
    {
        // Steps of tickMs; a count that is not a multiple of tickMs is rounded up to the next
        // whole tick.
        for (int t = 0; t < milliseconds; t += SimulatedLinkRig<>::tickMs) {
            // The link and frame move first, then the windows' clock, so a window timer firing in
            // this tick sees what the link did in it.
            rig.run(SimulatedLinkRig<>::tickMs);
            clock.advance(SimulatedLinkRig<>::tickMs);
        }
    }

    // The progress shown at each tick, until the download has ended.
    QStringList downloadProgress(int limitMs = 5000)
    {
        QStringList statuses;
        auto *status = window.findChild<QLineEdit *>(QStringLiteral("lineEdit_status"));
        // One status after each 100 ms while the download timer runs, at most limitMs / 100 of
        // them (50 by default); the last is the status set by the tick that stopped the timer. A
        // download that has already ended gives an empty list.
        for (int t = 0; t < limitMs && window.downloadTimer.isActive(); t += 100) {
            run(100);
            statuses << status->text();
        }
        // One more 100 ms after the timer stops, so what the frame receives after the last tick
        // has arrived before the test looks.
        run(100);
        return statuses;
    }

    // Starts a write of the identity block from the bench's own image; true when accepted.
    bool startOtherWrite()
    {
        // The image is built from the restore-default block with the link's own size; a failed
        // build starts no write and reports false.
        const quint32 size = rig.link.flashMap.calibrationSize;
        if (!buildCalibrationImage(CalibrationBlock::restoreDefault(), size, otherImage.data()))
            return false;
        otherHeader.blockType = BLOCK_CALIBRATION;
        otherHeader.flashAddress = rig.link.flashMap.calibrationAddress;
        // Accepted only when the link returns a job.
        return rig.link
            .startBulkWrite(1, int(size), otherImage.data(), int(otherImage.size()), &otherHeader)
            .has_value();
    }

    QByteArray exported()
    {
        // Set before the click, so the save handler answers with this path; an empty result means
        // the file was not written.
        savePath = dir.filePath(QStringLiteral("result.cfg"));
        window.findChild<QPushButton *>(QStringLiteral("pushButton_exportResult"))->click();
        QFile file(savePath);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    std::vector<FrameSim::BlockEvent> committed() const
    {
        std::vector<FrameSim::BlockEvent> events;
        // Only Committed events count, so the size is the number of writes that reached flash.
        for (const FrameSim::BlockEvent &event : frame->blockEvents())
            if (event.kind == FrameSim::BlockEvent::Committed)
                events.push_back(event);
        return events;
    }

    // The first payload bytes of every report-mode command (0x21) the frame received.
    QStringList modeCommands() const
    {
        QStringList modes;
        // The size check makes sure bytes 2 and 3 exist; a report whose byte 1 is 0x21 followed by
        // 03 aa gives "03 aa".
        for (const FrameSim::ReceivedReport &report : frame->received())
            if (report.bytes.size() > 3 && quint8(report.bytes[1]) == 0x21)
                modes << QString(report.bytes.mid(2, 2).toHex(' '));
        return modes;
    }
};

bool close(double actual, double expected, double tolerance)
{
    // An absolute tolerance; callers that want a relative one scale it by the expected value.
    return std::fabs(actual - expected) <= tolerance;
}

// The millimetres of the result's error line.
double shownMillimetres(const QString &result)
{
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral(" / ([0-9.e+-]+)mm\n")).match(result);
    return match.hasMatch() ? match.captured(1).toDouble() : -1;
}
} // namespace

class tst_calibrationrun : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // Clears the capture state left by an earlier test, then fixes every screen at 1920 x
        // 1080, so target positions and frame coordinates are the same in every test.
        resetCalibrationState();
        setScreenRectForTests([](int) { return QRect(0, 0, 1920, 1080); });
    }

    void cleanup()
    {
        setScreenRectForTests({});
        // Back to Simplified Chinese, since statusFollowsTheLanguage switches languages.
        languageIndex = 0;
    }

    void wholeSingleAreaRun()
    {
        Bench bench;
        QVERIFY(bench.connected);
        // Blocks through the whole modal run: five targets touched by finger() while the driver
        // moves time.
        bench.clickThroughRun("pushButton_startCal");
        QVERIFY(!bench.watchdogFired);
        QVERIFY(calibrateWindow);
        QVERIFY(calibrateWindow->isHidden());
        QCOMPARE(calibrateWindow->parent(), &bench.window);
        QVERIFY(calibrationCapture.complete());
        QCOMPARE(int(calibrationCapture.count), 5);
        QVERIFY(savedCapture.complete());

        // The coefficients undo the finger's map.
        const Coefficients k = bench.window.calibrationBlock.k[0].K;
        // The inverse of trueMap's linear part: its determinant is 0.9 * 0.95 - 0.02 * (-0.01) =
        // 0.8552, so the inverse is [[0.95, -0.02], [0.01, 0.9]] / 0.8552, checked as k[0], k[1],
        // k[3] and k[4].
        const double inverse[4] = {0.95 / 0.8552, -0.02 / 0.8552, 0.01 / 0.8552, 0.9 / 0.8552};
        QVERIFY2(close(k[0], inverse[0], 1e-3 * inverse[0]), qPrintable(QString::number(k[0])));
        QVERIFY(close(k[1], inverse[1], 1e-3 * std::fabs(inverse[1])));
        QVERIFY(close(k[3], inverse[2], 1e-3 * inverse[2]));
        QVERIFY(close(k[4], inverse[3], 1e-3 * inverse[3]));
        // The offsets undo the shift: k[2] = -(0.95 * 1200 - 0.02 * 800) / 0.8552 = -1124 / 0.8552
        // = -1314.31 and k[5] = -(0.01 * 1200 + 0.9 * 800) / 0.8552 = -855.94; 3.0 allows for
        // trueMap's truncation.
        QVERIFY(close(k[2], -1314.31, 3.0));
        QVERIFY(close(k[5], -855.94, 3.0));

        // The result shows the six coefficients; it came once the write was accepted.
        QCOMPARE(bench.notices.size(), 1);
        const QString result = bench.notices.first();
        QVERIFY(result.startsWith(QStringLiteral("校准完成！\n")));
        // The 'g', 6 formatting has to match how the result text writes the coefficients, or
        // contains() misses them.
        for (int i = 0; i < 6; ++i)
            QVERIFY2(result.contains(
                         QStringLiteral("K%1: %2\n").arg(i).arg(double(k[size_t(i)]), 0, 'g', 6)),
                     qPrintable(result));
        QVERIFY(result.contains(QStringLiteral("平均误差:")));

        // The frame was in the calibration mode while the window was shown, and off after it.
        bench.run(50);
        QCOMPARE(bench.modeCommands(), (QStringList{"03 aa", "00 00"}));

        const QStringList statuses = bench.downloadProgress();
        QVERIFY(!statuses.isEmpty());
        QCOMPARE(statuses.last(), downloadFinished);
        // Every status but the last must be a progress line.
        for (int i = 0; i + 1 < statuses.size(); ++i)
            QVERIFY2(statuses[i].startsWith(downloadWait) && statuses[i].endsWith(QLatin1Char('%')),
                     qPrintable(statuses[i]));
        // A run shows its result, not the finish box.
        QCOMPARE(bench.notices.size(), 1);
        QVERIFY(!bench.window.downloading);

        const auto events = bench.committed();
        QCOMPARE(int(events.size()), 1);
        QCOMPARE(int(events[0].type), 7);
        QCOMPARE(events[0].address, calibrationAddress);
        const QByteArray image = bytes(bench.window.calibrationImage);
        const QByteArray flashed = bench.frame->flash(calibrationAddress, CALIBRATION_IMAGE_SIZE);
        QVERIFY2(flashed == image, qPrintable(byteDiff(image, flashed)));
        QCOMPARE(image.left(14).toHex(' '),
                 QByteArray("01 00 00 00 02 02 00 40 00 00 00 40 00 00"));
        // Reboots after the block: two from the link, two from the finished download.
        QVERIFY(bench.frame->receivedCount(0x11) >= 2);

        // The direction re-download with the run's direction sends the run's block again.
        bench.notices.clear();
        // Sends the stored block again, with the same result text as the run.
        bench.window.findChild<QPushButton *>(QStringLiteral("pushButton_dirChangedDl"))->click();
        QCOMPARE(bench.notices.size(), 1);
        QVERIFY(bench.notices.first().startsWith(QStringLiteral("校准完成！\n")));
        QCOMPARE(bytes(bench.window.calibrationImage), image);
        bench.downloadProgress();
        QCOMPARE(int(bench.committed().size()), 2);
        QCOMPARE(bench.frame->flash(calibrationAddress, CALIBRATION_IMAGE_SIZE), image);
    }

    // Another block write still runs when the targets are done: the fit is shown with the busy
    // note, and its block waits in the window for the export and the next download.
    void runEndingWhileTheLinkWritesKeepsItsBlock()
    {
        Bench bench;
        QVERIFY(bench.connected);
        const QByteArray image = bytes(bench.window.calibrationImage);
        bool otherWriteStarted = false;
        // Fires when the targets hide, before the window sends its fit, so the link is already
        // busy writing another block when the window tries.
        bench.targetsClosed.hidden = [&] { otherWriteStarted = bench.startOtherWrite(); };
        bench.clickThroughRun("pushButton_startCal");
        // Cleared so later hides start nothing and the lambda's references to this test's locals
        // are not used again.
        bench.targetsClosed.hidden = nullptr;
        QVERIFY(!bench.watchdogFired);
        QVERIFY(otherWriteStarted);
        QVERIFY(calibrationCapture.complete());

        const Coefficients k = bench.window.calibrationBlock.k[0].K;
        QVERIFY2(close(k[0], 0.95 / 0.8552, 1e-3), qPrintable(QString::number(k[0])));
        QCOMPARE(bench.notices.size(), 1);
        const QString result = bench.notices.first();
        QVERIFY2(result.startsWith(QStringLiteral("校准完成！\n")), qPrintable(result));
        for (int i = 0; i < 6; ++i)
            QVERIFY2(result.contains(
                         QStringLiteral("K%1: %2\n").arg(i).arg(double(k[size_t(i)]), 0, 'g', 6)),
                     qPrintable(result));
        QVERIFY(result.contains(QStringLiteral("平均误差:")));
        QVERIFY2(result.endsWith(QStringLiteral("\n设备忙，请稍后再试！") + noticeBlanks),
                 qPrintable(result));
        // The other write goes on reading what it started with.
        QCOMPARE(bytes(bench.window.calibrationImage), image);
        QVERIFY(!bench.window.downloadTimer.isActive());
        // Waits for the other write to end; its commit is the only one, since the run's block was
        // never sent.
        QVERIFY(bench.rig.runUntil([&] { return bench.rig.link.bulkIdle == 1; }));
        QCOMPARE(int(bench.committed().size()), 1);

        const QByteArray cfg = bench.exported();
        // The export carries the run's fit even though it never reached the frame, as six floats
        // at the start of the file.
        QCOMPARE(cfg.size(), CALIBRATION_CFG_SIZE);
        for (int i = 0; i < 6; ++i)
            QCOMPARE(floatAt(cfg, 4 * i), k[size_t(i)]);

        // The re-download, now on an idle link, writes the same set.
        bench.notices.clear();
        bench.window.findChild<QPushButton *>(QStringLiteral("pushButton_dirChangedDl"))->click();
        QCOMPARE(bench.notices.size(), 1);
        QVERIFY(!bench.notices.first().contains(QStringLiteral("设备忙")));
        bench.downloadProgress();
        QCOMPARE(int(bench.committed().size()), 2);
        const QByteArray flashed = bench.frame->flash(calibrationAddress, CALIBRATION_IMAGE_SIZE);
        // The re-download puts the same six floats at CALIBRATION_SETS_OFFSET in flash.
        for (int i = 0; i < 6; ++i)
            QCOMPARE(floatAt(flashed, CALIBRATION_SETS_OFFSET + 4 * i), k[size_t(i)]);
    }

    // The log shows the fit itself; the block carries it stretched by the edge extension.
    void reDownloadLogsTheFitBeforeTheExtension()
    {
        Bench bench;
        QVERIFY(bench.connected);
        // Turns the edge extension on, so the block's coefficients differ from the fit logged
        // below.
        bench.window.findChild<QCheckBox *>(QStringLiteral("checkBox_ex"))->setChecked(true);
        bench.clickThroughRun("pushButton_startCal");
        QVERIFY(!bench.watchdogFired);
        QVERIFY(calibrationCapture.complete());
        bench.downloadProgress();

        // A copy, so fitting it here leaves the saved capture as the window left it.
        CalibrationRecord capture = savedCapture;
        rotatePoints(capture, DIRECTION_NONE);
        Coefficients fitted{};
        QVERIFY(fitAffine(fitted, capture));
        QString log;
        {
            // Captures output only while the click runs; the scope ends before the log is parsed.
            CapturedOutput output;
            bench.window.findChild<QPushButton *>(QStringLiteral("pushButton_dirChangedDl"))
                ->click();
            log = output.text();
        }
        const QRegularExpressionMatch line =
            QRegularExpression(QStringLiteral(" CalibParam\\[0\\]\\.k (.*)\n")).match(log);
        QVERIFY2(line.hasMatch(), qPrintable(log));
        // The values are separated by two spaces; six are expected, one per coefficient.
        const QStringList logged = line.captured(1).split(QStringLiteral("  "));
        QCOMPARE(logged.size(), 6);
        for (int i = 0; i < 6; ++i)
            QVERIFY2(close(logged[i].toDouble(), fitted[size_t(i)],
                           1e-5 * std::fabs(fitted[size_t(i)]) + 1e-9),
                     qPrintable(line.captured(0)));
        const Coefficients extended = bench.window.calibrationBlock.k[0].K;
        // The block's first coefficient is off the fit by more than 1e-4 relative, showing the
        // extension changed what was written.
        QVERIFY2(!close(extended[0], fitted[0], 1e-4 * fitted[0]),
                 qPrintable(QString::number(extended[0])));
    }

    // The advice to calibrate again follows the millimetres the result shows.
    void adviceToCalibrateAgain_data()
    {
        QTest::addColumn<int>("offset");
        QTest::addColumn<bool>("advised");
        QTest::newRow("touches on the map") << 0 << false;
        // 1500 frame units on the first touch alone pushes the shown error past 3 mm; with no
        // offset it stays at or below.
        QTest::newRow("first touch far off") << 1500 << true;
    }

    void adviceToCalibrateAgain()
    {
        QFETCH(int, offset);
        QFETCH(bool, advised);
        Bench bench;
        QVERIFY(bench.connected);
        bench.firstTouchOffset = offset;
        bench.clickThroughRun("pushButton_startCal");
        QVERIFY(!bench.watchdogFired);
        QCOMPARE(bench.notices.size(), 1);
        const QString result = bench.notices.first();
        const double millimetres = shownMillimetres(result);
        QVERIFY2(millimetres >= 0, qPrintable(result));
        // The threshold, the place of the advice at the end and its presence are all checked, so
        // it cannot show up elsewhere in the text.
        QCOMPARE(millimetres > 3.0, advised);
        QCOMPARE(result.endsWith(QStringLiteral("mm\n") + largeErrorAdvice), advised);
        QCOMPARE(result.contains(largeErrorAdvice), advised);
    }

    // The status line is kept as its source text: the next show speaks the language of then.
    void statusFollowsTheLanguage_data()
    {
        QTest::addColumn<bool>("unplug");
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("status");
        QTest::newRow("finished, English") << false << 1 << "Download finished";
        QTest::newRow("finished, Traditional Chinese") << false << 2 << "下載完成";
        QTest::newRow("failed, English") << true << 1 << "Downloading the calibration data failed!";
        // Language indices 1 and 2 are English and Traditional Chinese; unplugging makes the
        // download end in failure.
        QTest::newRow("failed, Traditional Chinese") << true << 2 << "校準數據下載失敗！";
    }

    void statusFollowsTheLanguage()
    {
        QFETCH(bool, unplug);
        QFETCH(int, language);
        QFETCH(QString, status);
        Bench bench;
        QVERIFY(bench.connected);
        bench.window.findChild<QPushButton *>(QStringLiteral("pushButton_returnDefault"))->click();
        // Unplugged right after the click, while the download timer already runs.
        if (unplug)
            bench.frame->unplug();
        const QString chinese = bench.downloadProgress().last();
        QCOMPARE(chinese, unplug ? QStringLiteral("校准数据下载失败！") : downloadFinished);
        auto *line = bench.window.findChild<QLineEdit *>(QStringLiteral("lineEdit_status"));
        languageIndex = language;
        // Hiding and showing again makes the window write its stored status in the current
        // language.
        bench.window.hide();
        bench.window.show();
        QCOMPARE(line->text(), status);
        languageIndex = 0;
        bench.window.hide();
        bench.window.show();
        // Back at index 0 the status is once more the Simplified Chinese text.
        QCOMPARE(line->text(), chinese);
    }

    void windowAreaRunWritesItsTouchRange()
    {
        Bench bench;
        QVERIFY(bench.connected);
        bench.window.findChild<QCheckBox *>(QStringLiteral("checkBox_windowCalib"))->setChecked(true);
        bench.window.findChild<QCheckBox *>(QStringLiteral("checkBox_area"))->setChecked(true);
        // An area of 960 x 540 at (480, 270) on the 1920 x 1080 screen: a quarter in from each
        // edge.
        const QList<QPair<const char *, const char *>> fields{
            {"lineEdit_offsetX", "480"}, {"lineEdit_offsetY", "270"},
            {"lineEdit_width", "960"},   {"lineEdit_height", "540"}};
        for (const auto &field : fields)
            bench.window.findChild<QLineEdit *>(QLatin1String(field.first))->setText(field.second);
        bench.clickThroughRun("pushButton_startCal");
        QVERIFY(!bench.watchdogFired);
        QVERIFY(calibrationCapture.complete());

        // The area's corners in frame units, a quarter of the screen in from each edge.
        QCOMPARE(bench.notices.size(), 2);
        // 480 / 1920 of the frame's range gives 8192, and (480 + 960) / 1920 gives 24576; the
        // range goes out as a notice before the result.
        QCOMPARE(bench.notices[0], QStringLiteral("触摸坐标范围：(8192,8192) to (24576,24576)"));
        QVERIFY(bench.notices[1].startsWith(QStringLiteral("校准完成！\n")));
        bench.downloadProgress();
        const QByteArray flashed = bench.frame->flash(calibrationAddress, CALIBRATION_IMAGE_SIZE);
        QCOMPARE(quint8(flashed[0]), quint8(0x01 | CALIBRATION_MODE_TOUCH_RANGE));
        // The same corners as little-endian four-byte values: 00 20 is 0x2000 = 8192 and 00 60 is
        // 0x6000 = 24576.
        QCOMPARE(flashed.mid(CALIBRATION_TOUCH_RANGE_OFFSET, 16).toHex(' '),
                 QByteArray("00 20 00 00 00 20 00 00 00 60 00 00 00 60 00 00"));
    }

    void escapeLeavesTheCaptureIncomplete()
    {
        Bench bench;
        QVERIFY(bench.connected);
        // 400 ms of run time, while the first target still waits for its touch.
        bench.escapeAtMs = 400; // during the first target
        bench.clickThroughRun("pushButton_startCal");
        QVERIFY(!bench.watchdogFired);
        QVERIFY(!calibrationCapture.complete());
        QVERIFY(bench.notices.isEmpty());
        QVERIFY(!bench.window.downloadTimer.isActive());
        // 200 ms more lets the command that turns the mode off reach the frame.
        bench.run(200);
        QCOMPARE(bench.frame->lastModeBytes(), QByteArray::fromHex("0000"));
        QVERIFY(bench.frame->blockEvents().empty());
        // Nothing to re-download either.
        bench.window.findChild<QPushButton *>(QStringLiteral("pushButton_dirChangedDl"))->click();
        QCOMPARE(bench.notices,
                 QStringList{QStringLiteral("无校准数据，请先校准！") + noticeBlanks});
    }

    // The mouse as the finger on the simulated frame: the very first press, held on the first
    // target, takes it; the second target waits for a new press.
    void firstMousePressTakesTheFirstTarget()
    {
        Bench bench;
        QVERIFY(bench.connected);
        // Mouse presses become touches on the simulated frame.
        auto pointer = std::make_shared<PointerTouches>();
        routePointerTouches(*bench.frame, pointer);
        setPointerTouchTarget(pointer);
        QPoint pressedAt(-1, -1); // frame units
        QTimer presser;
        QObject::connect(&presser, &QTimer::timeout, [&] {
            // Presses once, at the centre of the first shown target window, and never releases, so
            // the second target keeps waiting.
            if (pressedAt.x() >= 0 || !calibrateWindow || !calibrateWindow->isVisible())
                return;
            const QPoint local = calibrateWindow->rect().center();
            QTest::mousePress(calibrateWindow.data(), Qt::LeftButton, {}, local);
            // The press in frame units, computed from its global position and the window's screen,
            // to compare with what the capture stored.
            pressedAt = frameCoordinates(calibrateWindow->mapToGlobal(local),
                                         calibrateWindow->screen()->geometry());
        });
        presser.start(0);
        // Ends the run with Esc, since the held press never lets the second target be taken.
        bench.escapeAtMs = 2000;
        bench.clickThroughRun("pushButton_startCal");
        presser.stop();
        // Unhooked so no later mouse event reaches this test's pointer source.
        setPointerTouchTarget(nullptr);
        QVERIFY(!bench.watchdogFired);
        QVERIFY(pressedAt.x() >= 0);
        // Only the first target was taken, at the pressed position.
        QCOMPARE(calibrateWindow->captureMachine().currentPoint, 1);
        QCOMPARE(calibrationCapture.points[0].touchX, qint32(pressedAt.x()));
        QCOMPARE(calibrationCapture.points[0].touchY, qint32(pressedAt.y()));
        QVERIFY(!calibrationCapture.complete());
    }

    void oldFirmwareIsRefused()
    {
        // A profile the window refuses before any target window is made.
        Bench bench(FrameSim::DeviceProfile::bootCode25());
        QVERIFY(bench.connected);
        bench.clickThroughRun("pushButton_startCal");
        QCOMPARE(bench.notices,
                 QStringList{QStringLiteral("固件版本太低，不支持该功能。") + noticeBlanks});
        QVERIFY(!calibrateWindow);
        bench.run(200);
        QVERIFY(bench.frame->blockEvents().empty());
        QVERIFY(bench.modeCommands().isEmpty());
    }

    void aScreenWithoutSizeIsRefused()
    {
        // Set before the Bench is built, overriding init's screen for this test only.
        setScreenRectForTests([](int) { return QRect(); });
        Bench bench;
        QVERIFY(bench.connected);
        bench.clickThroughRun("pushButton_startCal");
        QCOMPARE(bench.notices, QStringList{QStringLiteral("无法读取屏幕尺寸！") + noticeBlanks});
        QVERIFY(!calibrateWindow);
        bench.run(200);
        QVERIFY(bench.modeCommands().isEmpty());
        QVERIFY(bench.frame->blockEvents().empty());
    }

    void restoreDefaultWritesTheIdentity()
    {
        Bench bench;
        QVERIFY(bench.connected);
        bench.window.findChild<QPushButton *>(QStringLiteral("pushButton_returnDefault"))->click();
        const QStringList statuses = bench.downloadProgress();
        QCOMPARE(statuses.last(), downloadFinished);
        // Not a run's download: it ends with the finish box.
        QCOMPARE(bench.notices, QStringList{downloadFinished});
        // The whole image is compared with a stored reference file.
        const QByteArray expected = golden("calibration_restore_default.bin");
        const QByteArray flashed = bench.frame->flash(calibrationAddress, CALIBRATION_IMAGE_SIZE);
        QVERIFY2(flashed == expected, qPrintable(byteDiff(expected, flashed)));
        QCOMPARE(int(bench.committed().size()), 1);
    }

    void restoreDefaultAskedNoWritesNothing()
    {
        Bench bench;
        // The bench is not checked for a connection here: with the question answered no, nothing
        // should be sent either way.
        bench.confirm = false;
        bench.window.findChild<QPushButton *>(QStringLiteral("pushButton_returnDefault"))->click();
        QVERIFY(!bench.window.downloadTimer.isActive());
        bench.run(500);
        QVERIFY(bench.frame->blockEvents().empty());
    }

    void unplugDuringTheDownloadIsAFailure()
    {
        Bench bench;
        QVERIFY(bench.connected);
        bench.window.findChild<QPushButton *>(QStringLiteral("pushButton_returnDefault"))->click();
        QVERIFY(bench.window.downloadTimer.isActive());
        // Unplugged while the download timer runs and before any status is read.
        bench.frame->unplug();
        const QStringList statuses = bench.downloadProgress();
        QVERIFY(!statuses.contains(downloadFinished));
        QCOMPARE(statuses.last(), QStringLiteral("校准数据下载失败！"));
        QCOMPARE(bench.notices, QStringList{QStringLiteral("校准数据下载失败！") + noticeBlanks});
        QVERIFY(bench.committed().empty());
    }

    void operationDuringAWriteIsRefused()
    {
        Bench bench;
        QVERIFY(bench.connected);
        CalibrationBlock first;
        // A block sent directly, so the link is still writing it when restore default is clicked.
        setSingleAreaBlock(first, {1.1f, 0, -10, 0, 0.9f, 20}, std::nullopt);
        QVERIFY(bench.window.sendCalibrationBlock(LanguageScope(), &bench.window, first, false) ==
                subw_calibrateConf::BlockSend::Started);
        const QByteArray image = bytes(bench.window.calibrationImage);
        // The link is still writing: a restore default must not touch what it reads.
        bench.window.findChild<QPushButton *>(QStringLiteral("pushButton_returnDefault"))->click();
        QCOMPARE(bench.notices, QStringList{QStringLiteral("设备忙，请稍后再试！") + noticeBlanks});
        QCOMPARE(bytes(bench.window.calibrationImage), image);
        QCOMPARE(bench.window.calibrationBlock.k[0].K, first.k[0].K);
        bench.downloadProgress();
        QCOMPARE(bench.frame->flash(calibrationAddress, CALIBRATION_IMAGE_SIZE), image);
    }

    void exportAfterRestoreDefault()
    {
        Bench bench;
        bench.window.findChild<QPushButton *>(QStringLiteral("pushButton_returnDefault"))->click();
        bench.downloadProgress();
        // Marks the capture complete by hand, since an export of an incomplete capture is refused
        // (see exportFailures).
        calibrationCapture.flags = CAPTURE_COMPLETE;
        // A name outside every legacy code page is written as chosen.
        bench.savePath = bench.dir.filePath(QStringLiteral("校准 калибровка 😀.cfg"));
        bench.notices.clear();
        bench.window.findChild<QPushButton *>(QStringLiteral("pushButton_exportResult"))->click();
        QVERIFY(bench.warnings.isEmpty());
        // The export creates a calibrate folder in the current directory, here the bench's
        // temporary directory.
        QVERIFY(QDir(bench.dir.filePath(QStringLiteral("calibrate"))).exists());
        QFile file(bench.savePath);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray expected = golden("calibration_identity.cfg");
        const QByteArray written = file.readAll();
        QVERIFY2(written == expected, qPrintable(byteDiff(expected, written)));
    }

    void exportAddsTheExtension()
    {
        Bench bench;
        calibrationCapture.flags = CAPTURE_COMPLETE;
        // A name without extension inside the calibrate folder; the export appends .cfg and writes
        // nothing under the bare name.
        bench.savePath = bench.dir.filePath(QStringLiteral("calibrate/test1"));
        bench.window.findChild<QPushButton *>(QStringLiteral("pushButton_exportResult"))->click();
        QVERIFY(bench.warnings.isEmpty());
        QVERIFY(QFile::exists(bench.savePath + QStringLiteral(".cfg")));
        QVERIFY(!QFile::exists(bench.savePath));
    }

    void exportFailures()
    {
        Bench bench;
        // First case: the capture is not complete, so the export stops with a notice and writes no
        // file.
        bench.savePath = bench.dir.filePath(QStringLiteral("result.cfg"));
        bench.window.findChild<QPushButton *>(QStringLiteral("pushButton_exportResult"))->click();
        QCOMPARE(bench.notices,
                 QStringList{QStringLiteral("校准尚未完成，校准数据无效！") + noticeBlanks});
        QVERIFY(!QFile::exists(bench.savePath));

        calibrationCapture.flags = CAPTURE_COMPLETE;
        // Second case: the folder does not exist, so the file cannot be created and a warning is
        // shown.
        bench.savePath = bench.dir.filePath(QStringLiteral("missing/folder/result.cfg"));
        bench.window.findChild<QPushButton *>(QStringLiteral("pushButton_exportResult"))->click();
        QCOMPARE(bench.warnings, QStringList{QStringLiteral("无法创建文件！") + noticeBlanks});

        // A cancelled dialog ends the export quietly.
        bench.savePath.clear();
        bench.window.findChild<QPushButton *>(QStringLiteral("pushButton_exportResult"))->click();
        // Still one warning: the cancelled export added none.
        QCOMPARE(bench.warnings.size(), 1);
    }
};

QTEST_MAIN(tst_calibrationrun)
#include "tst_calibrationrun.moc"
