/*
 * Gives every NCheckBox its rounded indicator and checked image through one style sheet set at
 * construction.
 */
#include "widgets/ncheckbox.h"

NCheckBox::NCheckBox(QWidget *parent) : QCheckBox(parent)
{
    setStyleSheet(QStringLiteral("QCheckBox::indicator{border: 1px solid gray; border-radius:4px;                     background-color:white; width:15px; height:15px; }                    QCheckBox::indicator:checked {image: url(:/icons/Image/right4.png);}"));
}
