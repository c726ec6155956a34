// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Resident memory of the game over many ranking-window openings and many games in one process,
// with the real windows painted on an X display (run it under Xvfb, as bench/memory.sh does).
//   memory_use [openings] [games]      (default 1000 and 1000)
// Phase 1 opens the list from the score button and closes it with its back button; phase 2
// plays whole games, every answer right at once, so each result reaches the best five and a
// name is typed and saved. Prints VmRSS and the live heap every 100 rounds and the growth from
// the 100th round to the last of each phase.

#include "bench_services.h"
#include "game/quiz_game.h"
#include "ranking/rank_location.h"
#include "shared/run_values.h"
#include "ui/application.h"
#include "ui/child_windows.h"
#include "ui/main_window.h"
#include "ui/message_boxes.h"
#include "ui/qt_services.h"
#include "ui/ranking_window.h"

#include <malloc.h>
#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>

namespace {

constexpr int WarmUpRounds = 100;
constexpr int ReportEvery = 100;

long residentKb()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::stol(line.substr(6));
        }
    }
    return -1;
}

long liveHeapKb()
{
    const struct mallinfo2 heap = ::mallinfo2();
    return static_cast<long>((heap.uordblks + heap.hblkhd) / 1024);
}

// Lets the windows paint and deletes what was closed, as the event loop would between clicks.
// The ranking windows' file jobs, whose answers a settled window has had.
qelvo::RankFileJobs* rankFileJobs = nullptr;

void settle(QWidget& window)
{
    for (int round = 0; rankFileJobs != nullptr && round < 2; ++round) {
        rankFileJobs->pool().waitForDone();
        QCoreApplication::processEvents();
    }
    QCoreApplication::processEvents();
    window.repaint();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

qelvo::RankingWindow* shownRankingWindow()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* ranking = qobject_cast<qelvo::RankingWindow*>(window);
            ranking && ranking->isVisible()) {
            return ranking;
        }
    }
    std::fprintf(stderr, "memory_use: the ranking window is not shown\n");
    std::exit(2);
}

template <class T>
T* child(const QObject& parent, const QString& name)
{
    T* found = parent.findChild<T*>(name);
    if (found == nullptr) {
        std::fprintf(stderr, "memory_use: no control %s\n", name.toUtf8().constData());
        std::exit(2);
    }
    return found;
}

class Phase {
public:
    Phase(const char* name, int rounds) : name_(name), rounds_(rounds) {}

    // After round `round` (from 1).
    void sample(int round)
    {
        if (round == WarmUpRounds) {
            warmRss_ = residentKb();
            warmHeap_ = liveHeapKb();
        }
        if (round % ReportEvery == 0 || round == rounds_) {
            std::printf("%s %5d  VmRSS %7ld kB  live heap %7ld kB\n", name_, round, residentKb(),
                        liveHeapKb());
        }
        if (round == rounds_ && rounds_ >= WarmUpRounds) {
            std::printf("%s growth from %d to %d: VmRSS %+ld kB, live heap %+ld kB\n", name_,
                        WarmUpRounds, rounds_, residentKb() - warmRss_, liveHeapKb() - warmHeap_);
        }
        std::fflush(stdout);
    }

private:
    const char* name_;
    int rounds_;
    long warmRss_ = 0;
    long warmHeap_ = 0;
};

class Player {
public:
    Player(qelvo::QuizGame& game, qelvo::MainWindow& form) : game_(game), form_(form) {}

    void openAndCloseList()
    {
        child<QAbstractButton>(form_, QStringLiteral("tokutenyo"))->click();
        qelvo::RankingWindow* ranking = shownRankingWindow();
        settle(*ranking);
        child<QAbstractButton>(*ranking, QStringLiteral("Command1"))->click();
        settle(form_);
    }

    void playGame(int number)
    {
        child<QAbstractButton>(form_, QStringLiteral("Command1"))->click();
        for (int q = 0; q < qelvo::QuestionsPerGame; ++q) {
            settle(form_);
            if (q == qelvo::QuestionsPerGame - 1) {
                // The last answer opens the ranking window, modally: name it from inside.
                QTimer::singleShot(0, &form_, [this, number] { nameAndSave(number); });
            }
            answerRight();
        }
        settle(form_);
    }

private:
    void answerRight()
    {
        const auto& slots = game_.display().slots;
        const qelvo::Question& question = game_.question();
        for (int i = 0; i < qelvo::AnswerSlotCount; ++i) {
            for (int j = 0; j < qelvo::AnswerSlotCount; ++j) {
                const auto& first = slots[static_cast<std::size_t>(i)];
                const auto& second = slots[static_cast<std::size_t>(j)];
                if (i != j && first.visible && second.visible &&
                    first.value + second.value == question.coefficient &&
                    first.value * second.value == question.constant) {
                    button(i)->click();
                    button(j)->click();
                    return;
                }
            }
        }
        std::fprintf(stderr, "memory_use: no right answer shown\n");
        std::exit(2);
    }

    QAbstractButton* button(int i) const
    {
        return child<QAbstractButton>(form_, QStringLiteral("kotae_%1").arg(i));
    }

    void nameAndSave(int number)
    {
        qelvo::RankingWindow* ranking = shownRankingWindow();
        settle(*ranking);
        auto* name = child<QLineEdit>(*ranking, QStringLiteral("Text1"));
        name->setText(QStringLiteral("p%1").arg(number % 1000));
        ranking->repaint();
        child<QAbstractButton>(*ranking, QStringLiteral("Command1"))->click();
        settle(form_);
    }

    qelvo::QuizGame& game_;
    qelvo::MainWindow& form_;
};

int count(int argc, char** argv, int at, int fallback)
{
    return argc > at ? std::atoi(argv[at]) : fallback;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    qelvo::setUpApplication(app);
    const int openings = count(argc, argv, 1, 1000);
    const int games = count(argc, argv, 2, 1000);

    QTemporaryDir folder;
    const std::filesystem::path rankFile =
        std::filesystem::path(folder.path().toStdString()) / qelvo::RankFileName;
    qelvo::RunValues run;
    qelvo::bench::SeededRandom random{20261222};
    qelvo::QtTimer timer;
    qelvo::bench::SilentBeeper beeper;
    qelvo::bench::AnsweringBoxes boxes;
    qelvo::QuizGame game(random, timer, beeper);
    qelvo::ChildWindows windows(
        run, boxes, [&rankFile] { return qelvo::RankFilePlace(rankFile); }, beeper);
    rankFileJobs = &windows.rankFileJobs();
    qelvo::MainWindow form(game, timer, boxes, windows);
    windows.setMainWindow(&form);
    form.show();
    settle(form);
    std::printf("start  VmRSS %7ld kB  live heap %7ld kB\n", residentKb(), liveHeapKb());

    Player player(game, form);
    Phase listPhase("opening", openings);
    for (int round = 1; round <= openings; ++round) {
        player.openAndCloseList();
        listPhase.sample(round);
    }
    Phase gamePhase("game", games);
    for (int round = 1; round <= games; ++round) {
        player.playGame(round);
        gamePhase.sample(round);
    }
    return 0;
}
