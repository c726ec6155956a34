/*
 * Small widget helpers: one builds a font from a size in points, one recolours a widget through
 * its palette, and one fits a label to its text without moving it.
 */
#include "ui/layout.h"

#include <QLabel>
#include <QPalette>
#include <QWidget>

namespace qelvo {

QFont uiFont(double pointSize, bool bold, bool italic)
{
    QFont font(UiFontFamily);
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

void setColours(QWidget* widget, const QColor& back, const QColor& text)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, back);
    palette.setColor(QPalette::Button, back);
    palette.setColor(QPalette::Base, back);
    // An invalid text colour leaves the palette's own text colours in place.
    if (text.isValid()) {
        palette.setColor(QPalette::WindowText, text);
        palette.setColor(QPalette::ButtonText, text);
        palette.setColor(QPalette::Text, text);
    }
    widget->setPalette(palette);
    // Without this a plain child widget would not paint its own background colour.
    widget->setAutoFillBackground(true);
}

void fitToText(QLabel* label)
{
    const QPoint topLeft = label->pos();
    label->adjustSize();
    label->move(topLeft);
}

}  // namespace qelvo
