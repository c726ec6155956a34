// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The CP932 table of the browser build, generated at build time from the build machine's iconv
// (src/ranking/cp932/make_cp932_table.cpp), so that the browser stores a name in the same bytes as
// the desktop. A code is one byte (below 0x100) or a lead byte and a trail byte (lead << 8 |
// trail); every CP932 character is in the Basic Multilingual Plane.
//
// The page downloads the table with the module, so it is kept small: the codes in code order
// with the character each reads as, where runs of consecutive characters and gaps of invalid
// codes take one entry each; the table from characters to codes is built from that when first
// needed, with the few characters whose code is not the rule's listed beside it.

#include <cstdint>
#include <span>
#include <vector>

namespace qelvo::cp932 {

struct CodePair {
    std::uint16_t code;
    std::uint16_t unicode;

    friend bool operator==(const CodePair&, const CodePair&) = default;
};

// The generated table. `decoding` walks the codes upwards from 0: an entry is the character the
// next code reads as, or a mark (its top six bits) with a count in its low ten bits:
//   RunMark:  the next `count` codes read as the characters after the previous code's;
//   GapMark:  the next `count` codes are not valid.
// Marks lie in the surrogate range, which no CP932 code reads as.
// `encodingExceptions` are the characters stored otherwise than as the highest code that reads as
// them (U+301C WAVE DASH, which no code reads as, stores as 0x8160), ordered by character;
// NoCode for one that is not stored at all.
struct CompactTable {
    std::span<const std::uint16_t> decoding;
    std::span<const CodePair> encodingExceptions;
};

inline constexpr std::uint16_t MarkBits = 0xFC00;
inline constexpr std::uint16_t RunMark = 0xD800;
inline constexpr std::uint16_t GapMark = 0xDC00;
inline constexpr std::uint16_t MarkCount = 0x03FF;
inline constexpr std::uint16_t NoCode = 0xFFFF;  // its trail byte starts no code

CompactTable compactTable();

// Every valid code with the character it reads as, ordered by code.
std::vector<CodePair> decodePairs(std::span<const std::uint16_t> decoding);

// The code each character is stored as, indexed by character, NoCode where CP932 has none; from
// the decoding pairs and the exceptions. Several characters may share a code (U+301C WAVE DASH
// and U+FF5E FULLWIDTH TILDE both store as 0x8160).
std::vector<std::uint16_t> encodingIndex(std::span<const CodePair> decode,
                                         std::span<const CodePair> exceptions);

}  // namespace qelvo::cp932
