/*
 * Styles each NWPushButton at construction with one style sheet for its normal, hover and disabled
 * states.
 */
#include "widgets/nwpushbutton.h"

NWPushButton::NWPushButton(QWidget *parent) : QPushButton(parent)
{
    setStyleSheet(QStringLiteral("         QPushButton {background-color:#c0c0c0; color:#202020;  border-radius:4px ; border:2px ;}         QPushButton:hover { background-color:Gray;   }         QPushButton:disabled{ background-color:lightGray;  color: Gray;  }        "));
}
