// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The ranking window: the best five of a question format, the personal best three of this run
// and this game's score, with a name box when the score reached the best five. Each instance is
// one showing, with the ranking screen's rules behind it.

#include "ranking/rank_location.h"
#include "ranking/result_placement.h"
#include "screens/ranking_screen.h"
#include "shared/run_values.h"
#include "ui/screen_view.h"

#include <QDialog>

#include <array>
#include <memory>
#include <optional>

class QLabel;
class QPushButton;

namespace qelvo {

class MessageBoxes;
class NameBox;

class RankingWindow : public QDialog {
    Q_OBJECT

public:
    // `rankFile` is where the ranking file lives, or nothing when no place for it was found;
    // without an open file the window shows an empty list and saves nothing.
    RankingWindow(RunValues& run, const RankingView& view, MessageBoxes& boxes,
                  const std::optional<RankFilePlace>& rankFile, QWidget* parent = nullptr);
    ~RankingWindow() override;

    // Esc and the window's own close control: the screen decides, and stores a placed result.
    void reject() override;
    // Closes without saving anything, at program end or before another showing.
    void discard();

    void done(int result) override;

private:
    void buildControls();
    void render();

    WindowMessages messages_;
    std::unique_ptr<RankingScreen> screen_;
    ScreenView view_;

    std::array<QLabel*, BestFiveSize> ranks_{};
    std::array<QLabel*, BestFiveSize> names_{};
    std::array<QLabel*, BestFiveSize> scores_{};
    std::array<QLabel*, PersonalBestPlaces> personalPlaces_{};
    std::array<QLabel*, PersonalBestPlaces> personalScores_{};
    NameBox* nameBox_ = nullptr;
    QPushButton* backButton_ = nullptr;
    QPushButton* clearButton_ = nullptr;
};

}  // namespace qelvo
