// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// When the side windows open, rise and close, for every front end. The policy decides; the
// front end's host only makes, shows, raises and hides its windows when told.

#include "screens/side_windows.h"

#include <functional>

namespace qelvo {

// A front end's side windows, as mechanics without rules.
class SideWindowHost {
public:
    virtual ~SideWindowHost() = default;

    // Makes the help window; asked once, before it is first shown.
    virtual void makeHelpWindow() = 0;
    virtual void showHelpWindow() = 0;
    virtual void hideHelpWindow() = 0;

    // Makes a new ranking window for `view` and shows it, blocking the whole program when
    // `modal`. When it later closes of itself, the host tells SideWindowPolicy::rankingClosed().
    virtual void openRankingWindow(const RankingView& view, bool modal) = 0;
    virtual void raiseRankingWindow() = 0;
    // Closes the open ranking window at once, saving nothing.
    virtual void discardRankingWindow() = 0;
};

class SideWindowPolicy : public SideWindows {
public:
    explicit SideWindowPolicy(SideWindowHost& host);
    SideWindowPolicy(const SideWindowPolicy&) = delete;
    SideWindowPolicy& operator=(const SideWindowPolicy&) = delete;

    void showHelp() override;
    void showList(QuestionFormat format) override;
    void showResult(const RankingView& view, std::function<void()> closed) override;
    void closeAll() override;

    // The ranking window closed of itself: left by the player, after its save. A window the
    // policy discarded is closed already, and its late notice changes nothing.
    void rankingClosed();

private:
    void discardRanking();

    SideWindowHost& host_;
    bool helpMade_ = false;
    bool rankingOpen_ = false;
    // Called when the result window now open closes; empty for a list only viewed.
    std::function<void()> resultClosed_;
};

}  // namespace qelvo
