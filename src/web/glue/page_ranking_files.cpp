// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "web/glue/page_ranking_files.h"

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

std::string textOf(const val& value)
{
    return value.isString() ? value.as<std::string>() : std::string();
}

// A problem the page does not name is a failure it cannot describe.
StoreOutcome outcomeFrom(const val& answer)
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

}  // namespace

PageRankingFiles::PageRankingFiles(val host) : requests_(std::move(host)) {}

void PageRankingFiles::offerDownload(std::string_view fileName, Offered done)
{
    requests_.ask("offerRankingDownload", val(std::string(fileName)),
                  [done = std::move(done)](const val& answer) { done(answer.isTrue()); });
}

void PageRankingFiles::pickFile(Picked done)
{
    requests_.ask("pickRankingFile", val::undefined(), [done = std::move(done)](const val& answer) {
        if (!isBytes(answer)) {
            done(std::nullopt);
            return;
        }
        done(emscripten::convertJSArrayToNumberVector<unsigned char>(answer));
    });
}

void PageRankingFiles::replaceStored(FileBytes bytes, Replaced done)
{
    const val file =
        val::global("Uint8Array").new_(emscripten::typed_memory_view(bytes.size(), bytes.data()));
    requests_.ask("replaceRanking", file,
                  [done = std::move(done)](const val& answer) { done(outcomeFrom(answer)); });
}

void PageRankingFiles::answered(int id, const val& answer)
{
    requests_.answered(id, answer);
}

}  // namespace qelvo::web
