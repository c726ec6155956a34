// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/child_windows.h"

#include "screens/class_ranking_store.h"
#include "ui/help_window.h"
#include "ui/ranking_window.h"

#include <memory>
#include <utility>

namespace qelvo {
namespace {

// The ranking file's store with the class's list over it, both going with the window.
class JoinedRankingStore : public RankingStore {
public:
    JoinedRankingStore(std::unique_ptr<RankingStore> own, classlist::ClassListClient& client)
        : own_(std::move(own)), joined_(*own_, client)
    {
    }
    void load(Loaded done) override { joined_.load(std::move(done)); }
    void save(SaveRequest request, Saved done) override
    {
        joined_.save(std::move(request), std::move(done));
    }
    void clear(Cleared done) override { joined_.clear(std::move(done)); }

private:
    std::unique_ptr<RankingStore> own_;
    ClassRankingStore joined_;
};

}  // namespace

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
    std::unique_ptr<RankingStore> store =
        std::make_unique<FileRankingStore>(locateRankFile_(), rankFileJobs_);
    if (classClient_ != nullptr) {
        store = std::make_unique<JoinedRankingStore>(std::move(store), *classClient_);
    }
    auto* form = new RankingWindow(run_, view, boxes_, std::move(store), bell_, mainWindow_);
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

void ChildWindows::classChanged()
{
    if (ranking_) {
        ranking_->listChanged();
    }
}

void ChildWindows::discardRankingWindow()
{
    if (ranking_) {
        ranking_->discard();
    }
}

}  // namespace qelvo
