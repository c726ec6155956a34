// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Prints, in hexadecimal, what the CP932 conversion makes of every one-byte and two-byte code,
// of every Unicode character, of malformed UTF-8 and of a fixed set of pseudo-random texts. It
// is built for the build machine (the desktop's iconv) and for node (the browser's table); the
// test compares the two outputs line by line.

#include "ranking/code_page.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace {

using qelvo::cp932Character;
using qelvo::fromCp932;
using qelvo::toCp932;

std::string output;

void add(const char* label, std::string_view in, std::string_view out)
{
    static constexpr char Digits[] = "0123456789ABCDEF";
    const auto appendHex = [](std::string_view bytes) {
        for (const char c : bytes) {
            const auto byte = static_cast<unsigned char>(c);
            output += Digits[byte >> 4];
            output += Digits[byte & 0xF];
        }
    };
    output += label;
    output += ' ';
    appendHex(in);
    output += " -> ";
    appendHex(out);
    output += '\n';
}

void addEncoding(const char* label, std::string_view utf8)
{
    const std::optional<std::string> bytes = cp932Character(utf8);
    add(label, utf8, bytes ? *bytes : std::string_view("none"));
}

std::string utf8Of(char32_t value)
{
    const auto byte = [](char32_t bits) { return static_cast<char>(bits); };
    if (value < 0x80) {
        return {byte(value)};
    }
    if (value < 0x800) {
        return {byte(0xC0 | value >> 6), byte(0x80 | (value & 0x3F))};
    }
    if (value < 0x10000) {
        return {byte(0xE0 | value >> 12), byte(0x80 | (value >> 6 & 0x3F)),
                byte(0x80 | (value & 0x3F))};
    }
    return {byte(0xF0 | value >> 18), byte(0x80 | (value >> 12 & 0x3F)),
            byte(0x80 | (value >> 6 & 0x3F)), byte(0x80 | (value & 0x3F))};
}

// The same sequence on every machine, unlike the standard library's distributions.
class XorShift {
public:
    std::uint32_t next()
    {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    std::uint32_t below(std::uint32_t bound) { return next() % bound; }

private:
    std::uint32_t state_ = 0x9E3779B9u;
};

void dumpDecoding()
{
    for (unsigned first = 0; first < 256; ++first) {
        add("decode", std::string(1, static_cast<char>(first)),
            fromCp932(std::string(1, static_cast<char>(first))));
        for (unsigned second = 0; second < 256; ++second) {
            const std::string bytes{static_cast<char>(first), static_cast<char>(second)};
            add("decode", bytes, fromCp932(bytes));
        }
    }
}

// Only the characters that have a form are listed, with a count of the rest, to keep the
// output short; a character with a form on one side only still shows as a difference.
void dumpEncoding()
{
    unsigned withoutForm = 0;
    for (char32_t value = 0; value < 0x110000; ++value) {
        if (value >= 0xD800 && value <= 0xDFFF) {
            continue;
        }
        const std::string utf8 = utf8Of(value);
        if (cp932Character(utf8)) {
            addEncoding("encode", utf8);
        } else {
            ++withoutForm;
        }
    }
    output += "characters without a form: " + std::to_string(withoutForm) + "\n";
}

void dumpMalformedUtf8()
{
    for (const std::string_view bad :
         {"\xC0\x80", "\xC1\xBF", "\xE0\x80\x80", "\xE0\x9F\xBF", "\xF0\x80\x80\x80",
          "\xF0\x8F\xBF\xBF", "\xED\xA0\x80", "\xED\xBF\xBF", "\xF4\x90\x80\x80",
          "\xF5\x80\x80\x80", "\xFF", "\x80", "\xE3\x81", "\xE3\x81\xFF", "\xEF\xBF\xBE",
          "\xEF\xBF\xBF", "\xF4\x8F\xBF\xBF", "\xE3\x80\x9C\xE3\x80\x9C"}) {
        addEncoding("malformed", bad);
        add("fitted", bad, toCp932(bad, 10));
    }
}

// Texts that mix ASCII, kana, kanji, characters without a form and stray bytes, fitted into
// every size up to twelve bytes; and CP932 byte strings of lead, trail and other bytes.
void dumpRandomTexts()
{
    XorShift random;
    for (int n = 0; n < 3000; ++n) {
        std::string text;
        const std::uint32_t length = 1 + random.below(8);
        for (std::uint32_t i = 0; i < length; ++i) {
            switch (random.below(5)) {
            case 0:
                text += static_cast<char>(0x20 + random.below(0x5F));
                break;
            case 1:
                text += utf8Of(0x3000 + random.below(0x100));
                break;
            case 2:
                text += utf8Of(0x4E00 + random.below(0x5200));
                break;
            case 3:
                text += utf8Of(random.below(0x110000));
                break;
            default:
                text += static_cast<char>(random.below(256));
                break;
            }
        }
        add("fitted", text, toCp932(text, random.below(13)));
    }
    for (int n = 0; n < 3000; ++n) {
        std::string bytes;
        const std::uint32_t length = 1 + random.below(12);
        for (std::uint32_t i = 0; i < length; ++i) {
            bytes += static_cast<char>(random.below(3) == 0 ? 0x81 + random.below(0x1F)
                                                            : random.below(256));
        }
        add("decode", bytes, fromCp932(bytes));
    }
}

}  // namespace

int main()
{
    dumpDecoding();
    dumpEncoding();
    dumpMalformedUtf8();
    dumpRandomTexts();
    return std::fwrite(output.data(), 1, output.size(), stdout) == output.size() ? 0 : 1;
}
