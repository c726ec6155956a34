// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What the main screen opens besides itself: the help window and the ranking window.

#include "ranking/result_placement.h"

#include <functional>

namespace qelvo {

class SideWindows {
public:
    virtual ~SideWindows() = default;
    // The help window, without blocking; one at most.
    virtual void showHelp() = 0;
    // The ranking list of `format` for viewing, without blocking; only raised when already
    // open.
    virtual void showList(QuestionFormat format) = 0;
    // The ranking window for the game just finished, modal for the whole program; returns at
    // once, and `closed` follows when the window has closed (not at program end).
    virtual void showResult(const RankingView& view, std::function<void()> closed) = 0;
    // Program end: every side window closes and nothing is saved.
    virtual void closeAll() = 0;
};

}  // namespace qelvo
