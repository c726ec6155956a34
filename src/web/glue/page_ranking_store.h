// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The ranking window's store in the browser: the ranking file's 900 bytes kept by the page in
// the browser's own storage. The page only moves the bytes, one call after another in the order
// asked and, for a change, as one read-merge-write under its lock; what to read from them and
// how a result or a clear changes them is decided here, through ranking/ranking_bytes.h.
//
// The browser keeps no per-user file: a result the page could not store waits in memory for
// the rest of the visit, shown in every list and placed at the next save that works, by the
// rules the desktop applies to the per-user file's results (ranking/rank_list.h).
//
// The page is asked through the host object and answers later, from its event loop, through
// the module's rankingAnswered(id, answer), which reaches answered(): never inside the call
// that asked.

#include "screens/ranking_store.h"
#include "web/glue/page_requests.h"

#include <emscripten/val.h>

namespace qelvo::web {

class PageRankingStore : public RankingStore {
public:
    explicit PageRankingStore(emscripten::val host);

    // host.loadRanking(id) -> answered(id, {bytes: Uint8Array, read, canSave})
    void load(Loaded done) override;
    // host.saveRanking(id, {format, score, name, waiting}) -> answered(id, {ok}); the page
    // stores mergeResult(stored, format, score, name, waiting), `waiting` (a file image of the
    // results kept in memory) absent when none wait.
    void save(SaveRequest request, Saved done) override;
    // host.clearRanking(id) -> answered(id, {ok, problem, detail}); the page stores
    // clearRanking(stored).
    void clear(Cleared done) override;

    // The page's answer to request `id`; an unknown or already answered id is ignored.
    void answered(int id, const emscripten::val& answer);

private:
    SaveOutcome saved(const SaveRequest& request, const emscripten::val& answer);

    PageRequests requests_;
    RankTable waiting_{};  // results no save has stored yet
};

// The page's answer to a change of the stored file: {ok}, or {ok: false, problem, detail} with
// problem "blocked", "full" or "failed"; anything else a failure it cannot describe.
StoreOutcome storeOutcomeFrom(const emscripten::val& answer);

}  // namespace qelvo::web
