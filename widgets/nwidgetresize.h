#pragma once
// A movable, resizable area on a canvas. The owner paints its picture and follows the drag
// through the signals, reading gripCode to know which edges moved. Grip bands: 5 pixels at the
// left and top edges, 4 at the right and bottom. GUI thread only.

#include <QPoint>
#include <QWidget>

class QPixmap;

class NWidgetResize : public QWidget
{
    Q_OBJECT
public:
    explicit NWidgetResize(QWidget *parent = nullptr);

    // 10 x row + column of a position in widget coordinates: row and column 1 at the top/left
    // edge, 3 at the bottom/right edge, 2 between; 22 is the inside.
    static int gripCodeAt(const QPoint &position, const QSize &size);
    static Qt::CursorShape cursorFor(int gripCode);

    QPixmap *picture = nullptr; // owned by the owner, drawn at (0, 0)
    int gripCode = 0;           // where the last left press hit
    bool frameDirty = false;    // the next paint fills the frame once
    bool dragging = false;
    QPoint lastGlobalPos;

signals:
    void onResized(QWidget *area);      // after every drag step
    void onMouseRelease(QWidget *area); // left release that ends a drag

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

    bool lowersOnDoubleClick = false; // the two kinds; the base keeps the plain double click

private:
    QRect draggedGeometry(const QPoint &delta) const;
};

// A display area of the multi-area editor; a double click sends it below its siblings.
class NWidgetImage : public NWidgetResize
{
    Q_OBJECT
public:
    explicit NWidgetImage(QWidget *parent = nullptr) : NWidgetResize(parent) { lowersOnDoubleClick = true; }
};

// A frame area of the multi-area editor; a double click sends it below its siblings.
class NWidgetTouch : public NWidgetResize
{
    Q_OBJECT
public:
    explicit NWidgetTouch(QWidget *parent = nullptr) : NWidgetResize(parent) { lowersOnDoubleClick = true; }
};
