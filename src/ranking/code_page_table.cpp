// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// CP932 through the generated table: the browser build, whose C library has no CP932. It
// follows the desktop's iconv conversion byte for byte, invalid input included.

#include "ranking/code_page_backend.h"
#include "ranking/cp932_table.h"
#include "shared/utf8.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace qelvo::cp932 {
namespace {

constexpr std::string_view ReplacementCharacter = "\xEF\xBF\xBD";  // U+FFFD

struct Tables {
    std::vector<CodePair> decode;       // by code
    std::vector<std::uint16_t> codeOf;  // by character
};

// Built from the compact table at the first conversion.
const Tables& tables()
{
    static const Tables built = [] {
        const CompactTable compact = compactTable();
        Tables made{decodePairs(compact.decoding), {}};
        made.codeOf = encodingIndex(made.decode, compact.encodingExceptions);
        return made;
    }();
    return built;
}

std::optional<std::uint16_t> characterOf(std::uint16_t code)
{
    const std::vector<CodePair>& table = tables().decode;
    const auto at = std::lower_bound(
        table.begin(), table.end(), code,
        [](const CodePair& pair, std::uint16_t wanted) { return pair.code < wanted; });
    if (at == table.end() || at->code != code) {
        return std::nullopt;
    }
    return at->unicode;
}

// The code point of one UTF-8 sequence whose lead and continuation bytes are already checked,
// or nothing for an overlong form, a surrogate or a value past U+10FFFF, as iconv refuses them.
std::optional<char32_t> codePointOf(std::string_view utf8)
{
    static constexpr unsigned char LeadMask[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    static constexpr char32_t Smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    const std::size_t length = utf8.size();
    if (length == 0 || length > 4) {
        return std::nullopt;
    }
    char32_t value = static_cast<unsigned char>(utf8.front()) & LeadMask[length];
    for (std::size_t i = 1; i < length; ++i) {
        value = value << 6 | (static_cast<unsigned char>(utf8[i]) & 0x3F);
    }
    if (value < Smallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

std::optional<std::string> encodeCharacter(std::string_view utf8Character)
{
    const std::optional<char32_t> value = codePointOf(utf8Character);
    if (!value || *value > 0xFFFF) {
        return std::nullopt;
    }
    const std::uint16_t code = tables().codeOf[*value];
    if (code == NoCode) {
        return std::nullopt;
    }
    if (code < 0x100) {
        return std::string(1, static_cast<char>(code));
    }
    return std::string{static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
}

std::string decode(std::string_view cp932)
{
    std::string text;
    while (!cp932.empty()) {
        const auto lead = static_cast<unsigned char>(cp932[0]);
        std::optional<std::uint16_t> character = characterOf(lead);
        std::size_t used = 1;
        if (!character && cp932.size() > 1) {
            const auto trail = static_cast<unsigned char>(cp932[1]);
            character = characterOf(static_cast<std::uint16_t>(lead << 8 | trail));
            used = 2;
        }
        if (character) {
            text += utf8::of(*character);
        } else {
            // As the desktop does: one byte is given up and the next one starts afresh.
            text += ReplacementCharacter;
            used = 1;
        }
        cp932.remove_prefix(used);
    }
    return text;
}

}  // namespace qelvo::cp932
