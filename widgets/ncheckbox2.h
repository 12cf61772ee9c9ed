#pragma once
// A plain check box under the program's own class name, so forms can be restyled in one place.
// Built by the forms as a promoted QCheckBox; GUI thread only.

#include <QCheckBox>

class NCheckBox2 : public QCheckBox
{
    Q_OBJECT
public:
    explicit NCheckBox2(QWidget *parent = nullptr) : QCheckBox(parent) {}
};
