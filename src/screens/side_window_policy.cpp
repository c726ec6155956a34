// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "screens/side_window_policy.h"

#include <utility>

namespace qelvo {

SideWindowPolicy::SideWindowPolicy(SideWindowHost& host) : host_(host) {}

// Made once and then shown and hidden, so it opens where the player left it.
void SideWindowPolicy::showHelp()
{
    if (!helpMade_) {
        host_.makeHelpWindow();
        helpMade_ = true;
    }
    host_.showHelpWindow();
}

// A list already open, for viewing or with a result, is only brought to the front.
void SideWindowPolicy::showList(QuestionFormat format)
{
    if (rankingOpen_) {
        host_.raiseRankingWindow();
        return;
    }
    rankingOpen_ = true;
    host_.openRankingWindow(RankingView{format, 0, true}, false);
}

// A list still open for viewing closes first, saving nothing, and the result window reads the
// list afresh, after any save or clear still running.
void SideWindowPolicy::showResult(const RankingView& view, std::function<void()> closed)
{
    discardRanking();
    resultClosed_ = std::move(closed);
    rankingOpen_ = true;
    host_.openRankingWindow(view, true);
}

// Program end: nothing follows the windows it closes.
void SideWindowPolicy::closeAll()
{
    resultClosed_ = {};
    if (helpMade_) {
        host_.hideHelpWindow();
    }
    discardRanking();
}

void SideWindowPolicy::rankingClosed()
{
    if (!rankingOpen_) {
        return;
    }
    rankingOpen_ = false;
    if (std::function<void()> closed = std::exchange(resultClosed_, {})) {
        closed();
    }
}

void SideWindowPolicy::discardRanking()
{
    if (rankingOpen_) {
        rankingOpen_ = false;
        resultClosed_ = {};
        host_.discardRankingWindow();
    }
}

}  // namespace qelvo
