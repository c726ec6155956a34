// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The CP932 table of the browser build, generated at build time from the build machine's iconv
// (src/ranking/cp932/make_cp932_table.cpp), so that the browser stores a name in the same bytes as
// the desktop. A code is one byte (below 0x100) or a lead byte and a trail byte (lead << 8 |
// trail); every CP932 character is in the Basic Multilingual Plane.

#include <cstdint>
#include <span>

namespace qelvo::cp932 {

struct CodePair {
    std::uint16_t code;
    std::uint16_t unicode;
};

// Every valid code with the character it reads as, ordered by code.
std::span<const CodePair> decodeTable();

// Every character CP932 can store with the code it is stored as, ordered by character. Several
// characters may share a code (U+301C WAVE DASH and U+FF5E FULLWIDTH TILDE both store as 0x8160).
std::span<const CodePair> encodeTable();

}  // namespace qelvo::cp932
