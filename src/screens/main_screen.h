// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The main window's rules: it forwards clicks, menu picks and timer ticks to the game, switches
// the question format, opens the side windows, and turns the game's display state into what
// each element shows.

#include "game/quiz_game.h"
#include "screens/class_menu.h"
#include "screens/element_state.h"
#include "screens/grid_focus.h"
#include "screens/main_table.h"
#include "screens/messages.h"
#include "screens/ranking_files.h"
#include "screens/side_windows.h"
#include "screens/storage_messages.h"
#include "screens/window_table.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qelvo {

class MainScreen {
public:
    // `files` carries the ranking file to and from the player's own files; without it (null)
    // the items that need it do nothing. `closeWindow` ends the program as the window's own
    // close control does; `changed` tells the front end to show the state again when it changed
    // outside an event it forwarded (a message answered, the board before the result window).
    MainScreen(QuizGame& game, Messages& messages, SideWindows& sideWindows, RankingFiles* files,
               std::function<void()> closeWindow, std::function<void()> changed = {});
    ~MainScreen();
    MainScreen(const MainScreen&) = delete;
    MainScreen& operator=(const MainScreen&) = delete;

    // A click of a button or a pick of a menu item, by element name.
    void click(std::string_view element);
    void tick();
    // The class menu's flows; without them (null, as at first) its items are disabled and do
    // nothing. The menu must outlive the screen or be taken back first.
    void setClassMenu(ClassMenu* menu) { classMenu_ = menu; }
    // An arrow key pressed on the element `focused`. On a shown answer button it moves the focus
    // through the answer grid (or keeps it at the grid's edge) and returns true; elsewhere it
    // returns false and the front end's own handling applies.
    bool arrowKey(Arrow arrow, std::string_view focused);
    // The window closes: the countdown stops, the side windows close, no answer applies.
    void closed();

    ScreenState state() const;
    // The format chosen in the menu, which the next game is started in.
    QuestionFormat chosenFormat() const { return chosen_; }

private:
    void startGame();
    void answer(int slot);
    void followQuestion(int questionBefore, bool finishedBefore);
    void announce(std::string news);
    void focusFirstAnswer();
    void moveFocus(std::string element);
    void changeFormatByButton();
    void changeFormatByMenu(QuestionFormat format);
    void changeFormat(QuestionFormat format);
    void gameEnded(const GameEnded& ended);
    void downloadRankingFile();
    void downloadAnswered(DownloadOutcome outcome);
    void uploadRankingFile();
    void rankingFilePicked(std::optional<FileBytes> bytes);
    void rankingFileStored(const StoreOutcome& outcome);
    void inform(const char* title, std::string text, std::function<void()> then = {});
    void inform(const NamedMessage& message);
    bool isEnabledItem(std::string_view item) const;
    void notifyChanged() const;
    ElementState stateOf(const Element& element) const;

    QuizGame& game_;
    Messages& messages_;
    SideWindows& sideWindows_;
    RankingFiles* files_;
    ClassMenu* classMenu_ = nullptr;
    std::function<void()> closeWindow_;
    std::function<void()> changed_;
    std::vector<Element> elements_;
    std::vector<std::string> menuItems_;
    std::array<TwipsBox, AnswerSlotCount> answerBoxes_{};
    // A student at an idle window starts a game with Space.
    std::string focus_ = main_table::StartButton.name;
    int focusMoves_ = 0;
    std::string announcement_;
    int announcements_ = 0;
    QuestionFormat chosen_ = 0;
    bool closed_ = false;
};

}  // namespace qelvo
