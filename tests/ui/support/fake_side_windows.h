// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Side windows that only record what the main window asked of them.

#include "screens/side_windows.h"
#include "support/call_log.h"

#include <functional>
#include <vector>

namespace qelvo::test {

class FakeSideWindows : public SideWindows {
public:
    explicit FakeSideWindows(CallLog& log) : log_(log) {}

    void showHelp() override { log_.push_back("showHelp"); }
    void showList(QuestionFormat format) override
    {
        log_.push_back("showList");
        lists.push_back(format);
    }
    void showResult(const RankingView& view, std::function<void()> closed) override;
    void closeAll() override { log_.push_back("closeAll"); }

    // Runs while the modal result window would be open; then it closes.
    std::function<void()> whileResultShown;
    // What each opening was for.
    std::vector<QuestionFormat> lists;
    std::vector<RankingView> results;

private:
    CallLog& log_;
};

}  // namespace qelvo::test
