#pragma once
// A plain combo box under the program's own class name, so forms can be restyled in one place.
// Built by the forms as a promoted QComboBox; GUI thread only.

#include <QComboBox>

class NComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit NComboBox(QWidget *parent = nullptr) : QComboBox(parent) {}
};
