// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shared/texts.h"
#include "shared/utf8.h"

#include <gtest/gtest.h>

namespace qelvo {
namespace {

// A browser's string may hold a surrogate without its partner; it must become one character of
// its own (U+FFFD), never take the unit after it.
TEST(Utf8, FromUtf16KeepsPairsAndReplacesLoneSurrogatesAlone)
{
    // Literals are split after a surrogate because a hex escape takes every hex digit that
    // follows, and a or b would become part of it. In the case of two leads only the first is
    // replaced; the second still pairs with the trail after it.
    const struct {
        const char* what;
        std::u16string units;
        std::string text;
    } cases[] = {
        {"plain", u"山田a", "山田a"},
        {"a pair", u"a\U0001F600b", "a\U0001F600b"},
        {"a lone lead before a letter",
         u"\xD83D"
         u"ab",
         "\uFFFD"
         "ab"},
        {"a lone lead at the end", u"a\xD83D", "a\uFFFD"},
        {"a lone trail",
         u"\xDE00"
         u"a",
         "\uFFFD"
         "a"},
        {"two leads", u"\xD83D\xD83D\xDE00", "\uFFFD\U0001F600"},
        {"a lone lead before kana",
         u"\xD83D"
         u"や",
         "\uFFFDや"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(utf8::fromUtf16(c.units), c.text) << c.what;
    }
}

// The blank stands where a minus would, so 37 gives " 37" while -81 gives "-81" with nothing
// before it.
TEST(Texts, NumberTextHasBlankBeforeNonNegativeNumbers)
{
    EXPECT_EQ(NumberText(0), " 0");
    EXPECT_EQ(NumberText(10), " 10");
    EXPECT_EQ(NumberText(37), " 37");
    EXPECT_EQ(NumberText(-6), "-6");
    EXPECT_EQ(NumberText(-81), "-81");
}

// The same numbers without that blank; a minus sign stays.
TEST(Texts, PlainNumberHasNoLeadingBlank)
{
    EXPECT_EQ(PlainNumber(0), "0");
    EXPECT_EQ(PlainNumber(25), "25");
    EXPECT_EQ(PlainNumber(-3), "-3");
}

// The blank comes before either sign, and only numbers below zero get the minus.
TEST(Texts, SignTextTreatsZeroAsPlus)
{
    EXPECT_EQ(SignText(-1), " -");
    EXPECT_EQ(SignText(0), " +");
    EXPECT_EQ(SignText(1), " +");
}

// Only formats 0 and 1 have names here; the numbers just outside, 2 and -1, give an empty text.
TEST(Texts, FormatNames)
{
    EXPECT_EQ(formatName(0), "(x+a)(x+b)");
    EXPECT_EQ(formatName(1), "すべて");
    EXPECT_EQ(formatName(2), "");
    EXPECT_EQ(formatName(-1), "");
}

}  // namespace
}  // namespace qelvo
