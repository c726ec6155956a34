// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The ranking window's rules for one showing: it asks its store for the list when it is made
// and places the result once the list has come, fills the rows, lets the name typed follow the
// placed row, and has the result saved when the window is left (back button, Enter, or its own
// close control), closing the window once the save has ended.
//
// The store answers later, so the window is drawn at once: with an empty list and no prompt
// while the list loads, with the load's failure on the prompt line when it could not be read,
// and with the saving text while a save runs, during which every way of leaving is ignored.

#include "ranking/rank_table.h"
#include "ranking/result_placement.h"
#include "screens/element_state.h"
#include "screens/messages.h"
#include "screens/ranking_store.h"
#include "screens/window_table.h"
#include "shared/run_values.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qelvo {

class RankingScreen {
public:
    // `store` keeps the list; an answer it gives after the screen is gone is ignored.
    // `closeWindow` closes the window; the screen calls it once, when it is done. `changed`
    // follows every answer of the store or of a message, so the window draws the new state.
    RankingScreen(RunValues& run, const RankingView& view, RankingStore& store, Messages& messages,
                  std::function<void()> closeWindow, std::function<void()> changed = {});
    RankingScreen(const RankingScreen&) = delete;
    RankingScreen& operator=(const RankingScreen&) = delete;

    void click(std::string_view element);
    // The name box's committed text changed.
    void textChanged(std::string_view element, std::string_view text);
    // The name box shows text still being composed by an input method: the row follows it,
    // but only committed text is stored.
    void composing(std::string_view element, std::string_view text);
    // Enter in the name box.
    void enter(std::string_view element);
    // The window's own close control or Esc: a placed result is stored as by the back button.
    void closed();
    // The list the store holds changed (a class's new state). A window only viewed shows it
    // anew; a game's window keeps what the player saw placed until it is saved.
    void listChanged();
    // Program end: the window closes and nothing more is saved (a save already running ends
    // in the store).
    void discard();

    ScreenState state() const;
    bool isOpen() const { return stage_ != Stage::Done; }

private:
    enum class Stage {
        Loading,  // the list has not come yet
        Shown,
        Asking,   // a message is open; the window closes after its answer
        Working,  // a save or a clear runs; the window closes when it ends
        Done,
    };

    // Wraps an answer of the store or of a message so that it runs only while this screen
    // lives and is not done.
    template <typename Answer>
    auto whileOpen(Answer answer);
    void loaded(const LoadedList& list);
    void reloaded(const LoadedList& list);
    void takeList(const LoadedList& list);
    LoadedList listForResult(LoadedList list) const;
    void leave();
    void back();
    void saved(SaveOutcome outcome);
    void clearList();
    void cleared(const StoreOutcome& outcome);
    void finish();
    void showRowName(std::string_view text);
    std::string promptText() const;
    ElementState stateOf(const Element& element) const;

    RunValues& run_;
    RankingView view_;
    RankingStore& store_;
    Messages& messages_;
    std::function<void()> closeWindow_;
    std::function<void()> changed_;
    RankTable table_{};
    std::optional<ResultPlacement> placement_;  // made when the list has come
    std::vector<Element> elements_;
    std::string typedName_;
    std::optional<NameRow> nameRow_;
    Stage stage_ = Stage::Loading;
    bool listRead_ = false;
    std::string className_;
    bool canClear_ = true;
    bool reloading_ = false;
    bool reloadAgain_ = false;
    bool leaveWhenLoaded_ = false;
    // Answers hold a weak copy: once the screen goes, they act on nothing.
    std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);
};

}  // namespace qelvo
