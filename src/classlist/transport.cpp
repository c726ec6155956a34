// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "classlist/transport.h"

#include <algorithm>

namespace qelvo::classlist {
namespace {

// Looks up a header by name in an answer's list, folding only ASCII letters, so the result does
// not depend on the locale.
char lowered(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool sameName(std::string_view a, std::string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return lowered(x) == lowered(y); });
}

}  // namespace

// A linear search: when a name occurs twice, the first one's value is returned, as a copy that
// outlives the list.
std::optional<std::string> headerValue(const std::vector<Header>& headers, std::string_view name)
{
    const auto found = std::find_if(headers.begin(), headers.end(), [name](const Header& header) {
        return sameName(header.first, name);
    });
    if (found == headers.end()) {
        return std::nullopt;
    }
    return found->second;
}

}  // namespace qelvo::classlist
