// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The main window: the game's board, its menus and the format switch. It forwards clicks, menu
// picks and timer ticks to QuizGame and renders the game's display state after each of them.

#include "game/quiz_game.h"
#include "shared/run_values.h"

#include <QMainWindow>

#include <array>

class QAction;
class QGroupBox;
class QLabel;
class QPushButton;

namespace qelvo {

class CaptionLabel;
class MessageBoxes;
class SideWindows;
class TickingTimer;

class Form1 : public QMainWindow {
    Q_OBJECT

public:
    // `timer` is the timer `game` was given; each of its ticks goes to the game.
    Form1(QuizGame& game, RunValues& run, TickingTimer& timer, MessageBoxes& messages,
          SideWindows& sideWindows, QWidget* parent = nullptr);
    ~Form1() override;

    Form1(const Form1&) = delete;
    Form1& operator=(const Form1&) = delete;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls(QWidget* client);
    void buildAnswerButtons();
    void buildMenus();
    void orderTabs();
    void describeForScreenReaders();
    void connectEvents();

    void answer(int button);
    void tick();
    void startGame();
    void changeFormatByButton();
    void changeFormatByMenu(int format);
    void changeFormat(QuestionFormat format);
    void showFormat(QuestionFormat format);
    void openList();
    void openHelp();
    void gameEnded(const GameEnded& ended);

    void render();
    void renderRows(const DisplayState& state);
    void renderAnswerSlots(const DisplayState& state);

    QuizGame& game_;
    RunValues& run_;
    TickingTimer& timer_;
    MessageBoxes& messages_;
    SideWindows& sideWindows_;

    std::array<CaptionLabel*, QuestionsPerGame> sikiyo_{};
    std::array<CaptionLabel*, QuestionsPerGame> nijyo2_{};
    std::array<QPushButton*, AnswerSlotCount> kotae_{};
    CaptionLabel* tokuten_ = nullptr;
    CaptionLabel* monbang_ = nullptr;
    CaptionLabel* mondai_ = nullptr;
    CaptionLabel* nijyo_ = nullptr;
    CaptionLabel* label1_ = nullptr;
    CaptionLabel* label2_ = nullptr;
    QGroupBox* frame1_ = nullptr;
    QPushButton* command1_ = nullptr;
    QPushButton* tokutenyo_ = nullptr;
    QPushButton* command3_ = nullptr;
    QPushButton* helpyo_ = nullptr;
    QPushButton* command5_ = nullptr;
    QAction* m1a_ = nullptr;
    QAction* m1c_ = nullptr;
    QAction* m1d_ = nullptr;
    QAction* m5c_ = nullptr;
    std::array<QAction*, UsedFormatCount> en_{};
};

}  // namespace qelvo
