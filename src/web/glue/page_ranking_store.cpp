// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "web/glue/page_ranking_store.h"

#include "ranking/rank_image.h"

#include <emscripten/bind.h>

#include <algorithm>
#include <string>
#include <utility>

namespace qelvo::web {
namespace {

using emscripten::val;

bool flag(const val& answer, const char* name)
{
    return answer.isUndefined() || answer.isNull() ? false : answer[name].as<bool>();
}

std::string textOf(const val& value)
{
    return value.isString() ? value.as<std::string>() : std::string();
}

// A list that did not come (or came as something other than bytes) is not the stored one.
LoadedList listFrom(const val& answer)
{
    LoadedList list;
    list.canSave = flag(answer, "canSave");
    list.read = flag(answer, "read");
    if (list.read) {
        const val bytes = answer["bytes"];
        if (bytes.instanceof (val::global("Uint8Array"))) {
            list.table =
                decodeRankTable(emscripten::convertJSArrayToNumberVector<unsigned char>(bytes));
        } else {
            list.read = false;
        }
    }
    return list;
}

bool holdsResults(const RankTable& table)
{
    return std::any_of(table.begin(), table.end(),
                       [](const RankEntry& entry) { return entry.score > 0; });
}

}  // namespace

StoreOutcome storeOutcomeFrom(const val& answer)
{
    if (answer.isNull() || answer.isUndefined()) {
        return {};
    }
    if (answer["ok"].isTrue()) {
        return {.ok = true};
    }
    const std::string problem = textOf(answer["problem"]);
    if (problem == "blocked") {
        return {.problem = StoreProblem::Blocked};
    }
    if (problem == "full") {
        return {.problem = StoreProblem::Full};
    }
    return {.problem = StoreProblem::Failed,
            .detail = problem == "failed" ? textOf(answer["detail"]) : std::string()};
}

PageRankingStore::PageRankingStore(val host) : requests_(std::move(host)) {}

// The results waiting in memory are shown in the list, as the desktop shows the per-user file's.
void PageRankingStore::load(Loaded done)
{
    requests_.ask("loadRanking", val::undefined(),
                  [this, done = std::move(done)](const val& answer) {
                      LoadedList list = listFrom(answer);
                      placeWaitingResults(list.table, waiting_);
                      if (done) {
                          done(list);
                      }
                  });
}

// The page places the waiting results and then this one into what it holds at the moment of
// the save; once stored they stop waiting. A result the page could not store waits with them.
void PageRankingStore::save(SaveRequest request, Saved done)
{
    val result = val::object();
    result.set("format", request.format);
    result.set("score", request.score);
    result.set("name", request.name);
    if (holdsResults(waiting_)) {
        const FileBytes image = encodeRankTable(waiting_);
        result.set("waiting", val::global("Uint8Array")
                                  .new_(emscripten::typed_memory_view(image.size(), image.data())));
    }
    requests_.ask("saveRanking", result,
                  [this, request = std::move(request), done = std::move(done)](const val& answer) {
                      const SaveOutcome outcome = saved(request, answer);
                      if (done) {
                          done(outcome);
                      }
                  });
}

SaveOutcome PageRankingStore::saved(const SaveRequest& request, const val& answer)
{
    if (flag(answer, "ok")) {
        waiting_ = RankTable{};
        return SaveOutcome::Saved;
    }
    placeResult(waiting_, request.format, RankEntry{request.name, request.score});
    // Kept as a per-user file would keep it: the name in its ten bytes, as every list shows it.
    waiting_ = decodeRankTable(encodeRankTable(waiting_));
    return storeOutcomeFrom(answer).problem == StoreProblem::Full
               ? SaveOutcome::KeptForNextSaveStorageFull
               : SaveOutcome::KeptForNextSave;
}

// As the desktop's clear blanks the per-user file, the results waiting go with the list.
void PageRankingStore::clear(Cleared done)
{
    waiting_ = RankTable{};
    requests_.ask("clearRanking", val::undefined(), [done = std::move(done)](const val& answer) {
        if (done) {
            done(storeOutcomeFrom(answer));
        }
    });
}

void PageRankingStore::answered(int id, const val& answer)
{
    requests_.answered(id, answer);
}

}  // namespace qelvo::web
