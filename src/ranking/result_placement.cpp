// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ranking/result_placement.h"

#include "ranking/rank_location.h"
#include "shared/texts.h"

#include <algorithm>
#include <utility>

namespace qelvo {

std::optional<int> placeInPersonalBest(PersonalBestTable& best, QuestionFormat format,
                                       std::int16_t score)
{
    if (format < 0 || format >= PersonalBestFormats) {
        return std::nullopt;
    }
    auto& places = best[static_cast<std::size_t>(format)];
    // The list runs from best to worst, so the first score not above the new one marks its place.
    // An equal score counts, which puts the newer result above the older.
    const auto at = std::find_if(places.begin(), places.end(),
                                 [score](std::int16_t listed) { return score >= listed; });
    if (at == places.end()) {
        return std::nullopt;
    }
    // Moves the later scores down one place and drops the last. When the place found is the last
    // one, nothing moves and the assignment below simply overwrites it.
    std::shift_right(at, places.end(), 1);
    *at = score;
    return static_cast<int>(at - places.begin());
}

// Finds the place as placeInPersonalBest does, but within one format's five slots. With format 1
// holding 90, 80, 70, 0, 0 in slots 5 to 9, a score of 80 takes slot 6; the old 80 moves to 7, 70
// to 8, and the last 0 drops out. The entry gets a placeholder name, which the caller replaces.
std::optional<std::int16_t> placeInBestFive(RankTable& table, QuestionFormat format,
                                            std::int16_t score)
{
    const std::optional<int> first = bestFiveFirstSlot(format);
    if (!first) {
        return std::nullopt;
    }
    const auto begin = table.begin() + *first;
    const auto end = begin + BestFiveSize;
    const auto at = std::find_if(
        begin, end, [score](const RankEntry& listed) { return listed.score <= score; });
    if (at == end) {
        return std::nullopt;
    }
    std::shift_right(at, end, 1);
    *at = RankEntry{std::string(PlaceholderName), score};
    // Counted from the start of the table, not of the five.
    return static_cast<std::int16_t>(at - table.begin());
}

ResultPlacement::ResultPlacement(RunValues& run, const RankingView& view, RankTable& table,
                                 RankFile* file, std::filesystem::path fallback)
    : run_(run), view_(view), table_(table), file_(file), fallback_(std::move(fallback))
{
}

ResultPlacement::ResultPlacement(RunValues& run, const RankingView& view, RankTable& table,
                                 bool canKeep)
    : run_(run), view_(view), table_(table), canKeep_(canKeep)
{
}

// Each call that passes the checks enters the score into both tables again, so one result calls
// for one call. When nothing is placed, rankSlot_ keeps its former value and means nothing until
// placed_ is true.
bool ResultPlacement::evaluateResult()
{
    // Must come before the new score is placed: the waiting results can push entries down and
    // would make a slot found earlier wrong.
    placeWaitingResults();
    placed_ = false;
    if (view_.viewOnly || view_.score == 0) {
        return false;
    }
    // The personal best takes the score even when the shared best five then has no place for it.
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
    return placed_ && keeps();
}

bool ResultPlacement::keeps() const
{
    // With a file, its being open decides, so the answer turns false after closeFile(); canKeep_
    // counts only without one.
    return file_ != nullptr ? file_->isOpen() : canKeep_;
}

std::string ResultPlacement::thisGameText() const
{
    return NumberText(view_.viewOnly ? 0 : view_.score);
}

std::string ResultPlacement::promptText() const
{
    if (placed_ && !asksForName()) {
        return std::string(CannotKeepText);
    }
    // Slot 7 gives 7 % 5 + 1 = 3, third place.
    return NumberText(rankSlot_ % BestFiveSize + 1) + "番です。名前を入力して下さい。";
}

std::optional<NameRow> ResultPlacement::nameTyped(std::string_view text) const
{
    if (!placed_) {
        return std::nullopt;
    }
    // The row counts from 0, unlike the rank in the prompt. The table itself keeps its name until
    // namedResult() runs.
    return NameRow{rankSlot_ % BestFiveSize, std::string(text)};
}

SaveOutcome ResultPlacement::back(std::string_view nameBoxText)
{
    // Has to be built before the file is closed, since keeps() is false for a closed file and the
    // result would be dropped. saveResult() then opens the file anew from its path.
    const std::optional<ResultToSave> result = resultToSave(nameBoxText);
    closeFile();
    return result ? saveResult(*result) : SaveOutcome::NoSave;
}

std::optional<RankEntry> ResultPlacement::namedResult(std::string_view nameBoxText)
{
    // A result that found no slot has no name to store, and a stray call must not rename
    // slot 0.
    if (!placed_) {
        return std::nullopt;
    }
    RankEntry& placed = table_[static_cast<std::size_t>(rankSlot_)];
    // The name goes into the table even when the result cannot be kept, so the list in memory
    // shows it either way.
    placed.name = std::string(nameBoxText);
    if (!keeps()) {
        return std::nullopt;
    }
    return placed;
}

std::optional<ResultToSave> ResultPlacement::resultToSave(std::string_view nameBoxText)
{
    const std::optional<RankEntry> placed = namedResult(nameBoxText);
    if (!placed || file_ == nullptr) {
        return std::nullopt;
    }
    // Another copy of the program may have saved since this window read the list: the job
    // places the result into what the file holds then, by the same rule as at load. When
    // nothing changed, it lands in the same slot.
    return ResultToSave{.place = place(),
                        .format = static_cast<QuestionFormat>(rankSlot_ / BestFiveSize),
                        .score = placed->score,
                        .name = placed->name,
                        .lockWait = lockWait()};
}

void ResultPlacement::clearRequested(bool confirmed)
{
    // Clears the files only; the table in memory stays as it is. Without confirmation the file is
    // still closed.
    if (confirmed && file_ != nullptr && file_->isOpen()) {
        clearRankList(place(), lockWait());
    }
    closeFile();
}

std::int16_t ResultPlacement::rankSlot() const
{
    return rankSlot_;
}

// Once per showing: the list read from the file is shown with them, and a result placed now
// stands where the save will put it.
void ResultPlacement::placeWaitingResults()
{
    if (waitingPlaced_ || fallback_.empty()) {
        return;
    }
    // Set before the read, so a failed read is not tried again. Placing the same results twice
    // would list them twice and push others out.
    waitingPlaced_ = true;
    RankFile userFile(fallback_, lockWait());
    RankTable waiting{};
    if (userFile.open() && userFile.load(waiting)) {
        // The qualified name is needed because the member function of the same name hides the free
        // one.
        qelvo::placeWaitingResults(table_, waiting);
    }
}

RankFilePlace ResultPlacement::place() const
{
    return RankFilePlace(file_ != nullptr ? file_->path() : std::filesystem::path(), fallback_);
}

std::chrono::milliseconds ResultPlacement::lockWait() const
{
    return file_ != nullptr ? file_->lockWait() : DefaultLockWait;
}

void ResultPlacement::closeFile()
{
    if (file_ != nullptr) {
        file_->close();
    }
}

}  // namespace qelvo
