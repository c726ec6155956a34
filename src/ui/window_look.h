// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What the three windows share beyond their tables: the one Japanese face, their colours, boxes
// given in twips, and the place a window opens at on the screen.

#include "screens/twips.h"

#include <QColor>
#include <QFont>
#include <QRect>
#include <QSize>
#include <QString>

class QWidget;

namespace qelvo {

inline QRect twipsRect(int left, int top, int width, int height)
{
    return {px(left), px(top), px(width), px(height)};
}

// The family the windows were drawn with.
inline const QString UiFontFamily = QStringLiteral("ＭＳ Ｐゴシック");

// The family the windows ask for: UiFontFamily where it is installed, else the installed face
// with its metrics that installJapaneseFace() chose.
const QString& uiFaceFamily();
void setUiFaceFamily(const QString& family);

QFont uiFont(double pointSize, bool bold = false, bool italic = false);

// Paints the widget's own background and, when given, its text colour. Only the roles the
// widget draws with are set (button roles on buttons, window roles elsewhere), so the colours
// of a frame or a window do not leak into the buttons it holds.
void setColours(QWidget* widget, const QColor& back, const QColor& text = QColor());

// Paints a window of its own class in `back`. All windows of one class share one palette, made
// at the first: the style keeps the buttons it has drawn in a cache keyed by their palette, and
// a palette set on each new window would be a new key, so the cache would grow with every
// opening of the ranking window.
void setWindowColour(QWidget* window, const QColor& back);

// Room for the title bar and borders that the window manager adds, in device pixels, as long as
// a window has not been shown and its frame is unknown: enough for the common desktops.
inline constexpr QSize FrameAllowance{16, 48};

// Moves a top-level window to its stored left and top (twips) on the primary screen, shifted
// back inside the screen's available area, frame included, when it would not fit there.
void placeOnPrimaryScreen(QWidget* window, int leftTwips, int topTwips);

}  // namespace qelvo
