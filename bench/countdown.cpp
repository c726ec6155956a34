// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// How closely the countdown keeps time with the real Qt timer: plays one game of five questions
// that nobody answers and stamps, with a steady clock, each question's display and each tick.
// A question should time out on its eleventh tick, 22.000 s after it was shown.
//   countdown [questions]      (default 5, the length of a game)

#include "bench_services.h"
#include "game/clock_random_source.h"
#include "game/quiz_game.h"
#include "ui/qt_services.h"

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int TicksToTimeOut = 11;

double msBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// The Qt timer with a stamp of the moment the game starts a question's countdown, which is
// the moment the question is put on screen.
class StampingTimer : public qelvo::Timer {
public:
    void start(int periodMs) override
    {
        started = Clock::now();
        timer.start(periodMs);
    }
    void stop() override { timer.stop(); }

    qelvo::QtTimer timer;
    Clock::time_point started;
};

struct QuestionTiming {
    std::vector<double> tickMs;  // from the question's display
};

void printQuestion(int number, const QuestionTiming& timing)
{
    std::printf("question %d ticks (ms):", number);
    for (double ms : timing.tickMs) {
        std::printf(" %.1f", ms);
    }
    std::printf("\n");
}

// The worst deviation of any tick from its nominal time, n × 2000 ms.
double worstTickErrorMs(const std::vector<QuestionTiming>& timings)
{
    double worst = 0;
    for (const QuestionTiming& timing : timings) {
        for (std::size_t i = 0; i < timing.tickMs.size(); ++i) {
            const double nominal = static_cast<double>((i + 1) * qelvo::TickPeriodMs);
            worst = std::max(worst, std::abs(timing.tickMs[i] - nominal));
        }
    }
    return worst;
}

// Min, median and max of the time-outs; false when a question did not end on its eleventh tick.
bool printSummary(const std::vector<QuestionTiming>& timings)
{
    std::vector<double> timeOuts;
    for (const QuestionTiming& timing : timings) {
        if (timing.tickMs.size() != TicksToTimeOut) {
            std::printf("a question ended after %zu ticks, not %d\n", timing.tickMs.size(),
                        TicksToTimeOut);
            return false;
        }
        timeOuts.push_back(timing.tickMs.back());
    }
    std::sort(timeOuts.begin(), timeOuts.end());
    std::printf(
        "time-out (ms): min %.1f median %.1f max %.1f over %zu questions; target 22000 +/- 20\n",
        timeOuts.front(), timeOuts[timeOuts.size() / 2], timeOuts.back(), timeOuts.size());
    std::printf("worst tick error (ms): %.1f\n", worstTickErrorMs(timings));
    return timeOuts.front() >= 21980 && timeOuts.back() <= 22020;
}

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const int questions = argc > 1 ? std::atoi(argv[1]) : qelvo::QuestionsPerGame;
    if (questions < 1 || questions > qelvo::QuestionsPerGame) {
        std::fprintf(stderr, "usage: countdown [questions 1..%d]\n", qelvo::QuestionsPerGame);
        return 2;
    }

    qelvo::ClockRandomSource random;
    StampingTimer timer;
    qelvo::bench::SilentBeeper beeper;
    qelvo::QuizGame game(random, timer, beeper);
    std::vector<QuestionTiming> timings;
    game.setGameEndedHandler([](const qelvo::GameEnded&) {});

    // The same wiring as the main window's: every timeout is one tick of the game.
    QObject::connect(&timer.timer.qtTimer(), &QTimer::timeout, [&] {
        const Clock::time_point now = Clock::now();
        const Clock::time_point shown = timer.started;
        const int number = game.questionNumber();
        timings.back().tickMs.push_back(msBetween(shown, now));
        game.tick();
        if (game.questionNumber() == number && !game.finished()) {
            return;  // still counting down
        }
        printQuestion(number, timings.back());
        if (number == questions || game.finished()) {
            QCoreApplication::quit();
        } else {
            timings.emplace_back();
        }
    });

    game.initialize();
    timings.emplace_back();
    game.start(0);
    QCoreApplication::exec();
    return printSummary(timings) ? 0 : 1;
}
