// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ranking/result_placement.h"

#include "shared/texts.h"

#include <algorithm>
#include <limits>

namespace qelvo {

// Inserts a score into a short list kept best first: it finds the first entry the score equals or
// beats, shifts the rest down one and lets the last drop out. The free functions do this on the
// tables, and ResultPlacement applies them to one finished game. evaluateResult() has to run
// first, since it sets the slot and the flag that the prompt, the name row and namedResult()
// depend on. The tables belong to the caller and are changed in place.
std::optional<int> placeInPersonalBest(PersonalBestTable& best, QuestionFormat format,
                                       std::int16_t score)
{
    if (format < 0 || format >= PersonalBestFormats) {
        return std::nullopt;
    }
    auto& places = best[static_cast<std::size_t>(format)];
    const auto at = std::find_if(places.begin(), places.end(),
                                 [score](std::int16_t listed) { return score >= listed; });
    if (at == places.end()) {
        return std::nullopt;
    }
    std::shift_right(at, places.end(), 1);
    *at = score;
    return static_cast<int>(at - places.begin());
}

std::optional<std::int16_t> placeInBestFive(RankTable& table, QuestionFormat format,
                                            std::int16_t score)
{
    const std::optional<int> first = bestFiveFirstSlot(format);
    if (!first) {
        return std::nullopt;
    }
    const auto begin = table.begin() + *first;
    const auto end = begin + BestFiveSize;
    // With 90, 80, 70, 50, 0 listed, a score of 80 stops at place 1 and the five become 90, 80,
    // 80, 70, 50. For format 2, whose slots start at 10, the returned slot is 11.
    const auto at = std::find_if(
        begin, end, [score](const RankEntry& listed) { return listed.score <= score; });
    if (at == end) {
        return std::nullopt;
    }
    std::shift_right(at, end, 1);
    *at = RankEntry{std::string(PlaceholderName), score};
    return static_cast<std::int16_t>(at - table.begin());
}

std::optional<std::int16_t> placeNamedResult(RankTable& table, QuestionFormat format, int score,
                                             std::string_view name)
{
    // The range is tested while the score is still an int, because the cast below would turn 40000
    // into a negative score.
    if (score <= 0 || score > std::numeric_limits<std::int16_t>::max()) {
        return std::nullopt;
    }
    const std::optional<std::int16_t> slot =
        placeInBestFive(table, format, static_cast<std::int16_t>(score));
    if (slot) {
        table[static_cast<std::size_t>(*slot)].name = std::string(name);
    }
    return slot;
}

bool removeFromBestFive(RankTable& table, QuestionFormat format, int place)
{
    const std::optional<int> first = bestFiveFirstSlot(format);
    if (!first || place < 0 || place >= BestFiveSize) {
        return false;
    }
    const auto begin = table.begin() + *first;
    const auto at = begin + place;
    // No result scores 0, so a place holding 0 holds none.
    if (at->score == 0) {
        return false;
    }
    // For the last place the range holds a single entry, so nothing shifts and the blank entry
    // written next is what removes it.
    std::shift_left(at, begin + BestFiveSize, 1);
    *(begin + BestFiveSize - 1) = RankEntry{};
    return true;
}

ResultPlacement::ResultPlacement(RunValues& run, const RankingView& view, RankTable& table,
                                 bool canKeep)
    : run_(run), view_(view), table_(table), canKeep_(canKeep)
{
}

bool ResultPlacement::evaluateResult()
{
    placed_ = false;
    if (view_.viewOnly || view_.score == 0) {
        return false;
    }
    // The personal best takes the score even when the best five has no room for it. Each call
    // inserts again, so a finished game is evaluated once.
    placeInPersonalBest(run_.PersonalBest, view_.format, view_.score);
    const std::optional<std::int16_t> slot = placeInBestFive(table_, view_.format, view_.score);
    if (!slot) {
        return false;
    }
    rankSlot_ = *slot;
    placed_ = true;
    return true;
}

bool ResultPlacement::isPlaced() const
{
    return placed_;
}

bool ResultPlacement::asksForName() const
{
    return placed_ && canKeep_;
}

std::string ResultPlacement::promptText() const
{
    if (placed_ && !asksForName()) {
        return std::string(CannotKeepText);
    }
    // Slots run on across formats, five to each, so the remainder is the place: slot 12 is format
    // 2's place 2, shown as 3.
    return NumberText(rankSlot_ % BestFiveSize + 1) + "番です。名前を入力して下さい。";
}

std::optional<NameRow> ResultPlacement::nameTyped(std::string_view text) const
{
    if (!placed_) {
        return std::nullopt;
    }
    return NameRow{rankSlot_ % BestFiveSize, std::string(text)};
}

std::optional<RankEntry> ResultPlacement::namedResult(std::string_view nameBoxText)
{
    // A result that found no slot has no name to store, and a stray call must not rename
    // slot 0.
    if (!placed_) {
        return std::nullopt;
    }
    RankEntry& placed = table_[static_cast<std::size_t>(rankSlot_)];
    // The name is stored in the table even when the result cannot be kept, so the list still shows
    // it; the empty return tells the caller there is nothing to save.
    placed.name = std::string(nameBoxText);
    if (!canKeep_) {
        return std::nullopt;
    }
    return placed;
}

}  // namespace qelvo
