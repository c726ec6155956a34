// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The help and ranking windows as the main window opens them, by the side windows' policy:
// this class only makes, shows, raises and closes the widgets. A ranking window is made for
// each opening and goes when it closes.

#include "classlist/class_client.h"
#include "game/services.h"
#include "ranking/rank_location.h"
#include "screens/side_window_policy.h"
#include "shared/run_values.h"
#include "ui/file_ranking_store.h"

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

class ChildWindows : public SideWindows, private SideWindowHost {
public:
    // Where the ranking file lives, or nothing when no place for it can be found.
    using RankFileLocator = std::function<std::optional<RankFilePlace>()>;

    // The ranking file is looked for at each opening of the ranking window, so starting the
    // program touches no disk. `bell` is the program's bell, which the name box rings.
    ChildWindows(RunValues& run, MessageBoxes& boxes, RankFileLocator locateRankFile, Beeper& bell);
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

    // The class the device is in: the ranking windows opened from now on show its list while
    // it is joined (null: none, as at first).
    void setClassClient(classlist::ClassListClient* client) { classClient_ = client; }
    // The class's state changed or the class was left: a list being viewed shows it.
    void classChanged();

    // The thread the ranking windows' file jobs run on, for a test to wait on.
    RankFileJobs& rankFileJobs() { return rankFileJobs_; }

private:
    void makeHelpWindow() override;
    void showHelpWindow() override;
    void hideHelpWindow() override;
    void openRankingWindow(const RankingView& view, bool modal) override;
    void raiseRankingWindow() override;
    void discardRankingWindow() override;

    // Declared first so that it goes last: its end waits for a save still running.
    RankFileJobs rankFileJobs_;
    RunValues& run_;
    MessageBoxes& boxes_;
    RankFileLocator locateRankFile_;
    Beeper& bell_;
    QPointer<QWidget> mainWindow_;
    std::unique_ptr<HelpWindow> help_;
    QPointer<RankingWindow> ranking_;
    classlist::ClassListClient* classClient_ = nullptr;
    SideWindowPolicy policy_{*this};
};

}  // namespace qelvo
