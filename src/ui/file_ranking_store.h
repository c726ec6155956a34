// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The desktop's ranking store: the ranking file and the per-user file, read and written by the
// ranking library on a worker thread, so that a lock held by another copy of the program never
// stops the windows. Answers come back on the GUI thread through a watcher that belongs to the
// store: once the store (and with it its window) is gone, a late answer acts on nothing, while
// the job itself still runs to its end.

#include "ranking/rank_file.h"
#include "ranking/rank_location.h"
#include "screens/ranking_store.h"

#include <QObject>
#include <QThreadPool>

#include <chrono>
#include <functional>
#include <optional>

namespace qelvo {

// The one thread that every ranking window's file jobs run on, one after another in the order
// they were asked: a list opened after a save or a clear reads what it left. Destroying it
// waits for the jobs already asked, so a save begun before the program ends is finished.
class RankFileJobs {
public:
    RankFileJobs();
    ~RankFileJobs();
    RankFileJobs(const RankFileJobs&) = delete;
    RankFileJobs& operator=(const RankFileJobs&) = delete;

    QThreadPool& pool() { return pool_; }

private:
    QThreadPool pool_;
};

class FileRankingStore : public QObject, public RankingStore {
    Q_OBJECT

public:
    // `place` is where the ranking file lives, or nothing when no place for it was found: then
    // the list is empty and no result can be kept.
    FileRankingStore(std::optional<RankFilePlace> place, RankFileJobs& jobs,
                     std::chrono::milliseconds lockWait = DefaultLockWait);
    ~FileRankingStore() override;

    void load(Loaded done) override;
    void save(SaveRequest request, Saved done) override;
    void clear(Cleared done) override;

private:
    template <typename Result>
    void run(std::function<Result()> job, std::function<void(Result)> done);

    std::optional<RankFilePlace> place_;
    RankFileJobs& jobs_;
    std::chrono::milliseconds lockWait_;
};

}  // namespace qelvo
