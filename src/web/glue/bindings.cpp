// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the page calls in the WebAssembly module. Only conversion between JavaScript values and
// the C++ types lives here; the rules are the libraries'.

#include "ranking/ranking_bytes.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <cstdint>
#include <limits>
#include <string>

namespace qelvo::web {
namespace {

using emscripten::val;

FileBytes bytesOf(const val& array)
{
    return emscripten::convertJSArrayToNumberVector<unsigned char>(array);
}

// A Uint8Array of its own, so that it outlives the C++ vector and a growth of the heap.
val uint8ArrayOf(const FileBytes& bytes)
{
    return val::global("Uint8Array")
        .new_(emscripten::typed_memory_view(bytes.size(), bytes.data()));
}

// mergeResult(bytes: Uint8Array, format, score, name, waiting?: Uint8Array) -> Uint8Array, the
// file to store; `waiting` holds results kept while no save worked, placed first.
val mergeResultBinding(const val& file, int format, int score, const std::string& name,
                       const val& waiting)
{
    const bool knownFormat = format >= 0 && format <= std::numeric_limits<std::int16_t>::max();
    const FileBytes bytes = bytesOf(file);
    const FileBytes waitingBytes = waiting.instanceof
        (val::global("Uint8Array")) ? bytesOf(waiting) : FileBytes{};
    // A format no table slot belongs to places nothing, as placeInBestFive refuses it.
    const auto asFormat = static_cast<QuestionFormat>(knownFormat ? format : -1);
    return uint8ArrayOf(mergeResult(bytes, asFormat, score, name, waitingBytes));
}

// mergeResult without the waiting results.
val mergeResultAloneBinding(const val& file, int format, int score, const std::string& name)
{
    return mergeResultBinding(file, format, score, name, val::undefined());
}

// isWholeFileImage(bytes: Uint8Array): whether stored bytes are the file a save writes.
bool isWholeFileImageBinding(const val& file)
{
    return isWholeFileImage(bytesOf(file));
}

// clearRanking(bytes: Uint8Array) -> Uint8Array, the file to store after the list is cleared.
val clearRankingBinding(const val& file)
{
    return uint8ArrayOf(clearedList(bytesOf(file)));
}

// readRanking(bytes: Uint8Array) -> {valid, entries: [{name, score}]}: what the desktop would
// read from these bytes (records 1..11, trailing blanks of names kept), and whether they are a
// ranking file fit to be loaded from outside.
val readRankingBinding(const val& file)
{
    const FileBytes bytes = bytesOf(file);
    const RankTable table = decodeRankTable(bytes);
    val entries = val::array();
    for (int slot = 0; slot < LoadedSlotCount; ++slot) {
        const RankEntry& entry = table[static_cast<std::size_t>(slot)];
        val row = val::object();
        row.set("name", entry.name);
        row.set("score", entry.score);
        entries.call<void>("push", row);
    }
    val result = val::object();
    result.set("valid", isRankingFile(bytes));
    result.set("entries", entries);
    return result;
}

}  // namespace

EMSCRIPTEN_BINDINGS(qelvo_ranking)
{
    emscripten::function("mergeResult", &mergeResultBinding);
    emscripten::function("mergeResult", &mergeResultAloneBinding);
    emscripten::function("isWholeFileImage", &isWholeFileImageBinding);
    emscripten::function("clearRanking", &clearRankingBinding);
    emscripten::function("readRanking", &readRankingBinding);
}

// The windows, their state and events are bound in screen_bindings.cpp.

}  // namespace qelvo::web
