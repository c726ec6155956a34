// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// JSON text read strictly into plain values: the class server's bodies, on the server and in
// both clients. Its numbers are integers, so a number with a fraction or an exponent, or one
// beyond 64 bits, is refused with the text rather than read as something else.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qelvo {

struct JsonValue {
    enum class Kind { Null, Boolean, Integer, String, Array, Object };

    Kind kind = Kind::Null;
    bool boolean = false;
    std::int64_t integer = 0;
    std::string text;  // a string's UTF-8
    // An array's items; an object's values, each under the key of the same index. A key given
    // twice keeps its first place and its last value, as a browser's JSON.parse reads it.
    std::vector<JsonValue> items;
    std::vector<std::string> keys;

    bool is(Kind wanted) const { return kind == wanted; }
    // An object's field, or nothing.
    const JsonValue* field(std::string_view key) const;
    // An object's field of the kind wanted, or nothing.
    const JsonValue* field(std::string_view key, Kind wanted) const;

    friend bool operator==(const JsonValue&, const JsonValue&) = default;
};

// Arrays and objects nest at most this deep; the bodies need four levels.
inline constexpr int JsonMostDepth = 32;

// The whole text as one JSON value (RFC 8259), whitespace around it, nothing after it; a UTF-8
// byte order mark before it is skipped, as the RFC allows. Nothing when it is not JSON: a
// malformed string (a raw control character, an unknown escape, a surrogate without its
// partner, malformed UTF-8), a number that is not an integer in 64 bits, or nesting deeper than
// JsonMostDepth.
std::optional<JsonValue> readJson(std::string_view text);

}  // namespace qelvo
