/*
 * Sets the label's text colour through a style sheet at construction.
 */
#include "widgets/nlabel.h"

NLabel::NLabel(QWidget *parent) : QLabel(parent)
{
    setStyleSheet(QStringLiteral("QLabel {color:#202020;}"));
}
