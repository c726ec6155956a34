// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The main window: the game's board drawn from its table, with the main screen's rules behind
// it. It forwards clicks, menu picks and timer ticks to the screen and shows the screen's state
// after each of them.

#include "game/quiz_game.h"
#include "screens/main_screen.h"
#include "ui/screen_view.h"

#include <QMainWindow>

#include <array>
#include <memory>

class QGroupBox;
class QPushButton;

namespace qelvo {

class CaptionLabel;
class MessageBoxes;
class SideWindows;
class TickingTimer;

class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    // `timer` is the timer `game` was given; each of its ticks goes to the screen.
    MainWindow(QuizGame& game, TickingTimer& timer, MessageBoxes& messages,
               SideWindows& sideWindows, QWidget* parent = nullptr);
    ~MainWindow() override;

    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    // The class menu's flows (null: its items are disabled); see MainScreen::setClassMenu.
    void setClassMenu(ClassMenu* menu);
    // Shows the screen's state again after a change outside the window's own events.
    void redraw() { render(); }

protected:
    void closeEvent(QCloseEvent* event) override;
    // The arrow keys on an answer button go to the screen, which moves through the grid.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls(QWidget* client);
    void buildMenus();
    void render();

    TickingTimer& timer_;
    WindowMessages messages_;
    std::unique_ptr<MainScreen> screen_;
    ScreenView view_;

    std::array<CaptionLabel*, QuestionsPerGame> resultRows_{};
    std::array<CaptionLabel*, QuestionsPerGame> rowExponents_{};
    std::array<QPushButton*, AnswerSlotCount> answers_{};
    CaptionLabel* problem_ = nullptr;
    CaptionLabel* problemExponent_ = nullptr;
    CaptionLabel* rule_ = nullptr;
    CaptionLabel* ruleExponent_ = nullptr;
    QGroupBox* answerFrame_ = nullptr;
};

}  // namespace qelvo
