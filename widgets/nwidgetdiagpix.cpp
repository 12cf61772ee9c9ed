/*
 * Paints the card in layers, each over the last: the white card, the shadow rings, the blue outer
 * frame, then the picture when shown.
 */
#include "widgets/nwidgetdiagpix.h"

#include <QPainter>
#include <QPixmap>

#include <cmath>

void NWidgetDiagPix::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int w = width();
    const int h = height();
    painter.fillRect(QRect(10, 10, w - 20, h - 20), Qt::white);
    // The shadow fades outwards from the card's edge.
    for (int i = 0; i < 10; ++i) {
        QColor shade(Qt::black);
        // Ring i lies i pixels outside the card, and its alpha is 150 at i = 0, 100 at i = 1, 50
        // at i = 4 and 0 at i = 9.
        shade.setAlpha(int(150 - 50 * std::sqrt(double(i))));
        painter.setPen(shade);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(10 - i, 10 - i, w - 20 + 2 * i, h - 20 + 2 * i));
    }
    painter.setPen(QPen(QBrush(Qt::blue), 1.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.setBrush(Qt::NoBrush);
    // The far corner (w - 1, h - 1) keeps the right and bottom lines inside the widget.
    painter.drawRect(QRectF(QPointF(0, 0), QPointF(w - 1, h - 1)));
    if (!pictureHidden && picture)
        painter.drawPixmap(10, 10, *picture);
}
