#include "widgets/nwidgetresize.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

namespace {
int band(int value, int length)
{
    if (value <= 4)
        return 1;
    if (value >= length - 4)
        return 3;
    return 2;
}
} // namespace

NWidgetResize::NWidgetResize(QWidget *parent) : QWidget(parent)
{
    setMouseTracking(true);
    setMinimumSize(60, 60);
}

int NWidgetResize::gripCodeAt(const QPoint &position, const QSize &size)
{
    return 10 * band(position.y(), size.height()) + band(position.x(), size.width());
}

Qt::CursorShape NWidgetResize::cursorFor(int gripCode)
{
    switch (gripCode) {
    case 11:
    case 33:
        return Qt::SizeFDiagCursor;
    case 13:
    case 31:
        return Qt::SizeBDiagCursor;
    case 12:
    case 32:
        return Qt::SizeVerCursor;
    case 21:
    case 23:
        return Qt::SizeHorCursor;
    default:
        return Qt::ArrowCursor;
    }
}

void NWidgetResize::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        dragging = true;
        lastGlobalPos = event->globalPos();
        gripCode = gripCodeAt(event->pos(), size());
    }
    raise();
    if (event->button() == Qt::RightButton)
        close(); // hides; the owner shows it again when it places the areas
    event->ignore();
}

void NWidgetResize::mouseMoveEvent(QMouseEvent *event)
{
    setCursor(cursorFor(gripCodeAt(event->pos(), size())));
    // A drag needs the left button still held: a release lost elsewhere must not leave the
    // area following a plain mouse move.
    if (dragging && (event->buttons() & Qt::LeftButton)) {
        const QPoint delta = event->globalPos() - lastGlobalPos;
        if (gripCode == 22) {
            move(pos() + delta);
        } else {
            setGeometry(draggedGeometry(delta));
            frameDirty = true;
            update();
        }
        lastGlobalPos = event->globalPos();
        emit onResized(this);
    }
    event->ignore();
}

QRect NWidgetResize::draggedGeometry(const QPoint &delta) const
{
    const int row = gripCode / 10;
    const int column = gripCode % 10;
    QRect area = geometry();
    // A moving left or top edge stops at the minimum size, so the opposite edge stays put.
    if (column == 1)
        area.setLeft(qMin(area.left() + delta.x(), area.right() + 1 - minimumWidth()));
    else if (column == 3)
        area.setRight(area.right() + delta.x());
    if (row == 1)
        area.setTop(qMin(area.top() + delta.y(), area.bottom() + 1 - minimumHeight()));
    else if (row == 3)
        area.setBottom(area.bottom() + delta.y());
    return area;
}

void NWidgetResize::mouseReleaseEvent(QMouseEvent *event)
{
    if (dragging && event->button() == Qt::LeftButton) {
        dragging = false;
        emit onMouseRelease(this);
    }
    setCursor(Qt::ArrowCursor);
    event->ignore();
}

void NWidgetResize::hideEvent(QHideEvent *event)
{
    // A right click during a drag hides the area and its left release never arrives here.
    dragging = false;
    QWidget::hideEvent(event);
}

void NWidgetResize::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (picture)
        painter.drawPixmap(0, 0, *picture);
    if (frameDirty) {
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(QBrush(Qt::darkGreen, Qt::SolidPattern));
        painter.drawRect(QRect(QPoint(0, 0), QPoint(width() - 2, height() - 2)));
        if (picture)
            painter.drawPixmap(0, 0, *picture);
        frameDirty = false;
    }
}

void NWidgetResize::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (!lowersOnDoubleClick) {
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    lower();
    event->ignore();
}
