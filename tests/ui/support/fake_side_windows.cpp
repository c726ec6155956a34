// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/fake_side_windows.h"

namespace qelvo::test {

void FakeSideWindows::showResult(const RankingView& view, std::function<void()> closed)
{
    log_.push_back("showResult");
    results.push_back(view);
    if (whileResultShown) {
        whileResultShown();
    }
    // Called before showResult() returns, so what the caller does on closing runs within its own
    // call.
    closed();
}

}  // namespace qelvo::test
