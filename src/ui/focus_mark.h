// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The mark of the button that has the keyboard focus. The style's own thin outline is lost on
// the orange answer frame and the green window, so a student playing by keyboard could not see
// where Space would press.

class QPainter;
class QRect;

namespace qelvo {

// A thick dark ring just inside `button`: dark against the light face inside it and against
// the orange, green or white around the button, whatever the style draws.
void drawFocusMark(QPainter& painter, const QRect& button);

}  // namespace qelvo
