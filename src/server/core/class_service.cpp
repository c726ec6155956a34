// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "server/core/class_service.h"

#include "ranking/name_filter.h"
#include "ranking/rank_image.h"
#include "ranking/result_placement.h"
#include "server/api/class_api.h"
#include "server/core/qr_svg.h"
#include "server/core/teacher_keys.h"
#include "shared/json_text.h"
#include "shared/json_value.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>
#include <utility>

namespace qelvo::server {
namespace {

namespace api = class_api;

// What a request asks for once it has matched a row of Routes. ClassService::route treats the
// actions in three groups: Detect and Create need no class; Show, Stream, RankFile, QrCode and
// Post need the code of a live class; Clear, Remove and Close need the teacher's key as well. An
// action without a branch of its own there falls through to the last group and ends in closeClass,
// so a new one must get its branch.
enum class Action { Detect, Create, Show, Close, Post, Stream, RankFile, QrCode, Clear, Remove };

// `*` stands for one segment: the class code, a format or a rank.
struct Route {
    std::string_view method;
    std::string_view pattern;
    Action action;
};

// The position of each `*` matters: route() takes the class code from segment 2, the format from
// segment 4 and the rank from segment 5. Rows that share a pattern together make up the Allow list
// of a 405.
constexpr std::array Routes = {
    // How a page learns that its site is served by a class server, not by a plain host.
    Route{"GET", "/api/", Action::Detect},
    Route{"POST", "/api/classes", Action::Create},
    Route{"GET", "/api/classes/*", Action::Show},
    Route{"DELETE", "/api/classes/*", Action::Close},
    Route{"POST", "/api/classes/*/results", Action::Post},
    Route{"GET", "/api/classes/*/events", Action::Stream},
    Route{"GET", "/api/classes/*/86725.rnk", Action::RankFile},
    Route{"GET", "/api/classes/*/qr.svg", Action::QrCode},
    Route{"POST", "/api/classes/*/clear", Action::Clear},
    Route{"DELETE", "/api/classes/*/results/*/*", Action::Remove},
};

// 16 bytes are 128 bits, which base64url writes as 22 characters.
constexpr std::size_t TeacherKeyBytes = 16;
// 32 bits, of which a code of six characters uses 30.
constexpr std::size_t CodeBytes = 4;
constexpr int CodeAttempts = 64;
// A visit is written at most this often, so that reading a list is not a write each time.
constexpr double VisitResolution = 60;

std::vector<std::string> segments(std::string_view path)
{
    std::vector<std::string> parts;
    std::size_t at = 0;
    while (at < path.size()) {
        // `at` stands on the slash before the segment, so the search starts one further. A slash
        // at the end yields an empty last segment: "/api/" gives "api" and "", and therefore
        // differs from "/api".
        const std::size_t slash = path.find('/', at + 1);
        const std::size_t end = slash == std::string_view::npos ? path.size() : slash;
        parts.emplace_back(path.substr(at + 1, end - at - 1));
        at = end;
    }
    return parts;
}

bool matches(std::string_view pattern, const std::vector<std::string>& parts)
{
    const std::vector<std::string> wanted = segments(pattern);
    if (wanted.size() != parts.size()) {
        return false;
    }
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (wanted[i] != "*" && wanted[i] != parts[i]) {
            return false;
        }
    }
    return true;
}

// JSON is the default content type; the actions that answer with a file or a picture overwrite it
// afterwards.
Handled answer(int status, std::string body = {})
{
    return {ApiAnswer{status, "application/json", std::move(body), {}, {}, {}}, {}, {}};
}

Handled refusal(int status, std::string_view words)
{
    return answer(status, api::errorJson(words));
}

Handled tooMany(int retryAfter)
{
    Handled handled = refusal(429, "too many requests; try again later");
    handled.answer.retryAfter = retryAfter;
    return handled;
}

api::ClassState stateOf(const StoredClass& stored)
{
    api::ClassState state{stored.name, {}};
    for (int format = 0; format < api::FormatCount; ++format) {
        for (int place = 0; place < api::ListedPlaces; ++place) {
            // The table holds the formats one after another, BestFiveSize entries each: format 1,
            // place 2 (from 0) is entry 7.
            const RankEntry& entry =
                stored.table[static_cast<std::size_t>(BestFiveSize * format + place)];
            state.lists[static_cast<std::size_t>(format)][static_cast<std::size_t>(place)] = {
                entry.name, entry.score};
        }
    }
    return state;
}

// An event carries the class's whole state, not a difference, so a receiver needs no earlier event
// to make sense of it.
ClassEvent eventOf(const StoredClass& stored)
{
    return {stored.code, stored.version, api::toJson(stateOf(stored)), false};
}

// Unpadded base64url. `held` counts the bits not yet written; older bits above them may shift out
// of `bits` unharmed, since the mask takes only six at a time.
std::string base64url(std::span<const unsigned char> bytes)
{
    static constexpr std::string_view Digits =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string text;
    unsigned bits = 0;
    int held = 0;
    for (const unsigned char byte : bytes) {
        bits = (bits << 8U) | byte;
        held += 8;
        while (held >= 6) {
            held -= 6;
            text += Digits[(bits >> static_cast<unsigned>(held)) & 0x3FU];
        }
    }
    // The leftover bits are filled up with zeros on the right: the single byte 0xFF gives "_" for
    // its first six bits and "w" for the last two.
    if (held > 0) {
        text += Digits[(bits << static_cast<unsigned>(6 - held)) & 0x3FU];
    }
    return text;
}

bool isTeacher(const ApiRequest& request, const StoredClass& found)
{
    constexpr std::string_view Scheme = "Bearer ";
    const std::string_view given = request.authorization;
    // The scheme is compared exactly, capital and single blank included; all that follows it is
    // taken as the key and checked against the stored hash.
    return given.starts_with(Scheme) &&
           isTeacherKey(given.substr(Scheme.size()), found.teacherKeyHash);
}

// "1".."5" or "0".."1" as a number, or nothing.
std::optional<int> digitIn(std::string_view text, int lowest, int highest)
{
    // Exactly one character is allowed, so "01" is refused, and both bounds have to be single
    // digits.
    if (text.size() != 1 || text[0] < '0' + lowest || text[0] > '0' + highest) {
        return std::nullopt;
    }
    return text[0] - '0';
}

}  // namespace

// `classLifetime` is in the clock's own unit: it is added to stored visit times and compared with
// now().
ClassService::ClassService(ClassStore& store, RateLimits& limits, const Clock& clock,
                           SecretSource& secrets, double classLifetime)
    : store_(store),
      limits_(limits),
      clock_(clock),
      secrets_(secrets),
      classLifetime_(classLifetime)
{
}

// Runs `work` in a savepoint of its own: when the store fails, none of its changes stay and
// `failed` is what it gives.
template <typename Work, typename Result>
Result inSavepoint(ClassStore& store, Work work, Result failed)
{
    try {
        store.savepoint();
        // The result is complete before the savepoint is released. Only StoreError is turned into
        // `failed`; any other exception passes through with the savepoint still open.
        Result result = work();
        store.release();
        return result;
    } catch (const StoreError&) {
        try {
            store.rollbackToSavepoint();
        } catch (const StoreError&) {
            // The whole transaction is lost with it; the commit queue rolls it back.
        }
        return failed;
    }
}

Handled ClassService::handle(const ApiRequest& request)
{
    // One savepoint around the whole request keeps its writes together: a recorded answer does not
    // stay behind when saving the list fails. A refusal that route() returns is an ordinary
    // result, so what was written before it stays.
    return inSavepoint(
        store_, [&] { return route(request); },
        refusal(503, "the server cannot store this now; try again later"));
}

Handled ClassService::route(const ApiRequest& request)
{
    const std::vector<std::string> parts = segments(request.path);
    std::string allowed;
    const Route* chosen = nullptr;
    for (const Route& route : Routes) {
        if (!matches(route.pattern, parts)) {
            continue;
        }
        // The loop goes on after a hit so that every method of the address is collected: a PUT to
        // a class's address gets "GET, DELETE".
        allowed += (allowed.empty() ? "" : ", ") + std::string(route.method);
        if (route.method == request.method) {
            chosen = &route;
        }
    }
    if (allowed.empty()) {
        return refusal(404, "no such address");
    }
    if (!chosen) {
        Handled handled = refusal(405, "this address does not take that method");
        handled.answer.allow = allowed;
        return handled;
    }
    if (chosen->action == Action::Detect) {
        return answer(200, R"({"classes":true})");
    }
    if (chosen->action == Action::Create) {
        return createClass(request);
    }

    // The patterns left at this point all have at least three segments, so parts[2] exists.
    const std::optional<std::string> code = api::readClassCode(parts[2]);
    std::optional<StoredClass> found = code ? liveClass(*code) : std::nullopt;
    // Counted in the form the server keeps, so that "abcdeo" and "ABCDE0" are one code to the
    // limits; what cannot be a code is counted as typed.
    const std::string counted = code.value_or(parts[2]);
    // Asked before the outcome of the lookup is used, so a client over its limit gets the same 429
    // whether or not the class exists.
    if (const RetryAfter wait = limits_.checkCode(request.client, counted)) {
        return tooMany(*wait);
    }
    if (!found) {
        limits_.countUnknownCode(request.client);
        return refusal(404, "there is no class with this code");
    }
    limits_.countReachedCode(request.client, found->code);

    switch (chosen->action) {
    case Action::Show:
        visit(*found);
        return answer(200, api::toJson(stateOf(*found)));
    case Action::Stream: {
        visit(*found);
        Handled handled = answer(200, api::toJson(stateOf(*found)));
        // The stream starts with the current state and its version; later changes come as events
        // of the same form.
        handled.stream = eventOf(*found);
        return handled;
    }
    case Action::RankFile: {
        visit(*found);
        const FileBytes bytes = encodeRankTable(found->table);
        Handled handled = answer(200, std::string(bytes.begin(), bytes.end()));
        handled.answer.contentType = "application/octet-stream";
        handled.answer.fileName = "86725.rnk";
        return handled;
    }
    case Action::QrCode: {
        // Uses the stored spelling of the code, not the one in the request. The visit waits until
        // the picture exists.
        const std::optional<std::string> svg =
            qrCodeSvg(request.siteOrigin + "/?class=" + found->code);
        if (!svg) {
            return refusal(404, "this address is too long for a QR code");
        }
        visit(*found);
        Handled handled = answer(200, *svg);
        handled.answer.contentType = "image/svg+xml";
        return handled;
    }
    case Action::Post:
        return postResult(request, *found);
    default:
        break;
    }

    // The actions handled above need only the code; everything from here on needs the teacher's
    // key.
    if (!isTeacher(request, *found)) {
        return refusal(403, "only the class's teacher may do this");
    }
    if (chosen->action == Action::Clear) {
        return clearLists(*found);
    }
    if (chosen->action == Action::Remove) {
        return removeEntry(*found, parts[4], parts[5]);
    }
    return closeClass(*found);
}

Handled ClassService::createClass(const ApiRequest& request)
{
    // Asked before the body is read, so a client over its limit gets 429 even for a malformed
    // body.
    if (const RetryAfter wait = limits_.takeClassCreation(request.client)) {
        return tooMany(*wait);
    }
    const std::optional<api::NewClass> asked = api::readNewClass(request.body);
    if (!asked) {
        return refusal(400, "the body must be {\"name\": \"…\"}");
    }
    std::string name = filterText(asked->name, asked->name.size(), api::ClassNameBytes).text;
    // Tested after filtering, since a name can lose all its characters there.
    if (name.empty()) {
        return refusal(400, "the class needs a name");
    }

    std::array<unsigned char, TeacherKeyBytes> keyBytes{};
    secrets_.fill(keyBytes);
    // The key itself goes out only in the answer below, while the stored class gets its hash. It
    // cannot be read back from there and handed out a second time.
    const std::string key = base64url(keyBytes);
    StoredClass created{newClassCode(), std::move(name), teacherKeyHash(key), clock_.now(), 1, {}};
    // newClassCode returns an empty code when it has run out of attempts.
    if (created.code.empty()) {
        return refusal(503, "no free class code was found; try again");
    }
    store_.addClass(created);
    return answer(201, api::toJson(api::CreatedClass{created.code, key, created.name}));
}

std::string ClassService::newClassCode()
{
    for (int attempt = 0; attempt < CodeAttempts; ++attempt) {
        std::array<unsigned char, CodeBytes> bytes{};
        secrets_.fill(bytes);
        std::uint32_t bits = 0;
        for (const unsigned char byte : bytes) {
            bits = (bits << 8U) | byte;
        }
        std::string code;
        for (std::size_t i = 0; i < api::ClassCodeLength; ++i) {
            // Five bits pick one of the 32 characters, lowest bits first, so each character is
            // equally likely when the bits are: the value 10 gives "A".
            code += api::ClassCodeAlphabet[bits & 0x1FU];
            bits >>= 5U;
        }
        const std::optional<StoredClass> taken = store_.findClass(code);
        if (!taken) {
            return code;
        }
        // An expired class not yet swept away gives its code up.
        if (taken->lastVisit + classLifetime_ < clock_.now()) {
            // The old class has to go first, or the new one would be added under a code still in
            // use.
            store_.deleteClass(code);
            return code;
        }
    }
    return {};
}

Handled ClassService::postResult(const ApiRequest& request, StoredClass& found)
{
    if (const RetryAfter wait = limits_.takeResultPost(request.client)) {
        return tooMany(*wait);
    }
    const std::optional<api::NewResult> result = api::readNewResult(request.body);
    if (!result) {
        return refusal(400,
                       "the body must be {\"id\": \"…\", \"format\": 0 or 1, \"score\": 0 to 50, "
                       "\"name\": \"…\"}");
    }
    visit(found);
    // A client that sends the same id again, perhaps because the first answer got lost, receives
    // the recorded rank, and the result is not placed twice.
    if (const std::optional<RecordedAnswer> earlier = store_.findAnswer(found.code, result->id)) {
        return answer(200, api::toJson(api::PlacedResult{earlier->rank}));
    }
    const std::string name = filterName(result->name, result->name.size()).text;
    const std::optional<std::int16_t> slot = placeNamedResult(
        found.table, static_cast<QuestionFormat>(result->format), result->score, name);
    // The slot counts through the whole table, the rank within one list from 1: slot 7 is rank 3
    // of format 1.
    const RecordedAnswer recorded{slot ? std::optional<int>(*slot % BestFiveSize + 1)
                                       : std::nullopt};
    // Recorded even when the result placed nowhere, so that a repeat gets the same null and does
    // not enter a list that has changed since.
    store_.addAnswer(found.code, result->id, recorded);
    Handled handled = answer(200, api::toJson(api::PlacedResult{recorded.rank}));
    // Without a slot there is no new version to save or announce.
    if (slot) {
        handled.events.push_back(changed(found));
    }
    return handled;
}

Handled ClassService::clearLists(StoredClass& found)
{
    visit(found);
    // Empties the lists of every format at once.
    found.table = RankTable{};
    Handled handled = answer(204);
    handled.events.push_back(changed(found));
    return handled;
}

Handled ClassService::removeEntry(StoredClass& found, const std::string& format,
                                  const std::string& rank)
{
    const std::optional<int> listFormat = digitIn(format, 0, api::FormatCount - 1);
    const std::optional<int> place = digitIn(rank, 1, api::ListedPlaces);
    // The rank counts from 1, the list's places from 0. An empty place is refused as well, and a
    // refused removal neither counts as a visit nor raises the version.
    if (!listFormat || !place ||
        !removeFromBestFive(found.table, static_cast<QuestionFormat>(*listFormat), *place - 1)) {
        return refusal(404, "there is no entry at this place");
    }
    visit(found);
    Handled handled = answer(204);
    handled.events.push_back(changed(found));
    return handled;
}

Handled ClassService::closeClass(const StoredClass& found)
{
    store_.deleteClass(found.code);
    Handled handled = answer(204);
    // One above the last version, so the closing sorts after every change of the class. The state
    // stays empty; `closed` tells the receiver what happened.
    handled.events.push_back({found.code, found.version + 1, {}, true});
    store_.announce(eventMessage(handled.events.back()));
    return handled;
}

std::optional<StoredClass> ClassService::liveClass(const std::string& code)
{
    std::optional<StoredClass> found = store_.findClass(code);
    // An expired class counts as missing from this moment, although its record stays until
    // expireClasses or newClassCode deletes it. At exactly the lifetime it is still alive.
    if (found && found->lastVisit + classLifetime_ < clock_.now()) {
        return std::nullopt;
    }
    return found;
}

void ClassService::visit(const StoredClass& found)
{
    const double now = clock_.now();
    // The second bound serves short lifetimes: with a lifetime of 1000 a visit is written after
    // 10, not 60, so that a class in use does not expire between two writes. `found` keeps its old
    // time.
    if (now - found.lastVisit >= std::min(VisitResolution, classLifetime_ / 100)) {
        store_.saveVisit(found.code, now);
    }
}

ClassEvent ClassService::changed(StoredClass& found)
{
    // Call this after altering the table. The version rises first, so that the saved lists, the
    // announcement and the returned event all carry the same number.
    ++found.version;
    store_.saveLists(found);
    ClassEvent event = eventOf(found);
    store_.announce(eventMessage(event));
    return event;
}

// Deletes and announces in one savepoint: if the store fails on one class, all deletions of this
// run are undone and no events are returned.
std::vector<ClassEvent> ClassService::expireClasses()
{
    return inSavepoint(
        store_,
        [this] {
            std::vector<ClassEvent> closed;
            const double oldest = clock_.now() - classLifetime_;
            for (const std::string& code : store_.classesVisitedBefore(oldest)) {
                store_.deleteClass(code);
                // Only the codes are at hand here, so the version is 0; a receiver has to go by
                // `closed` and not by comparing versions.
                closed.push_back({code, 0, {}, true});
                store_.announce(eventMessage(closed.back()));
            }
            return closed;
        },
        std::vector<ClassEvent>{});
}

namespace {

// In the order of their codes, as the commit queue asks.
std::vector<std::string> inCodeOrder(std::vector<std::string> codes)
{
    std::sort(codes.begin(), codes.end());
    return codes;
}

}  // namespace

void ClassService::visitClasses(const std::vector<std::string>& codes)
{
    inSavepoint(
        store_,
        [&] {
            for (const std::string& code : inCodeOrder(codes)) {
                // A class past its lifetime is skipped, so a late visit cannot bring it back.
                if (const std::optional<StoredClass> found = liveClass(code)) {
                    visit(*found);
                }
            }
            // The value means nothing to this function; inSavepoint just needs a result to return.
            return true;
        },
        false);
}

// Gives one event for each code, in code order and not in the caller's. Nothing at all means that
// the store failed, which must not be taken for the classes being gone.
std::optional<std::vector<ClassEvent>> ClassService::currentEvents(
    const std::vector<std::string>& codes)
{
    return inSavepoint(
        store_,
        [&] {
            std::vector<ClassEvent> events;
            for (const std::string& code : inCodeOrder(codes)) {
                const std::optional<StoredClass> found = liveClass(code);
                // A class that is missing or expired is reported as closed, with version 0 as in
                // expireClasses.
                events.push_back(found ? eventOf(*found) : ClassEvent{code, 0, {}, true});
            }
            return std::optional(std::move(events));
        },
        std::optional<std::vector<ClassEvent>>{});
}

std::string eventMessage(const ClassEvent& event)
{
    return JsonObject()
        .text("code", event.code)
        .integer("version", event.version)
        .text("state", event.state)
        .flag("closed", event.closed)
        .str();
}

std::optional<ClassEvent> readEventMessage(std::string_view message)
{
    using Kind = JsonValue::Kind;
    const std::optional<JsonValue> read = readJson(message);
    if (!read) {
        return std::nullopt;
    }
    const JsonValue* code = read->field("code", Kind::String);
    const JsonValue* version = read->field("version", Kind::Integer);
    const JsonValue* state = read->field("state", Kind::String);
    const JsonValue* closed = read->field("closed", Kind::Boolean);
    // All four fields must be there with the right kind. Further fields are ignored, unlike in the
    // readers of class_api.
    if (!code || !version || !state || !closed) {
        return std::nullopt;
    }
    return ClassEvent{code->text, version->integer, state->text, closed->boolean};
}

}  // namespace qelvo::server
