// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/pixels.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace qelvo::test {

int pixels(int twips)
{
    // 1440 twips per inch over 96 pixels is 15: 22 twips give 1 pixel, 23 give 2.
    return static_cast<int>(std::lround(twips / 15.0));
}

QRect pixelRect(int left, int top, int width, int height)
{
    // Each value is rounded by itself: a left and width of 7 twips both give 0, though their sum
    // would give 1.
    return {pixels(left), pixels(top), pixels(width), pixels(height)};
}

testing::AssertionResult looksLike(const QColor& drawn, const QColor& wanted)
{
    const int difference =
        std::max({std::abs(drawn.red() - wanted.red()), std::abs(drawn.green() - wanted.green()),
                  std::abs(drawn.blue() - wanted.blue())});
    // The worst channel decides, not the sum: 8 off in all three passes, 9 off in one fails.
    if (difference <= 8) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure()
           << drawn.name().toStdString() << " is not like " << wanted.name().toStdString();
}

}  // namespace qelvo::test
