// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shared/texts.h"

namespace qelvo {

std::string_view formatName(QuestionFormat format)
{
    if (format < 0 || format >= UsedFormatCount) {
        return {};
    }
    return FormatNames[static_cast<std::size_t>(format)];
}

std::string NumberText(int n)
{
    std::string text = std::to_string(n);
    if (n >= 0) {
        text.insert(0, 1, ' ');  // GCC 12 at -O3 warns falsely on " " + std::to_string(n)
    }
    return text;
}

std::string PlainNumber(int n)
{
    return std::to_string(n);
}

std::string_view SignText(int sign)
{
    return sign < 0 ? " -" : " +";
}

}  // namespace qelvo
