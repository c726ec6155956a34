// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shared/json_text.h"

#include "shared/utf8.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace qelvo {
namespace {

void appendInteger(std::string& out, std::uint64_t value)
{
    char digits[std::numeric_limits<std::uint64_t>::digits10 + 1];
    const auto written = std::to_chars(std::begin(digits), std::end(digits), value);
    out.append(digits, written.ptr);
}

// The escape of a character JSON does not allow raw in a string, or nothing when it may stand
// as it is: the short forms where JSON has them, \u00XX for the other control characters.
std::string_view escapeOf(char c, char (&hex)[7])
{
    switch (c) {
    case '"':
        return "\\\"";
    case '\\':
        return "\\\\";
    case '\b':
        return "\\b";
    case '\f':
        return "\\f";
    case '\n':
        return "\\n";
    case '\r':
        return "\\r";
    case '\t':
        return "\\t";
    default:
        break;
    }
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20U) {
        return {};
    }
    constexpr std::string_view HexDigits = "0123456789abcdef";
    hex[4] = HexDigits[byte >> 4];
    hex[5] = HexDigits[byte & 0xFU];
    return {hex, 6};
}

// `magnitude` / 10^decimals with its decimal point, e.g. 94 and 2 as 0.94.
std::string decimalText(bool negative, std::uint64_t magnitude, int decimals)
{
    std::string digits;
    appendInteger(digits, magnitude);
    if (decimals > 0) {
        const auto places = static_cast<std::size_t>(decimals);
        if (digits.size() <= places) {
            digits.insert(0, places + 1 - digits.size(), '0');
        }
        digits.insert(digits.size() - places, 1, '.');
    }
    return negative ? "-" + digits : digits;
}

}  // namespace

std::string jsonString(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    char hex[7] = {'\\', 'u', '0', '0', '0', '0', '\0'};
    std::size_t at = 0;
    while (at < text.size()) {
        if (static_cast<unsigned char>(text[at]) < 0x80U) {
            const std::string_view escape = escapeOf(text[at], hex);
            if (escape.empty()) {
                out += text[at];
            } else {
                out += escape;
            }
            ++at;
            continue;
        }
        const utf8::Sequence sequence = utf8::sequenceAt(text.substr(at));
        out += sequence.wellFormed ? std::string(text.substr(at, sequence.length))
                                   : utf8::of(utf8::Replacement);
        at += sequence.length;
    }
    out += '"';
    return out;
}

// The tables hold small decimals. n / 10^k, for n below 2^53 and k up to 17, is a division of
// two doubles that hold their values exactly, so it is rounded once, just as a JSON reader
// rounds the text of n·10^-k: the first k for which it gives `value` back is the shortest text.
// A value that needs more digits than fit below 2^53 is written to those that fit, which may read
// back as a neighbouring double; from 2^53 up every double is an integer, written whole up to 2^63.
std::string jsonNumber(double value)
{
    if (!std::isfinite(value)) {
        return "0";
    }
    if (value == 0.0) {
        return std::signbit(value) ? "-0" : "0";
    }
    constexpr double ExactIntegers = 9007199254740992.0;  // 2^53
    constexpr int MostDecimals = 17;
    const bool negative = value < 0.0;
    const double magnitude = std::fabs(value);
    if (magnitude >= ExactIntegers) {
        constexpr double Largest = 9223372036854775807.0;
        return decimalText(negative, static_cast<std::uint64_t>(std::fmin(magnitude, Largest)), 0);
    }
    double scale = 1.0;
    double nearest = std::round(magnitude);
    int decimals = 0;
    for (int k = 0; k <= MostDecimals; ++k, scale *= 10.0) {
        const double scaled = std::round(magnitude * scale);
        if (scaled >= ExactIntegers) {
            break;
        }
        nearest = scaled;
        decimals = k;
        if (scaled / scale == magnitude) {
            break;
        }
    }
    return decimalText(negative, static_cast<std::uint64_t>(nearest), decimals);
}

std::string jsonInteger(std::int64_t value)
{
    std::string digits = value < 0 ? "-" : "";
    // The magnitude in unsigned arithmetic, so that the lowest value has one too.
    const auto bits = static_cast<std::uint64_t>(value);
    appendInteger(digits, value < 0 ? ~bits + 1 : bits);
    return digits;
}

JsonObject& JsonObject::text(std::string_view key, std::string_view value)
{
    return raw(key, jsonString(value));
}

JsonObject& JsonObject::number(std::string_view key, double value)
{
    return raw(key, jsonNumber(value));
}

JsonObject& JsonObject::integer(std::string_view key, std::int64_t value)
{
    return raw(key, jsonInteger(value));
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

}  // namespace qelvo
