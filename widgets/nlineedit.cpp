/*
 * Styles each NLineEdit once at construction, through a style sheet, its font and its palette.
 */
#include "widgets/nlineedit.h"

#include <QColor>
#include <QFont>
#include <QPalette>

NLineEdit::NLineEdit(QWidget *parent) : QLineEdit(parent)
{
    setStyleSheet(QStringLiteral("QLineEdit {border-radius:4px;  background-color:#fefefe; padding-left:10px; }"));
    QFont textFont = font();
    textFont.setFamily(QStringLiteral("Arial"));
    setFont(textFont);
    QPalette textPalette = palette();
    // QPalette::All applies this text colour to the active, inactive and disabled states alike.
    textPalette.setColor(QPalette::All, QPalette::Text, QColor(40, 40, 40));
    setPalette(textPalette);
}
