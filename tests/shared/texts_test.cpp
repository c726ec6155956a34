// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shared/texts.h"

#include <gtest/gtest.h>

namespace qelvo {
namespace {

// The blank stands where a negative number has its minus, so 6 and -6 would take the same number
// of characters.
TEST(Texts, NumberTextHasBlankBeforeNonNegativeNumbers)
{
    EXPECT_EQ(NumberText(0), " 0");
    EXPECT_EQ(NumberText(10), " 10");
    EXPECT_EQ(NumberText(37), " 37");
    EXPECT_EQ(NumberText(-6), "-6");
    EXPECT_EQ(NumberText(-81), "-81");
}

TEST(Texts, PlainNumberHasNoLeadingBlank)
{
    EXPECT_EQ(PlainNumber(0), "0");
    EXPECT_EQ(PlainNumber(25), "25");
    EXPECT_EQ(PlainNumber(-3), "-3");
}

// The sign comes with a blank before it and without digits, so the number itself must be added
// separately.
TEST(Texts, SignTextTreatsZeroAsPlus)
{
    EXPECT_EQ(SignText(-1), " -");
    EXPECT_EQ(SignText(0), " +");
    EXPECT_EQ(SignText(1), " +");
}

// Formats outside 0 and 1 give an empty name on either side of the range.
TEST(Texts, FormatNames)
{
    EXPECT_EQ(formatName(0), "(x+a)(x+b)");
    EXPECT_EQ(formatName(1), "すべて");
    EXPECT_EQ(formatName(2), "");
    EXPECT_EQ(formatName(-1), "");
}

}  // namespace
}  // namespace qelvo
