// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Feeds the page's ranking bytes any file a player may load, and then a finished game saved into
// it. The input is a format byte, a score byte (both signed), a name length byte, that many bytes
// of name (any bytes: the page's name box filters, this does not) and then the file. Besides the
// sanitizers' checks it traps when a file taken as a ranking file is not 75 records of scores a
// game can give, when a save does not write all 75 records or loses the bytes past them, when a
// save of a game's score into a file taken from outside makes one that would not be taken back,
// and when saving nothing into a file saved for a game of a used format changes it.

#include "game/quiz_game.h"
#include "ranking/rank_record.h"
#include "ranking/ranking_bytes.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace {

using qelvo::FileBytes;

constexpr int HighestScore = qelvo::QuestionsPerGame * qelvo::CountdownStart;

void require(bool condition)
{
    if (!condition) {
        __builtin_trap();
    }
}

struct SavedGame {
    qelvo::QuestionFormat format = 0;
    int score = 0;
    std::string_view name;
};

void checkTaken(std::span<const unsigned char> file)
{
    require(file.size() == qelvo::RankFileSize);
    for (std::size_t at = 0; at < file.size(); at += qelvo::RecordSize) {
        const std::int16_t score =
            qelvo::decodeRecord(file.subspan(at).first<qelvo::RecordSize>()).score;
        require(score >= 0 && score <= HighestScore);
    }
}

FileBytes checkSave(std::span<const unsigned char> file, const SavedGame& game)
{
    FileBytes saved = qelvo::mergeResult(file, game.format, game.score, game.name);
    require(saved.size() == std::max(qelvo::RankFileSize, file.size()));
    if (file.size() > qelvo::RankFileSize) {
        require(std::equal(saved.begin() + qelvo::RankFileSize, saved.end(),
                           file.begin() + qelvo::RankFileSize));
    }
    return saved;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 3 || size - 3 < data[2]) {
        return 0;
    }
    const SavedGame game{static_cast<std::int8_t>(data[0]), static_cast<std::int8_t>(data[1]),
                         std::string_view(reinterpret_cast<const char*>(data) + 3, data[2])};
    const std::span<const unsigned char> file(data + 3 + data[2], size - 3 - data[2]);

    const bool taken = qelvo::isRankingFile(file);
    if (taken) {
        checkTaken(file);
    }
    const FileBytes saved = checkSave(file, game);
    if (taken && game.score <= HighestScore) {
        require(qelvo::isRankingFile(saved));
    }
    // Only the used formats' lists are read back; a score placed for another is written once.
    if (game.format >= 0 && game.format < qelvo::UsedFormatCount) {
        require(checkSave(saved, SavedGame{game.format, 0, game.name}) == saved);
    }
    return 0;
}
