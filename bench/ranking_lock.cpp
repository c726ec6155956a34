// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The longest time the ranking window does not answer while its save waits for a lock that
// another process holds: the longest gap between the ticks of a 5 ms timer on the GUI thread,
// from Enter to the window's closing. Three holders (none, one that lets go after `hold` ms,
// one that never does), and for comparison the same save made on the GUI thread.
//   ranking_lock [hold-ms] [rounds]      (default 1500 and 3)

#include "bench_services.h"
#include "fakes/lock_holder.h"
#include "ranking/rank_list.h"
#include "ranking/rank_location.h"
#include "shared/run_values.h"
#include "ui/file_ranking_store.h"
#include "ui/message_boxes.h"
#include "ui/ranking_window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

struct Measured {
    double longestGapMs = 0;
    double saveMs = 0;
};

// Runs `save` and the event loop until `ended` says so, noting the longest gap between the
// ticks of a 5 ms timer.
Measured measure(const std::function<void()>& save, const std::function<bool()>& ended)
{
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(5);
    Clock::time_point last = Clock::now();
    double longest = 0;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const Clock::time_point now = Clock::now();
        longest = std::max(longest, std::chrono::duration<double, std::milli>(now - last).count());
        last = now;
    });
    ticker.start();
    const Clock::time_point start = Clock::now();
    last = start;
    QTimer::singleShot(0, save);
    while (!ended()) {
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    const Clock::time_point end = Clock::now();
    // The gap up to the end counts too, as when the loop never ticked.
    longest = std::max(longest, std::chrono::duration<double, std::milli>(end - last).count());
    return {longest, std::chrono::duration<double, std::milli>(end - start).count()};
}

void writeFile(const std::filesystem::path& path)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << std::string(900, '\0');
}

// A save through the ranking window, as the player makes it; `lock` starts the holder once the
// window has its list.
Measured saveThroughWindow(const qelvo::RankFilePlace& place, qelvo::RankFileJobs& jobs,
                           const std::function<void()>& lock)
{
    qelvo::RunValues run;
    qelvo::bench::AnsweringBoxes boxes;
    qelvo::bench::SilentBeeper bell;
    qelvo::RankingWindow form(run, qelvo::RankingView{0, 25, false}, boxes,
                              std::make_unique<qelvo::FileRankingStore>(place, jobs), bell);
    form.show();
    jobs.pool().waitForDone();
    QApplication::processEvents();
    auto* name = form.findChild<QLineEdit*>(QStringLiteral("Text1"));
    name->setText(QStringLiteral("bench"));
    lock();
    return measure(
        [&] {
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(name, &enter);
        },
        [&] { return !form.isVisible(); });
}

// The same save made on the GUI thread, as the window made it before it had a store.
Measured saveOnTheGuiThread(const qelvo::RankFilePlace& place, const std::function<void()>& lock)
{
    bool done = false;
    lock();
    return measure(
        [&] {
            qelvo::saveResult(qelvo::ResultToSave{.place = place,
                                                  .format = 0,
                                                  .score = 25,
                                                  .name = "bench",
                                                  .lockWait = qelvo::DefaultLockWait});
            done = true;
        },
        [&] { return done; });
}

}  // namespace

int main(int argc, char* argv[])
{
    const int holdMs = argc > 1 ? std::stoi(argv[1]) : 1500;
    const int rounds = argc > 2 ? std::stoi(argv[2]) : 3;
    QApplication app(argc, argv);
    QTemporaryDir folder;
    const std::filesystem::path root = folder.path().toStdString();
    const qelvo::RankFilePlace place(root / "86725.rnk", root / "user" / "86725.rnk");
    qelvo::RankFileJobs jobs;

    struct Holder {
        const char* what;
        std::optional<std::chrono::milliseconds> hold;  // nothing: no holder
    };
    const Holder holders[] = {
        {"no holder", std::nullopt},
        {"holder lets go", std::chrono::milliseconds(holdMs)},
        {"holder never lets go", std::chrono::hours(1)},
    };
    std::printf("%-22s %-12s %14s %12s\n", "lock", "save made", "longest gap", "save took");
    for (const Holder& holder : holders) {
        for (const bool onGuiThread : {false, true}) {
            for (int round = 0; round < rounds; ++round) {
                writeFile(place.file);
                std::filesystem::remove_all(place.fallback.parent_path());
                std::optional<qelvo::test::LockHolder> other;
                const auto lock = [&] {
                    if (holder.hold) {
                        other.emplace(place.file, F_WRLCK, *holder.hold);
                        if (!other->locked()) {
                            std::fprintf(stderr, "ranking_lock: the holder could not lock\n");
                            std::exit(1);
                        }
                    }
                };
                const Measured m = onGuiThread ? saveOnTheGuiThread(place, lock)
                                               : saveThroughWindow(place, jobs, lock);
                std::printf("%-22s %-12s %11.1f ms %9.1f ms\n", holder.what,
                            onGuiThread ? "GUI thread" : "worker", m.longestGapMs, m.saveMs);
            }
        }
    }
    return 0;
}
