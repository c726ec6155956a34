// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The few UTF-8 facts the texts need, in one place: the program's texts are UTF-8 throughout.

#include <cstddef>
#include <string>
#include <string_view>

namespace qelvo::utf8 {

inline bool isContinuation(unsigned char byte)
{
    return (byte & 0xC0U) == 0x80U;
}

// How many bytes a sequence with this lead byte has, by its lead alone (a stray continuation
// byte counts as one); callers that must refuse malformed text check the rest themselves.
inline std::size_t lengthFromLead(unsigned char lead)
{
    return lead < 0xC0U ? 1 : lead < 0xE0U ? 2 : lead < 0xF0U ? 3 : 4;
}

// The UTF-8 form of one code point.
inline std::string of(char32_t value)
{
    const auto byte = [](char32_t bits) { return static_cast<char>(bits); };
    std::string text;
    if (value < 0x80) {
        text += byte(value);
    } else if (value < 0x800) {
        text += byte(0xC0 | value >> 6);
        text += byte(0x80 | (value & 0x3F));
    } else if (value < 0x10000) {
        text += byte(0xE0 | value >> 12);
        text += byte(0x80 | (value >> 6 & 0x3F));
        text += byte(0x80 | (value & 0x3F));
    } else {
        text += byte(0xF0 | value >> 18);
        text += byte(0x80 | (value >> 12 & 0x3F));
        text += byte(0x80 | (value >> 6 & 0x3F));
        text += byte(0x80 | (value & 0x3F));
    }
    return text;
}

inline constexpr char32_t Replacement = 0xFFFD;

// The sequence that starts `text` (not empty): its length and whether it is well formed. A
// malformed one's length is its longest start that some character begins with (at least one
// byte), the part that one U+FFFD stands for, as browsers decode.
struct Sequence {
    std::size_t length = 1;
    bool wellFormed = false;
};

inline Sequence sequenceAt(std::string_view text)
{
    const auto byteAt = [text](std::size_t at) { return static_cast<unsigned char>(text[at]); };
    const unsigned char lead = byteAt(0);
    if (lead < 0x80U) {
        return {1, true};
    }
    // The second byte's range is narrower after four leads: no overlong forms, no surrogates,
    // nothing above U+10FFFF.
    unsigned char secondLowest = 0x80U;
    unsigned char secondHighest = 0xBFU;
    std::size_t length = 0;
    if (lead >= 0xC2U && lead <= 0xDFU) {
        length = 2;
    } else if (lead >= 0xE0U && lead <= 0xEFU) {
        length = 3;
        secondLowest = lead == 0xE0U ? 0xA0U : 0x80U;
        secondHighest = lead == 0xEDU ? 0x9FU : 0xBFU;
    } else if (lead >= 0xF0U && lead <= 0xF4U) {
        length = 4;
        secondLowest = lead == 0xF0U ? 0x90U : 0x80U;
        secondHighest = lead == 0xF4U ? 0x8FU : 0xBFU;
    } else {
        return {1, false};
    }
    for (std::size_t at = 1; at < length; ++at) {
        const unsigned char lowest = at == 1 ? secondLowest : 0x80U;
        const unsigned char highest = at == 1 ? secondHighest : 0xBFU;
        if (at >= text.size() || byteAt(at) < lowest || byteAt(at) > highest) {
            return {at, false};
        }
    }
    return {length, true};
}

// The UTF-8 form of UTF-16 text (a browser's string). A surrogate without its partner, which
// UTF-8 cannot hold, becomes U+FFFD in its place, so the unit after it stays its own character.
inline std::string fromUtf16(std::u16string_view units)
{
    const auto isLead = [](char16_t unit) { return unit >= 0xD800 && unit < 0xDC00; };
    const auto isTrail = [](char16_t unit) { return unit >= 0xDC00 && unit < 0xE000; };
    std::string text;
    for (std::size_t at = 0; at < units.size(); ++at) {
        const char16_t unit = units[at];
        if (isLead(unit) && at + 1 < units.size() && isTrail(units[at + 1])) {
            text += of(0x10000 + ((char32_t{unit} - 0xD800) << 10) + (units[++at] - 0xDC00));
        } else {
            text += of(isLead(unit) || isTrail(unit) ? Replacement : char32_t{unit});
        }
    }
    return text;
}

}  // namespace qelvo::utf8
