/*
 * Paints the owner's pixmap at the widget's origin, or nothing while none is set.
 */
#include "widgets/nwidgetclibassistmap.h"

#include <QPainter>
#include <QPixmap>

void NWidgetClibAssistMap::paintEvent(QPaintEvent *)
{
    if (!picture)
        return;
    QPainter painter(this);
    painter.drawPixmap(0, 0, *picture);
}
