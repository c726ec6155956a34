// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "web/glue/json_text.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace qelvo::web {

// Keys and text values alike pass through here, so callers hand over unescaped text. Bytes of 0x80
// and above are copied unchanged, which keeps UTF-8 sequences whole.
std::string jsonString(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    for (const char c : text) {
        // Where char is signed, bytes of 0x80 and above would compare below 0x20 and be escaped as
        // control characters.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            std::array<char, 7> escaped{};
            std::snprintf(escaped.data(), escaped.size(), "\\u%04x", static_cast<unsigned>(byte));
            out += escaped.data();
        } else {
            out += c;
        }
    }
    out += '"';
    return out;
}

JsonObject& JsonObject::text(std::string_view key, std::string_view value)
{
    return raw(key, jsonString(value));
}

// JSON has no NaN or infinity; the tables hold neither, but a bad value must not break the text.
JsonObject& JsonObject::number(std::string_view key, double value)
{
    const double finite = std::isfinite(value) ? value : 0.0;
    // The fewest digits that read back the same double (0.94, not 0.93999999999999995).
    std::array<char, 32> digits{};
    // 17 significant digits restore any double, so the last pass needs no check. 0.1 + 0.2 prints
    // as 0.3 at 15 and 16 digits, which reads back as another double, and ends as
    // 0.30000000000000004.
    for (int precision = 15; precision <= 17; ++precision) {
        std::snprintf(digits.data(), digits.size(), "%.*g", precision, finite);
        if (std::strtod(digits.data(), nullptr) == finite) {
            break;
        }
    }
    return raw(key, digits.data());
}

JsonObject& JsonObject::flag(std::string_view key, bool value)
{
    return raw(key, value ? "true" : "false");
}

JsonObject& JsonObject::raw(std::string_view key, std::string_view json)
{
    this->key(key);
    body_ += json;
    return *this;
}

void JsonObject::key(std::string_view name)
{
    // A written field is never empty, so an empty body means the first one, which takes no comma.
    if (!body_.empty()) {
        body_ += ',';
    }
    body_ += jsonString(name);
    body_ += ':';
}

JsonArray& JsonArray::raw(std::string_view json)
{
    if (!body_.empty()) {
        body_ += ',';
    }
    body_ += json;
    return *this;
}

}  // namespace qelvo::web
