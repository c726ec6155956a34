// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ranking/ranking_bytes.h"

#include "game/quiz_game.h"
#include "ranking/rank_list.h"
#include "ranking/result_placement.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace qelvo {

// Works on ranking file images in memory: records are decoded into a table, changed there and
// encoded again, while clearing overwrites the leading bytes directly. The input is never altered;
// callers get a new image or a yes or no. In a merge the waiting results go in before the new one,
// so the new result ends up above any of them with an equal score.
FileBytes mergeResult(std::span<const unsigned char> file, QuestionFormat format, int score,
                      std::string_view name, std::span<const unsigned char> waiting)
{
    RankTable table = decodeRankTable(file);
    placeWaitingResults(table, decodeRankTable(waiting));
    placeNamedResult(table, format, score, name);
    FileBytes image = encodeRankTable(table);
    if (file.size() > RankFileSize) {
        image.insert(image.end(), file.begin() + RankFileSize, file.end());
    }
    return image;
}

FileBytes clearedList(std::span<const unsigned char> file)
{
    FileBytes image(file.begin(), file.end());
    if (image.empty()) {
        return image;
    }
    const FileBytes blank = blankRecords(static_cast<std::size_t>(ClearedRecordCount));
    // Growing must come before the copy, which writes all the blank records even when the file was
    // shorter than that.
    image.resize(std::max(image.size(), blank.size()));
    std::copy(blank.begin(), blank.end(), image.begin());
    return image;
}

bool isRankingFile(std::span<const unsigned char> file)
{
    if (file.size() != RankFileSize) {
        return false;
    }
    // The exact size checked above keeps each 12-byte step inside the file: 75 records take 900
    // bytes, the last one starting at 888.
    for (std::size_t at = 0; at < RankFileSize; at += RecordSize) {
        const std::int16_t score = decodeRecord(file.subspan(at).first<RecordSize>()).score;
        if (score < 0 || score > HighestScore) {
            return false;
        }
    }
    return true;
}

bool isWholeFileImage(std::span<const unsigned char> file)
{
    return file.size() == RankFileSize;
}

}  // namespace qelvo
