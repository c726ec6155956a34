// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The one list a player sees: the ranking file's best five with the results that only the
// per-user file holds (saved there while the ranking file could not be written) placed in
// them, and the save of a result as a job of plain values that may run on any thread.
//
// Results wait in the per-user file until a save reaches the ranking file under its lock; that
// save places them first, best-five list by best-five list from the bottom up, as if they had
// been saved there one after the other, then the new result, and once all of it is on disk
// blanks them from the per-user file under that file's own lock, so none is placed twice.

#include "ranking/rank_file.h"
#include "ranking/rank_location.h"
#include "ranking/rank_table.h"
#include "shared/run_values.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace qelvo {

// What became of a result when the window was left.
enum class SaveOutcome {
    NoSave,             // no result was placed, or there was no ranking file to keep it in
    Saved,              // in the ranking file
    SavedInUserFolder,  // the ranking file could not take it; the per-user file keeps it
    Failed,             // both writes failed: the result is lost, and the player must be told
    // A store without a per-user file (the browser's) could not take it: it waits in memory
    // for the next save that works, which places it as the per-user file's results are placed.
    KeptForNextSave,
    // The same, because the device's storage is full: the player is told so, as freeing room
    // is what lets the next save work.
    KeptForNextSaveStorageFull,
};

// The title and texts of the one message a save may need, in the style of the window's other
// messages; the window shows the first line, a line break, and the second.
inline constexpr std::string_view RankingMessageTitle = "成績一覧";
inline constexpr std::string_view SavedInUserFolderText =
    "みんなの成績一覧に保存できませんでした。\n"
    "今回の名前と時間は、あなた用の記録に保存しました。";
inline constexpr std::string_view SaveFailedText =
    "成績一覧を保存できませんでした。\n今回の名前と時間は記録されていません。";
// A list that could not be read, as while another copy keeps the file locked.
inline constexpr std::string_view LoadFailedText =
    "成績一覧を読み込めませんでした。\nしばらくしてから開き直して下さい。";
inline constexpr std::string_view KeptForNextSaveText =
    "成績一覧に保存できませんでした。\n"
    "今回の名前と時間はこのページを閉じるまで残し、次に保存できたときに成績一覧に入れます。";
inline constexpr std::string_view KeptForNextSaveStorageFullText =
    "端末の保存領域がいっぱいのため、成績一覧に保存できませんでした。\n"
    "今回の名前と時間はこのページを閉じるまで残し、次に保存できたときに成績一覧に入れます。";
// Shown while a save waits for the file.
inline constexpr std::string_view SavingText = "保存しています…";

// The text that tells the player where the result went, or nothing when it went where it
// belongs (or nothing was to be saved).
std::string_view saveOutcomeText(SaveOutcome outcome);

// Puts `entry` into the format's best five of `table` as a save does (above any equal score,
// the fifth pushed out); a score that finds no slot places nothing.
void placeResult(RankTable& table, QuestionFormat format, const RankEntry& entry);

// Places the results of `waiting` (a per-user file's list) into `table` as described above.
void placeWaitingResults(RankTable& table, const RankTable& waiting);

struct ShownList {
    RankTable table{};
    // False when the ranking file could not be read (its lock not granted, a read error):
    // then the list is not the file's, however empty it looks.
    bool read = false;
};

// The list for the window, read from `place` without making any file or folder.
ShownList loadRankList(const RankFilePlace& place,
                       std::chrono::milliseconds lockWait = DefaultLockWait);

// Everything one save needs, copied from the window so that the job touches nothing of it.
struct ResultToSave {
    RankFilePlace place;
    QuestionFormat format = 0;
    std::int16_t score = 0;
    std::string name;  // UTF-8, as the name box holds it
    std::chrono::milliseconds lockWait = DefaultLockWait;
};

// Whether a result can be kept at `place`: in the ranking file when it opens, or else in the
// per-user file, which a save makes. With neither the window asks for no name.
bool canSaveResult(const RankFilePlace& place,
                   std::chrono::milliseconds lockWait = DefaultLockWait);

// Saves one result into the ranking file, placed into what it holds at that moment with the
// per-user results waiting, or into the per-user file when that fails. Blocks while it waits
// for a lock: the desktop runs it on a worker thread.
SaveOutcome saveResult(const ResultToSave& result);

// Blanks records 1..11 of the ranking file and of the per-user file beside it, so that the
// list shown afterwards is empty. Returns whether the ranking file was cleared.
bool clearRankList(const RankFilePlace& place,
                   std::chrono::milliseconds lockWait = DefaultLockWait);

}  // namespace qelvo
