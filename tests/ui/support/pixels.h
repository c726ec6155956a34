// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The layout's twips in pixels, reckoned apart from the product's own conversion, and colours
// compared as a style draws them.

#include <gtest/gtest.h>
#include <QColor>
#include <QRect>

namespace qelvo::test {

// At 96 dots per inch, to the nearest pixel.
int pixels(int twips);
QRect pixelRect(int left, int top, int width, int height);

// Styles tint panels a little; a colour within a few steps is the colour that was asked for.
testing::AssertionResult looksLike(const QColor& drawn, const QColor& wanted);

}  // namespace qelvo::test
