#pragma once
// The calibration preview: draws the picture its owner made, nothing else. GUI thread only.

#include <QWidget>

class QPixmap;

class NWidgetClibAssistMap : public QWidget
{
    Q_OBJECT
public:
    explicit NWidgetClibAssistMap(QWidget *parent = nullptr) : QWidget(parent) {}

    QPixmap *picture = nullptr; // owned by the owner, drawn at (0, 0)

protected:
    void paintEvent(QPaintEvent *event) override;
};
