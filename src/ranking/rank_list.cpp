// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ranking/rank_list.h"

#include "ranking/result_placement.h"

#include <optional>

namespace qelvo {
namespace {

// Best-five lists that lie wholly within the records a file gives back.
constexpr int StoredFormats = LoadedSlotCount / BestFiveSize;

// Blank records hold 0, and no game that scored 0 is ever placed.
bool isResult(const RankEntry& entry)
{
    return entry.score > 0;
}

bool holdsResults(const RankTable& table)
{
    for (int slot = 0; slot < StoredFormats * BestFiveSize; ++slot) {
        if (isResult(table[static_cast<std::size_t>(slot)])) {
            return true;
        }
    }
    return false;
}

void placeSavedResult(RankTable& table, const ResultToSave& result)
{
    placeResult(table, result.format, RankEntry{result.name, result.score});
}

// The per-user file, locked for the rest of a save into the ranking file, with the results
// waiting in it.
class WaitingResults {
public:
    WaitingResults(const std::filesystem::path& path, std::chrono::milliseconds lockWait)
        : file_(path, lockWait)
    {
        if (path.empty() || !file_.open() || !file_.exists()) {
            return;
        }
        writing_.emplace(file_);
        any_ = writing_->read(list_) && holdsResults(list_);
    }

    bool any() const { return any_; }
    const RankTable& list() const { return list_; }

    // Once the ranking file has them on disk. Should this fail, they stay waiting and may be
    // placed a second time; they are never lost.
    void forget()
    {
        if (any_ && writing_->blank()) {
            writing_->flush();
        }
    }

private:
    RankFile file_;
    std::optional<RankFile::Writing> writing_;
    RankTable list_{};
    bool any_ = false;
};

bool saveIntoRankingFile(const ResultToSave& result)
{
    RankFile file(result.place.file, result.lockWait);
    if (!file.open()) {
        return false;
    }
    RankFile::Writing writing(file);
    RankTable table{};
    if (!writing.read(table)) {
        return false;
    }
    WaitingResults waiting(result.place.fallback, result.lockWait);
    if (waiting.any()) {
        placeWaitingResults(table, waiting.list());
    }
    placeSavedResult(table, result);
    if (!writing.write(table)) {
        return false;
    }
    if (!waiting.any()) {
        // The data is in place for every reader; the flush need not keep them waiting.
        writing.release();
        return writing.flush();
    }
    if (!writing.flush()) {
        return false;
    }
    waiting.forget();
    return true;
}

bool saveIntoUserFile(const ResultToSave& result)
{
    RankFile file(result.place.fallback, result.lockWait);
    RankTable table{};
    return openMakingFolders(file) &&
           file.update(table, [&result](RankTable& now) { placeSavedResult(now, result); });
}

}  // namespace

void placeResult(RankTable& table, QuestionFormat format, const RankEntry& entry)
{
    if (const std::optional<std::int16_t> slot = placeInBestFive(table, format, entry.score)) {
        table[static_cast<std::size_t>(*slot)].name = entry.name;
    }
}

std::string_view saveOutcomeText(SaveOutcome outcome)
{
    switch (outcome) {
    case SaveOutcome::SavedInUserFolder:
        return SavedInUserFolderText;
    case SaveOutcome::Failed:
        return SaveFailedText;
    case SaveOutcome::KeptForNextSave:
        return KeptForNextSaveText;
    case SaveOutcome::KeptForNextSaveStorageFull:
        return KeptForNextSaveStorageFullText;
    case SaveOutcome::NoSave:
    case SaveOutcome::Saved:
        break;
    }
    return {};
}

void placeWaitingResults(RankTable& table, const RankTable& waiting)
{
    for (int format = 0; format < StoredFormats; ++format) {
        // From the bottom up: of two equal scores the upper one was saved later.
        for (int row = BestFiveSize - 1; row >= 0; --row) {
            const RankEntry& entry = waiting[static_cast<std::size_t>(format * BestFiveSize + row)];
            if (isResult(entry)) {
                placeResult(table, static_cast<QuestionFormat>(format), entry);
            }
        }
    }
}

ShownList loadRankList(const RankFilePlace& place, std::chrono::milliseconds lockWait)
{
    ShownList shown;
    RankFile file(place.file, lockWait);
    shown.read = file.open() && file.load(shown.table);
    if (!place.fallback.empty()) {
        RankFile userFile(place.fallback, lockWait);
        RankTable waiting{};
        if (userFile.open() && userFile.load(waiting)) {
            placeWaitingResults(shown.table, waiting);
        }
    }
    return shown;
}

bool canSaveResult(const RankFilePlace& place, std::chrono::milliseconds lockWait)
{
    RankFile file(place.file, lockWait);
    return !place.fallback.empty() || file.open();
}

SaveOutcome saveResult(const ResultToSave& result)
{
    if (result.score == 0) {
        return SaveOutcome::NoSave;
    }
    if (saveIntoRankingFile(result)) {
        return SaveOutcome::Saved;
    }
    if (!result.place.fallback.empty() && saveIntoUserFile(result)) {
        return SaveOutcome::SavedInUserFolder;
    }
    return SaveOutcome::Failed;
}

bool clearRankList(const RankFilePlace& place, std::chrono::milliseconds lockWait)
{
    if (!place.fallback.empty()) {
        RankFile userFile(place.fallback, lockWait);
        if (userFile.open()) {
            userFile.clear();
        }
    }
    RankFile file(place.file, lockWait);
    return file.open() && file.clear();
}

}  // namespace qelvo
