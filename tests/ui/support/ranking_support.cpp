// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/ranking_support.h"

#include <QCoreApplication>

#include <utility>

namespace qelvo::test {

void settle(RankFileJobs& jobs)
{
    // A load, the save of a result left while it loaded, and the message after it.
    for (int round = 0; round < 3; ++round) {
        jobs.pool().waitForDone();
        QCoreApplication::processEvents();
    }
}

std::unique_ptr<RankingWindow> openRankingWindow(RunValues& run, const RankingView& view,
                                                 MessageBoxes& boxes,
                                                 std::optional<RankFilePlace> place,
                                                 RankFileJobs& jobs, Beeper& bell,
                                                 std::chrono::milliseconds lockWait)
{
    auto form = std::make_unique<RankingWindow>(
        run, view, boxes, std::make_unique<FileRankingStore>(std::move(place), jobs, lockWait),
        bell);
    form->show();
    settle(jobs);
    return form;
}

}  // namespace qelvo::test
