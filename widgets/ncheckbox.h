#pragma once
// Rounded white indicator with a dark gray tick when checked.
// Built by the forms as a promoted QCheckBox; GUI thread only.

#include <QCheckBox>

class NCheckBox : public QCheckBox
{
    Q_OBJECT
public:
    explicit NCheckBox(QWidget *parent = nullptr);
};
