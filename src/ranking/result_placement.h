// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The data side of the ranking window: places a finished game's score in the best five and the
// personal best three of its format, and names the placed result with what the player enters.

#include "ranking/rank_table.h"
#include "shared/run_values.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qelvo {

inline constexpr std::string_view PlaceholderName = "ここです！";
// The prompt line when no ranking file could be opened, in place of asking for a name.
inline constexpr std::string_view CannotKeepText = "この記録は保存できません。";

// Puts `score` into the format's personal best three, above any equal score, and returns its
// place (0 = best), or nothing when it is below all three or the format has no list.
std::optional<int> placeInPersonalBest(PersonalBestTable& best, QuestionFormat format,
                                       std::int16_t score);

// Puts `score` with the placeholder name into the format's best five, above any equal score,
// pushing the fifth out; returns the slot, or nothing when it is below all five.
std::optional<std::int16_t> placeInBestFive(RankTable& table, QuestionFormat format,
                                            std::int16_t score);

// A finished game's result with its name placed into the format's best five as a save places
// it: a score of 0 or less is no result and places nothing. Returns the slot, or nothing.
std::optional<std::int16_t> placeNamedResult(RankTable& table, QuestionFormat format, int score,
                                             std::string_view name);

// Takes place `place` (0 = best) out of the format's best five, moving the ones below it up and
// leaving a blank last place; returns false, changing nothing, when that place is empty (0) or there
// is no such place.
bool removeFromBestFive(RankTable& table, QuestionFormat format, int place);

// What a ranking window is opened for: the list of `format`, with the result of the game just
// ended (`score`) unless it only shows the list.
struct RankingView {
    QuestionFormat format = 0;
    std::int16_t score = 0;
    bool viewOnly = true;

    friend bool operator==(const RankingView&, const RankingView&) = default;
};

// Which row of the shown best five shows which name.
struct NameRow {
    int row = 0;
    std::string name;

    friend bool operator==(const NameRow&, const NameRow&) = default;
};

// One showing of a ranking window whose list is loaded and saved by its store, with the
// results waiting in the per-user file already placed in the table.
class ResultPlacement {
public:
    // `canKeep` says whether there is a place to keep a result.
    ResultPlacement(RunValues& run, const RankingView& view, RankTable& table, bool canKeep);

    // Places the view's score in the personal best three and the best five, unless it only
    // shows the list or the score is 0; returns whether it reached the best five.
    bool evaluateResult();
    bool isPlaced() const;
    // Whether the name box is offered: a result was placed and there is a place to keep it.
    // Without one the row still shows where the result would stand and the prompt line says
    // that it cannot be kept, so the player knows why no name is asked.
    bool asksForName() const;

    std::string promptText() const;

    // The row whose name follows the name box, or nothing when no result was placed.
    std::optional<NameRow> nameTyped(std::string_view text) const;

    // Back button or Enter: the placed result with its name, stored in the table; nothing when
    // no result was placed or there is no place to keep it.
    std::optional<RankEntry> namedResult(std::string_view nameBoxText);

private:
    RunValues& run_;
    RankingView view_;
    RankTable& table_;
    bool canKeep_ = false;
    std::int16_t rankSlot_ = 0;
    bool placed_ = false;
};

}  // namespace qelvo
