// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Writes the browser build's CP932 table (ranking/cp932_table.h) as a C++ source. It runs on the
// build machine and asks the desktop's conversion, the C library's iconv, about every one-byte
// and two-byte code and every Unicode character, so the table holds exactly what the desktop
// does, the characters that share a code (U+301C stored as FULLWIDTH TILDE) included.
//
//   make_cp932_table <output.cpp>

#include "ranking/code_page.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace {

using qelvo::cp932Character;
using qelvo::fromCp932;

struct Pair {
    std::uint32_t code;
    std::uint32_t unicode;
};

std::string utf8Of(char32_t value)
{
    std::string text;
    const auto byte = [](char32_t bits) { return static_cast<char>(bits); };
    if (value < 0x80) {
        text += byte(value);
    } else if (value < 0x800) {
        text += byte(0xC0 | value >> 6);
        text += byte(0x80 | (value & 0x3F));
    } else if (value < 0x10000) {
        text += byte(0xE0 | value >> 12);
        text += byte(0x80 | (value >> 6 & 0x3F));
        text += byte(0x80 | (value & 0x3F));
    } else {
        text += byte(0xF0 | value >> 18);
        text += byte(0x80 | (value >> 12 & 0x3F));
        text += byte(0x80 | (value >> 6 & 0x3F));
        text += byte(0x80 | (value & 0x3F));
    }
    return text;
}

// The character `bytes` read as when they are one whole character, else nothing.
std::optional<char32_t> wholeCharacter(const std::string& bytes)
{
    const std::string text = fromCp932(bytes);
    if (text == "\xEF\xBF\xBD" || text.empty()) {
        return std::nullopt;
    }
    // Decode the single UTF-8 character iconv gave back; more than one means not one code.
    const auto lead = static_cast<unsigned char>(text[0]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    if (text.size() != length) {
        return std::nullopt;
    }
    static constexpr unsigned char LeadMask[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    char32_t value = lead & LeadMask[length];
    for (std::size_t i = 1; i < length; ++i) {
        value = value << 6 | (static_cast<unsigned char>(text[i]) & 0x3F);
    }
    return value;
}

std::vector<Pair> decodePairs()
{
    std::vector<Pair> pairs;
    std::vector<bool> single(256);
    for (unsigned lead = 0; lead < 256; ++lead) {
        if (const auto value = wholeCharacter(std::string(1, static_cast<char>(lead)))) {
            pairs.push_back({lead, *value});
            single[lead] = true;
        }
    }
    for (unsigned lead = 0x80; lead < 256; ++lead) {
        if (single[lead]) {
            continue;
        }
        for (unsigned trail = 0; trail < 256; ++trail) {
            const std::string bytes{static_cast<char>(lead), static_cast<char>(trail)};
            if (const auto value = wholeCharacter(bytes)) {
                pairs.push_back({lead << 8 | trail, *value});
            }
        }
    }
    return pairs;
}

std::vector<Pair> encodePairs()
{
    std::vector<Pair> pairs;
    for (char32_t value = 0; value < 0x110000; ++value) {
        if (value >= 0xD800 && value <= 0xDFFF) {
            continue;
        }
        const std::optional<std::string> bytes = cp932Character(utf8Of(value));
        if (!bytes) {
            continue;
        }
        std::uint32_t code = 0;
        for (const char byte : *bytes) {
            code = code << 8 | static_cast<unsigned char>(byte);
        }
        if (bytes->size() > 2) {
            code = 0x10000;  // more than two bytes: fits() stops the build
        }
        pairs.push_back({code, value});
    }
    return pairs;
}

// The table's shape holds only codes of up to two bytes and characters of the Basic
// Multilingual Plane; an iconv that gives anything else must stop the build, not be cut.
bool fits(const std::vector<Pair>& pairs, const char* what)
{
    for (const Pair& pair : pairs) {
        if (pair.code > 0xFFFF || pair.unicode > 0xFFFF) {
            std::fprintf(stderr, "make_cp932_table: %s pair %X/U+%X does not fit the table\n", what,
                         pair.code, pair.unicode);
            return false;
        }
    }
    return true;
}

void writeArray(std::ostream& out, const char* name, const std::vector<Pair>& pairs)
{
    out << "constexpr CodePair " << name << "[] = {\n";
    char entry[32];
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        std::snprintf(entry, sizeof entry, "{0x%04X, 0x%04X},", pairs[i].code, pairs[i].unicode);
        out << (i % 6 == 0 ? "    " : " ") << entry << (i % 6 == 5 ? "\n" : "");
    }
    out << "\n};\n";
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: make_cp932_table <output.cpp>\n";
        return 2;
    }
    const std::vector<Pair> decode = decodePairs();  // in code order by construction
    const std::vector<Pair> encode = encodePairs();  // in character order by construction
    // A C library without CP932 would give an ASCII-only table: refuse rather than ship it.
    if (decode.size() < 7000 || encode.size() < 7000) {
        std::cerr << "make_cp932_table: this machine's iconv has no CP932\n";
        return 1;
    }
    if (!fits(decode, "decode") || !fits(encode, "encode")) {
        return 1;
    }
    std::ofstream out(argv[1], std::ios::trunc);
    out << "// Generated by make_cp932_table from the build machine's iconv. Do not edit.\n"
           "#include \"ranking/cp932_table.h\"\n\n"
           "namespace qelvo::cp932 {\nnamespace {\n\n";
    writeArray(out, "Decode", decode);
    out << "\n";
    writeArray(out, "Encode", encode);
    out << "\n}  // namespace\n\n"
           "std::span<const CodePair> decodeTable()\n{\n    return Decode;\n}\n\n"
           "std::span<const CodePair> encodeTable()\n{\n    return Encode;\n}\n\n"
           "}  // namespace qelvo::cp932\n";
    out.close();
    return out ? 0 : 1;
}
