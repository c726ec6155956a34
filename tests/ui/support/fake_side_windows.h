// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Side windows that only record what the main window asked of them.

#include "support/call_log.h"
#include "ui/side_windows.h"

#include <functional>

namespace qelvo::test {

class FakeSideWindows : public SideWindows {
public:
    explicit FakeSideWindows(CallLog& log) : log_(log) {}

    void showHelp() override { log_.push_back("showHelp"); }
    void showList() override { log_.push_back("showList"); }
    void showResult(std::function<void()> closed) override;
    void closeAll() override { log_.push_back("closeAll"); }

    // Runs while the modal result window would be open; then it closes.
    std::function<void()> whileResultShown;

private:
    CallLog& log_;
};

}  // namespace qelvo::test
