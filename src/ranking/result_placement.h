// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The data side of the ranking window: places a finished game's score in the best five and the
// personal best three of its format, and stores the name the player enters.

#include "ranking/rank_file.h"
#include "ranking/rank_list.h"
#include "ranking/rank_table.h"
#include "shared/run_values.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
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

class ResultPlacement {
public:
    // `file` may be null or not open; then nothing is saved or cleared. `fallback`, when not
    // empty, is the per-user ranking file that takes the result when saving into `file` fails.
    ResultPlacement(RunValues& run, const RankingView& view, RankTable& table, RankFile* file,
                    std::filesystem::path fallback = {});
    // For a window whose list is loaded and saved elsewhere, with the waiting per-user results
    // already placed in `table`: `canKeep` says whether there is a place to keep a result.
    // back() and clearRequested() then touch no file; namedResult() gives what to save.
    ResultPlacement(RunValues& run, const RankingView& view, RankTable& table, bool canKeep);

    // Places the results waiting in the per-user file into the table the window loaded, so the
    // player sees one list, then the view's score, unless it only shows the list or the score
    // is 0; returns whether the name prompt is shown.
    bool evaluateResult();
    bool isPlaced() const;
    // Whether the name box is offered: a result was placed and there is a file to keep it in.
    // Without one the row still shows where the result would stand and the prompt line says
    // that it cannot be kept, so the player knows why no name is asked.
    bool asksForName() const;

    // This game's score as the window shows it.
    std::string thisGameText() const;
    std::string promptText() const;

    // The row whose name follows the name box, or nothing when no result was placed.
    std::optional<NameRow> nameTyped(std::string_view text) const;

    // Back button or Enter: when a result was placed, stores the name and saves it as
    // saveResult() does, placed afresh into what the file holds at that moment, or into the
    // fallback file when that save fails; then closes the file.
    SaveOutcome back(std::string_view nameBoxText);

    // The save that back() makes, as values for a job on another thread; nothing when no
    // result is to be saved. Stores the name in the table as back() does.
    std::optional<ResultToSave> resultToSave(std::string_view nameBoxText);

    // The placed result with its name, stored in the table as back() does; nothing when no
    // result was placed or there is no place to keep it.
    std::optional<RankEntry> namedResult(std::string_view nameBoxText);

    // Clear button after its confirmation: blanks records 1..11 of the file, and of the
    // per-user file whose results the list showed, when confirmed; closes the file either way. The table in memory and the placed result are not saved.
    void clearRequested(bool confirmed);

    // Slot of the placed result; meaningful only when isPlaced().
    std::int16_t rankSlot() const;

private:
    void placeWaitingResults();
    RankFilePlace place() const;
    std::chrono::milliseconds lockWait() const;
    void closeFile();
    bool keeps() const;

    RunValues& run_;
    RankingView view_;
    RankTable& table_;
    RankFile* file_ = nullptr;
    bool canKeep_ = false;  // only without a file
    std::filesystem::path fallback_;
    std::int16_t rankSlot_ = 0;
    bool placed_ = false;
    bool waitingPlaced_ = false;
};

}  // namespace qelvo
