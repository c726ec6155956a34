// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The three windows are laid out from tables of controls given in twips, as they were drawn.
// Each row describes one control or one control array; adding a row makes its widgets and
// returns them, so a window binds its members as it builds and never looks a control up.

#include <QRgb>
#include <QWidget>

#include <array>
#include <cstddef>
#include <optional>

class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;

namespace qelvo {

// 0xRRGGBB; nothing means "not set: the container's colour shows".
using Colour = std::optional<QRgb>;

// The colours the windows are drawn with.
namespace colours {
inline constexpr QRgb Black = 0x000000;
inline constexpr QRgb White = 0xFFFFFF;
inline constexpr QRgb Red = 0xFF0000;
inline constexpr QRgb DarkRed = 0xC00000;
inline constexpr QRgb Orange = 0xFF8000;
inline constexpr QRgb Yellow = 0xFFFF00;
inline constexpr QRgb Green = 0x00FF00;
inline constexpr QRgb DarkGreen = 0x008000;
inline constexpr QRgb DeepGreen = 0x004000;
inline constexpr QRgb PaleGreen = 0x80FF80;
inline constexpr QRgb Cyan = 0x00FFFF;
inline constexpr QRgb DarkCyan = 0x004040;
inline constexpr QRgb Blue = 0x0000FF;
inline constexpr QRgb DarkBlue = 0x0000C0;
inline constexpr QRgb Navy = 0x000080;
inline constexpr QRgb LightBlue = 0x8080FF;
}  // namespace colours

enum class ControlKind {
    Label,
    FittedLabel,  // a label sized to its caption, keeping its top-left corner
    Button,
    Frame,    // a group box holding other controls
    Line,     // a thin black horizontal line from (left, top) over `width`
    TextBox,  // a one-line edit box
};

enum class Align { Left, Centre, Right };

struct TwipsBox {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

struct ControlRow {
    const char* name = "";  // objectName; an array's elements are named "<name>_<index>"
    ControlKind kind = ControlKind::Label;
    const char* caption = "";  // UTF-8
    TwipsBox box;
    double points = 0;  // 0: the container's own face
    bool bold = false;
    bool italic = false;
    Colour back{};
    Colour text{};
    Align align = Align::Left;
    bool wrap = false;
    // An exponent, drawn over the text it belongs to: it leaves its background unpainted.
    bool raised = false;
    // A control array: `count` elements, each `step` twips below the one before.
    int count = 1;
    int step = 0;
    // Each element's caption is its number from 1 instead of `caption`.
    bool numbered = false;
};

// The widget for element `index` of the row; the row's kind decides its class, except that a
// text box is made as `textBox` when it is given.
QWidget* addControl(QWidget* parent, const ControlRow& row, int index = 0,
                    QWidget* textBox = nullptr);

namespace detail {
// Ends the program naming the row when the row does not make what the window binds it to: a
// widget of another class, or an array of another length.
[[noreturn]] void wrongRow(const ControlRow& row);

template <class Widget>
Widget* checked(QWidget* widget, const ControlRow& row)
{
    auto* typed = qobject_cast<Widget*>(widget);
    if (typed == nullptr) {
        wrongRow(row);
    }
    return typed;
}
}  // namespace detail

// A single control (a row with a count of 1).
template <class Widget>
Widget* add(QWidget* parent, const ControlRow& row)
{
    if (row.count != 1) {
        detail::wrongRow(row);
    }
    return detail::checked<Widget>(addControl(parent, row), row);
}

// Element `index` of a control array, for windows that build several arrays row by row.
template <class Widget>
Widget* addElement(QWidget* parent, const ControlRow& row, int index)
{
    if (index < 0 || index >= row.count) {
        detail::wrongRow(row);
    }
    return detail::checked<Widget>(addControl(parent, row, index), row);
}

// The `Count` elements of a control array.
template <class Widget, std::size_t Count>
std::array<Widget*, Count> addArray(QWidget* parent, const ControlRow& row)
{
    if (row.count != static_cast<int>(Count)) {
        detail::wrongRow(row);
    }
    std::array<Widget*, Count> widgets{};
    for (std::size_t i = 0; i < Count; ++i) {
        widgets[i] = addElement<Widget>(parent, row, static_cast<int>(i));
    }
    return widgets;
}

// A text box of the window's own class.
template <class Box>
Box* addTextBox(QWidget* parent, const ControlRow& row)
{
    if (row.kind != ControlKind::TextBox || row.count != 1) {
        detail::wrongRow(row);
    }
    auto* box = new Box(parent);
    addControl(parent, row, 0, box);
    return box;
}

}  // namespace qelvo
