#pragma once
// A plain line edit under the program's own class name, so forms can be restyled in one place.
// Built by the forms as a promoted QLineEdit; GUI thread only.

#include <QLineEdit>

class NLineEdit2 : public QLineEdit
{
    Q_OBJECT
public:
    explicit NLineEdit2(QWidget *parent = nullptr) : QLineEdit(parent) {}
};
