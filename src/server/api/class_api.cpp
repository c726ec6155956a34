// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "server/api/class_api.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <initializer_list>

namespace qelvo::class_api {
namespace {

// Fields in the order the API names them, for people reading the answers.
using Json = nlohmann::ordered_json;

// Stored names are the name filter's UTF-8; anything else is replaced rather than thrown on.
std::string dump(const Json& json)
{
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// The whole body as one JSON value, strictly (nothing after it), without exceptions. Read
// through the plain DOM builder that Json::parse uses when it has no callback: parse() would
// also build in the one for callbacks, which no body here needs.
std::optional<Json> readObject(std::string_view body)
{
    Json json;
    nlohmann::detail::json_sax_dom_parser<Json> builder(json, false);
    const bool read = Json::sax_parse(body, &builder, nlohmann::detail::input_format_t::json, true);
    if (!read || builder.is_errored() || !json.is_object()) {
        return std::nullopt;
    }
    return json;
}

// Exactly these fields, none more and none missing.
bool hasExactly(const Json& object, std::initializer_list<const char*> fields)
{
    return object.size() == fields.size() &&
           std::all_of(fields.begin(), fields.end(),
                       [&object](const char* field) { return object.contains(field); });
}

std::optional<int> integerIn(const Json& value, int lowest, int highest)
{
    if (!value.is_number_integer()) {
        return std::nullopt;
    }
    const auto number = value.get<std::int64_t>();
    if (number < lowest || number > highest) {
        return std::nullopt;
    }
    return static_cast<int>(number);
}

bool isResultId(std::string_view id)
{
    return id.size() >= ResultIdMinLength && id.size() <= ResultIdMaxLength &&
           std::all_of(id.begin(), id.end(), [](char c) {
               return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                      c == '_' || c == '-';
           });
}

Json listJson(int format, const BestFive& best)
{
    Json places = Json::array();
    for (const ListedResult& result : best) {
        places.push_back({{"name", result.name}, {"score", result.score}});
    }
    return {{"format", format}, {"best", places}};
}

std::optional<BestFive> readBestFive(const Json& places)
{
    if (!places.is_array() || places.size() != ListedPlaces) {
        return std::nullopt;
    }
    BestFive best;
    for (std::size_t i = 0; i < best.size(); ++i) {
        const Json& place = places[i];
        if (!place.is_object() || !hasExactly(place, {"name", "score"}) ||
            !place["name"].is_string()) {
            return std::nullopt;
        }
        // A score no game can give is a broken answer, never a number to narrow.
        const std::optional<int> score = integerIn(place["score"], 0, HighestScore);
        if (!score) {
            return std::nullopt;
        }
        best[i] = {place["name"].get<std::string>(), *score};
    }
    return best;
}

}  // namespace

std::optional<std::string> readClassCode(std::string_view typed)
{
    if (typed.size() != ClassCodeLength) {
        return std::nullopt;
    }
    std::string code;
    for (char c : typed) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
        if (c == 'O') {
            c = '0';
        } else if (c == 'I' || c == 'L') {
            c = '1';
        }
        if (ClassCodeAlphabet.find(c) == std::string_view::npos) {
            return std::nullopt;
        }
        code += c;
    }
    return code;
}

std::optional<NewClass> readNewClass(std::string_view body)
{
    const std::optional<Json> json = readObject(body);
    if (!json || !hasExactly(*json, {"name"}) || !(*json)["name"].is_string()) {
        return std::nullopt;
    }
    return NewClass{(*json)["name"].get<std::string>()};
}

std::optional<NewResult> readNewResult(std::string_view body)
{
    const std::optional<Json> json = readObject(body);
    if (!json || !hasExactly(*json, {"id", "format", "score", "name"})) {
        return std::nullopt;
    }
    const Json& id = (*json)["id"];
    const Json& name = (*json)["name"];
    const std::optional<int> format = integerIn((*json)["format"], 0, FormatCount - 1);
    const std::optional<int> score = integerIn((*json)["score"], 0, HighestScore);
    if (!id.is_string() || !isResultId(id.get_ref<const std::string&>()) || !name.is_string() ||
        !format || !score) {
        return std::nullopt;
    }
    return NewResult{id.get<std::string>(), *format, *score, name.get<std::string>()};
}

std::optional<ClassState> readClassState(std::string_view body)
{
    const std::optional<Json> json = readObject(body);
    if (!json || !hasExactly(*json, {"name", "lists"}) || !(*json)["name"].is_string() ||
        !(*json)["lists"].is_array() || (*json)["lists"].size() != FormatCount) {
        return std::nullopt;
    }
    ClassState state{(*json)["name"].get<std::string>(), {}};
    for (std::size_t format = 0; format < state.lists.size(); ++format) {
        const Json& list = (*json)["lists"][format];
        if (!list.is_object() || !hasExactly(list, {"format", "best"}) ||
            list["format"] != static_cast<int>(format)) {
            return std::nullopt;
        }
        std::optional<BestFive> best = readBestFive(list["best"]);
        if (!best) {
            return std::nullopt;
        }
        state.lists[format] = std::move(*best);
    }
    return state;
}

std::optional<CreatedClass> readCreatedClass(std::string_view body)
{
    const std::optional<Json> json = readObject(body);
    if (!json || !hasExactly(*json, {"code", "teacherKey", "name"})) {
        return std::nullopt;
    }
    for (const char* field : {"code", "teacherKey", "name"}) {
        if (!(*json)[field].is_string()) {
            return std::nullopt;
        }
    }
    return CreatedClass{(*json)["code"].get<std::string>(),
                        (*json)["teacherKey"].get<std::string>(),
                        (*json)["name"].get<std::string>()};
}

std::optional<PlacedResult> readPlacedResult(std::string_view body)
{
    const std::optional<Json> json = readObject(body);
    if (!json || !hasExactly(*json, {"rank"})) {
        return std::nullopt;
    }
    const Json& rank = (*json)["rank"];
    if (rank.is_null()) {
        return PlacedResult{};
    }
    const std::optional<int> place = integerIn(rank, 1, ListedPlaces);
    if (!place) {
        return std::nullopt;
    }
    return PlacedResult{place};
}

std::string toJson(const ClassState& state)
{
    Json lists = Json::array();
    for (std::size_t format = 0; format < state.lists.size(); ++format) {
        lists.push_back(listJson(static_cast<int>(format), state.lists[format]));
    }
    return dump({{"name", state.name}, {"lists", lists}});
}

std::string toJson(const CreatedClass& created)
{
    return dump(
        {{"code", created.code}, {"teacherKey", created.teacherKey}, {"name", created.name}});
}

std::string toJson(const PlacedResult& placed)
{
    return dump({{"rank", placed.rank ? Json(*placed.rank) : Json(nullptr)}});
}

std::string toJson(const NewClass& request)
{
    return dump({{"name", request.name}});
}

std::string toJson(const NewResult& request)
{
    return dump({{"id", request.id},
                 {"format", request.format},
                 {"score", request.score},
                 {"name", request.name}});
}

std::string errorJson(std::string_view words)
{
    return dump({{"error", std::string(words)}});
}

}  // namespace qelvo::class_api
