#include "widgets/ntablewidget.h"

#include "windowkit/windowsupport.h"

#include <QMouseEvent>

void NTableWidget::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        dragOrigin = event->globalPos();
}

void NTableWidget::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton) || !dragAllowed())
        return;
    // The tables live in the gain table's form, so their top-level window is the gain table.
    QWidget *target = window();
    target->move(target->pos() + event->globalPos() - dragOrigin);
    dragOrigin = event->globalPos();
}
