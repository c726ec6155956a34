// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The ranking file as the page keeps it: the same bytes as the desktop's file, stored in the
// browser. The page reads, merges and writes them through these functions, which follow the
// desktop's load and save rules (rank_file.h, result_placement.h). They take bytes uploaded
// by the player, so any bytes at all must give a sound answer.

#include "ranking/rank_image.h"
#include "shared/run_values.h"

#include <span>
#include <string_view>

namespace qelvo {

// The file after a save of a finished game: the results of `waiting` (a file image of results
// kept while no save worked) placed into what `file` holds now as the desktop places the
// per-user file's, then `score` by the desktop's rule (above any equal score, the fifth pushed
// out) with `name`, and all 75 records written. Bytes past record 75 are kept, as the desktop's save keeps them. A score that finds
// no slot, or is not a result (0 or less), places nothing; the records are written all the same.
FileBytes mergeResult(std::span<const unsigned char> file, QuestionFormat format, int score,
                      std::string_view name, std::span<const unsigned char> waiting = {});

// The file after the list is cleared, as the desktop clears it: records 1..11 blank (the file
// grown to hold them), every other byte kept. Nothing stored stays nothing, as the desktop makes
// no file to clear.
FileBytes clearedList(std::span<const unsigned char> file);

// Whether `file` can be taken as a ranking file from outside, as a loaded download: exactly the
// 75 records the desktop writes, each score one a game can give. The desktop reads any bytes,
// but anything else is not a file it wrote.
bool isRankingFile(std::span<const unsigned char> file);

// Whether stored bytes are a whole file image as a save writes it. Anything else is read as the
// desktop reads a damaged file, as far as it goes.
bool isWholeFileImage(std::span<const unsigned char> file);

}  // namespace qelvo
