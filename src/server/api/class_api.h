// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The class server's request and answer bodies as plain values, with their JSON form: what the
// server reads and writes, and what a client sends and reads back. No sockets, no store.

#include "game/quiz_game.h"
#include "ranking/rank_table.h"
#include "shared/run_values.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace qelvo::class_api {

// Every request body the server reads, at most.
inline constexpr std::size_t MaxBodyBytes = 4096;
// A class's name in CP932 bytes, twice a player's name.
inline constexpr std::size_t ClassNameBytes = 20;
inline constexpr int HighestScore = qelvo::HighestScore;
inline constexpr int FormatCount = UsedFormatCount;
inline constexpr int ListedPlaces = BestFiveSize;
inline constexpr std::size_t ResultIdMinLength = 8;
inline constexpr std::size_t ResultIdMaxLength = 64;

// Crockford's base32: digits and capitals without I, L, O and U, 5 bits a character, so six
// characters hold 30 bits and none looks like another on a projector.
inline constexpr std::string_view ClassCodeAlphabet = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
inline constexpr std::size_t ClassCodeLength = 6;

// The code a person typed, as the server keeps it: capitals, O read as 0, I and L as 1; nothing
// when it cannot be a code at all.
std::optional<std::string> readClassCode(std::string_view typed);

struct ListedResult {
    std::string name;
    int score = 0;

    friend bool operator==(const ListedResult&, const ListedResult&) = default;
};

using BestFive = std::array<ListedResult, ListedPlaces>;

// What GET /api/classes/{code} answers and each event carries.
struct ClassState {
    std::string name;
    std::array<BestFive, FormatCount> lists{};  // by format

    friend bool operator==(const ClassState&, const ClassState&) = default;
};

// POST /api/classes
struct NewClass {
    std::string name;
};

// Its 201 answer.
struct CreatedClass {
    std::string code;
    std::string teacherKey;
    std::string name;

    friend bool operator==(const CreatedClass&, const CreatedClass&) = default;
};

// POST /api/classes/{code}/results
struct NewResult {
    std::string id;
    int format = 0;
    int score = 0;
    std::string name;

    friend bool operator==(const NewResult&, const NewResult&) = default;
};

// Its 200 answer: the place 1..5 in that format's best five, or nothing when it placed nowhere.
struct PlacedResult {
    std::optional<int> rank;

    friend bool operator==(const PlacedResult&, const PlacedResult&) = default;
};

// Each body as the server reads it: an object of exactly these fields with their JSON types
// and ranges, or nothing.
std::optional<NewClass> readNewClass(std::string_view body);
std::optional<NewResult> readNewResult(std::string_view body);
// Each answer as a client reads it.
std::optional<ClassState> readClassState(std::string_view body);
std::optional<CreatedClass> readCreatedClass(std::string_view body);
std::optional<PlacedResult> readPlacedResult(std::string_view body);

std::string toJson(const ClassState& state);
std::string toJson(const CreatedClass& created);
std::string toJson(const PlacedResult& placed);
std::string toJson(const NewClass& request);
std::string toJson(const NewResult& request);
// Every refusal's body: {"error": "<words>"}.
std::string errorJson(std::string_view words);

}  // namespace qelvo::class_api
