// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// JSON text written field by field: the class server's bodies, and the window tables the page
// receives as one string that it parses at once (far cheaper than building the same objects a
// property at a time across the WebAssembly boundary). Without printf, whose formatting code
// would be most of what the page's core carries for this.

#include <cstdint>
#include <string>
#include <string_view>

namespace qelvo {

// A JSON string literal of UTF-8 `text`: quotes, backslashes and control characters escaped,
// the rest as it is; malformed UTF-8 is written as U+FFFD rather than passed on.
std::string jsonString(std::string_view text);

// The fewest decimal digits that a JSON reader reads back as the same `value` (0.94, not
// 0.93999999999999995); JSON has no NaN or infinity, so those are written as 0.
std::string jsonNumber(double value);
std::string jsonInteger(std::int64_t value);

// The fields of one object, in the order they are added; each adder names its type, so that a
// C string never turns into a bool by overload.
class JsonObject {
public:
    JsonObject& text(std::string_view key, std::string_view value);
    JsonObject& number(std::string_view key, double value);
    JsonObject& integer(std::string_view key, std::int64_t value);
    JsonObject& flag(std::string_view key, bool value);
    JsonObject& null(std::string_view key) { return raw(key, "null"); }
    // `json` is already JSON text: an object, an array or null.
    JsonObject& raw(std::string_view key, std::string_view json);
    std::string str() const { return "{" + body_ + "}"; }

private:
    void key(std::string_view name);
    std::string body_;
};

// The items of one array, each already JSON text.
class JsonArray {
public:
    JsonArray& raw(std::string_view json);
    JsonArray& text(std::string_view value) { return raw(jsonString(value)); }
    std::string str() const { return "[" + body_ + "]"; }

private:
    std::string body_;
};

}  // namespace qelvo
