// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "web/glue/ranking_bytes.h"

#include "game/quiz_game.h"
#include "ranking/rank_file.h"
#include "ranking/result_placement.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>

namespace qelvo::web {
namespace {

// The upper bound isRankingFile sets on stored scores. mergeResult does not apply it and checks
// only that a score fits 16 bits.
constexpr int HighestScore = QuestionsPerGame * CountdownStart;

// The caller must make sure that the whole record lies inside `file`, since neither span call
// checks it.
std::span<const unsigned char, RecordSize> recordAt(std::span<const unsigned char> file,
                                                    std::size_t slot)
{
    return file.subspan(slot * RecordSize).first<RecordSize>();
}

Bytes imageOf(const RankTable& table)
{
    Bytes image;
    image.reserve(RankingFileSize);
    for (const RankEntry& entry : table) {
        const RecordBytes record = encodeRecord(entry);
        image.insert(image.end(), record.begin(), record.end());
    }
    return image;
}

}  // namespace

RankTable loadTable(std::span<const unsigned char> file)
{
    RankTable table;
    for (std::size_t slot = 0; slot < static_cast<std::size_t>(LoadedRecordCount); ++slot) {
        // Only a whole record is decoded: of 30 bytes, slots 0 and 1 are read (24 bytes), while
        // slot 2 would need 36 and stays blank.
        if ((slot + 1) * RecordSize <= file.size()) {
            table[slot] = decodeRecord(recordAt(file, slot));
        }
    }
    return table;
}

Bytes mergeResult(std::span<const unsigned char> file, QuestionFormat format, int score,
                  std::string_view name)
{
    RankTable table = loadTable(file);
    // The range is checked before the cast, which would otherwise wrap: 65537 would be placed as
    // 1.
    if (score > 0 && score <= std::numeric_limits<std::int16_t>::max()) {
        const std::optional<std::int16_t> slot =
            placeInBestFive(table, format, static_cast<std::int16_t>(score));
        // The placement is given no name, so the name goes in afterwards, at the slot it returned.
        if (slot) {
            table[static_cast<std::size_t>(*slot)].name = std::string(name);
        }
    }
    // Slots that loadTable leaves blank are written blank too, whatever `file` held there.
    Bytes image = imageOf(table);
    if (file.size() > RankingFileSize) {
        image.insert(image.end(), file.begin() + RankingFileSize, file.end());
    }
    return image;
}

Bytes clearedList(std::span<const unsigned char> file)
{
    Bytes image(file.begin(), file.end());
    if (image.empty()) {
        return image;
    }
    const std::size_t blanked = RecordSize * static_cast<std::size_t>(ClearedRecordCount);
    // Only ever grows the image: 100 bytes become 132, while 900 stay 900.
    image.resize(std::max(image.size(), blanked));
    const RecordBytes blank = encodeRecord(RankEntry{});
    for (std::size_t at = 0; at < blanked; at += RecordSize) {
        std::copy(blank.begin(), blank.end(), image.begin() + static_cast<std::ptrdiff_t>(at));
    }
    return image;
}

bool isRankingFile(std::span<const unsigned char> file)
{
    // The exact size also keeps every recordAt call below within the bytes.
    if (file.size() != RankingFileSize) {
        return false;
    }
    for (std::size_t slot = 0; slot < static_cast<std::size_t>(RankTableSize); ++slot) {
        const std::int16_t score = decodeRecord(recordAt(file, slot)).score;
        if (score < 0 || score > HighestScore) {
            return false;
        }
    }
    return true;
}

}  // namespace qelvo::web
