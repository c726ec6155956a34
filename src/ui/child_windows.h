// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The help and ranking windows as the main window opens them. The help window is made once
// and then shown and hidden; a ranking window is made for each opening and goes when it closes.

#include "ranking/rank_location.h"
#include "screens/side_windows.h"
#include "shared/run_values.h"

#include <QPointer>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

namespace qelvo {

class HelpWindow;
class RankingWindow;
class MessageBoxes;

class ChildWindows : public SideWindows {
public:
    // Where the ranking file lives, or nothing when no place for it can be found.
    using RankFileLocator = std::function<std::optional<RankFilePlace>()>;

    // The ranking file is looked for at each opening of the ranking window, so starting the
    // program touches no disk.
    ChildWindows(RunValues& run, MessageBoxes& boxes, RankFileLocator locateRankFile);
    ~ChildWindows() override;
    ChildWindows(const ChildWindows&) = delete;
    ChildWindows& operator=(const ChildWindows&) = delete;

    // The window that help's back button brings to the front and over which the ranking
    // window stays; set it before the first opening.
    void setMainWindow(QWidget* mainWindow);

    void showHelp() override;
    void showList(QuestionFormat format) override;
    void showResult(const RankingView& view, std::function<void()> closed) override;
    void closeAll() override;

private:
    bool rankingOpen() const;
    RankingWindow* openRanking(const RankingView& view);
    void closeRanking();

    RunValues& run_;
    MessageBoxes& boxes_;
    RankFileLocator locateRankFile_;
    QPointer<QWidget> mainWindow_;
    std::unique_ptr<HelpWindow> help_;
    QPointer<RankingWindow> ranking_;
    QMetaObject::Connection resultClosed_;
};

}  // namespace qelvo
