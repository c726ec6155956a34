// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The conversion underneath code_page.h. The desktop converts through the C library's iconv;
// the browser build has no CP932 in its C library and uses a table generated at build time
// from the build machine's iconv. Both give the same bytes for every character.

#include <optional>
#include <string>
#include <string_view>

namespace qelvo::cp932 {

// CP932 bytes of one well-formed UTF-8 character, or nothing when CP932 has no form for it.
std::optional<std::string> encodeCharacter(std::string_view utf8Character);

// UTF-8 text of CP932 bytes, U+FFFD for each byte that does not start a valid character.
std::string decode(std::string_view cp932);

}  // namespace qelvo::cp932
