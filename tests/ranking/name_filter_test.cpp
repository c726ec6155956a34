// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the name box keeps of a text and where its cursor goes: the characters as the ranking
// file reads them back, what is left out, and what gives way past the field's ten bytes.

#include "ranking/name_filter.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>

namespace qelvo {
namespace {

// `|` in `before` and `after` marks the cursor; it is not part of the text.
struct FilterCase {
    const char* what;
    std::string_view before;
    std::string_view after;
    bool refused;
};

void PrintTo(const FilterCase& c, std::ostream* out)
{
    *out << c.what;
}

std::string withCursor(const FilteredName& name)
{
    std::string text = name.text;
    text.insert(name.cursor, "|");
    return text;
}

class NameFilterTest : public testing::TestWithParam<FilterCase> {};

TEST_P(NameFilterTest, KeepsWhatTheFieldStores)
{
    const FilterCase& c = GetParam();
    const std::size_t cursor = c.before.find('|');
    std::string text(c.before);
    text.erase(cursor, 1);

    const FilteredName name = filterName(text, cursor);
    EXPECT_EQ(withCursor(name), c.after);
    EXPECT_EQ(name.refused, c.refused);
}

using namespace std::string_view_literals;

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Names, NameFilterTest,
    testing::Values(
        FilterCase{"plain ASCII is kept as it is", "Ann|", "Ann|", false},
        FilterCase{"empty text", "|", "|", false},
        // Input methods give U+301C for 〜; CP932 stores it as ～ U+FF5E.
        FilterCase{"wave dash reads back as fullwidth tilde", "山〜|", "山～|", false},
        FilterCase{"minus sign reads back as fullwidth hyphen-minus", "１−２|", "１－２|", false},
        FilterCase{"yen sign and overline read back as ASCII", "¥‾1|", "\\~1|", false},
        FilterCase{"ten bytes of kana and kanji fit", "山田はなこ|", "山田はなこ|", false},
        FilterCase{"the character typed last gives way past ten bytes", "山田たろうこ|",
                   "山田たろう|", true},
        FilterCase{"a double-byte character never ends at byte eleven", "abc山田はな|",
                   "abc山田は|", true},
        FilterCase{"what is typed at the start of a full box gives way", "Z|abcdefghij",
                   "|abcdefghij", true},
        FilterCase{"typing in the middle gives way before the cursor", "abcd山山|efgh",
                   "abcd山|efgh", true},
        FilterCase{"a character CP932 lacks is left out alone", "a😀b|", "ab|", true},
        FilterCase{"a refused character before the cursor moves it back", "a𠮷|b", "a|b", true},
        FilterCase{"tag characters are left out", "x\U000E0001y|", "xy|", true},
        FilterCase{"bidi overrides and isolates are left out", "a\u202Eb\u2066c\u200F|", "abc|",
                   true},
        FilterCase{"zero-width spaces, joiners and the BOM are left out",
                   "a\u200Bb\u200Dc\uFEFF|", "abc|", true},
        FilterCase{"tab, line feed and carriage return are left out", "A\tn\r\nn|", "Ann|", true},
        FilterCase{"every C0 control and DEL is left out",
                   "a\x01\x07\x1b\x1f\x7f"sv "b|", "ab|", true},
        FilterCase{"a NUL inside the text is left out", "a\0b|"sv, "ab|", true},
        FilterCase{"bytes that are not UTF-8 are left out, the next character kept",
                   "a\xE3\x81z\xFF|", "az|", true}));
// clang-format on

TEST(TextFilter, KeepsAsManyBytesAsItIsGiven)
{
    // A class's name is kept in twenty bytes: twice a player's name.
    EXPECT_EQ(filterText("3年2組", 8, 20).text, "3年2組");
    const FilteredName cut = filterText("一二三四五六七八九十百", 33, 20);
    EXPECT_EQ(cut.text, "一二三四五六七八九十");
    EXPECT_TRUE(cut.refused);
    EXPECT_EQ(filterText("一二三四五六", 18, 10).text, filterName("一二三四五六", 18).text);
}

}  // namespace
}  // namespace qelvo
