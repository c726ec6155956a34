// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "web/glue/page_class.h"

#include "server/api/class_api.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace qelvo::web {
namespace {

using classlist::Header;
using classlist::HttpAnswer;
using classlist::TransportAnswer;
using classlist::WaitingResult;
using emscripten::val;

// JavaScript numbers are doubles, so a whole value is recognised by truncation: 7 passes, 7.5 and
// NaN do not. The bound of 1e9 stays inside a 32-bit int, so the as<int>() calls that follow a
// successful check lose nothing.
bool isInteger(const val& value)
{
    if (!value.isNumber()) {
        return false;
    }
    const double number = value.as<double>();
    return std::isfinite(number) && std::trunc(number) == number && std::abs(number) < 1e9;
}

// Pairs in an array, unlike properties of an object, keep the order of the headers and names that
// occur twice.
val headersOf(const std::vector<Header>& headers)
{
    val list = val::array();
    for (const auto& [name, value] : headers) {
        val pair = val::array();
        pair.call<void>("push", name);
        pair.call<void>("push", value);
        list.call<void>("push", pair);
    }
    return list;
}

// [[name, value]] pairs of strings; anything else among them is left out.
std::vector<Header> headersFrom(const val& list)
{
    std::vector<Header> headers;
    if (!val::global("Array").call<bool>("isArray", list)) {
        return headers;
    }
    const int count = list["length"].as<int>();
    for (int i = 0; i < count; ++i) {
        const val pair = list[i];
        // The array test comes first because the length and items are read only once it holds; a
        // null among the items would throw on a property read.
        if (val::global("Array").call<bool>("isArray", pair) && pair["length"].as<int>() == 2 &&
            pair[0].isString() && pair[1].isString()) {
            headers.emplace_back(pair[0].as<std::string>(), pair[1].as<std::string>());
        }
    }
    return headers;
}

}  // namespace

PageClassTransport::PageClassTransport(val host) : requests_(std::move(host)) {}

// The request crosses to the page as a plain object. Its answer passes through
// transportAnswerFrom() before the callback sees it, so a malformed one arrives as an empty
// TransportAnswer. The callback is moved into the closure, which owns it after send() has
// returned.
void PageClassTransport::send(const classlist::HttpRequest& request,
                              std::function<void(const TransportAnswer&)> answered)
{
    val detail = val::object();
    detail.set("method", request.method);
    detail.set("path", request.path);
    detail.set("headers", headersOf(request.headers));
    detail.set("body", request.body);
    requests_.ask("classFetch", detail, [answered = std::move(answered)](const val& answer) {
        // Calling an empty std::function would throw, so a request sent without a callback just
        // drops its answer.
        if (answered) {
            answered(transportAnswerFrom(answer));
        }
    });
}

void PageClassTransport::answered(int id, const val& answer)
{
    requests_.answered(id, answer);
}

// An empty result stands for no usable HTTP answer; an error status such as 404 is still an answer
// and is returned with its body. Headers that are missing or not an array give an empty list and
// do not spoil the answer.
TransportAnswer transportAnswerFrom(const val& answer)
{
    // Null and undefined are ruled out first, since reading a property of either throws in
    // JavaScript.
    if (answer.isNull() || answer.isUndefined() || !isInteger(answer["status"]) ||
        !answer["body"].isString()) {
        return std::nullopt;
    }
    const int status = answer["status"].as<int>();
    if (status < 100 || status > 599) {
        return std::nullopt;
    }
    return HttpAnswer{status, headersFrom(answer["headers"]), answer["body"].as<std::string>()};
}

// The property names and types here are those waitingResultFrom() reads back, so both must change
// together; an entry stored under other names would be dropped on restore.
val outboxEntryOf(const WaitingResult& entry)
{
    val stored = val::object();
    stored.set("classCode", entry.classCode);
    stored.set("id", entry.result.id);
    stored.set("format", entry.result.format);
    stored.set("score", entry.result.score);
    stored.set("name", entry.result.name);
    return stored;
}

// Read as strictly as the server reads a result, so that what storage hands back damaged is
// dropped here rather than sent and refused.
std::optional<WaitingResult> waitingResultFrom(const val& entry)
{
    // Every type is checked before any as<>() conversion below, and the null test precedes the
    // first property read.
    if (entry.isNull() || entry.isUndefined() || !entry["classCode"].isString() ||
        !entry["id"].isString() || !isInteger(entry["format"]) || !isInteger(entry["score"]) ||
        !entry["name"].isString()) {
        return std::nullopt;
    }
    // The code must come back from the reader exactly as it was stored: one that the reader
    // accepts but returns in a different form is dropped too.
    const std::optional<std::string> code =
        class_api::readClassCode(entry["classCode"].as<std::string>());
    const class_api::NewResult result{entry["id"].as<std::string>(), entry["format"].as<int>(),
                                      entry["score"].as<int>(), entry["name"].as<std::string>()};
    // The server's own reading of the body decides what a result is.
    if (!code || *code != entry["classCode"].as<std::string>() ||
        !class_api::readNewResult(class_api::toJson(result))) {
        return std::nullopt;
    }
    return WaitingResult{*code, result};
}

PageOutbox::PageOutbox(val host) : host_(std::move(host)) {}

// Entries are held in memory and mirrored to the host one change at a time, so the two lists stay
// in step without being written out whole.
void PageOutbox::add(const WaitingResult& entry)
{
    entries_.push_back(entry);
    host_.call<void>("outboxAdd", outboxEntryOf(entry));
}

void PageOutbox::remove(std::string_view classCode, std::string_view id)
{
    const auto found = std::find_if(entries_.begin(), entries_.end(), [&](const auto& entry) {
        return entry.classCode == classCode && entry.result.id == id;
    });
    // An entry not held here leaves the host uncalled, so removing the same result twice is
    // harmless.
    if (found == entries_.end()) {
        return;
    }
    entries_.erase(found);
    host_.call<void>("outboxRemove", std::string(classCode), std::string(id));
}

// Unlike remove(), this tells the host even when no entry held here matched.
void PageOutbox::removeClass(std::string_view classCode)
{
    std::erase_if(entries_, [&](const auto& entry) { return entry.classCode == classCode; });
    host_.call<void>("outboxRemoveClass", std::string(classCode));
}

// Replaces what is held with the readable entries of `stored`, in their order; the first of equal
// entries is kept. Nothing is written back to the host, and a value that is not an array leaves
// the outbox empty.
void PageOutbox::restore(const val& stored)
{
    entries_.clear();
    if (!val::global("Array").call<bool>("isArray", stored)) {
        return;
    }
    const int count = stored["length"].as<int>();
    for (int i = 0; i < count; ++i) {
        const std::optional<WaitingResult> entry = waitingResultFrom(stored[i]);
        // The test of `entry` guards the dereference; the search is linear over what has been
        // restored so far.
        const bool known =
            entry && std::find(entries_.begin(), entries_.end(), *entry) != entries_.end();
        if (entry && !known) {
            entries_.push_back(*entry);
        }
    }
}

double PageSecureRandom::next()
{
    // The accepted range is half open: 0 is used as drawn, while 1, negative numbers and NaN go to
    // the fallback.
    const double drawn = host_.call<double>("secureRandom");
    // A host without the generator still gets ids that differ from one result to the next.
    return std::isfinite(drawn) && drawn >= 0 && drawn < 1 ? drawn : fallback_.next();
}

}  // namespace qelvo::web
