// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ranking/code_page.h"
#include "ranking/rank_record.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <ostream>

#include <array>
#include <string>

namespace qelvo {
namespace {

using test::Bytes;
using test::bytesOf;

// Fills up to the field size with the padding byte. resize() would also cut a longer input, so
// callers pass at most ten bytes.
Bytes padded(Bytes bytes)
{
    bytes.resize(NameFieldSize, NamePadding);
    return bytes;
}

// Turns the encoded field into the type of the expected bytes, so that the two can be compared
// directly.
Bytes fieldOf(std::string_view name)
{
    const auto field = encodeName(name);
    return Bytes(field.begin(), field.end());
}

// A UTF-8 name and the ten bytes its field must hold.
struct NameCase {
    const char* what;
    std::string name;
    Bytes field;
};

// googletest finds this overload through the type's namespace and prints the description instead
// of the raw bytes.
void PrintTo(const NameCase& c, std::ostream* out)
{
    *out << c.what;
}

class NameFitting : public ::testing::TestWithParam<NameCase> {};

TEST_P(NameFitting, StoresTheNameInTenBytesWithoutSplittingACharacter)
{
    EXPECT_EQ(fieldOf(GetParam().name), GetParam().field);
}

// After nine ASCII bytes a double-byte character would need bytes ten and eleven, so it is dropped
// and byte ten becomes a blank. The literal with \xFF is split because a hex escape takes in all
// hex digits that follow, including the B. Test names come from the index, since googletest does
// not accept spaces or punctuation in them.
INSTANTIATE_TEST_SUITE_P(
    Names, NameFitting,
    ::testing::Values(NameCase{"empty name is all blanks", "", padded({})},
                      NameCase{"short ASCII padded", "TARO", padded(bytesOf("TARO"))},
                      NameCase{"twelve ASCII cut to ten", "ABCDEFGHIJKL", bytesOf("ABCDEFGHIJ")},
                      NameCase{"kana", "さくら", padded({0x82, 0xB3, 0x82, 0xAD, 0x82, 0xE7})},
                      NameCase{"half-width katakana", "ｻｸﾗ", padded({0xBB, 0xB8, 0xD7})},
                      NameCase{"six double-byte cut to five",
                               "あいうえおか",
                               {0x82, 0xA0, 0x82, 0xA2, 0x82, 0xA4, 0x82, 0xA6, 0x82, 0xA8}},
                      NameCase{"double-byte at byte ten dropped whole", "abcdefghi漢",
                               padded(bytesOf("abcdefghi"))},
                      NameCase{"emoji stored as ?", "abc😀def", padded(bytesOf("abc?def"))},
                      NameCase{"kanji outside CP932 stored as ?", "𠮷野家",
                               padded({'?', 0x96, 0xEC, 0x89, 0xC6})},
                      NameCase{"invalid UTF-8 byte stored as ?",
                               "A\xFF"
                               "B",
                               padded(bytesOf("A?B"))},
                      NameCase{"wave dash from an input method", "〜", padded({0x81, 0x60})},
                      NameCase{"tag characters, which iconv drops, stored as ?",
                               "a\U000E0001\U000E007Fb", padded(bytesOf("a??b"))}),
    [](const auto& row) { return "Case" + std::to_string(row.index); });

// The opposite direction: a stored field and the UTF-8 text it reads back as.
struct DecodeCase {
    const char* what;
    Bytes field;
    std::string name;
};

void PrintTo(const DecodeCase& c, std::ostream* out)
{
    *out << c.what;
}

class NameDecoding : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(NameDecoding, KeepsTrailingBlanksAndReplacesInvalidBytes)
{
    const Bytes& bytes = GetParam().field;
    // Must stop the test here: the fixed-size span below relies on ten bytes being there and would
    // reach past a shorter vector.
    ASSERT_EQ(bytes.size(), NameFieldSize);
    EXPECT_EQ(
        decodeName(std::span<const unsigned char, NameFieldSize>(bytes.data(), NameFieldSize)),
        GetParam().name);
}

// A lead byte without a valid trail byte is replaced alone. In 0x82 0x20 'A' the blank and the A
// survive, and 0x82 in the last position gives one replacement character.
INSTANTIATE_TEST_SUITE_P(
    Fields, NameDecoding,
    ::testing::Values(
        DecodeCase{"all blanks", padded({}), "          "},
        DecodeCase{"kana with padding", padded({0x82, 0xB3, 0x82, 0xAD, 0x82, 0xE7}), "さくら    "},
        DecodeCase{"half-width katakana", padded({0xBB, 0xB8, 0xD7}), "ｻｸﾗ       "},
        DecodeCase{"invalid trail byte", padded({0x82, 0x20, 'A'}), "\uFFFD A       "},
        DecodeCase{"bytes with no character", padded({0xFF, 0x80, 0xA0}),
                   "\uFFFD\uFFFD\uFFFD       "},
        DecodeCase{"lead byte in the last position",
                   {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 0x82},
                   "ABCDEFGHI\uFFFD"}),
    [](const auto& row) { return "Case" + std::to_string(row.index); });

TEST(RankRecord, ScoreIsLittleEndianSigned)
{
    for (const std::int16_t score :
         {std::int16_t{30}, std::int16_t{-5}, std::int16_t{32767}, std::int16_t{-32768}}) {
        const RecordBytes record = encodeRecord({"x", score});
        // Unsigned, so that the shift below brings in zeros. For -5 the bits are 0xFFFB, stored as
        // 0xFB and then 0xFF.
        const auto bits = static_cast<std::uint16_t>(score);
        EXPECT_EQ(record[10], bits & 0xFF) << score;
        EXPECT_EQ(record[11], bits >> 8) << score;
        // The name comes back with its nine padding blanks, not trimmed to "x".
        EXPECT_EQ(decodeRecord(record), (RankEntry{"x         ", score}));
    }
}

TEST(RankRecord, DecodedNamesEncodeToTheSameBytes)
{
    // A file written by the program must read back and be written again unchanged.
    for (const std::string name : {"さくら", "ｻｸﾗ", "山田太郎", "ABCDEFGHIJ", "a漢字ｶﾅ?"}) {
        const RecordBytes record = encodeRecord({name, 7});
        // Compares records rather than names, because a decoded name may have gained blanks: さくら
        // takes six bytes and returns with four blanks, which encode to the same padding.
        EXPECT_EQ(encodeRecord(decodeRecord(record)), record) << name;
    }
}

}  // namespace
}  // namespace qelvo
