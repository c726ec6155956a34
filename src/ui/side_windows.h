#pragma once

// What the main window opens besides itself: the help window and the ranking window.

namespace qelvo {

class SideWindows {
public:
    virtual ~SideWindows() = default;
    // The help window, without blocking; one at most.
    virtual void showHelp() = 0;
    // The ranking list for viewing, without blocking; only raised when already open.
    virtual void showList() = 0;
    // The ranking window for the game just finished, modal; returns when it has closed.
    virtual void showResult() = 0;
    // Program end: every side window closes and nothing is saved.
    virtual void closeAll() = 0;
};

}  // namespace qelvo
