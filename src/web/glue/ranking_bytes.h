// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The ranking file as the page keeps it: the same bytes as the desktop's file, stored in the
// browser. The page reads, merges and writes them through these functions, which follow the
// desktop's load and save rules (rank_file.h, result_placement.h).

#include "ranking/rank_record.h"
#include "ranking/rank_table.h"
#include "shared/run_values.h"

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

namespace qelvo::web {

using Bytes = std::vector<unsigned char>;

// The size of every file the desktop saves: all 75 records.
inline constexpr std::size_t RankingFileSize = RecordSize * RankTableSize;

// Slots 0..10 read from records 1..11 as the desktop loads them: a record beyond the end of the
// bytes, or cut short by it, is an empty name and 0. The other slots are blank.
RankTable loadTable(std::span<const unsigned char> file);

// The file after a save of a finished game: `score` placed into what `file` holds now by the
// desktop's rule (above any equal score, the fifth pushed out) with `name`, and all 75 records
// written. Bytes past record 75 are kept, as the desktop's save keeps them. A score that finds
// no slot, or is not a result (0 or less), places nothing; the records are written all the same.
Bytes mergeResult(std::span<const unsigned char> file, QuestionFormat format, int score,
                  std::string_view name);

// The file after the list is cleared, as the desktop clears it: records 1..11 blank (the file
// grown to hold them), every other byte kept. Nothing stored stays nothing, as the desktop makes
// no file to clear.
Bytes clearedList(std::span<const unsigned char> file);

// Whether `file` can be taken as a ranking file from outside, as a loaded download: exactly the
// 75 records the desktop writes, each score one a game can give. The desktop reads any bytes,
// but anything else is not a file it wrote.
bool isRankingFile(std::span<const unsigned char> file);

}  // namespace qelvo::web
