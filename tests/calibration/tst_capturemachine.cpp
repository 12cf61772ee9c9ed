/*
 * Drives CaptureMachine through scripted touch frames and capture ticks, then checks its target,
 * progress, state and touch id, the touch stored for each target, and whether a step asked to
 * close. Frames go in through pushTouchFrame but are only looked at when capturePointStep runs on
 * a four-target CalibrationRecord, so each script alternates frame tokens with "t" ticks. The data
 * rows cover holding, capturing, averaging, idle ticks, foreign ids and the two-finger close. The
 * other tests cover frame filtering, count bounds, the frame ring and start().
 */
#include "calibration/capturemachine.h"
#include "link/adframe.h"

#include <QtTest>

#include <vector>

namespace {
// A capture of four targets.
CalibrationRecord fourTargets()
{
    // A 2 by 2 grid, so count 4 matches xPoints times yPoints; everyTargetCompletesTheCapture
    // shows complete() turns true once all four targets are taken.
    CalibrationRecord capture;
    capture.xPoints = 2;
    capture.yPoints = 2;
    capture.count = 4;
    return capture;
}

TouchPoint touch(int x, int y, int id, int status = 9)
{
    // Status 9 is the touching state that every scripted point uses by default;
    // framesKeepOnlyTouchingPoints shows that points with status 8 or 7 are not counted.
    TouchPoint point;
    point.x = qint16(x);
    point.y = qint16(y);
    point.id = quint8(id);
    point.status = quint32(status);
    return point;
}

// Runs a script of space-separated tokens, N*token repeating one:
//   p<id>[@x,y]  a frame with one touching point (default position 1000,2000)
//   d            a frame with two touching points
//   s            a frame whose only point has lifted (status 8)
//   t            a capture tick
struct Script
{
    CaptureMachine machine;
    // Each Script owns a fresh machine and capture, so rows never share progress.
    CalibrationRecord capture = fourTargets();
    // ORed in so that a close reported by an earlier tick is not lost when later ticks return
    // close false.
    bool closed = false;
    // The Step from the most recent tick, which liftedPointIsAnEmptyFrame reads for its progress
    // and redraw flags.
    CaptureMachine::Step last;

    void run(const QString &script)
    {
        for (const QString &item : script.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            int repeat = 1;
            QString token = item;
            // "6*p1" splits at the star into repeat 6 and token "p1". A star at position 0 is not
            // a count, so "*p1" stays whole and ends in qFatal.
            const int star = item.indexOf(QLatin1Char('*'));
            if (star > 0) {
                repeat = item.left(star).toInt();
                token = item.mid(star + 1);
            }
            for (int i = 0; i < repeat; ++i)
                runToken(token);
        }
    }

    void runToken(const QString &token)
    {
        if (token == QLatin1String("t")) {
            last = machine.capturePointStep(capture);
            closed = closed || last.close;
        } else if (token == QLatin1String("d")) {
            // Two touching points far apart. In the rows such frames leave the machine waiting and
            // count toward the two-finger close.
            const TouchPoint points[2] = {touch(100, 100, 1), touch(9000, 9000, 2)};
            machine.pushTouchFrame(2, points);
        } else if (token == QLatin1String("s")) {
            // Status 8 marks the one point as lifted, so the frame holds no touching point.
            const TouchPoint point = touch(100, 100, 1, 8);
            machine.pushTouchFrame(1, &point);
        } else if (token.startsWith(QLatin1Char('p'))) {
            // "p2@3000,3000" gives the parts "2" and "3000,3000". Without an "@" only the id is
            // given and the point sits at 1000,2000.
            const QStringList parts = token.mid(1).split(QLatin1Char('@'));
            QPoint at(1000, 2000);
            if (parts.size() == 2) {
                const QStringList xy = parts[1].split(QLatin1Char(','));
                at = QPoint(xy[0].toInt(), xy[1].toInt());
            }
            const TouchPoint point = touch(at.x(), at.y(), parts[0].toInt());
            machine.pushTouchFrame(1, &point);
        } else {
            // Aborting on an unknown token keeps a mistyped row from silently running fewer
            // frames.
            qFatal("unknown script token %s", qPrintable(token));
        }
    }
};

QString repeated(const QString &step, int times)
{
    QStringList steps;
    for (int i = 0; i < times; ++i)
        steps << step;
    return steps.join(QLatin1Char(' '));
}

// Six frames of one finger and ten ticks, each with a frame: one target taken.
QString fullTarget(int id)
{
    const QString frame = QStringLiteral("p%1").arg(id);
    // Yields "6*p1 t p1 t ... p1 t": the first tick follows the six holding frames and each of the
    // nine later ticks has its own frame, ten ticks in all, which the rows show move currentPoint
    // on by one.
    return QStringLiteral("6*%1 t ").arg(frame) + repeated(frame + QStringLiteral(" t"), 9);
}
} // namespace

class tst_capturemachine : public QObject
{
    Q_OBJECT
private slots:
    // Calls resetCalibrationState before each test so every test starts from the same calibration
    // state.
    void init() { resetCalibrationState(); }

    void script_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<int>("point");
        QTest::addColumn<int>("progress");
        // The machine state as an int. The rows use 0 while waiting, 1 while holding and 2 while
        // capturing, matching the Waiting, Holding and Capturing checks in the tests below.
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("touchId");
        QTest::addColumn<QPoint>("touch0"); // the touch stored for target 0
        QTest::addColumn<bool>("closed");

        // Five frames and a tick start a hold but store no touch; "6*p1 t" below is the first
        // script that stores one.
        QTest::newRow("five frames only hold")
            << "5*p1 t" << 0 << 0 << 1 << 1 << QPoint(0, 0) << false;
        QTest::newRow("the sixth frame takes the position")
            << "6*p1 t" << 0 << 10 << 2 << 1 << QPoint(1000, 2000) << false;
        QTest::newRow("six frames and ten ticks take a target")
            << fullTarget(1) << 1 << 0 << 0 << 1 << QPoint(1000, 2000) << false;
        QTest::newRow("a tick without a one-point last frame adds nothing")
            << "6*p1 t p1 d t" << 0 << 10 << 2 << 1 << QPoint(1000, 2000) << false;
        // Six frames and a tick take 1000,2000 at progress 10, and six more ticks there reach 70.
        // Three ticks at 2000,4000 then end the target. The expected 1875,3750 equals three
        // successive midpoints toward the new position: 1000, 1500, 1750, 1875 and 2000, 3000,
        // 3500, 3750.
        QTest::newRow("averaged from progress 70 on")
            << "6*p1@1000,2000 t " + repeated("p1@1000,2000 t", 6) + " " +
                   repeated("p1@2000,4000 t", 3)
            << 1 << 0 << 0 << 1 << QPoint(1875, 3750) << false;
        QTest::newRow("the finger that took a target does not start the next")
            << fullTarget(1) + " 6*p1 t p1 t" << 1 << 0 << 0 << 1 << QPoint(1000, 2000) << false;
        QTest::newRow("a new id starts the next target")
            << fullTarget(1) + " 6*p2@3000,3000 t" << 1 << 10 << 2 << 2 << QPoint(1000, 2000)
            << false;
        // Three frame ticks bring progress to 30, and three ticks with no new frame leave progress
        // and id alone. The next row's fourth idle tick clears both while the state stays 2.
        QTest::newRow("three idle ticks keep the progress")
            << "6*p1 t p1 t p1 t t t t" << 0 << 30 << 2 << 1 << QPoint(1000, 2000) << false;
        QTest::newRow("the fourth idle tick clears progress and id")
            << "6*p1 t p1 t p1 t t t t t" << 0 << 0 << 2 << 0 << QPoint(1000, 2000) << false;
        QTest::newRow("another id during the hold: waiting")
            << "3*p1 p2 t" << 0 << 0 << 0 << 1 << QPoint(0, 0) << false;
        QTest::newRow("another id while capturing: waiting, touch kept")
            << "6*p1 t p1 t p7@5,5 t" << 0 << 0 << 0 << 1 << QPoint(1000, 2000) << false;
        // 101 frames of two touching points in a row make a tick report close even though no
        // target was taken, while 100 do not; the capture stays incomplete either way.
        QTest::newRow("101 two-point frames close without the complete bit")
            << "101*d t" << 0 << 0 << 0 << 0 << QPoint(0, 0) << true;
        QTest::newRow("100 two-point frames do not")
            << "100*d t" << 0 << 0 << 0 << 0 << QPoint(0, 0) << false;
        // 120 two-point frames in all, but the lifted frame between them restarts the run, so
        // neither run of 60 reaches 101.
        QTest::newRow("a lifted point ends a two-finger run")
            << "60*d s 60*d t" << 0 << 0 << 0 << 0 << QPoint(0, 0) << false;
    }

    void script()
    {
        QFETCH(QString, script);
        QFETCH(int, point);
        QFETCH(int, progress);
        QFETCH(int, state);
        QFETCH(int, touchId);
        QFETCH(QPoint, touch0);
        QFETCH(bool, closed);
        Script run;
        run.run(script);
        QCOMPARE(run.machine.currentPoint, point);
        QCOMPARE(run.machine.pointProgress, progress);
        QCOMPARE(run.machine.captureState, state);
        QCOMPARE(run.machine.touchId, touchId);
        // Target 0 is read even in rows that move on to target 1, which shows a later target does
        // not overwrite it.
        QCOMPARE(QPoint(run.capture.points[0].touchX, run.capture.points[0].touchY), touch0);
        QCOMPARE(run.closed, closed);
        // No data row takes all four targets; only everyTargetCompletesTheCapture does.
        QVERIFY(!run.capture.complete());
    }

    void everyTargetCompletesTheCapture()
    {
        Script run;
        run.run(fullTarget(1) + " " + fullTarget(2) + " " + fullTarget(3));
        QVERIFY(!run.closed);
        // Nine ticks on the fourth target, one short of the ten that fullTarget uses, so the
        // capture must not close yet.
        run.run("6*p4@7000,8000 t " + repeated("p4@7000,8000 t", 8));
        QVERIFY(!run.closed);
        run.run("p4@7000,8000 t");
        QVERIFY(run.closed);
        QVERIFY(run.capture.complete());
        QCOMPARE(run.capture.points[3].touchX, 7000);
        QCOMPARE(run.capture.points[3].touchY, 8000);
    }

    void liftedPointIsAnEmptyFrame()
    {
        // It is a frame: the idle count restarts and the dual-touch run ends; nothing else moves.
        Script run;
        // The first tick follows six frames and the two after it have none, so idleTicks is 2.
        run.run("6*p1 t t t");
        QCOMPARE(idleTicks, 2);
        run.run("d s t");
        QCOMPARE(idleTicks, 0);
        QCOMPARE(dualTouchFrames, 0);
        QCOMPARE(run.machine.captureState, int(CaptureMachine::Capturing));
        QCOMPARE(run.machine.pointProgress, 10);
        QCOMPARE(run.last.progress, 10);
        QVERIFY(run.last.redraw);
    }

    void countersLiveAcrossRuns()
    {
        Script run;
        // 60 two-point frames before start() and 41 after it add up to 101, so the close shows
        // that start() keeps the run. dualTouchFrames is 0 once it has closed.
        run.run("60*d t");
        run.machine.start();
        run.run("41*d t");
        QCOMPARE(dualTouchFrames, 0);
        QVERIFY(run.closed);
    }

    void framesKeepOnlyTouchingPoints()
    {
        CaptureMachine machine;
        std::vector<TouchPoint> points;
        // A lifted point first, then twelve touching points with negative x and ids 10 to 21.
        points.push_back(touch(1, 1, 1, 8));
        for (int i = 0; i < 12; ++i)
            points.push_back(touch(-100 - i, 200 + i, 10 + i));
        QVERIFY(machine.pushTouchFrame(int(points.size()), points.data()));
        // A frame of 13 points holds ten touching ones: more than two, so it steps nothing.
        CalibrationRecord capture = fourTargets();
        machine.capturePointStep(capture);
        QCOMPARE(machine.captureState, int(CaptureMachine::Waiting));

        // Only the touching point of a frame counts; x and y keep their sign.
        const TouchPoint mixed[3] = {touch(5, 5, 3, 8), touch(-20, 30, 4), touch(5, 5, 5, 7)};
        // Six frames, the count the "sixth frame" row needs to store a touch in a single tick.
        for (int i = 0; i < 6; ++i)
            QVERIFY(machine.pushTouchFrame(3, mixed));
        machine.capturePointStep(capture);
        QCOMPARE(machine.touchId, 4);
        QCOMPARE(capture.points[0].touchX, -20);
        QCOMPARE(capture.points[0].touchY, 30);
    }

    void countIsBoundedByTheLinksPoints()
    {
        // The link keeps 64 points; a larger count must not read past them.
        std::vector<TouchPoint> points(MAX_TOUCH_POINTS, touch(0, 0, 1, 8));
        points.back() = touch(50, 60, 2);
        CaptureMachine machine;
        QVERIFY(machine.pushTouchFrame(1000, points.data()));
        // A negative count and a null array are each taken as an empty frame, and the push still
        // succeeds.
        QVERIFY(machine.pushTouchFrame(-5, points.data()));
        QVERIFY(machine.pushTouchFrame(3, nullptr));
        CalibrationRecord capture = fourTargets();
        machine.capturePointStep(capture);
        // The 64th point started a hold; the other two frames were empty.
        QCOMPARE(machine.touchId, 2);
        // One frame with the point is fewer than six, so the tick only starts a hold.
        QCOMPARE(machine.captureState, int(CaptureMachine::Holding));
    }

    void fullRingDropsTheNewFrame()
    {
        CaptureMachine machine;
        const TouchPoint first = touch(100, 100, 1);
        const TouchPoint other = touch(900, 900, 2);
        QVERIFY(machine.pushTouchFrame(1, &first));
        // With ringSlots - 1 frames pending the ring counts as full, so one slot always stays
        // free.
        for (int i = 1; i < CaptureMachine::ringSlots - 1; ++i)
            QVERIFY(machine.pushTouchFrame(1, &first));
        QCOMPARE(machine.pendingFrames(), CaptureMachine::ringSlots - 1);
        // Full: this frame would make the pending ones look taken.
        QVERIFY(!machine.pushTouchFrame(1, &other));
        QCOMPARE(machine.pendingFrames(), CaptureMachine::ringSlots - 1);
        CalibrationRecord capture = fourTargets();
        // A single tick drains every pending frame, and those id 1 frames are enough to store its
        // touch at 100.
        machine.capturePointStep(capture);
        QCOMPARE(machine.pendingFrames(), 0);
        QCOMPARE(machine.touchId, 1);
        QCOMPARE(capture.points[0].touchX, 100);
        // Draining freed the ring, so the frame refused before now goes in.
        QVERIFY(machine.pushTouchFrame(1, &other));
    }

    void startBeginsAnew()
    {
        Script run;
        // Leaves three frames pending and a target capturing at progress 20, all of which start()
        // must drop.
        run.run("6*p1 t p1 t 3*p1");
        run.machine.start();
        QCOMPARE(run.machine.pendingFrames(), 0);
        QCOMPARE(run.machine.currentPoint, 0);
        QCOMPARE(run.machine.pointProgress, 0);
        QCOMPARE(run.machine.touchId, 0);
        QCOMPARE(run.machine.captureState, int(CaptureMachine::Waiting));
    }
};

QTEST_GUILESS_MAIN(tst_capturemachine)
#include "tst_capturemachine.moc"
