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
    if (!help_) {
        help_ = std::make_unique<HelpWindow>(mainWindow_);
    }
    help_->showHelp();
}

void ChildWindows::showList(QuestionFormat format)
{
    if (rankingOpen()) {
        ranking_->raise();
        ranking_->activateWindow();
        return;
    }
    openRanking(RankingView{format, 0, true})->show();
}

void ChildWindows::showResult(const RankingView& view, std::function<void()> closed)
{
    // A list still open for viewing shows another result: it closes first, saving nothing, and
    // the result window reads the file afresh, after any save or clear still running.
    closeRanking();
    RankingWindow* form = openRanking(view);
    resultClosed_ = QObject::connect(form, &QDialog::finished, form, [closed = std::move(closed)] {
        if (closed) {
            closed();
        }
    });
    // Modal for the whole program, as it was when it blocked the main window; open() would
    // make it modal to the main window only.
    form->setWindowModality(Qt::ApplicationModal);
    form->show();
}

// Nothing follows the windows that the program's end closes.
void ChildWindows::closeAll()
{
    QObject::disconnect(resultClosed_);
    if (help_) {
        help_->close();
    }
    closeRanking();
}

bool ChildWindows::rankingOpen() const
{
    return ranking_ != nullptr && ranking_->isVisible();
}

RankingWindow* ChildWindows::openRanking(const RankingView& view)
{
    auto* form = new RankingWindow(
        run_, view, boxes_, std::make_unique<FileRankingStore>(locateRankFile_(), rankFileJobs_),
        bell_, mainWindow_);
    // Deleted later, as it may close from inside one of its own handlers.
    QObject::connect(form, &QDialog::finished, form, &QObject::deleteLater);
    ranking_ = form;
    return form;
}

void ChildWindows::closeRanking()
{
    if (rankingOpen()) {
        ranking_->discard();
    }
}

}  // namespace qelvo
