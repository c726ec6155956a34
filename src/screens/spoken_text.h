// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What a screen reader says: a caption whose square is a control of its own, and the news of
// a game that a reader is told without moving to it.

#include "game/quiz_game.h"

#include <string>
#include <string_view>

namespace qelvo {

// `shown` with "²" after its character `exponentAfter` (from 0), and the layout's runs of
// blanks (ASCII and ideographic) read as one, none at either end.
std::string spokenWithSquare(std::string_view shown, int exponentAfter);

// How a judged question ended, with the right answer when the player's was not:
// "正解", "不正解。正しくは (x + 2)(x + 3)", "時間切れ。正しくは (x + 2)(x + 3)".
std::string spokenVerdict(const ResultRow& row);

// A question as it is put: "第 2問 ｘ² + 5ｘ + 6", from the captions shown.
std::string spokenQuestion(std::string_view numberText, std::string_view problemText);

// The score a game ended with: "得点 35".
std::string spokenTotal(std::string_view totalText);

}  // namespace qelvo
