#pragma once

// The help and ranking windows are laid out from tables of controls given in twips, as they
// were drawn; these helpers turn one row of such a table into a widget.

#include <QRgb>

class QFrame;
class QLabel;
class QPushButton;
class QWidget;

namespace qelvo {

// Colour value meaning "not set: use the window's" (fully transparent, never a drawn colour).
inline constexpr QRgb NoColour = 0;

enum class Align { Left, Centre, Right };

struct TwipsBox {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

struct LabelRow {
    const char* name = "";     // objectName
    const char* caption = "";  // UTF-8
    TwipsBox box;
    double points = 0;  // 0: the window's own font
    bool bold = false;
    QRgb back = NoColour;
    QRgb text = NoColour;
    Align align = Align::Left;
    bool fitToText = false;  // sized to its caption, keeping its top-left corner
    bool wrap = false;
};

struct ButtonRow {
    const char* name = "";
    const char* caption = "";
    TwipsBox box;
    double points = 0;
};

QLabel* addLabel(QWidget* parent, const LabelRow& row);
QPushButton* addButton(QWidget* parent, const ButtonRow& row);

// A thin black horizontal line from (left, y) to (right, y), in twips.
QFrame* addHorizontalLine(QWidget* parent, const char* name, int left, int y, int right);

// Element `index` of a label array: a copy of element 0 (size, font, colours, alignment) placed
// `offsetPx` below it, named "<base>_<index>".
QLabel* copyLabel(const QLabel* first, const char* base, int index, int offsetPx);

}  // namespace qelvo
