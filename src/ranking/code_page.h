// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The ranking file keeps names in CP932 (the Windows form of Shift-JIS) whatever the machine's
// locale, so a ranking file moves between machines unchanged. Texts elsewhere are UTF-8.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace qelvo {

// CP932 bytes of `utf8`, at most `maxBytes` long. Conversion stops before the first character
// that would not fit whole, so a double-byte character is never split. A character CP932 cannot
// hold, and a byte that is not valid UTF-8, is stored as "?".
std::string toCp932(std::string_view utf8, std::size_t maxBytes);

// CP932 bytes of one character given as UTF-8, or nothing when CP932 has no form for it (or
// `utf8Character` is not exactly one well-formed character). Some characters share a form with
// another and read back as that one: U+301C WAVE DASH is stored as FULLWIDTH TILDE.
std::optional<std::string> cp932Character(std::string_view utf8Character);

// UTF-8 text of CP932 bytes; each byte that does not start a valid CP932 character becomes
// U+FFFD, and the conversion goes on with the next byte.
std::string fromCp932(std::string_view cp932);

}  // namespace qelvo
