// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// One 12-byte record of the ranking file: a 10-byte CP932 name padded with blanks, then the
// score as a little-endian signed 16-bit integer. Bytes in, entry out; no disk.

#include "ranking/rank_table.h"

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace qelvo {

inline constexpr std::size_t RecordSize = 12;
inline constexpr std::size_t NameFieldSize = 10;
inline constexpr unsigned char NamePadding = 0x20;

using RecordBytes = std::array<unsigned char, RecordSize>;

// The name field for `name`: its CP932 form cut at a character boundary to fit, padded with
// blanks. Characters CP932 cannot hold are stored as "?".
std::array<unsigned char, NameFieldSize> encodeName(std::string_view name);

// The name held by a name field, trailing blanks included.
std::string decodeName(std::span<const unsigned char, NameFieldSize> field);

RecordBytes encodeRecord(const RankEntry& entry);
RankEntry decodeRecord(std::span<const unsigned char, RecordSize> record);

}  // namespace qelvo
