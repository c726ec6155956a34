// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The ranking window's rules for one showing: it opens and reads the ranking file and places
// the result when it is made, fills the rows, lets the name typed follow the placed row, and
// stores the result when the window is left (back button, Enter, or its own close control);
// the file is closed whenever the window closes.

#include "ranking/rank_file.h"
#include "ranking/rank_location.h"
#include "ranking/rank_table.h"
#include "ranking/result_placement.h"
#include "screens/element_state.h"
#include "screens/messages.h"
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
    // `rankFile` is where the ranking file lives, or nothing when no place for it was found;
    // without an open file the screen shows an empty list and saves nothing. `closeWindow`
    // closes the window; the screen calls it once, when it is done.
    RankingScreen(RunValues& run, const RankingView& view,
                  const std::optional<RankFilePlace>& rankFile, Messages& messages,
                  std::function<void()> closeWindow);
    ~RankingScreen();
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
    // Program end: the window closes and nothing is saved.
    void discard();

    ScreenState state() const;
    bool isOpen() const { return !done_; }

private:
    void back();
    void clearList();
    void finish();
    void showRowName(std::string_view text);
    ElementState stateOf(const Element& element) const;

    RunValues& run_;
    RankingView view_;
    Messages& messages_;
    std::function<void()> closeWindow_;
    RankTable table_{};
    std::unique_ptr<RankFile> file_;  // null when the file could not be opened
    ResultPlacement placement_;
    std::vector<Element> elements_;
    std::string typedName_;
    std::optional<NameRow> nameRow_;
    bool waiting_ = false;  // a message is open; the window closes after its answer
    bool done_ = false;
};

}  // namespace qelvo
