#pragma once
// Gray buttons with dark text; darker under the mouse, light gray when disabled.
// Built by the forms as a promoted QPushButton; GUI thread only.

#include <QPushButton>

class NWPushButton : public QPushButton
{
    Q_OBJECT
public:
    explicit NWPushButton(QWidget *parent = nullptr);
};
