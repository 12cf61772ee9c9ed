/*
 * Drives NWidgetResize with synthetic mouse events and checks hover cursors, grip codes, drag
 * geometry, the onResized and onMouseRelease signals, hiding on a right click, the frameDirty flag
 * and sibling stacking on double click. The grip code reads as two digits: the tens digit is the
 * vertical zone (1 top, 2 middle, 3 bottom) and the units digit is the horizontal zone (1 left, 2
 * middle, 3 right). For example, 21 is the left band and 33 the bottom-right corner. Each test
 * gets a fresh 500 x 500 parent canvas from init, which cleanup deletes.
 */
#include "widgets/nwidgetresize.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include <memory>

// Registers Qt::CursorShape with the meta-type system so it can be a QTest data column.
Q_DECLARE_METATYPE(Qt::CursorShape)

namespace {
// Mouse events carry explicit global positions and held buttons: the drag works on globals.
void sendMouse(QWidget *widget, QEvent::Type type, const QPointF &global, Qt::MouseButton button,
               Qt::MouseButtons buttons)
{
    // The local position is derived from the widget's global origin, so local and global always
    // agree, even for fractional positions.
    const QPointF local = global - QPointF(widget->mapToGlobal(QPoint(0, 0)));
    QMouseEvent event(type, local, global, button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}
} // namespace

class TestNWidgetResize : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void gripZones_data();
    void gripZones();
    void drag_data();
    void drag();
    void rightClickDuringDragHides();
    void resizePaintsFrameOnce();
    void doubleClickOrder_data();
    void doubleClickOrder();

private:
    // Parent of every area under test; areas built on the stack in a test are destroyed before
    // cleanup resets this pointer.
    std::unique_ptr<QWidget> canvas;
};

void TestNWidgetResize::init()
{
    canvas = std::make_unique<QWidget>();
    canvas->resize(500, 500);
}

void TestNWidgetResize::cleanup()
{
    canvas.reset();
}

void TestNWidgetResize::gripZones_data()
{
    QTest::addColumn<QPointF>("position");
    QTest::addColumn<int>("grip");
    QTest::addColumn<Qt::CursorShape>("cursor");
    // 60 x 60: the left and top bands are 5 pixels wide, the right and bottom bands 4.
    QTest::newRow("left band edge") << QPointF(4, 30) << 21 << Qt::SizeHorCursor;
    QTest::newRow("inside after left band") << QPointF(5, 30) << 22 << Qt::ArrowCursor;
    QTest::newRow("inside before right band") << QPointF(55, 30) << 22 << Qt::ArrowCursor;
    QTest::newRow("right band") << QPointF(56, 30) << 23 << Qt::SizeHorCursor;
    QTest::newRow("top band") << QPointF(30, 4) << 12 << Qt::SizeVerCursor;
    QTest::newRow("inside below top band") << QPointF(30, 5) << 22 << Qt::ArrowCursor;
    QTest::newRow("bottom band") << QPointF(30, 56) << 32 << Qt::SizeVerCursor;
    QTest::newRow("top left") << QPointF(0, 0) << 11 << Qt::SizeFDiagCursor;
    QTest::newRow("bottom right") << QPointF(59, 59) << 33 << Qt::SizeFDiagCursor;
    QTest::newRow("top right") << QPointF(59, 0) << 13 << Qt::SizeBDiagCursor;
    QTest::newRow("bottom left") << QPointF(0, 59) << 31 << Qt::SizeBDiagCursor;
    // The zone comes from the position rounded to the nearest pixel.
    QTest::newRow("rounds down into left band") << QPointF(4.4, 30) << 21 << Qt::SizeHorCursor;
    // 4.6 rounds to 5, the first inside pixel.
    QTest::newRow("rounds up out of left band") << QPointF(4.6, 30) << 22 << Qt::ArrowCursor;
    // 55.5 rounds up to 56, the first right-band pixel, so halves round upward.
    QTest::newRow("rounds up into right band") << QPointF(55.5, 30) << 23 << Qt::SizeHorCursor;
}

void TestNWidgetResize::gripZones()
{
    QFETCH(QPointF, position);
    QFETCH(int, grip);
    QFETCH(Qt::CursorShape, cursor);
    NWidgetResize area(canvas.get());
    area.setGeometry(100, 100, 60, 60);
    QSignalSpy resized(&area, &NWidgetResize::onResized);
    QSignalSpy released(&area, &NWidgetResize::onMouseRelease);
    // The data positions are local to the area; they are turned into globals because the helper
    // takes global positions.
    const QPointF global = position + QPointF(area.mapToGlobal(QPoint(0, 0)));

    // Hovering changes the cursor only.
    sendMouse(&area, QEvent::MouseMove, global, Qt::NoButton, Qt::NoButton);
    QCOMPARE(area.cursor().shape(), cursor);
    QCOMPARE(area.geometry(), QRect(100, 100, 60, 60));
    QCOMPARE(resized.count(), 0);

    // A release without a drag signals nothing.
    sendMouse(&area, QEvent::MouseButtonRelease, global, Qt::LeftButton, Qt::NoButton);
    QCOMPARE(released.count(), 0);

    sendMouse(&area, QEvent::MouseButtonPress, global, Qt::LeftButton, Qt::LeftButton);
    // A press records the grip zone under the cursor, starts the drag and stores the rounded
    // global position as the drag's reference.
    QCOMPARE(area.gripCode, grip);
    QVERIFY(area.dragging);
    QCOMPARE(area.lastGlobalPos, global.toPoint());
}

void TestNWidgetResize::drag_data()
{
    QTest::addColumn<QPoint>("press");   // in the widget, 100 x 100 at (100, 100)
    QTest::addColumn<QPoint>("distance"); // covered in two equal steps
    QTest::addColumn<QRect>("expected");
    QTest::newRow("move") << QPoint(50, 50) << QPoint(30, -20) << QRect(130, 80, 100, 100);
    // A side grip ignores the perpendicular component: the (20, 8) drag only widens by 20 and
    // keeps the height at 100.
    QTest::newRow("right edge") << QPoint(97, 50) << QPoint(20, 8) << QRect(100, 100, 120, 100);
    // Dragging the left edge by -20 moves x to 80 and widens to 120, so the right edge stays at
    // 200.
    QTest::newRow("left edge") << QPoint(2, 50) << QPoint(-20, 8) << QRect(80, 100, 120, 100);
    QTest::newRow("top edge") << QPoint(50, 1) << QPoint(8, -16) << QRect(100, 84, 100, 116);
    QTest::newRow("bottom edge") << QPoint(50, 98) << QPoint(8, 10) << QRect(100, 100, 100, 110);
    // A corner grip moves both of its edges: (10, 10) on the top left gives x = y = 110 and a 90 x
    // 90 size.
    QTest::newRow("top left") << QPoint(1, 1) << QPoint(10, 10) << QRect(110, 110, 90, 90);
    QTest::newRow("top right") << QPoint(98, 1) << QPoint(10, -10) << QRect(100, 90, 110, 110);
    QTest::newRow("bottom left") << QPoint(1, 98) << QPoint(-10, 10) << QRect(90, 100, 110, 110);
    QTest::newRow("bottom right") << QPoint(98, 98) << QPoint(-10, 6) << QRect(100, 100, 90, 106);
    // Past the minimum of 60 the moving edge stops and the opposite edge stays put.
    QTest::newRow("left edge past minimum") << QPoint(2, 50) << QPoint(70, 0) << QRect(140, 100, 60, 100);
    QTest::newRow("top edge past minimum") << QPoint(50, 2) << QPoint(0, 70) << QRect(100, 140, 100, 60);
    QTest::newRow("right edge past minimum") << QPoint(97, 50) << QPoint(-70, 0) << QRect(100, 100, 60, 100);
    QTest::newRow("bottom edge past minimum") << QPoint(50, 97) << QPoint(0, -70) << QRect(100, 100, 100, 60);
    // Both axes clamp at once: an 80-pixel corner drag stops at 60 x 60 with the bottom-right
    // corner fixed at (200, 200).
    QTest::newRow("top left corner past minimum") << QPoint(1, 1) << QPoint(80, 80) << QRect(140, 140, 60, 60);
}

void TestNWidgetResize::drag()
{
    QFETCH(QPoint, press);
    QFETCH(QPoint, distance);
    QFETCH(QRect, expected);
    NWidgetResize area(canvas.get());
    area.setGeometry(100, 100, 100, 100);
    QSignalSpy resized(&area, &NWidgetResize::onResized);
    QSignalSpy released(&area, &NWidgetResize::onMouseRelease);

    const QPoint start = area.mapToGlobal(press);
    sendMouse(&area, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    // QPoint division rounds, and every distance in the data is even, so the two halves add up
    // exactly; (30, -20) becomes two steps of (15, -10).
    sendMouse(&area, QEvent::MouseMove, start + distance / 2, Qt::NoButton, Qt::LeftButton);
    QCOMPARE(resized.count(), 1);
    // Each move during a drag emits onResized once, carrying the area itself.
    QCOMPARE(resized.at(0).at(0).value<QWidget *>(), &area);
    sendMouse(&area, QEvent::MouseMove, start + distance, Qt::NoButton, Qt::LeftButton);
    QCOMPARE(resized.count(), 2);
    QCOMPARE(area.geometry(), expected);
    // lastGlobalPos follows each move, so each step is measured from the previous mouse position.
    QCOMPARE(area.lastGlobalPos, start + distance);
    QCOMPARE(released.count(), 0);

    sendMouse(&area, QEvent::MouseButtonRelease, start + distance, Qt::LeftButton, Qt::NoButton);
    // The release ends the drag, emits onMouseRelease once with the area and restores the arrow
    // cursor.
    QCOMPARE(released.count(), 1);
    QCOMPARE(released.at(0).at(0).value<QWidget *>(), &area);
    QVERIFY(!area.dragging);
    QCOMPARE(area.cursor().shape(), Qt::ArrowCursor);

    // After the release, moving on changes nothing.
    sendMouse(&area, QEvent::MouseMove, start + distance + QPoint(15, 15), Qt::NoButton, Qt::NoButton);
    QCOMPARE(area.geometry(), expected);
    QCOMPARE(resized.count(), 2);
}

void TestNWidgetResize::rightClickDuringDragHides()
{
    // The area is tested inside a shown and exposed canvas, so hiding it is a visibility change on
    // screen.
    canvas->show();
    QVERIFY(QTest::qWaitForWindowExposed(canvas.get()));
    NWidgetResize area(canvas.get());
    area.setGeometry(100, 100, 100, 100);
    area.show();
    QSignalSpy resized(&area, &NWidgetResize::onResized);
    const QPoint start = area.mapToGlobal(QPoint(50, 50));

    sendMouse(&area, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    sendMouse(&area, QEvent::MouseMove, start + QPoint(10, 0), Qt::NoButton, Qt::LeftButton);
    // A press at (50, 50) is inside, so the first move shifts the whole area by 10 without
    // resizing.
    QCOMPARE(area.geometry(), QRect(110, 100, 100, 100));
    sendMouse(&area, QEvent::MouseButtonPress, start + QPoint(10, 0), Qt::RightButton,
              Qt::LeftButton | Qt::RightButton);
    // A right press while the left button is still held hides the area and ends the drag.
    QVERIFY(area.isHidden());
    QVERIFY(!area.dragging);

    // The left release went elsewhere. Shown again by its owner, the area must not follow the
    // mouse, neither on a plain move nor on a move with a left button pressed on something else.
    area.show();
    sendMouse(&area, QEvent::MouseMove, start + QPoint(40, 40), Qt::NoButton, Qt::NoButton);
    sendMouse(&area, QEvent::MouseMove, start + QPoint(60, 60), Qt::NoButton, Qt::LeftButton);
    QCOMPARE(area.geometry(), QRect(110, 100, 100, 100));
    // Only the move before the right click emitted onResized.
    QCOMPARE(resized.count(), 1);
}

void TestNWidgetResize::resizePaintsFrameOnce()
{
    NWidgetResize area(canvas.get());
    area.setGeometry(100, 100, 100, 100);
    // (80, 50) will lie outside the 40 x 40 picture, so this is the plain background there.
    const QColor background = area.grab().toImage().pixelColor(80, 50);
    QPixmap picture(40, 40);
    picture.fill(Qt::red);
    area.picture = &picture;

    // Moving the whole area leaves the frame alone.
    QPoint at = area.mapToGlobal(QPoint(50, 50));
    sendMouse(&area, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    sendMouse(&area, QEvent::MouseMove, at + QPoint(5, 5), Qt::NoButton, Qt::LeftButton);
    sendMouse(&area, QEvent::MouseButtonRelease, at + QPoint(5, 5), Qt::LeftButton, Qt::NoButton);
    // Moving the whole area does not set frameDirty.
    QVERIFY(!area.frameDirty);

    // x = 97 lies in the right band of the 100-wide area, so this drag widens it to 120 and sets
    // frameDirty.
    at = area.mapToGlobal(QPoint(97, 50));
    sendMouse(&area, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    sendMouse(&area, QEvent::MouseMove, at + QPoint(20, 0), Qt::NoButton, Qt::LeftButton);
    QVERIFY(area.frameDirty);
    // Until the owner paints a new picture, the uncovered part shows the filled frame.
    const QImage first = area.grab().toImage();
    QCOMPARE(first.pixelColor(10, 10), QColor(Qt::red));
    // The first paint after the resize fills the area outside the picture dark green and draws
    // black at the left edge and the new right edge, x = 119.
    QCOMPARE(first.pixelColor(80, 50), QColor(Qt::darkGreen));
    QCOMPARE(first.pixelColor(0, 80), QColor(Qt::black));
    QCOMPARE(first.pixelColor(119, 50), QColor(Qt::black));
    // That paint clears frameDirty.
    QVERIFY(!area.frameDirty);
    const QImage second = area.grab().toImage();
    QCOMPARE(second.pixelColor(10, 10), QColor(Qt::red));
    // The next paint shows the plain background again where the green was, so the filled frame
    // appears exactly once.
    QCOMPARE(second.pixelColor(80, 50), background);
}

void TestNWidgetResize::doubleClickOrder_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("expectedIndex"); // among three siblings, 2 = top
    QTest::newRow("display area lowers") << "image" << 0;
    QTest::newRow("frame area lowers") << "touch" << 0;
    // A plain area treats the double click's press like a single press, so it stays on top at
    // index 2.
    QTest::newRow("plain area counts it as a press and raises") << "plain" << 2;
}

void TestNWidgetResize::doubleClickOrder()
{
    QFETCH(QString, kind);
    QFETCH(int, expectedIndex);
    NWidgetResize *area = nullptr;
    if (kind == "image")
        area = new NWidgetImage(canvas.get());
    else if (kind == "touch")
        area = new NWidgetTouch(canvas.get());
    else
        area = new NWidgetResize(canvas.get());
    new NWidgetResize(canvas.get());
    // Two siblings created after the area leave it first in the canvas's child list.
    new NWidgetResize(canvas.get());
    area->setGeometry(0, 0, 80, 80);
    QCOMPARE(canvas->children().indexOf(area), 0);
    // A press raises it to the top first, as the first half of a double click does.
    const QPoint global = area->mapToGlobal(QPoint(40, 40));
    sendMouse(area, QEvent::MouseButtonPress, global, Qt::LeftButton, Qt::LeftButton);
    sendMouse(area, QEvent::MouseButtonRelease, global, Qt::LeftButton, Qt::NoButton);
    // The press and release raise the area to the end of the child list, the top of the stack.
    QCOMPARE(canvas->children().indexOf(area), 2);
    sendMouse(area, QEvent::MouseButtonDblClick, global, Qt::LeftButton, Qt::LeftButton);
    // Display and frame areas drop to the bottom on a double click.
    QCOMPARE(canvas->children().indexOf(area), expectedIndex);
}

QTEST_MAIN(TestNWidgetResize)
#include "tst_nwidgetresize.moc"
