// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Feeds the name box's filter any text, valid UTF-8 or not, with the cursor anywhere in it. The
// first two bytes place the cursor (little-endian, taken modulo the text's length plus one); the
// rest is the text. Besides the sanitizers' checks it traps when what the box keeps would not be
// stored whole in the ranking file's 10-byte CP932 field and read back as itself, when the cursor
// leaves the text or stands inside a character, and when filtering the kept name again refuses
// or changes anything: the box filters its text on every keystroke.

#include "ranking/code_page.h"
#include "ranking/name_filter.h"
#include "ranking/rank_record.h"
#include "shared/utf8.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

void require(bool condition)
{
    if (!condition) {
        __builtin_trap();
    }
}

// Every character of `text` has a CP932 form, and all of them fit the field and read back as
// `text`: the list shows the name as the box showed it.
void checkStoredWhole(const std::string& text)
{
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length =
            qelvo::utf8::lengthFromLead(static_cast<unsigned char>(text[at]));
        require(at + length <= text.size());
        require(qelvo::cp932Character(std::string_view(text).substr(at, length)).has_value());
        at += length;
    }
    // CP932 never takes more bytes than UTF-8 for the same character, so this bound cuts nothing.
    const std::string field = qelvo::toCp932(text, text.size());
    require(field.size() <= qelvo::NameFieldSize);
    require(qelvo::fromCp932(field) == text);
}

void checkCursor(const qelvo::FilteredName& name)
{
    require(name.cursor <= name.text.size());
    if (name.cursor < name.text.size()) {
        require(!qelvo::utf8::isContinuation(static_cast<unsigned char>(name.text[name.cursor])));
    }
}

void checkSettled(const qelvo::FilteredName& name)
{
    const qelvo::FilteredName again = qelvo::filterName(name.text, name.cursor);
    require(!again.refused);
    require(again.text == name.text);
    require(again.cursor == name.cursor);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2) {
        return 0;
    }
    const std::string_view text(reinterpret_cast<const char*>(data) + 2, size - 2);
    const std::size_t cursor = (data[0] | std::size_t{data[1]} << 8) % (text.size() + 1);

    const qelvo::FilteredName name = qelvo::filterName(text, cursor);
    checkStoredWhole(name.text);
    checkCursor(name);
    checkSettled(name);
    return 0;
}
