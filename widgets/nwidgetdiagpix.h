#pragma once
// The self-test's board picture: a white card with a soft shadow inside a blue frame, and the
// owner's picture on the card at (10, 10) unless hidden. The owner scales its picture to the
// card, (width - 20) x (height - 20). GUI thread only.

#include <QWidget>

class QPixmap;

class NWidgetDiagPix : public QWidget
{
    Q_OBJECT
public:
    explicit NWidgetDiagPix(QWidget *parent = nullptr) : QWidget(parent) {}

    QPixmap *picture = nullptr; // owned by the owner
    bool pictureHidden = true;

protected:
    void paintEvent(QPaintEvent *event) override;
};
