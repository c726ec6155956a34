// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/file_ranking_store.h"

#include "ranking/rank_list.h"

#include <QFutureWatcher>
#include <QPromise>

#include <memory>
#include <utility>

namespace qelvo {

RankFileJobs::RankFileJobs()
{
    pool_.setMaxThreadCount(1);
}

RankFileJobs::~RankFileJobs()
{
    pool_.waitForDone();
}

FileRankingStore::FileRankingStore(std::optional<RankFilePlace> place, RankFileJobs& jobs,
                                   std::chrono::milliseconds lockWait)
    : place_(std::move(place)), jobs_(jobs), lockWait_(lockWait)
{
}

// The watchers go with the store, and their answers with them.
FileRankingStore::~FileRankingStore() = default;

void FileRankingStore::load(Loaded done)
{
    run<LoadedList>(
        [place = place_, lockWait = lockWait_] {
            if (!place) {
                // Nothing to read: the empty list is the true one.
                return LoadedList{.table = {}, .read = true, .canSave = false};
            }
            ShownList shown = loadRankList(*place, lockWait);
            return LoadedList{.table = std::move(shown.table),
                              .read = shown.read,
                              .canSave = canSaveResult(*place, lockWait)};
        },
        std::move(done));
}

void FileRankingStore::save(SaveRequest request, Saved done)
{
    run<SaveOutcome>(
        [place = place_, lockWait = lockWait_, request = std::move(request)] {
            if (!place) {
                return SaveOutcome::NoSave;
            }
            return saveResult(ResultToSave{.place = *place,
                                           .format = request.format,
                                           .score = request.score,
                                           .name = request.name,
                                           .lockWait = lockWait});
        },
        std::move(done));
}

void FileRankingStore::clear(Cleared done)
{
    run<StoreOutcome>(
        [place = place_, lockWait = lockWait_] {
            return StoreOutcome{.ok = place && clearRankList(*place, lockWait)};
        },
        std::move(done));
}

// The job sees only the values it was given; the watcher, in this store, hands its result to
// `done` from the GUI thread's event loop.
template <typename Result>
void FileRankingStore::run(std::function<Result()> job, std::function<void(Result)> done)
{
    auto promise = std::make_shared<QPromise<Result>>();
    auto* watcher = new QFutureWatcher<Result>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [watcher, done = std::move(done)] {
        watcher->deleteLater();
        if (done) {
            done(watcher->result());
        }
    });
    watcher->setFuture(promise->future());
    jobs_.pool().start([promise, job = std::move(job)] {
        promise->start();
        promise->addResult(job());
        promise->finish();
    });
}

}  // namespace qelvo
