#pragma once
// Dark gray label text.
// Built by the forms as a promoted QLabel; GUI thread only.

#include <QLabel>

class NLabel : public QLabel
{
    Q_OBJECT
public:
    explicit NLabel(QWidget *parent = nullptr);
};
