// The mouse as touch: where on the frame a screen position lies, and what an attached window
// hands to the pointer touches.

#include "sim/pointertouches.h"
#include "windowkit/pointertouchinput.h"

#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QtTest>

class tst_pointertouchinput : public QObject
{
    Q_OBJECT
private slots:
    // Clears the target after each case, so a target set by one case cannot receive touches in the
    // next.
    void cleanup() { setPointerTouchTarget(nullptr); }

    // Each row maps a global position on the given screen to frame coordinates from 0 to 32767 on
    // each axis.
    void frameCoordinates_data()
    {
        QTest::addColumn<QPoint>("global");
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QPoint>("frame");
        QTest::newRow("top left") << QPoint(0, 0) << QRect(0, 0, 800, 600) << QPoint(0, 0);
        // Worked: 400 × 32768 / 800 = 16384 and 300 × 32768 / 600 = 16384, so the centre lands on
        // half of 32768.
        QTest::newRow("middle") << QPoint(400, 300) << QRect(0, 0, 800, 600)
                                << QPoint(16384, 16384);
        // Worked: 799 × 32768 / 800 = 32727.04 and 599 × 32768 / 600 = 32713.39, both expected
        // rounded down.
        QTest::newRow("last pixel") << QPoint(799, 599) << QRect(0, 0, 800, 600)
                                    << QPoint(32727, 32713);
        QTest::newRow("second screen") << QPoint(1920 + 960, 540) << QRect(1920, 0, 1920, 1080)
                                       << QPoint(16384, 16384);
        // Positions before the screen's left or top edge are expected to clamp to 0.
        QTest::newRow("left of the screen") << QPoint(1900, -5) << QRect(1920, 0, 1920, 1080)
                                            << QPoint(0, 0);
        // An offset of 3080 on a 1920-wide screen would exceed the range, so both axes are
        // expected to clamp to 32767.
        QTest::newRow("past its far edge") << QPoint(5000, 2000) << QRect(1920, 0, 1920, 1080)
                                           << QPoint(32767, 32767);
        // An empty screen rectangle is expected to yield 0,0 rather than a division by a zero
        // extent.
        QTest::newRow("no screen") << QPoint(10, 10) << QRect() << QPoint(0, 0);
    }
    void frameCoordinates()
    {
        QFETCH(QPoint, global);
        QFETCH(QRect, screen);
        QFETCH(QPoint, frame);
        QCOMPARE(::frameCoordinates(global, screen), frame);
    }

    // Presses on the window itself become contacts; a press on a control does not; hiding the
    // window lifts the contact held.
    void attachedWindowPresses()
    {
        QWidget window;
        auto *button = new QPushButton(QStringLiteral("x"), &window);
        button->setGeometry(10, 10, 50, 30);
        window.setGeometry(0, 0, 400, 300);
        attachPointerTouches(&window);
        window.show();
        // Made before any target is set, so the first press must not reach it.
        auto touches = std::make_shared<PointerTouches>();

        QTest::mousePress(&window, Qt::LeftButton, {}, QPoint(200, 100));
        QVERIFY(touches->reports().empty()); // no target yet
        QTest::mouseRelease(&window, Qt::LeftButton, {}, QPoint(200, 100));

        setPointerTouchTarget(touches);
        // A click on the button must give no report, because it belongs to the control and not to
        // the window.
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(touches->reports().empty());
        QTest::mousePress(&window, Qt::LeftButton, {}, QPoint(200, 100));
        std::vector<FrameEncoder::TouchReport> reports = touches->reports();
        QCOMPARE(int(reports.size()), 1);
        // The expected point uses the same mapping on the press's global position and the window's
        // screen, so it holds on any screen layout.
        const QPoint expected = ::frameCoordinates(window.mapToGlobal(QPoint(200, 100)),
                                                   window.screen()->geometry());
        QCOMPARE(QPoint(reports[0].x, reports[0].y), expected);
        // A press is expected to carry status 9 and, below, a lift caused by hiding to carry
        // status 8.
        QCOMPARE(int(reports[0].status), 9);

        window.hide();
        reports = touches->reports();
        QCOMPARE(int(reports.size()), 1);
        QCOMPARE(int(reports[0].status), 8);
        // The reports taken before are gone on the second read, so reading them empties the queue.
        QVERIFY(touches->reports().empty());
    }
};

QTEST_MAIN(tst_pointertouchinput)
#include "tst_pointertouchinput.moc"
