// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Texts are UTF-8 std::strings throughout; only the ranking file uses another code page.

#include "shared/run_values.h"

#include <array>
#include <string>
#include <string_view>

namespace qelvo {

inline constexpr std::array<std::string_view, UsedFormatCount> FormatNames = {"(x+a)(x+b)",
                                                                              "すべて"};

// The format's name; formats outside 0..1 have none.
std::string_view formatName(QuestionFormat format);

// Decimal digits preceded by a blank for n >= 0 and by "-" for n < 0: " 0", " 10", "-6".
std::string NumberText(int n);

// Decimal digits with "-" for a negative number and no leading blank: "0", "25", "-3".
std::string PlainNumber(int n);

// " -" for a negative sign, " +" for zero and a positive sign.
std::string_view SignText(int sign);

}  // namespace qelvo
