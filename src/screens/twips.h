// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Twips, the unit the window tables are written in, and the pixels they are drawn at.

namespace qelvo {

inline constexpr int TwipsPerPixel = 15;  // at 96 dots per inch

// Rounded to the nearest pixel, as the desktop draws the tables.
constexpr int px(int twips)
{
    return (twips + TwipsPerPixel / 2) / TwipsPerPixel;
}

}  // namespace qelvo
