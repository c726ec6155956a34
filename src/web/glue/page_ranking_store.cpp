// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "web/glue/page_ranking_store.h"

#include "ranking/rank_image.h"
#include "ranking/rank_list.h"

#include <emscripten/bind.h>

#include <utility>

namespace qelvo::web {
namespace {

using emscripten::val;

bool flag(const val& answer, const char* name)
{
    return answer.isUndefined() || answer.isNull() ? false : answer[name].as<bool>();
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

}  // namespace

PageRankingStore::PageRankingStore(val host) : requests_(std::move(host)) {}

void PageRankingStore::load(Loaded done)
{
    requests_.ask("loadRanking", val::undefined(), [done = std::move(done)](const val& answer) {
        if (done) {
            done(listFrom(answer));
        }
    });
}

// The browser keeps no per-user file: a result that did not reach the stored list is lost, and
// the window tells the player so.
void PageRankingStore::save(SaveRequest request, Saved done)
{
    val result = val::object();
    result.set("format", request.format);
    result.set("score", request.score);
    result.set("name", request.name);
    requests_.ask("saveRanking", result, [done = std::move(done)](const val& answer) {
        if (done) {
            done(flag(answer, "ok") ? SaveOutcome::Saved : SaveOutcome::Failed);
        }
    });
}

void PageRankingStore::clear(Cleared done)
{
    requests_.ask("clearRanking", val::undefined(), [done = std::move(done)](const val& answer) {
        if (done) {
            done(flag(answer, "ok"));
        }
    });
}

void PageRankingStore::answered(int id, const val& answer)
{
    requests_.answered(id, answer);
}

}  // namespace qelvo::web
