// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Reads the compact CP932 table (ranking/cp932_table.h) into the tables the conversion looks up. Built into the browser
// build and into the generator, which reads back what it wrote before it keeps it.

#include "ranking/cp932_table.h"

#include <cstdint>

namespace qelvo::cp932 {

std::vector<CodePair> decodePairs(std::span<const std::uint16_t> decoding)
{
    // Counted first, so that the pairs are made without the vector growing.
    std::size_t valid = 0;
    for (const std::uint16_t entry : decoding) {
        if ((entry & MarkBits) == RunMark) {
            valid += entry & MarkCount;
        } else if ((entry & MarkBits) != GapMark) {
            ++valid;
        }
    }
    std::vector<CodePair> pairs;
    pairs.reserve(valid);
    std::uint32_t code = 0;
    const auto add = [&](std::uint32_t unicode) {
        pairs.push_back({static_cast<std::uint16_t>(code++), static_cast<std::uint16_t>(unicode)});
    };
    for (const std::uint16_t entry : decoding) {
        const auto count = static_cast<std::uint16_t>(entry & MarkCount);
        if ((entry & MarkBits) == GapMark) {
            code += count;
        } else if ((entry & MarkBits) == RunMark) {
            for (std::uint16_t i = 0; i < count; ++i) {
                add(pairs.back().unicode + 1U);
            }
        } else {
            add(entry);
        }
    }
    return pairs;
}

std::vector<std::uint16_t> encodingIndex(std::span<const CodePair> decode,
                                         std::span<const CodePair> exceptions)
{
    // The highest code that reads as a character is its code (the IBM extensions before NEC's
    // selection of them), unless an exception says otherwise.
    std::vector<std::uint16_t> codeOf(0x10000, NoCode);
    for (const CodePair& pair : decode) {
        codeOf[pair.unicode] = pair.code;
    }
    for (const CodePair& pair : exceptions) {
        codeOf[pair.unicode] = pair.code;
    }
    return codeOf;
}

}  // namespace qelvo::cp932
