// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Where the ranking window's list comes from and goes to. The ranking screen places results,
// asks for the name and decides what the player is told; a store only moves the list in and
// out of wherever it is kept (the ranking file and the per-user file on the desktop, the
// browser's own storage on the web), taking whatever lock that place needs.
//
// Every call returns at once and answers later through `done`, exactly once. The front end
// that builds the store runs every answer on its UI thread, never inside the call that asked
// (so a screen may ask from its constructor), and never after the store is destroyed: a
// window that goes away with its store leaves any late answer acting on nothing, while the
// work already started (a save) still runs to its end. Calls are carried out in the order they
// were made, also across stores that share one place, so a list loaded after a save or a
// clear shows it.

#include "ranking/rank_list.h"
#include "ranking/rank_table.h"
#include "shared/run_values.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace qelvo {

// The list a window shows, with the results waiting in the per-user file already placed in it.
struct LoadedList {
    RankTable table{};
    // False when the list could not be read (a lock not granted, a read error): the table is
    // then blank and is not shown as the list.
    bool read = false;
    // False when there is no place at all to keep a result: the window then says that the
    // result cannot be kept, and asks for no name.
    bool canSave = false;
    // Whose list it is when it is not the device's own: a class's name, named in the window's
    // title; empty for the device's own.
    std::string className{};
    // False when 初期化 does not apply to the list shown (a class's, which only its teacher
    // clears).
    bool canClear = true;
    // With a class's list: the device's own, where a result that enters only the device's best
    // five is entered.
    std::optional<RankTable> ownTable{};
};

// One placed result with the name the player gave it. The store places it afresh into what
// its place holds at the moment of the save, by the rules of saveResult().
struct SaveRequest {
    QuestionFormat format = 0;
    std::int16_t score = 0;
    std::string name;  // UTF-8, as the name box holds it

    friend bool operator==(const SaveRequest&, const SaveRequest&) = default;
};

// Why a store refused to take a change.
enum class StoreProblem {
    Blocked,  // the store keeps nothing beyond this visit
    Full,     // no room left
    Failed,   // anything else; `detail` says what
};

struct StoreOutcome {
    bool ok = false;
    StoreProblem problem = StoreProblem::Failed;  // when not ok
    std::string detail{};                         // the store's own words, for Failed
};

class RankingStore {
public:
    using Loaded = std::function<void(LoadedList list)>;
    using Saved = std::function<void(SaveOutcome outcome)>;
    using Cleared = std::function<void(StoreOutcome outcome)>;

    virtual ~RankingStore() = default;

    // Reads every list the place holds: the whole file is small.
    virtual void load(Loaded done) = 0;
    // Saves one result; the outcome says where it went (SaveOutcome::Saved when it reached the
    // shared list).
    virtual void save(SaveRequest request, Saved done) = 0;
    // Blanks the stored lists, the waiting per-user results with them; answers whether the
    // shared list was cleared, and if not, why.
    virtual void clear(Cleared done) = 0;
};

}  // namespace qelvo
