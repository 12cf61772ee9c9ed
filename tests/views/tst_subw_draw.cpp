// The draw test over the real link and the simulated frame on the manual clock: the frame's
// touch frames travel the link and reach the window through hooks that forward as the
// application's do. The window's clock is the rig's, so gaps between frames are exact.

#include "link/linkglobals.h"
#include "sim/pointertouches.h"
#include "views/subw_draw.h"
#include "windowkit/globals.h"
#include "windowkit/pointertouchinput.h"
#include "windowkit/windowsupport.h"
#include "windowkit/windowtimer.h"

#include "support/simulatedlinkrig.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

Q_DECLARE_METATYPE(FrameSim::ReportMode)

namespace {
// The link reaches the draw test as the application's hooks do: a repaint draws the frame
// before the link stores the next.
class DrawLinkHooks : public RecordingLinkHooks
{
public:
    // drawWindow is tested with isNull, so the hook reports the window gone as soon as that global
    // is cleared; while the bench lives it points at the bench's window.
    bool drawWindowExists() const override { return !drawWindow.isNull(); }
    bool drawWindowActive() const override { return drawWindow && drawWindow->isActiveWindow(); }
    // Drawing inside the hook, and only while the window is visible, is what lets the window take
    // each touch frame before the link stores the next; a hidden window drops the request.
    void drawWindowRepaint() override
    {
        if (drawWindow && drawWindow->isVisible())
            drawWindow->drawNewTouchFrame();
    }
};

// QColor::rgb() and QImage::pixel() both give opaque QRgb values, so these constants compare
// directly with canvas pixels.
const QRgb white = QColor(Qt::white).rgb();
const QRgb black = QColor(Qt::black).rgb();
// Contact id 1 draws in red and id 10 in green, as the point and mouse tests expect.
const QRgb red = QColor(Qt::red).rgb();
const QRgb green = QColor(Qt::green).rgb();

// A frame connected through scan, probe and status query (the draw test exists and is not
// active, so connecting leaves the report mode alone), the window and its hold timer on the
// rig's clock, and an application folder with the built translations and, when given, a lan.ini.
struct DrawBench
{
    // The application folder; it is removed with the bench.
    QTemporaryDir folder;
    // Drives the window's hold timer; it moves only when the rig ticks, never on real time.
    ManualWindowClock windowClock;
    SimulatedLinkRig<DrawLinkHooks> rig;
    // Initialised from rig.backend in the constructor's list, which is valid only because rig is
    // declared, and so built, before frame.
    std::shared_ptr<FrameSim> frame;
    // Declared after the rig and the frame, so it is destroyed before them and never outlives the
    // link it is hooked to.
    subw_draw window;
    // Read by the frame's touch source each time it builds a touch frame, so a new assignment
    // changes every frame after it; an empty vector means frames with no touches.
    std::vector<FrameSim::TouchReport> touches; // every touch frame reports these
    bool connected = false;

    explicit DrawBench(const QByteArray &lanIni = QByteArray()) : frame(rig.backend.addFrame())
    {
        // The tests for each language need the built translations under lan/ of the folder that
        // AppPaths is pointed at below.
        QDir(folder.path()).mkpath("lan");
        for (const char *name : {"cns.qm", "en.qm", "cnt.qm"})
            QFile::copy(QStringLiteral(BUILT_LAN_DIR "/") + name,
                        folder.filePath(QStringLiteral("lan/") + name));
        // An empty lanIni writes no lan.ini at all, which the "no file" row of
        // penWidthsFromSettings relies on.
        if (!lanIni.isEmpty()) {
            QFile ini(folder.filePath("lan/lan.ini"));
            if (ini.open(QIODevice::WriteOnly))
                ini.write(lanIni);
        }
        // Undone in the destructor, as are HIDSendThread and drawWindow; these are globals, so
        // only one bench may exist at a time.
        AppPaths::setAppDirForTests(folder.path());
        HIDSendThread = &rig.link;
        drawWindow = &window;
        // The window reads the rig's elapsed milliseconds, so a gap of 600 ms in rig.run is seen
        // by the window as exactly 600 ms.
        window.setClock([this] { return rig.elapsedMs; });
        // Each rig tick moves the window clock by the same amount, keeping the hold timer in step
        // with the frames.
        rig.afterTick = [this](int milliseconds) { windowClock.advance(milliseconds); };
        // The time argument is ignored: every frame reports whatever touches holds at that moment.
        frame->setTouchSource([this](qint64) { return touches; });
        // Connecting comes before clearReceived, so the commands of connection are dropped and
        // lastModeBytes afterwards shows only what the window sends.
        connected = rig.connect();
        frame->clearReceived();
    }

    ~DrawBench()
    {
        // Hidden while HIDSendThread still points at the link, so whatever the hide sends still
        // has a link to go through.
        window.hide();
        HIDSendThread = nullptr;
        AppPaths::setAppDirForTests(QString());
    }

    // Full screen, shown, the mode command sent.
    bool open()
    {
        // processEvents lets the show and resize events land; the 20 ms run lets the link write
        // the mode command that showing queues.
        window.openFullScreen();
        QCoreApplication::processEvents();
        rig.run(20);
        // True only when the canvas has been sized to the window, which canvasWhite and every
        // pixel check depend on.
        return window.isVisible() && window.isFullScreen() && !window.size().isEmpty() &&
               window.canvas.size() == window.size();
    }

    // A touch whose centre falls on `pixel` of the window.
    FrameSim::TouchReport touch(QPoint pixel, quint8 id, quint8 status = 9,
                                quint16 size = 1600) const
    {
        FrameSim::TouchReport point;
        // Frame coordinates span 0 to 32768 across the window: on an 800-wide window pixel 200
        // gives exactly 8192, and pixel 201 gives 8232.96, rounded up to 8233 so the coordinate
        // never falls short of the pixel.
        point.x = quint16(std::ceil(pixel.x() * 32768.0 / window.width()));
        point.y = quint16(std::ceil(pixel.y() * 32768.0 / window.height()));
        // Width and height are in frame units; 1600 is an ordinary finger, and the palm test uses
        // 6000.
        point.width = size;
        point.height = size;
        point.id = id;
        // Status 9 is a touching contact; tests pass 8 for an ended contact and 7 for one neither
        // touching nor ended.
        point.status = status;
        return point;
    }

    // Frames at 100 a second, each read by the link as soon as it is out.
    void frames(int count)
    {
        // Each pass is one touch frame period followed by one read, so frames(2) delivers two
        // touch frames and takes two periods of rig time.
        for (int frame = 0; frame < count; ++frame) {
            rig.run(FrameSim::touchFramePeriodMs);
            rig.link.dataLink();
        }
    }

    // Every call copies the canvas; count takes one copy and reads all of its pixels from that.
    QImage canvas() const { return window.canvas.toImage(); }
    QRgb pixel(QPoint at) const { return canvas().pixel(at); }
    // Bounds are inclusive, following QRect: QRect(start, QSize(20, 3)) checks 60 pixels.
    int count(QRgb colour, const QRect &area) const
    {
        const QImage image = canvas();
        int found = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                found += image.pixel(x, y) == colour ? 1 : 0;
        return found;
    }
    bool canvasWhite() const
    {
        // Compares with the window's area, so it holds only while the canvas matches the window
        // size, which open() checks.
        return count(white, window.canvas.rect()) == window.width() * window.height();
    }

    QAbstractButton *control(const char *name) const
    {
        // Returns null when no child has that name; callers dereference it directly.
        return window.findChild<QAbstractButton *>(name);
    }
    // QList::value yields null for an index with no action, which the QVERIFY in
    // contextActionsFollowTheBoxes catches.
    QAction *action(int index) const { return window.actions().value(index); }

    // A click toggles the box, so calling this twice goes back to point mode.
    void lineMode() { control("checkBox_line")->click(); }
};
} // namespace

class tst_subw_draw : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // These globals are set by individual tests (old draw mode, language); resetting them here
        // keeps one test's value from reaching the next.
        oldAdMode = 0;
        languageIndex = 0;
    }
    void cleanup()
    {
        oldAdMode = 0;
        languageIndex = 0;
        // Clears the target that mouseTouchesTheSimulatedFrame sets, so later tests see no mouse
        // touches.
        setPointerTouchTarget(nullptr);
    }

    void showAndHideSwitchTheReportMode_data()
    {
        QTest::addColumn<int>("old");
        QTest::addColumn<QByteArray>("drawMode");
        QTest::addColumn<FrameSim::ReportMode>("frameMode");
        // oldAdMode picks which bytes the window sends on show; the frame reports them as the mode
        // named in the last column.
        QTest::newRow("draw mode")
            << 0 << QByteArray("\x05\xAA") << FrameSim::ReportMode::Draw;
        // The old draw bytes are those the frame knows as its calibration mode; it sends
        // touches in both.
        QTest::newRow("old draw mode")
            << 1 << QByteArray("\x03\xAA") << FrameSim::ReportMode::Calibration;
    }
    void showAndHideSwitchTheReportMode()
    {
        QFETCH(int, old);
        QFETCH(QByteArray, drawMode);
        QFETCH(FrameSim::ReportMode, frameMode);
        // Set before the bench builds the window, so the show uses it.
        oldAdMode = old;
        DrawBench bench;
        QVERIFY(bench.connected);
        // Connecting sent no mode, so whatever is seen after open() comes from the window.
        QVERIFY(bench.frame->lastModeBytes().isEmpty());
        QVERIFY(bench.open());
        QCOMPARE(bench.frame->lastModeBytes(), drawMode);
        QCOMPARE(bench.frame->reportMode(), frameMode);
        QVERIFY(bench.window.holdTimer.isActive());
        QCOMPARE(bench.window.windowTitle(), QStringLiteral("画点测试"));
        // The settings button exists but stays hidden in this window.
        QVERIFY(!bench.control("pushButton_set")->isVisible());

        bench.window.hide();
        bench.rig.run(20);
        // Hiding sends two zero bytes, which the frame takes as reporting off, and stops the hold
        // timer.
        QCOMPARE(bench.frame->lastModeBytes(), QByteArray(2, '\0'));
        QCOMPARE(bench.frame->reportMode(), FrameSim::ReportMode::Off);
        QVERIFY(!bench.window.holdTimer.isActive());
    }

    void showScansTheDevices()
    {
        DrawBench bench;
        QVERIFY(bench.connected);
        QCOMPARE(int(bench.rig.link.Devices.size()), 1);
        // No rig time passes after the unplug, so only a scan made during openFullScreen itself
        // can empty the device list.
        bench.frame->unplug();
        bench.window.openFullScreen();
        // The show's scan found the frame gone.
        QCOMPARE(int(bench.rig.link.Devices.size()), 0);
        QCOMPARE(bench.rig.link.connected.load(), 0);
    }

    void pointModePaintsEachTouch()
    {
        DrawBench bench;
        QVERIFY(bench.connected);
        QVERIFY(bench.open());
        const QPoint first(200, 150);
        const QPoint second(600, 150);
        const QPoint ended(200, 450);
        const QPoint quitCentre = bench.control("pushButton_quit")->geometry().center();
        // One touching contact each at first and second, an ended one (status 8) and one of status
        // 7 on the quit button.
        bench.touches = {bench.touch(first, 1), bench.touch(second, 10),
                         bench.touch(ended, 3, 8), bench.touch(quitCentre, 4, 7)};
        // Two frames, since the hold counter below counts one per frame.
        bench.frames(2);
        QCOMPARE(bench.pixel(first), red);
        QCOMPARE(bench.pixel(second), QColor(Qt::green).rgb()); // id 10: colour 2
        // Nineteen pixels to the right of the touch centre lies the black edge of the drawn mark.
        QCOMPARE(bench.pixel(first + QPoint(19, 0)), black);    // the outline
        QCOMPARE(bench.pixel(ended), white);
        // The quit button touch paints nothing but still counts toward holding quit.
        QCOMPARE(bench.pixel(quitCentre), white);
        // The point that is neither touching nor ended still held the quit button.
        QCOMPARE(bench.window.holdQuit, 2);
        // The window has taken every stored point, leaving none new for the link.
        QCOMPARE(bench.rig.link.touchPointsNew, quint8(0));
    }

    // A stroke's life in one slot: the first frame only records the touch, the second starts
    // the stroke without drawing, moves of more than 3 pixels extend it, an ended contact
    // finishes it.
    void lineModeStroke()
    {
        DrawBench bench;
        QVERIFY(bench.connected);
        QVERIFY(bench.open());
        bench.lineMode();
        QVERIFY(bench.window.lineMode);
        const QPoint start(100, 300);

        bench.touches = {bench.touch(start, 1)};
        bench.frames(1);
        QVERIFY(bench.window.strokePoints[0].isEmpty());
        bench.frames(1);
        // The stroke starts on the second frame with the touch still in place.
        QCOMPARE(bench.window.strokePoints[0].size(), 196); // 201 points, the first 5 gone
        // Starting a stroke draws nothing.
        QVERIFY(bench.canvasWhite());

        bench.touches = {bench.touch(start + QPoint(20, 0), 1)};
        bench.frames(2);
        // A 20-pixel step adds one point, 196 to 197, and draws the segment.
        QCOMPARE(bench.window.strokePoints[0].size(), 197);
        QVERIFY(bench.count(black, QRect(start, QSize(20, 3))) > 0);
        // Nothing lands left of start minus 3, so the stroke does not reach back before its first
        // point.
        QCOMPARE(bench.count(black, QRect(0, 0, start.x() - 3, bench.window.height())), 0);

        const QImage drawn = bench.canvas();
        // A step of 3 in each direction, about 4.2 pixels on the diagonal, which the test expects
        // to leave the stroke unchanged.
        bench.touches = {bench.touch(start + QPoint(23, 3), 1)};
        bench.frames(2);
        QCOMPARE(bench.window.strokePoints[0].size(), 197);
        QCOMPARE(bench.canvas(), drawn);

        bench.touches = {bench.touch(start + QPoint(23, 3), 1, 8)};
        bench.frames(1);
        // An ended contact empties both the stroke and its smoothed points for that slot.
        QVERIFY(bench.window.strokePoints[0].isEmpty());
        QVERIFY(bench.window.smoothPoints[0].isEmpty());
    }

    void gapStartsANewStroke_data()
    {
        QTest::addColumn<int>("gapMs");
        QTest::addColumn<bool>("newStroke");
        // Gaps on either side of the window's join limit: 600 ms starts a new stroke, 400 ms joins
        // the old one.
        QTest::newRow("600 ms") << 600 << true;
        QTest::newRow("400 ms") << 400 << false;
    }
    void gapStartsANewStroke()
    {
        QFETCH(int, gapMs);
        QFETCH(bool, newStroke);
        DrawBench bench;
        QVERIFY(bench.connected);
        QVERIFY(bench.open());
        bench.lineMode();
        bench.touches = {bench.touch(QPoint(100, 300), 1)};
        bench.frames(2);
        bench.touches = {bench.touch(QPoint(130, 300), 1)};
        bench.frames(2);
        // 197 points: the fresh stroke's 196 plus one 30-pixel step.
        QCOMPARE(bench.window.strokePoints[0].size(), 197);

        // With no touches, the gap passes with frames that report nothing for slot 0.
        bench.touches.clear();
        bench.rig.run(gapMs);
        const QImage before = bench.canvas();
        bench.touches = {bench.touch(QPoint(300, 300), 1)};
        bench.frames(2);
        // A new stroke starts fresh at 196, as in lineModeStroke; a joined one gains one point,
        // 197 to 198.
        QCOMPARE(bench.window.strokePoints[0].size(), newStroke ? 196 : 198);
        // Joined, the stroke runs on toward the new place; a new one draws nothing yet.
        QCOMPARE(bench.canvas() == before, newStroke);
    }

    void palmErasesUnlessFixedSize_data()
    {
        QTest::addColumn<bool>("fixedSize");
        QTest::newRow("erases") << false;
        QTest::newRow("fixed size draws") << true;
    }
    void palmErasesUnlessFixedSize()
    {
        QFETCH(bool, fixedSize);
        DrawBench bench;
        QVERIFY(bench.connected);
        QVERIFY(bench.open());
        bench.lineMode();
        if (fixedSize)
            bench.control("checkBox_fixSize")->click();
        // bigTouchErases follows the fixed-size box: checked means no erasing.
        QCOMPARE(bench.window.bigTouchErases, !fixedSize);
        // A black canvas, so erasing shows as white and drawing as red.
        bench.window.canvas.fill(Qt::black);

        // 6000 units over the frame's 120 X lamps: 130 mm.
        const QPoint start(300, 300);
        // Touch size is in frame units, as in touch().
        bench.touches = {bench.touch(start, 1, 9, 6000)};
        bench.frames(2);
        bench.touches = {bench.touch(start + QPoint(40, 0), 1, 9, 6000)};
        bench.frames(2);
        const QRect path(start, QSize(40, 3));
        if (fixedSize) {
            // With a fixed size, the area 20 pixels above and left of the start stays black: the
            // big touch draws a normal line, not a patch.
            QCOMPARE(bench.pixel(start - QPoint(20, 20)), black);
            QVERIFY(bench.count(red, path.adjusted(0, -2, 0, 0)) > 0);
        } else {
            // Without a fixed size, every pixel of the 40 by 3 path is white and nothing was drawn
            // in red anywhere.
            QCOMPARE(bench.count(white, path), path.width() * path.height());
            QCOMPARE(bench.count(red, bench.window.canvas.rect()), 0);
        }
    }

    void clearing_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("button") << QStringLiteral("button");
        QTest::newRow("key C") << QStringLiteral("key");
        QTest::newRow("3 s on the button") << QStringLiteral("hold");
    }
    void clearing()
    {
        QFETCH(QString, how);
        DrawBench bench;
        QVERIFY(bench.connected);
        QVERIFY(bench.open());
        bench.lineMode();
        bench.touches = {bench.touch(QPoint(100, 100), 1)};
        bench.frames(2);
        bench.touches = {bench.touch(QPoint(140, 100), 1)};
        bench.frames(2);
        const QRect stroke(90, 95, 60, 10);
        QVERIFY(bench.count(black, stroke) > 0);
        QVERIFY(!bench.window.strokePoints[0].isEmpty());

        if (how == "button") {
            bench.control("pushButton_clear")->click();
        } else if (how == "key") {
            QTest::keyClick(&bench.window, Qt::Key_C);
        } else {
            // Contact 1 ends so the stroke is finished, and contact 2 rests on the clear button
            // until the hold timer presses it.
            bench.touches = {bench.touch(QPoint(100, 100), 1, 8),
                             bench.touch(bench.control("pushButton_clear")->geometry().center(), 2)};
            const qint64 start = bench.rig.elapsedMs;
            // runUntil advances the rig until the stroke's pixels are gone.
            QVERIFY(bench.rig.runUntil([&] { return bench.count(black, stroke) == 0; }));
            // Thirty ticks of the hold timer with touches inside the button, give or take one.
            QVERIFY(bench.rig.elapsedMs - start > 2900);
            QVERIFY(bench.rig.elapsedMs - start <= 3100);
        }
        QVERIFY(bench.canvasWhite());
        QVERIFY(bench.window.strokePoints[0].isEmpty());
        // Clearing keeps the window open.
        QVERIFY(bench.window.isVisible());
    }

    void keys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("closes");
        QTest::newRow("Esc") << int(Qt::Key_Escape) << true;
        QTest::newRow("Q") << int(Qt::Key_Q) << true;
        QTest::newRow("Enter") << int(Qt::Key_Return) << false;
        QTest::newRow("X") << int(Qt::Key_X) << false;
    }
    void keys()
    {
        QFETCH(int, key);
        QFETCH(bool, closes);
        DrawBench bench;
        QVERIFY(bench.open());
        QTest::keyClick(&bench.window, Qt::Key(key));
        // Only Esc and Q close the window; other keys leave it shown.
        QCOMPARE(bench.window.isVisible(), !closes);
    }

    // The hold timer's 100 ms ticks: 30 with touches inside a button press it, 20 a box.
    void heldTouchPressesButton_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("ticks");
        QTest::newRow("quit") << QStringLiteral("pushButton_quit") << 30;
        QTest::newRow("line box") << QStringLiteral("checkBox_line") << 20;
        QTest::newRow("fixed-size box") << QStringLiteral("checkBox_fixSize") << 20;
    }
    void heldTouchPressesButton()
    {
        QFETCH(QString, name);
        QFETCH(int, ticks);
        // The hold timer's tick, 100 ms according to the comment above, so the 30 ticks of the
        // quit button are 3000 ms.
        constexpr int tickMs = subw_draw::holdIntervalMs;
        DrawBench bench;
        QVERIFY(bench.connected);
        QVERIFY(bench.open());
        // The qPrintable buffer lives only until the end of this statement, which is as long as
        // findChild needs it.
        QAbstractButton *button = bench.control(qPrintable(name));
        bench.touches = {bench.touch(button->geometry().center(), 1)};
        // A box counts as pressed only when the box, the window's flag and the matching context
        // action all agree.
        const auto pressed = [&] {
            if (name == "pushButton_quit")
                return !bench.window.isVisible();
            if (name == "checkBox_line")
                return button->isChecked() && bench.window.lineMode &&
                       bench.action(0)->isChecked();
            return button->isChecked() && !bench.window.bigTouchErases &&
                   bench.window.fixedSize && bench.action(1)->isChecked();
        };
        const qint64 start = bench.rig.elapsedMs;
        // Gives up after twice the expected hold.
        QVERIFY(bench.rig.runUntil(pressed, 2 * ticks * tickMs));
        const qint64 held = bench.rig.elapsedMs - start;
        // Up to one tick early or late: with 30 ticks of 100 ms, anything over 2900 and up to 3100
        // ms passes.
        QVERIFY2(held > (ticks - 1) * tickMs && held <= (ticks + 1) * tickMs,
                 qPrintable(QString::number(held)));

        // A touch that stays outside presses nothing.
        bench.touches = {bench.touch(QPoint(20, 20), 2)};
        const bool checked = button->isChecked();
        // Twice the hold time, long enough to press any of the controls if the outside touch
        // counted.
        bench.rig.run(2 * ticks * tickMs);
        QCOMPARE(button->isChecked(), checked);
    }

    void contextActionsFollowTheBoxes()
    {
        DrawBench bench;
        QVERIFY(bench.open());
        // Action 0 mirrors the line box and action 1 the fixed-size box; both start checkable and
        // unchecked.
        QAction *line = bench.action(0);
        QAction *fixSize = bench.action(1);
        QVERIFY(line && fixSize);
        QVERIFY(line->isCheckable() && !line->isChecked());
        QVERIFY(fixSize->isCheckable() && !fixSize->isChecked());

        line->trigger();
        // Triggering an action checks the box, and clicking the box unchecks the action, so the
        // two stay in step both ways.
        QVERIFY(bench.control("checkBox_line")->isChecked());
        QVERIFY(line->isChecked());
        QVERIFY(bench.window.lineMode);
        bench.control("checkBox_line")->click();
        QVERIFY(!line->isChecked());
        QVERIFY(!bench.window.lineMode);

        fixSize->trigger();
        QVERIFY(bench.control("checkBox_fixSize")->isChecked());
        QVERIFY(fixSize->isChecked());
        QVERIFY(!bench.window.bigTouchErases);
        fixSize->trigger();
        QVERIFY(!bench.control("checkBox_fixSize")->isChecked());
        QVERIFY(!fixSize->isChecked());
        QVERIFY(bench.window.bigTouchErases);
    }

    void penWidthsFromSettings_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<int>("fixSize");
        QTest::addColumn<int>("width");
        QTest::newRow("present") << QByteArray("[0]\npenWidthFixSize=7\npenWidth=11\n") << 7 << 11;
        // An empty value falls back to 2 for the fixed size and 5 for the normal pen.
        QTest::newRow("empty") << QByteArray("[0]\npenWidthFixSize=\npenWidth=\n") << 2 << 5;
        QTest::newRow("not a number")
            << QByteArray("[0]\npenWidthFixSize=thin\npenWidth=4.5\n") << 0 << 0;
        QTest::newRow("the language's group only")
            << QByteArray("[1]\npenWidthFixSize=7\npenWidth=11\n") << 2 << 5;
        QTest::newRow("no file") << QByteArray() << 2 << 5;
    }
    void penWidthsFromSettings()
    {
        QFETCH(QByteArray, ini);
        QFETCH(int, fixSize);
        QFETCH(int, width);
        // Set before the bench builds the window, which reads the widths then.
        languageIndex = 1;
        DrawBench bench(ini);
        QVERIFY(bench.open());
        QCOMPARE(bench.window.penWidthFixSize, fixSize);
        QCOMPARE(bench.window.penWidth, width);
    }

    // A thick pen from the settings draws a thick stroke.
    void strokeTakesThePenWidth()
    {
        DrawBench bench("[0]\npenWidth=15\n");
        QVERIFY(bench.connected);
        QVERIFY(bench.open());
        bench.lineMode();
        bench.touches = {bench.touch(QPoint(100, 300), 1)};
        bench.frames(2);
        bench.touches = {bench.touch(QPoint(160, 300), 1)};
        bench.frames(2);
        int column = 0;
        // Looks for a column in 280 to 319 with at least 15 black pixels along the stroke,
        // stopping at the first one found.
        for (int x = 100; x < 160 && column < 15; ++x)
            column = std::max(column, bench.count(black, QRect(x, 280, 1, 40)));
        QVERIFY2(column >= 15, qPrintable(QString::number(column)));
    }

    void exposeAndResizeKeepTheDrawing()
    {
        DrawBench bench;
        QVERIFY(bench.connected);
        QVERIFY(bench.open());
        const QPoint at(200, 150);
        bench.touches = {bench.touch(at, 1)};
        bench.frames(2);
        // No touches and two more frames, so nothing is pending and the next paint must come from
        // the stored canvas.
        bench.touches.clear();
        bench.frames(2);
        QCOMPARE(bench.rig.link.touchPointsNew, quint8(0));
        // A paint without a new frame shows the canvas.
        QCOMPARE(bench.window.grab().toImage().pixel(at), red);

        // Leaving full screen first, so the resize takes effect.
        bench.window.showNormal();
        bench.window.resize(1000, 700);
        QCoreApplication::processEvents();
        // The canvas follows the new size while keeping the old drawing; the new corner is white.
        QCOMPARE(bench.window.canvas.size(), QSize(1000, 700));
        QCOMPARE(bench.pixel(at), red);
        QCOMPARE(bench.pixel(QPoint(990, 690)), white);
        // Placed from the centre 500,350: quit sits at 500 − 40 − 70 = 390 across and 350 − 20 +
        // 24 = 354 down.
        QCOMPARE(bench.control("pushButton_quit")->pos(), QPoint(500 - 40 - 70, 350 - 20 + 24));
        // The line box sits at 500 − 40 + 60 = 520 across and 350 − 20 − 83 = 247 down, 120 by 50.
        QCOMPARE(bench.control("checkBox_line")->geometry(),
                 QRect(500 - 40 + 60, 350 - 20 - 83, 120, 50));
        QCOMPARE(bench.window.grab().toImage().pixel(at), red);
    }

    // With the simulated frame's pointer touches routed, the left mouse button draws: each
    // press a new contact (so a new colour), a quick click still seen, drags extend strokes.
    void mouseTouchesTheSimulatedFrame()
    {
        DrawBench bench;
        QVERIFY(bench.connected);
        auto pointer = std::make_shared<PointerTouches>();
        // Routing alone turns nothing on: the window sends mouse touches only after
        // setPointerTouchTarget below.
        routePointerTouches(*bench.frame, pointer);
        QVERIFY(bench.open());

        // Not routed: the mouse does nothing.
        QTest::mousePress(&bench.window, Qt::LeftButton, {}, QPoint(400, 100));
        bench.frames(2);
        QTest::mouseRelease(&bench.window, Qt::LeftButton, {}, QPoint(400, 100));
        bench.frames(2);
        QVERIFY(bench.canvasWhite());

        setPointerTouchTarget(pointer);
        const QPoint first(200, 150);
        QTest::mousePress(&bench.window, Qt::LeftButton, {}, first);
        bench.frames(2);
        // One pixel off the press point, still inside the mark.
        QCOMPARE(bench.pixel(first + QPoint(1, 1)), red); // contact 1: ids start at 1
        QTest::mouseRelease(&bench.window, Qt::LeftButton, {}, first);
        bench.frames(2);
        // After the release the contact is ended (status 8) in slot 0.
        QCOMPARE(bench.rig.link.touchPoints[0].status, 8u);

        const QPoint second(600, 450);
        // Press and release come before any frame, yet the click still shows as a second contact.
        QTest::mouseClick(&bench.window, Qt::LeftButton, {}, second);
        bench.frames(4);
        QCOMPARE(bench.pixel(second + QPoint(1, 1)), green); // contact 2

        // The right button is no touch.
        QTest::mouseClick(&bench.window, Qt::RightButton, {}, QPoint(600, 150));
        bench.frames(4);
        QCOMPARE(bench.pixel(QPoint(601, 151)), white);

        bench.lineMode();
        // Called directly to wipe the point-mode marks before drawing in line mode.
        bench.window.on_pushButton_clear_clicked();
        const QPoint start(100, 300);
        QTest::mousePress(&bench.window, Qt::LeftButton, {}, start);
        bench.frames(2);
        for (int x = start.x() + 20; x <= start.x() + 100; x += 20) {
            // Built by hand so that the move carries the held left button in its buttons(); each
            // 20-pixel step is followed by two frames.
            QMouseEvent move(QEvent::MouseMove, QPointF(x, start.y()),
                             QPointF(bench.window.mapToGlobal(QPoint(x, start.y()))),
                             Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(&bench.window, &move);
            bench.frames(2);
        }
        QTest::mouseRelease(&bench.window, Qt::LeftButton, {}, start + QPoint(100, 0));
        bench.frames(2);
        // A continuous 100-pixel stroke puts well over 60 black pixels in the first 60 by 7 band.
        QVERIFY(bench.count(black, QRect(start.x(), start.y() - 3, 60, 7)) > 60);
    }

    void textsInEachLanguage_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QStringList>("texts"); // title, clear, set, quit, line, fixed size
        QTest::newRow("Simplified Chinese")
            << 0 << QStringList{"画点测试", "清 除", "设 定", "退 出", "画线", "固定大小"};
        QTest::newRow("English")
            << 1 << QStringList{"Draw Test", "Clear", "Settings", "Exit", "Lines", "Fixed size"};
        QTest::newRow("Traditional Chinese")
            << 2 << QStringList{"畫點測試", "清 除", "設 定", "退 出", "畫線", "固定大小"};
    }
    void textsInEachLanguage()
    {
        QFETCH(int, language);
        QFETCH(QStringList, texts);
        languageIndex = language;
        DrawBench bench;
        QVERIFY(bench.open());
        const QStringList shown{bench.window.windowTitle(),
                                bench.control("pushButton_clear")->text(),
                                bench.control("pushButton_set")->text(),
                                bench.control("pushButton_quit")->text(),
                                bench.control("checkBox_line")->text(),
                                bench.control("checkBox_fixSize")->text()};
        QCOMPARE(shown, texts);
        // The context actions take the same texts as the line and fixed-size boxes.
        QCOMPARE(bench.action(0)->text(), texts[4]);
        QCOMPARE(bench.action(1)->text(), texts[5]);
    }
};

QTEST_MAIN(tst_subw_draw)
#include "tst_subw_draw.moc"
