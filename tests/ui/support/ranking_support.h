// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Ranking windows as the program opens them, over the ranking file's store, and a way to let
// the file jobs they asked for end before the test looks.

#include "game/services.h"
#include "ranking/rank_location.h"
#include "ranking/result_placement.h"
#include "shared/run_values.h"
#include "ui/file_ranking_store.h"
#include "ui/ranking_window.h"

#include <chrono>
#include <memory>
#include <optional>

namespace qelvo {
class MessageBoxes;
}

namespace qelvo::test {

// Waits until the jobs asked so far, and those their answers ask for, have ended and their
// answers have reached the windows.
void settle(RankFileJobs& jobs);

// A ranking window over the file at `place` (nothing: no place was found), shown, with its
// list loaded.
std::unique_ptr<RankingWindow> openRankingWindow(
    RunValues& run, const RankingView& view, MessageBoxes& boxes,
    std::optional<RankFilePlace> place, RankFileJobs& jobs, Beeper& bell,
    std::chrono::milliseconds lockWait = DefaultLockWait);

}  // namespace qelvo::test
