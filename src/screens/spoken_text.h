// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What a screen reader says for a caption whose square is a control of its own.

#include <string>
#include <string_view>

namespace qelvo {

// `shown` with "²" after its character `exponentAfter` (from 0), and the layout's runs of
// blanks (ASCII and ideographic) read as one, none at either end.
std::string spokenWithSquare(std::string_view shown, int exponentAfter);

}  // namespace qelvo
