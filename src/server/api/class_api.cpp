// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "server/api/class_api.h"

#include "shared/json_text.h"
#include "shared/json_value.h"

#include <algorithm>
#include <initializer_list>

namespace qelvo::class_api {
namespace {

using Kind = JsonValue::Kind;

// The whole body as one JSON object, strictly (nothing after it).
std::optional<JsonValue> readObject(std::string_view body)
{
    std::optional<JsonValue> json = readJson(body);
    // An array or a bare value can be valid JSON too; turning it away here lets the readers ask
    // for fields at once.
    if (!json || !json->is(Kind::Object)) {
        return std::nullopt;
    }
    return json;
}

// Exactly these fields, none more and none missing.
bool hasExactly(const JsonValue& object, std::initializer_list<const char*> fields)
{
    // Equal counts together with every wanted field present leave no room for a further one:
    // against {"name"}, an object with "name" and "x" fails on the count, one with only "x" on the
    // lookup.
    return object.keys.size() == fields.size() &&
           std::all_of(fields.begin(), fields.end(),
                       [&object](const char* field) { return object.field(field) != nullptr; });
}

// An integer field's value in [lowest, highest], or nothing (no such field included).
std::optional<int> integerIn(const JsonValue* value, int lowest, int highest)
{
    // The range is checked on the value as parsed, before the cast, so the cast to int cannot
    // change it.
    if (!value || !value->is(Kind::Integer) || value->integer < lowest ||
        value->integer > highest) {
        return std::nullopt;
    }
    return static_cast<int>(value->integer);
}

// Accepts 8 to 64 characters from letters, digits, "_" and "-". The ranges are spelled out so that
// the result does not depend on a locale.
bool isResultId(std::string_view id)
{
    return id.size() >= ResultIdMinLength && id.size() <= ResultIdMaxLength &&
           std::all_of(id.begin(), id.end(), [](char c) {
               return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                      c == '_' || c == '-';
           });
}

std::string listJson(int format, const BestFive& best)
{
    JsonArray places;
    // All places are written, unused ones too, because readBestFive accepts only a full list. A
    // place's rank is not written: it follows from the position.
    for (const ListedResult& result : best) {
        places.raw(JsonObject().text("name", result.name).integer("score", result.score).str());
    }
    return JsonObject().integer("format", format).raw("best", places.str()).str();
}

// All or nothing: one bad place discards the whole list, so a caller never gets a list filled
// halfway.
std::optional<BestFive> readBestFive(const JsonValue& places)
{
    if (!places.is(Kind::Array) || places.items.size() != ListedPlaces) {
        return std::nullopt;
    }
    BestFive best;
    for (std::size_t i = 0; i < best.size(); ++i) {
        const JsonValue& place = places.items[i];
        const JsonValue* name = place.field("name", Kind::String);
        // A score no game can give is a broken answer, never a number to narrow.
        const std::optional<int> score = integerIn(place.field("score"), 0, HighestScore);
        if (!hasExactly(place, {"name", "score"}) || !name || !score) {
            return std::nullopt;
        }
        best[i] = {name->text, *score};
    }
    return best;
}

}  // namespace

std::optional<std::string> readClassCode(std::string_view typed)
{
    // Counts bytes of the text exactly as typed; blanks around a code are not trimmed and make it
    // fail.
    if (typed.size() != ClassCodeLength) {
        return std::nullopt;
    }
    std::string code;
    for (char c : typed) {
        // Capitals come first, so that a small o, i or l also reaches the replacements below:
        // "o1lab9" becomes "011AB9".
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
        if (c == 'O') {
            c = '0';
        } else if (c == 'I' || c == 'L') {
            c = '1';
        }
        // U, blanks, punctuation and the bytes of non-ASCII characters end here.
        if (ClassCodeAlphabet.find(c) == std::string_view::npos) {
            return std::nullopt;
        }
        code += c;
    }
    return code;
}

std::optional<NewClass> readNewClass(std::string_view body)
{
    const std::optional<JsonValue> json = readObject(body);
    const JsonValue* name = json ? json->field("name", Kind::String) : nullptr;
    // `name` is set only when `json` is, so testing it first makes the dereference valid.
    if (!name || !hasExactly(*json, {"name"})) {
        return std::nullopt;
    }
    // The name is passed on as sent, even when empty; ClassService::createClass filters it and
    // refuses an empty one.
    return NewClass{name->text};
}

std::optional<NewResult> readNewResult(std::string_view body)
{
    const std::optional<JsonValue> json = readObject(body);
    if (!json || !hasExactly(*json, {"id", "format", "score", "name"})) {
        return std::nullopt;
    }
    // The fields are known to exist by now, but may hold the wrong kind of value; the lookup by
    // kind gives null for those.
    const JsonValue* id = json->field("id", Kind::String);
    const JsonValue* name = json->field("name", Kind::String);
    const std::optional<int> format = integerIn(json->field("format"), 0, FormatCount - 1);
    const std::optional<int> score = integerIn(json->field("score"), 0, HighestScore);
    if (!id || !isResultId(id->text) || !name || !format || !score) {
        return std::nullopt;
    }
    // The name is still unfiltered here; ClassService::postResult filters it before placing the
    // result.
    return NewResult{id->text, *format, *score, name->text};
}

std::optional<ClassState> readClassState(std::string_view body)
{
    const std::optional<JsonValue> json = readObject(body);
    const JsonValue* name = json ? json->field("name", Kind::String) : nullptr;
    const JsonValue* lists = json ? json->field("lists", Kind::Array) : nullptr;
    // The list count is checked before the loop below indexes `items` by format.
    if (!name || !lists || !hasExactly(*json, {"name", "lists"}) ||
        lists->items.size() != FormatCount) {
        return std::nullopt;
    }
    ClassState state{name->text, {}};
    for (std::size_t format = 0; format < state.lists.size(); ++format) {
        const JsonValue& list = lists->items[format];
        const JsonValue* places = list.field("best");
        // Each list must name the format of its own position, so lists in swapped order are
        // refused. An invalid format gives an empty optional, which equals no number and is
        // refused by the same comparison.
        if (!places || !hasExactly(list, {"format", "best"}) ||
            integerIn(list.field("format"), 0, FormatCount - 1) != static_cast<int>(format)) {
            return std::nullopt;
        }
        std::optional<BestFive> best = readBestFive(*places);
        if (!best) {
            return std::nullopt;
        }
        state.lists[format] = std::move(*best);
    }
    return state;
}

std::optional<CreatedClass> readCreatedClass(std::string_view body)
{
    const std::optional<JsonValue> json = readObject(body);
    if (!json || !hasExactly(*json, {"code", "teacherKey", "name"})) {
        return std::nullopt;
    }
    // Only the kinds are checked. The code is not run through readClassCode, nor is any length
    // tested.
    const JsonValue* code = json->field("code", Kind::String);
    const JsonValue* teacherKey = json->field("teacherKey", Kind::String);
    const JsonValue* name = json->field("name", Kind::String);
    if (!code || !teacherKey || !name) {
        return std::nullopt;
    }
    return CreatedClass{code->text, teacherKey->text, name->text};
}

std::optional<PlacedResult> readPlacedResult(std::string_view body)
{
    const std::optional<JsonValue> json = readObject(body);
    if (!json || !hasExactly(*json, {"rank"})) {
        return std::nullopt;
    }
    const JsonValue* rank = json->field("rank");
    // Null is a proper answer: the result placed nowhere. It gives a PlacedResult without a rank,
    // while an empty optional from this function means the body could not be read. Callers have to
    // keep the two apart.
    if (rank->is(Kind::Null)) {
        return PlacedResult{};
    }
    const std::optional<int> place = integerIn(rank, 1, ListedPlaces);
    if (!place) {
        return std::nullopt;
    }
    return PlacedResult{place};
}

// Fields in the order the API names them, for people reading the answers.
std::string toJson(const ClassState& state)
{
    JsonArray lists;
    // The index is written out as the list's format, which is what readClassState checks each
    // position against.
    for (std::size_t format = 0; format < state.lists.size(); ++format) {
        lists.raw(listJson(static_cast<int>(format), state.lists[format]));
    }
    return JsonObject().text("name", state.name).raw("lists", lists.str()).str();
}

std::string toJson(const CreatedClass& created)
{
    return JsonObject()
        .text("code", created.code)
        .text("teacherKey", created.teacherKey)
        .text("name", created.name)
        .str();
}

std::string toJson(const PlacedResult& placed)
{
    JsonObject answer;
    if (placed.rank) {
        answer.integer("rank", *placed.rank);
    } else {
        // The field is written even without a rank, because readPlacedResult requires it.
        answer.null("rank");
    }
    return answer.str();
}

std::string toJson(const NewClass& request)
{
    return JsonObject().text("name", request.name).str();
}

// The client's half of readNewResult: the field names must stay the same in both, since the reader
// accepts neither a missing field nor an additional one.
std::string toJson(const NewResult& request)
{
    return JsonObject()
        .text("id", request.id)
        .integer("format", request.format)
        .integer("score", request.score)
        .text("name", request.name)
        .str();
}

std::string errorJson(std::string_view words)
{
    return JsonObject().text("error", words).str();
}

}  // namespace qelvo::class_api
