// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ranking/code_page.h"

#include "ranking/code_page_backend.h"
#include "shared/utf8.h"

#include <optional>

namespace qelvo {
namespace {

constexpr char Unencodable = '?';

// Length of the UTF-8 sequence starting at `text`, or 0 when it is not a well-formed one.
// Overlong forms and surrogates pass here and are rejected by the conversion.
std::size_t utf8SequenceLength(std::string_view text)
{
    // front() needs a non-empty view, so both callers rule out empty text first.
    const auto lead = static_cast<unsigned char>(text.front());
    std::size_t length = 0;
    if (lead < 0x80) {
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        // Leads 0xC0 and 0xC1 could only begin overlong forms, so the range starts at 0xC2.
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
    } else {
        return 0;
    }
    // Keeps text[i] below within bounds when the input ends mid-character.
    if (text.size() < length) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if (!utf8::isContinuation(static_cast<unsigned char>(text[i]))) {
            return 0;
        }
    }
    return length;
}

}  // namespace

std::string toCp932(std::string_view utf8, std::size_t maxBytes)
{
    std::string result;
    while (!utf8.empty()) {
        const std::size_t length = utf8SequenceLength(utf8);
        const std::size_t consumed = length == 0 ? 1 : length;
        std::optional<std::string> bytes;
        if (length != 0) {
            bytes = cp932::encodeCharacter(utf8.substr(0, length));
        }
        const std::string piece = bytes.value_or(std::string(1, Unencodable));
        // With maxBytes 10 and 9 bytes stored, a double-byte character would make 11, so the
        // result stays at 9 even if a single-byte character follows.
        if (result.size() + piece.size() > maxBytes) {
            break;
        }
        result += piece;
        utf8.remove_prefix(consumed);
    }
    return result;
}

std::optional<std::string> cp932Character(std::string_view utf8Character)
{
    // A malformed start yields 0, which cannot equal a non-empty size, so one comparison rejects
    // both bad bytes and extra characters.
    if (utf8Character.empty() || utf8SequenceLength(utf8Character) != utf8Character.size()) {
        return std::nullopt;
    }
    return cp932::encodeCharacter(utf8Character);
}

std::string fromCp932(std::string_view cp932)
{
    // Before ::, name lookup ignores variables, so cp932 here is the namespace despite the
    // parameter.
    return cp932::decode(cp932);
}

}  // namespace qelvo
