// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What a player's click on an answer costs, with the real main window painted on an X display
// (run it under Xvfb, as bench/answer_click.sh does).
//   answer_click clicks [count]      (default 126)
//   answer_click countdown [seconds] (default 10)
// "clicks" plays games with every answer right and times each click from the button's click
// to the end of the repaint it causes: the window's posted update painted and flushed to the X
// server. The click that ends a game opens the ranking window and is not timed. "countdown"
// leaves a question unanswered and reads the process's CPU time over its ticks.
// Under callgrind started with --collect-atstart=no only the timed clicks (or the countdown's
// seconds) are counted, so the total divided by the clicks is the instructions per answer.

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

#include <sys/resource.h>
#include <valgrind/callgrind.h>
#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr double FrameMs = 1000.0 / 60;

template <class T>
T* child(const QObject& parent, const QString& name)
{
    T* found = parent.findChild<T*>(name);
    if (found == nullptr) {
        std::fprintf(stderr, "answer_click: no control %s\n", name.toUtf8().constData());
        std::exit(2);
    }
    return found;
}

// Paints what the last event made dirty and flushes it, as the event loop does after a click.
void paintPending()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

QWidget* shownRankingWindow()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (qobject_cast<qelvo::RankingWindow*>(window) != nullptr && window->isVisible()) {
            return window;
        }
    }
    return nullptr;
}

// Counts the paint events of the widgets it is installed on: proof that a click was repainted.
class PaintCounter : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        paints += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
    long paints = 0;
};

double cpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_usec) / 1000.0;
    };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

class Player {
public:
    Player(qelvo::QuizGame& game, QWidget& form) : game_(game), form_(form) {}

    // Plays until `count` clicks are timed; their times in ms.
    std::vector<double> timeClicks(int count)
    {
        std::vector<double> times;
        int games = 0;
        while (static_cast<int>(times.size()) < count) {
            child<QAbstractButton>(form_, QStringLiteral("Command1"))->click();
            paintPending();
            for (int q = 0; q < qelvo::QuestionsPerGame; ++q) {
                const auto [first, second] = rightAnswer();
                times.push_back(timedClick(first));
                if (q == qelvo::QuestionsPerGame - 1) {
                    // The last answer opens the ranking window, modally: name it from inside.
                    QTimer::singleShot(0, &form_, [this, games] { nameAndSave(games); });
                    second->click();
                    paintPending();
                } else {
                    times.push_back(timedClick(second));
                }
            }
            ++games;
        }
        times.resize(static_cast<std::size_t>(count));
        return times;
    }

private:
    double timedClick(QAbstractButton* button)
    {
        QElapsedTimer clock;
        CALLGRIND_TOGGLE_COLLECT;
        clock.start();
        button->click();
        paintPending();
        const double ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        CALLGRIND_TOGGLE_COLLECT;
        return ms;
    }

    std::pair<QAbstractButton*, QAbstractButton*> rightAnswer() const
    {
        const auto& slots = game_.display().slots;
        const qelvo::Question& question = game_.question();
        for (int i = 0; i < qelvo::AnswerSlotCount; ++i) {
            for (int j = 0; j < qelvo::AnswerSlotCount; ++j) {
                const auto& a = slots[static_cast<std::size_t>(i)];
                const auto& b = slots[static_cast<std::size_t>(j)];
                if (i != j && a.visible && b.visible && a.value + b.value == question.coefficient &&
                    a.value * b.value == question.constant) {
                    return {button(i), button(j)};
                }
            }
        }
        std::fprintf(stderr, "answer_click: no right answer shown\n");
        std::exit(2);
    }

    QAbstractButton* button(int i) const
    {
        return child<QAbstractButton>(form_, QStringLiteral("kotae_%1").arg(i));
    }

    void nameAndSave(int number)
    {
        QWidget* ranking = shownRankingWindow();
        if (ranking == nullptr) {
            return;  // not placed: no name to give
        }
        child<QLineEdit>(*ranking, QStringLiteral("Text1"))
            ->setText(QStringLiteral("p%1").arg(number));
        child<QAbstractButton>(*ranking, QStringLiteral("Command1"))->click();
    }

    qelvo::QuizGame& game_;
    QWidget& form_;
};

void reportClicks(std::vector<double> times)
{
    const std::size_t withinFrame = static_cast<std::size_t>(
        std::count_if(times.begin(), times.end(), [](double ms) { return ms <= FrameMs; }));
    std::sort(times.begin(), times.end());
    const std::size_t n = times.size();
    const double median = n % 2 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2;
    std::printf("clicks %zu  median %.2f ms  p90 %.2f ms  worst %.2f ms  within %.1f ms: %zu\n", n,
                median, times[n * 9 / 10], times.back(), FrameMs, withinFrame);
}

void reportCountdown(qelvo::QuizGame& game, QWidget& form, int seconds)
{
    child<QAbstractButton>(form, QStringLiteral("Command1"))->click();
    paintPending();
    const int question = game.questionNumber();
    const double before = cpuMs();
    QEventLoop loop;
    QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
    CALLGRIND_TOGGLE_COLLECT;
    loop.exec();
    CALLGRIND_TOGGLE_COLLECT;
    const double used = cpuMs() - before;
    std::printf("countdown %d s  CPU %.1f ms  (question %d still shown: %s)\n", seconds, used,
                question, game.questionNumber() == question ? "yes" : "no");
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    qelvo::setUpApplication(app);
    const bool countdown = argc > 1 && std::strcmp(argv[1], "countdown") == 0;
    const int amount = argc > 2 ? std::atoi(argv[2]) : (countdown ? 10 : 126);

    QTemporaryDir folder;
    const std::filesystem::path rankFile =
        std::filesystem::path(folder.path().toStdString()) / qelvo::RankFileName;
    qelvo::RunValues run;
    qelvo::bench::SeededRandom random{20261223};
    qelvo::QtTimer timer;
    qelvo::bench::SilentBeeper beeper;
    qelvo::bench::AnsweringBoxes boxes;
    qelvo::QuizGame game(random, timer, beeper);
    qelvo::ChildWindows windows(
        run, boxes, [&rankFile] { return qelvo::RankFilePlace(rankFile); }, beeper);
    qelvo::MainWindow form(game, timer, boxes, windows);
    windows.setMainWindow(&form);
    form.show();
    while (form.windowHandle() == nullptr || !form.windowHandle()->isExposed()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    paintPending();

    if (countdown) {
        reportCountdown(game, form, amount);
    } else {
        // The question area: its frame and the answer buttons in it.
        PaintCounter counter;
        for (QWidget* widget : form.findChildren<QWidget*>()) {
            if (widget->objectName().startsWith(QStringLiteral("kotae_")) ||
                widget->objectName() == QStringLiteral("Frame1_0")) {
                widget->installEventFilter(&counter);
            }
        }
        Player player(game, form);
        reportClicks(player.timeClicks(amount));
        std::printf("paints in the question area: %ld\n", counter.paints);
    }
    return 0;
}
