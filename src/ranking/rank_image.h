// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The ranking file's bytes as a whole: records 1..75 of 12 bytes each, record n holding slot
// n - 1 of the table. The desktop's file and the page's stored copy are both read and written
// through these functions; no disk here.

#include "ranking/rank_record.h"
#include "ranking/rank_table.h"

#include <cstddef>
#include <span>
#include <vector>

namespace qelvo {

using FileBytes = std::vector<unsigned char>;

// Records read by a load and blanked by a clear; a save writes all RankTableSize records.
inline constexpr int LoadedRecordCount = LoadedSlotCount;
inline constexpr int ClearedRecordCount = LoadedSlotCount;
// The size of every file a save writes.
inline constexpr std::size_t RankFileSize = RecordSize * RankTableSize;

// All 75 records of `table`, in slot order.
FileBytes encodeRankTable(const RankTable& table);

// Slots 0..10 from records 1..11 of `bytes`: a record beyond their end, or cut short by it, is
// an empty name and 0. The other slots are blank.
RankTable decodeRankTable(std::span<const unsigned char> bytes);

// `count` blank records, as a clear writes them over the first ones.
FileBytes blankRecords(std::size_t count);

}  // namespace qelvo
