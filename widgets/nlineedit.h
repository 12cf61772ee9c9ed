#pragma once
// Rounded near-white line edit with dark Arial text. Built by the forms as a promoted QLineEdit;
// GUI thread only.

#include <QLineEdit>

class NLineEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit NLineEdit(QWidget *parent = nullptr);
};
