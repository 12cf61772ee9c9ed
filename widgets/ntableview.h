#pragma once
// A table whose cells are changed only by typing numbers: digits and the point reach the view
// (they start an edit of the current cell), every other key is swallowed, so arrows, Enter,
// Delete and F2 neither move nor edit. GUI thread only.

#include <QTableView>

class NTableView : public QTableView
{
    Q_OBJECT
public:
    explicit NTableView(QWidget *parent = nullptr) : QTableView(parent) {}

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
