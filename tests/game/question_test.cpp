// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "game/question.h"

#include "fakes/game_services.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace qelvo {
namespace {

using test::magnitudeDraw;
using test::ScriptedRandom;
using test::signDraw;

// Builds the question that the tests below expect from two signed factor values, without going
// through the code under test: the two magnitudes, their signs as -1 or 1, then the sum and the
// product. Factors -3 and 5 give 3, 5, -1, 1, 2, -15. The callers keep zero out, which would count
// as positive here.
Question fromFactors(int u, int w)
{
    // Brace initialization rejects a narrowing conversion from int, so the computed ints pass
    // through this cast. The largest, 9 * 9 = 81, fits easily.
    const auto n = [](int v) { return static_cast<std::int16_t>(v); };
    return Question{n(std::abs(u)),    n(std::abs(w)), n(u < 0 ? -1 : 1),
                    n(w < 0 ? -1 : 1), n(u + w),       n(u * w)};
}

// Lets expected lists be written as plain ints while keeping the element type that answerValues
// returns, which the vector comparison needs.
std::vector<std::int16_t> values(std::initializer_list<int> list)
{
    std::vector<std::int16_t> result;
    for (const int v : list) {
        result.push_back(static_cast<std::int16_t>(v));
    }
    return result;
}

// Doubles on the wrong side of a threshold that round onto it in single precision.
const double belowPoint3 = std::nextafter(0.3, 0.0);
// 0.8f is about 0.800000012, slightly above the double 0.8. This value lies between them: greater
// than 0.8 in double precision, equal to the threshold once rounded to float.
const double abovePoint8 = std::nextafter(0.8, 1.0);
// Also above the double 0.8, so a comparison made against that constant would wrongly see a
// difference of squares.
const double point8f = static_cast<double>(0.8f);
// The top of the draw range: floor(R × 9) is 8, hence magnitude 9. Rounded to float first, it
// would become 1.0 and give 10.
const double justBelowOne = std::nextafter(1.0, 0.0);

// Checks the premise of the rounding cases below. If it failed, those cases would no longer tell a
// float comparison from a double one.
TEST(DrawTest, ThresholdValuesRoundOntoTheSinglePrecisionConstants)
{
    EXPECT_LT(belowPoint3, 0.3);
    EXPECT_EQ(static_cast<float>(belowPoint3), 0.3f);
    EXPECT_GT(abovePoint8, 0.8);
    EXPECT_EQ(static_cast<float>(abovePoint8), 0.8f);
}

// One scripted run: the draws in the exact order they are taken, and the question they must
// produce.
struct DrawCase {
    const char* name;
    QuestionFormat format;
    std::vector<double> draws;
    Question expected;
};

TEST(DrawTest, TakesTheDrawsInOrderAndBuildsTheQuestion)
{
    // a, signA, b (format 0 repeats it while it equals a), signB, and in format 1 r1, r2.
    const double a3 = magnitudeDraw(3);
    const double minus = signDraw(-1);
    const double b5 = magnitudeDraw(5);
    const double plus = signDraw(1);
    // Only the repeated magnitude costs an extra draw, not its sign: 9, minus, 9, 9, 5, plus gives
    // -9 and 5. In format 1 the second factor is drawn even when it is then replaced: -3 and 5
    // become -3 and -3 for a square, or -3 and 3 for a difference of squares.
    const std::vector<DrawCase> cases = {
        {"format 0", 0, {magnitudeDraw(2), plus, magnitudeDraw(3), plus}, fromFactors(2, 3)},
        {"format 0 negative",
         0,
         {magnitudeDraw(4), minus, magnitudeDraw(7), minus},
         fromFactors(-4, -7)},
        {"format 0 redraws 9 twice",
         0,
         {magnitudeDraw(9), minus, magnitudeDraw(9), magnitudeDraw(9), b5, plus},
         fromFactors(-9, 5)},
        {"format 0 ends of the range",
         0,
         {0.0, 0.0, 0.0, justBelowOne, justBelowOne},
         fromFactors(-1, 9)},
        {"format 1 plain", 1, {a3, minus, b5, plus, 0.5, 0.5}, fromFactors(-3, 5)},
        {"format 1 equal magnitudes drawn",
         1,
         {magnitudeDraw(4), plus, magnitudeDraw(4), plus, 0.5, 0.5},
         fromFactors(4, 4)},
        {"format 1 square", 1, {a3, minus, b5, plus, 0.1, 0.5}, fromFactors(-3, -3)},
        {"format 1 difference of squares", 1, {a3, minus, b5, plus, 0.5, 0.9}, fromFactors(-3, 3)},
        {"format 1 difference overrides square",
         1,
         {a3, plus, b5, minus, 0.1, 0.9},
         fromFactors(3, -3)},
        {"r1 rounding onto 0.3f is no square",
         1,
         {a3, minus, b5, plus, belowPoint3, 0.5},
         fromFactors(-3, 5)},
        {"r1 rounding below 0.3f is a square",
         1,
         {a3, minus, b5, plus, 0.29999997, 0.5},
         fromFactors(-3, -3)},
        {"r2 rounding onto 0.8f is no difference",
         1,
         {a3, minus, b5, plus, 0.5, abovePoint8},
         fromFactors(-3, 5)},
        {"r2 equal to 0.8f is no difference",
         1,
         {a3, minus, b5, plus, 0.5, point8f},
         fromFactors(-3, 5)},
        {"r2 rounding above 0.8f is a difference",
         1,
         {a3, minus, b5, plus, 0.5, 0.80000005},
         fromFactors(-3, 3)},
    };
    for (const DrawCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedRandom random;
        for (const double d : c.draws) {
            random.add({d});
        }
        EXPECT_EQ(draw(c.format, random), c.expected);
        // Catches draws left untaken; ScriptedRandom itself reports a failure when too many are
        // taken. Together they fix the exact number.
        EXPECT_EQ(random.remaining(), 0u);
    }
}

TEST(AnswerValuesTest, EveryPossibleQuestionOffersItsOwnPair)
{
    for (int u = -9; u <= 9; ++u) {
        for (int w = -9; w <= 9; ++w) {
            if (u == 0 || w == 0) {
                continue;
            }
            SCOPED_TRACE("factors " + std::to_string(u) + ", " + std::to_string(w));
            const std::vector<std::int16_t> list = answerValues(fromFactors(u, w));
            ASSERT_FALSE(list.empty());
            // The values come in groups of four: a pair and the same pair negated.
            EXPECT_EQ(list.size() % 4, 0u);
            // The limit is reached by 8 * 9 = 72, whose divisors 1, 2, 3, 4, 6 and 8 give six
            // groups.
            EXPECT_LE(list.size(), 24u);
            for (std::size_t k = 0; k + 1 < list.size(); k += 4) {
                EXPECT_EQ(list[k] * list[k + 1], u * w) << "group " << k / 4;
            }
            const auto first = std::find(list.begin(), list.end(), u);
            ASSERT_NE(first, list.end());
            // Equal factors need two separate entries, so the search skips the one already found.
            // For 3 and 3 the list ends 3, 3, -3, -3 and the second 3 counts.
            const bool secondElsewhere = std::find(first + 1, list.end(), w) != list.end() ||
                                         std::find(list.begin(), first, w) != first;
            EXPECT_TRUE(secondElsewhere);
        }
    }
}

// With constant c, a rising divisor d contributes d, c/d, -d, -c/d. Mirrored pairs are not
// repeated: -12 stops at 3, -4 and does not go on to 4, -3.
TEST(AnswerValuesTest, WorkedExamples)
{
    struct Case {
        int u, w;
        std::vector<std::int16_t> expected;
    };
    const std::vector<Case> cases = {
        {8, 9, values({1, 72, -1, -72, 2, 36, -2, -36, 3, 24, -3, -24,
                       4, 18, -4, -18, 6, 12, -6, -12, 8, 9,  -8, -9})},
        {9, 9, values({1, 81, -1, -81, 3, 27, -3, -27, 9, 9, -9, -9})},
        {3, -4, values({1, -12, -1, 12, 2, -6, -2, 6, 3, -4, -3, 4})},
        {2, -5, values({1, -10, -1, 10, 2, -5, -2, 5})},  // 3 does not divide -10
        {-6, -6,
         values({1, 36, -1, -36, 2, 18, -2, -18, 3, 12, -3, -12, 4, 9, -4, -9, 6, 6, -6, -6})},
        {1, 1, values({1, 1, -1, -1})},
        {1, -1, values({1, -1, -1, 1})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("constant " + std::to_string(c.u * c.w));
        EXPECT_EQ(answerValues(fromFactors(c.u, c.w)), c.expected);
    }
}

// A coefficient of 0 drops the middle term, as 2 and -2 show, and a coefficient of 1 or -1 is
// written without its digit.
TEST(ProblemTextTest, CoefficientAndConstantWithBothSigns)
{
    struct Case {
        int u, w;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {2, -2, "  ｘ   - 4"},        {1, -1, "  ｘ   - 1"},        {-2, 3, "  ｘ   + ｘ - 6"},
        {2, -3, "  ｘ   - ｘ - 6"},   {8, -9, "  ｘ   - ｘ - 72"},  {2, 3, "  ｘ   + 5ｘ + 6"},
        {-2, -3, "  ｘ   - 5ｘ + 6"}, {-3, 8, "  ｘ   + 5ｘ - 24"}, {-9, -9, "  ｘ   - 18ｘ + 81"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(problemText(fromFactors(c.u, c.w)), c.expected);
    }
}

}  // namespace
}  // namespace qelvo
