// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Writes the browser build's CP932 table (ranking/cp932_table.h) as a C++ source. It runs on the
// build machine and asks the desktop's conversion, the C library's iconv, about every one-byte
// and two-byte code and every Unicode character, so the table holds exactly what the desktop
// does, the characters that share a code (U+301C stored as FULLWIDTH TILDE) included. The table
// is written in its compact form and read back before it is kept.
//
//   make_cp932_table <output.cpp>

#include "ranking/code_page.h"
#include "ranking/cp932_table.h"
#include "shared/utf8.h"

#include <algorithm>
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
using namespace qelvo::cp932;

struct Pair {
    std::uint32_t code;
    std::uint32_t unicode;
};

// The character `bytes` read as when they are one whole character, else nothing.
std::optional<char32_t> wholeCharacter(const std::string& bytes)
{
    const std::string text = fromCp932(bytes);
    if (text == "\xEF\xBF\xBD" || text.empty()) {
        return std::nullopt;
    }
    // Decode the single UTF-8 character iconv gave back; more than one means not one code.
    const auto lead = static_cast<unsigned char>(text[0]);
    const std::size_t length = qelvo::utf8::lengthFromLead(lead);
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

std::vector<Pair> iconvDecodePairs()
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

std::vector<Pair> iconvEncodePairs()
{
    std::vector<Pair> pairs;
    for (char32_t value = 0; value < 0x110000; ++value) {
        if (value >= 0xD800 && value <= 0xDFFF) {
            continue;
        }
        const std::optional<std::string> bytes = cp932Character(qelvo::utf8::of(value));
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
// Multilingual Plane outside the surrogates (where its marks lie); an iconv that gives anything
// else must stop the build, not be cut.
bool fits(const std::vector<Pair>& pairs, const char* what)
{
    for (const Pair& pair : pairs) {
        if (pair.code > 0xFFFF || pair.unicode > 0xFFFF ||
            (pair.unicode >= 0xD800 && pair.unicode <= 0xDFFF)) {
            std::fprintf(stderr, "make_cp932_table: %s pair %X/U+%X does not fit the table\n", what,
                         pair.code, pair.unicode);
            return false;
        }
    }
    return true;
}

std::vector<CodePair> codePairs(const std::vector<Pair>& pairs)
{
    std::vector<CodePair> narrow;
    for (const Pair& pair : pairs) {
        narrow.push_back(
            {static_cast<std::uint16_t>(pair.code), static_cast<std::uint16_t>(pair.unicode)});
    }
    return narrow;
}

// The decoding entries of cp932_table.h: each code's character, runs and gaps as marks.
std::vector<std::uint16_t> compactDecoding(const std::vector<CodePair>& decode)
{
    std::vector<std::uint16_t> entries;
    const auto mark = [&](std::uint16_t kind, std::uint32_t count) {
        for (; count > 0; count -= std::min<std::uint32_t>(count, MarkCount)) {
            entries.push_back(
                static_cast<std::uint16_t>(kind | std::min<std::uint32_t>(count, MarkCount)));
        }
    };
    std::uint32_t next = 0;  // the code the next entry stands for
    std::uint32_t run = 0;
    for (std::size_t i = 0; i < decode.size(); ++i) {
        const CodePair& pair = decode[i];
        const bool continues =
            i > 0 && pair.code == next && pair.unicode == decode[i - 1].unicode + 1U;
        if (continues) {
            ++run;
            ++next;
            continue;
        }
        mark(RunMark, run);
        run = 0;
        mark(GapMark, pair.code - next);
        entries.push_back(pair.unicode);
        next = pair.code + 1U;
    }
    mark(RunMark, run);
    return entries;
}

// The code each character is stored as, by character, as encodingIndex() gives it.
std::vector<std::uint16_t> indexOf(const std::vector<CodePair>& encode)
{
    std::vector<std::uint16_t> codeOf(0x10000, NoCode);
    for (const CodePair& pair : encode) {
        codeOf[pair.unicode] = pair.code;
    }
    return codeOf;
}

// What iconv stores otherwise than encodingIndex() makes of the decoding pairs alone.
std::vector<CodePair> encodingExceptions(const std::vector<CodePair>& decode,
                                         const std::vector<CodePair>& encode)
{
    const std::vector<std::uint16_t> derived = encodingIndex(decode, {});
    const std::vector<std::uint16_t> wanted = indexOf(encode);
    std::vector<CodePair> exceptions;
    for (std::uint32_t unicode = 0; unicode < wanted.size(); ++unicode) {
        if (derived[unicode] != wanted[unicode]) {
            exceptions.push_back({wanted[unicode], static_cast<std::uint16_t>(unicode)});
        }
    }
    return exceptions;
}

template <typename Entry, typename Write>
void writeArray(std::ostream& out, const char* type, const char* name,
                const std::vector<Entry>& entries, std::size_t perLine, Write write)
{
    out << "constexpr std::array<" << type << ", " << entries.size() << "> " << name << "{{\n";
    for (std::size_t i = 0; i < entries.size(); ++i) {
        out << (i % perLine == 0 ? "    " : " ");
        write(entries[i]);
        out << (i % perLine == perLine - 1 || i + 1 == entries.size() ? "\n" : "");
    }
    out << "}};\n";
}

void writeTable(std::ostream& out, const std::vector<std::uint16_t>& decoding,
                const std::vector<CodePair>& exceptions)
{
    char text[32];
    out << "// Generated by make_cp932_table from the build machine's iconv. Do not edit.\n"
           "#include \"ranking/cp932_table.h\"\n\n#include <array>\n\n"
           "namespace qelvo::cp932 {\nnamespace {\n\n";
    writeArray(out, "std::uint16_t", "Decoding", decoding, 10, [&](std::uint16_t entry) {
        std::snprintf(text, sizeof text, "0x%04X,", entry);
        out << text;
    });
    out << "\n";
    writeArray(out, "CodePair", "EncodingExceptions", exceptions, 6, [&](const CodePair& pair) {
        std::snprintf(text, sizeof text, "{0x%04X, 0x%04X},", pair.code, pair.unicode);
        out << text;
    });
    out << "\n}  // namespace\n\n"
           "CompactTable compactTable()\n{\n    return {Decoding, EncodingExceptions};\n}\n\n"
           "}  // namespace qelvo::cp932\n";
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: make_cp932_table <output.cpp>\n";
        return 2;
    }
    const std::vector<Pair> decode = iconvDecodePairs();  // in code order by construction
    const std::vector<Pair> encode = iconvEncodePairs();  // in character order by construction
    // A C library without CP932 would give an ASCII-only table: refuse rather than ship it.
    if (decode.size() < 7000 || encode.size() < 7000) {
        std::cerr << "make_cp932_table: this machine's iconv has no CP932\n";
        return 1;
    }
    if (!fits(decode, "decode") || !fits(encode, "encode")) {
        return 1;
    }
    const std::vector<CodePair> decodeTable = codePairs(decode);
    const std::vector<CodePair> encodeTable = codePairs(encode);
    const std::vector<std::uint16_t> decoding = compactDecoding(decodeTable);
    const std::vector<CodePair> exceptions = encodingExceptions(decodeTable, encodeTable);
    // Read back as the browser build reads it: only a table that gives iconv's pairs is kept.
    const std::vector<CodePair> decoded = decodePairs(decoding);
    if (decoded != decodeTable || encodingIndex(decoded, exceptions) != indexOf(encodeTable)) {
        std::cerr << "make_cp932_table: the compact table does not read back as iconv's\n";
        return 1;
    }
    std::ofstream out(argv[1], std::ios::trunc);
    writeTable(out, decoding, exceptions);
    out.close();
    return out ? 0 : 1;
}
