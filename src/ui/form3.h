// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The ranking window: the best five of the current question format, the personal best three of
// this run and this game's score, with a name box when the score reached the best five.
// Each instance is one showing: it opens and reads the ranking file and places the result when
// it is made, and closes the file when it closes, however it is closed.

#include "ranking/rank_file.h"
#include "ranking/rank_location.h"
#include "ranking/rank_table.h"
#include "ranking/result_placement.h"
#include "shared/run_values.h"

#include <QDialog>

#include <array>
#include <filesystem>
#include <memory>
#include <optional>

class QLabel;
class QPushButton;

namespace qelvo {

class MessageBoxes;
class NameBox;

class Form3 : public QDialog {
    Q_OBJECT

public:
    // `rankFile` is where the ranking file lives, or nothing when no place for it was found;
    // without an open file the window shows an empty list and saves nothing.
    Form3(RunValues& run, MessageBoxes& boxes, const std::optional<RankFilePlace>& rankFile,
          QWidget* parent = nullptr);
    ~Form3() override;

    // Every way of closing ends here: the file is closed whether or not anything was saved.
    void done(int result) override;

private:
    void buildControls();
    void buildBestFive();
    void buildPersonalBest();
    void buildNameEntry();
    void load();
    void fillBestFive();
    void fillPersonalBest();
    void showTypedName(const QString& text);
    void back();
    void clearList();

    RunValues& run_;
    MessageBoxes& boxes_;
    RankTable table_{};
    std::unique_ptr<RankFile> file_;  // null when the file could not be opened
    ResultPlacement placement_;

    std::array<QLabel*, BestFiveSize> jyun_{};
    std::array<QLabel*, BestFiveSize> namae_{};
    std::array<QLabel*, BestFiveSize> jikan_{};
    std::array<QLabel*, PersonalBestPlaces> jyun1_{};
    std::array<QLabel*, PersonalBestPlaces> jikan1_{};
    QLabel* enz0_ = nullptr;
    QLabel* jikan9_ = nullptr;
    QLabel* label6_ = nullptr;
    NameBox* text1_ = nullptr;
    QPushButton* command1_ = nullptr;
    QPushButton* command2_ = nullptr;
};

}  // namespace qelvo
