// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The windows' widgets are made from the rows of their tables (src/screens): adding a row
// makes its widgets and returns them, so a window binds its members as it builds.

#include "screens/control_row.h"
#include "screens/window_table.h"

#include <QWidget>

#include <array>
#include <cstddef>
#include <utility>

namespace qelvo {

// Lets the captions share the font engines Qt loads for the titles of the table's frames, which
// it draws itself (shareFontEngine in caption/measure.h). Called before the window's controls are
// made, so no caption of those faces is measured before.
void shareTitleEngines(const WindowTable& table);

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
template <class Box, class... Args>
Box* addTextBox(QWidget* parent, const ControlRow& row, Args&&... args)
{
    if (row.kind != ControlKind::TextBox || row.count != 1) {
        detail::wrongRow(row);
    }
    auto* box = new Box(std::forward<Args>(args)..., parent);
    addControl(parent, row, 0, box);
    return box;
}

}  // namespace qelvo
