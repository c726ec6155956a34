// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "web/glue/page_ranking_files.h"

#include "web/glue/page_ranking_store.h"

#include <emscripten/bind.h>

#include <string>
#include <utility>

namespace qelvo::web {
namespace {

using emscripten::val;

bool isBytes(const val& answer)
{
    return answer.instanceof (val::global("Uint8Array"));
}

// What the page answers to a download: true when offered, else why not.
DownloadOutcome downloadOutcomeFrom(const val& answer)
{
    // Only the boolean true counts as offered. The string "true" falls through to the last return,
    // as do false, null and any reason not listed here.
    if (answer.isTrue()) {
        return DownloadOutcome::Offered;
    }
    const std::string why = answer.isString() ? answer.as<std::string>() : std::string();
    if (why == "lost") {
        return DownloadOutcome::Lost;
    }
    if (why == "unreadable") {
        return DownloadOutcome::Unreadable;
    }
    return DownloadOutcome::NothingStored;
}

}  // namespace

PageRankingFiles::PageRankingFiles(val host) : requests_(std::move(host)) {}

void PageRankingFiles::offerDownload(std::string_view fileName, Offered done)
{
    requests_.ask(
        "offerRankingDownload", val(std::string(fileName)),
        [done = std::move(done)](const val& answer) { done(downloadOutcomeFrom(answer)); });
}

void PageRankingFiles::pickFile(Picked done)
{
    requests_.ask("pickRankingFile", val::undefined(), [done = std::move(done)](const val& answer) {
        if (!isBytes(answer)) {
            done(std::nullopt);
            return;
        }
        // An empty file arrives as an empty vector, which stays distinct from the nullopt of a
        // cancelled choice.
        done(emscripten::convertJSArrayToNumberVector<unsigned char>(answer));
    });
}

void PageRankingFiles::replaceStored(FileBytes bytes, Replaced done)
{
    // typed_memory_view only points into the module's memory, and `bytes` is gone once this method
    // returns. Constructing a Uint8Array from the view copies the contents, so the page can store
    // them later, whenever its turn comes.
    const val file =
        val::global("Uint8Array").new_(emscripten::typed_memory_view(bytes.size(), bytes.data()));
    // The page's reply is read by the ranking store's own storeOutcomeFrom, so a replaced file and
    // a cleared list report blocked, full or failed storage alike.
    requests_.ask("replaceRanking", file,
                  [done = std::move(done)](const val& answer) { done(storeOutcomeFrom(answer)); });
}

void PageRankingFiles::answered(int id, const val& answer)
{
    requests_.answered(id, answer);
}

}  // namespace qelvo::web
