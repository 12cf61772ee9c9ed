#pragma once
// A table that drags its window instead of selecting: a left press remembers the mouse, a move
// with the left button held moves the top-level window by the distance (only on a main screen
// under 900 pixels high, where the window may not fit). Clicks select and edit nothing; widgets
// placed in cells still get their own clicks. GUI thread only.

#include <QPoint>
#include <QTableWidget>

class NTableWidget : public QTableWidget
{
    Q_OBJECT
public:
    explicit NTableWidget(QWidget *parent = nullptr) : QTableWidget(parent) {}

    QPoint dragOrigin; // global position of the last left press or drag step

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
};
