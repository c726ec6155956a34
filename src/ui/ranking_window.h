// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The ranking window: the best five of a question format, the personal best three of this run
// and this game's score, with a name box when the score reached the best five. Each instance is
// one showing, with the ranking screen's rules behind it.

#include "game/services.h"
#include "ranking/result_placement.h"
#include "screens/ranking_screen.h"
#include "screens/ranking_store.h"
#include "shared/run_values.h"
#include "ui/screen_view.h"

#include <QDialog>

#include <memory>

class QPushButton;

namespace qelvo {

class MessageBoxes;
class NameBox;

class RankingWindow : public QDialog {
    Q_OBJECT

public:
    // `store` keeps the list and goes with the window; `bell` rings when the name box refuses
    // a character.
    RankingWindow(RunValues& run, const RankingView& view, MessageBoxes& boxes,
                  std::unique_ptr<RankingStore> store, Beeper& bell, QWidget* parent = nullptr);
    ~RankingWindow() override;

    // Esc and the window's own close control: the screen decides, and stores a placed result.
    void reject() override;
    // Closes without saving anything, at program end or before another showing.
    void discard();
    // The list its store holds changed (its class's); see RankingScreen::listChanged.
    void listChanged();

private:
    void buildControls(Beeper& bell);
    void render();

    WindowMessages messages_;
    // Outlives the screen, whose answers it gives.
    std::unique_ptr<RankingStore> store_;
    std::unique_ptr<RankingScreen> screen_;
    ScreenView view_;

    NameBox* nameBox_ = nullptr;
    QPushButton* backButton_ = nullptr;
    QPushButton* clearButton_ = nullptr;
};

}  // namespace qelvo
