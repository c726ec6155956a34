// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The ranking window's store in the browser: the ranking file's 900 bytes kept by the page in
// the browser's own storage. The page only moves the bytes, one call after another in the order
// asked and, for a change, as one read-merge-write under its lock; what to read from them and
// how a result or a clear changes them is decided here, through ranking/ranking_bytes.h.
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
    // host.saveRanking(id, {format, score, name}) -> answered(id, {ok}); the page stores
    // mergeResult(stored, format, score, name).
    void save(SaveRequest request, Saved done) override;
    // host.clearRanking(id) -> answered(id, {ok}); the page stores clearRanking(stored).
    void clear(Cleared done) override;

    // The page's answer to request `id`; an unknown or already answered id is ignored.
    void answered(int id, const emscripten::val& answer);

private:
    PageRequests requests_;
};

}  // namespace qelvo::web
