// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What the main window opens besides itself: the help window and the ranking window.

#include <functional>

namespace qelvo {

class SideWindows {
public:
    virtual ~SideWindows() = default;
    // The help window, without blocking; one at most.
    virtual void showHelp() = 0;
    // The ranking list for viewing, without blocking; only raised when already open.
    virtual void showList() = 0;
    // The ranking window for the game just finished, modal for the whole program; returns at
    // once, and `closed` follows when the window has closed (not at program end).
    virtual void showResult(std::function<void()> closed) = 0;
    // Program end: every side window closes and nothing is saved.
    virtual void closeAll() = 0;
};

}  // namespace qelvo
