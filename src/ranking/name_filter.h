// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What the name box may hold: only what the ranking file's 10-byte CP932 name field will store,
// shown as the list will show it once stored. Shared by the desktop box and the browser page.

#include <cstddef>
#include <string>
#include <string_view>

namespace qelvo {

struct FilteredName {
    std::string text;        // UTF-8, each character as it reads back from the file
    std::size_t cursor = 0;  // byte offset in `text` where the cursor now stands
    bool refused = false;    // some character of the input was left out
};

// Keeps every character that CP932 can store, in the form it reads back as (WAVE DASH as
// FULLWIDTH TILDE, the yen sign as the byte 0x5C, which reads back as a backslash), and leaves
// out, each on its own, the characters CP932 lacks, control characters (U+0000 to U+001F and
// DEL: a name is one line) and bytes that are not UTF-8. When the name grows past the field's
// bytes, the characters typed last, just before the cursor, give way, as in a box of limited
// length. `cursor` is a byte offset into `utf8`; one inside a character counts as after it.
FilteredName filterName(std::string_view utf8, std::size_t cursor);

// The same rule for a text of `maxBytes` bytes of CP932, as a class's name is kept.
FilteredName filterText(std::string_view utf8, std::size_t cursor, std::size_t maxBytes);

}  // namespace qelvo
