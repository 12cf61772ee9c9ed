#pragma once
// Light blue flat dialog buttons. The OK button is resized, flattened and re-labelled at every
// paint, so a language change shows on the next repaint. GUI thread only.

#include <QDialogButtonBox>

class NDialogButtonBox : public QDialogButtonBox
{
    Q_OBJECT
public:
    explicit NDialogButtonBox(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
