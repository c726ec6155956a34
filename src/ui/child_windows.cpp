// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/child_windows.h"

#include "ui/help_window.h"
#include "ui/ranking_window.h"

#include <memory>
#include <utility>

namespace qelvo {

ChildWindows::ChildWindows(RunValues& run, MessageBoxes& boxes, RankFileLocator locateRankFile,
                           Beeper& bell)
    : run_(run), boxes_(boxes), locateRankFile_(std::move(locateRankFile)), bell_(bell)
{
}

ChildWindows::~ChildWindows()
{
    delete ranking_.data();
}

void ChildWindows::setMainWindow(QWidget* mainWindow)
{
    mainWindow_ = mainWindow;
}

void ChildWindows::showHelp()
{
    policy_.showHelp();
}

void ChildWindows::showList(QuestionFormat format)
{
    policy_.showList(format);
}

void ChildWindows::showResult(const RankingView& view, std::function<void()> closed)
{
    policy_.showResult(view, std::move(closed));
}

void ChildWindows::closeAll()
{
    policy_.closeAll();
}

void ChildWindows::makeHelpWindow()
{
    help_ = std::make_unique<HelpWindow>(mainWindow_);
}

void ChildWindows::showHelpWindow()
{
    help_->showHelp();
}

void ChildWindows::hideHelpWindow()
{
    help_->close();
}

void ChildWindows::openRankingWindow(const RankingView& view, bool modal)
{
    auto* form = new RankingWindow(
        run_, view, boxes_, std::make_unique<FileRankingStore>(locateRankFile_(), rankFileJobs_),
        bell_, mainWindow_);
    // Deleted later, as it may close from inside one of its own handlers.
    QObject::connect(form, &QDialog::finished, form, &QObject::deleteLater);
    QObject::connect(form, &QDialog::finished, form, [this] { policy_.rankingClosed(); });
    ranking_ = form;
    if (modal) {
        // Modal for the whole program, as it was when it blocked the main window; open() would
        // make it modal to the main window only.
        form->setWindowModality(Qt::ApplicationModal);
    }
    form->show();
}

void ChildWindows::raiseRankingWindow()
{
    if (ranking_) {
        ranking_->raise();
        ranking_->activateWindow();
    }
}

void ChildWindows::discardRankingWindow()
{
    if (ranking_) {
        ranking_->discard();
    }
}

}  // namespace qelvo
