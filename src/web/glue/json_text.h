// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// JSON text written field by field: the page receives the window tables as one string that it
// parses at once, far cheaper than building the same objects a property at a time across the
// WebAssembly boundary.

#include <string>
#include <string_view>

namespace qelvo::web {

// A JSON string literal of UTF-8 `text`: quotes, backslashes and control characters escaped.
std::string jsonString(std::string_view text);

// The fields of one object; each adder names its type, so that a C string never turns into a
// bool by overload.
class JsonObject {
public:
    JsonObject& text(std::string_view key, std::string_view value);
    JsonObject& number(std::string_view key, double value);
    JsonObject& flag(std::string_view key, bool value);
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

}  // namespace qelvo::web
