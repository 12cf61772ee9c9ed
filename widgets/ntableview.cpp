/*
 * Passes only digits and the period on to QTableView's key handling.
 */
#include "widgets/ntableview.h"

#include <QKeyEvent>

void NTableView::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if ((key >= Qt::Key_0 && key <= Qt::Key_9) || key == Qt::Key_Period)
        QTableView::keyPressEvent(event);
}
