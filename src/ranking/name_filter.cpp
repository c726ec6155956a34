// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ranking/name_filter.h"

#include "ranking/code_page.h"
#include "ranking/rank_record.h"
#include "shared/utf8.h"

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

namespace qelvo {
namespace {

// One character of the name as the file will store it.
struct StoredCharacter {
    std::string shown;      // UTF-8 of what it reads back as
    std::size_t bytes = 0;  // its CP932 length
    bool beforeCursor = false;
};

// Length of the character starting `text`: its lead byte and the continuation bytes that follow,
// so a malformed sequence is one short piece and never swallows the character after it.
std::size_t characterLength(std::string_view text)
{
    const auto lead = static_cast<unsigned char>(text.front());
    const std::size_t wanted = utf8::lengthFromLead(lead);
    std::size_t length = 1;
    while (length < wanted && length < text.size() &&
           utf8::isContinuation(static_cast<unsigned char>(text[length]))) {
        ++length;
    }
    return length;
}

bool isControlCharacter(std::string_view character)
{
    const auto byte = static_cast<unsigned char>(character.front());
    return character.size() == 1 && (byte < 0x20U || byte == 0x7FU);
}

std::optional<StoredCharacter> stored(std::string_view character)
{
    if (isControlCharacter(character)) {
        return std::nullopt;
    }
    const std::optional<std::string> bytes = cp932Character(character);
    if (!bytes) {
        return std::nullopt;
    }
    return StoredCharacter{fromCp932(*bytes), bytes->size()};
}

// Index of the character to give way: the last one before the cursor, else the last one.
std::size_t lastTyped(const std::vector<StoredCharacter>& characters)
{
    for (std::size_t i = characters.size(); i > 0; --i) {
        if (characters[i - 1].beforeCursor) {
            return i - 1;
        }
    }
    return characters.size() - 1;
}

}  // namespace

FilteredName filterName(std::string_view utf8, std::size_t cursor)
{
    return filterText(utf8, cursor, NameFieldSize);
}

FilteredName filterText(std::string_view utf8, std::size_t cursor, std::size_t maxBytes)
{
    FilteredName result;
    std::vector<StoredCharacter> characters;
    std::size_t bytes = 0;
    for (std::size_t at = 0; at < utf8.size();) {
        const std::size_t length = characterLength(utf8.substr(at));
        if (std::optional<StoredCharacter> character = stored(utf8.substr(at, length))) {
            character->beforeCursor = at < cursor;
            bytes += character->bytes;
            characters.push_back(std::move(*character));
        } else {
            result.refused = true;
        }
        at += length;
    }
    while (bytes > maxBytes) {
        const std::size_t giving = lastTyped(characters);
        bytes -= characters[giving].bytes;
        characters.erase(characters.begin() + static_cast<std::ptrdiff_t>(giving));
        result.refused = true;
    }
    for (const StoredCharacter& character : characters) {
        result.text += character.shown;
        if (character.beforeCursor) {
            result.cursor = result.text.size();
        }
    }
    return result;
}

}  // namespace qelvo
