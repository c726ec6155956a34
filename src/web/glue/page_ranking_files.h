// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The ranking file between the player's files and the browser's storage, by the page: a
// download, the file input, the stored bytes replaced. The main screen decides the rest.
//
// The page is asked through the host object and answers later through the module's
// rankingFileAnswered(id, answer), which reaches answered().

#include "screens/ranking_files.h"
#include "web/glue/page_requests.h"

#include <emscripten/val.h>

namespace qelvo::web {

class PageRankingFiles : public RankingFiles {
public:
    explicit PageRankingFiles(emscripten::val host);

    // host.offerRankingDownload(id, fileName) -> answered(id, true when offered, or why not:
    // false when nothing is stored, "lost" when a list stored before has gone, "unreadable")
    void offerDownload(std::string_view fileName, Offered done) override;
    // host.pickRankingFile(id) -> answered(id, Uint8Array, or null when cancelled)
    void pickFile(Picked done) override;
    // host.replaceRanking(id, Uint8Array) -> answered(id, {ok, problem, detail}), the store's
    // outcome, problem "blocked", "full" or "failed"
    void replaceStored(FileBytes bytes, Replaced done) override;

    void answered(int id, const emscripten::val& answer);

private:
    PageRequests requests_;
};

}  // namespace qelvo::web
