// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "game/question.h"

#include "shared/texts.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace qelvo {

namespace {

// Makes the factoring problems of the quiz. draw() picks two signed factors and stores them with
// their sum and product; problemText() writes these two out, and answerValues() lists numbers to
// choose the factors from. Randomness comes only from the caller's source, so the order of the
// draws decides which question a given sequence yields.
constexpr int MaxMagnitude = 9;
// Format 1 compares its draws in single precision, so the thresholds are floats as well.
constexpr float SquareBelow = 0.3f;
constexpr float DifferenceAbove = 0.8f;

// floor(R × count), kept inside 0..count-1: R × 9 rounds up to 9.0 for R just below 1.
int drawIndex(RandomSource& random, int count)
{
    const double scaled = std::floor(random.next() * count);
    return std::clamp(static_cast<int>(scaled), 0, count - 1);
}

// Gives 1 to 9, never 0, so the constant of a drawn question is never 0 either.
std::int16_t drawMagnitude(RandomSource& random)
{
    return static_cast<std::int16_t>(drawIndex(random, MaxMagnitude) + 1);
}

std::int16_t drawSign(RandomSource& random)
{
    return drawIndex(random, 2) == 1 ? std::int16_t{1} : std::int16_t{-1};
}

// Division rounding towards minus infinity, as the divisor test of a negative constant needs.
int floorDivide(int numerator, int denominator)
{
    // C++ cuts towards zero: -7 / 2 is -3, inexact and with differing signs, so the result becomes
    // -4.
    const int quotient = numerator / denominator;
    const bool inexact = quotient * denominator != numerator;
    return inexact && ((numerator < 0) != (denominator < 0)) ? quotient - 1 : quotient;
}

int signOf(int n)
{
    return n < 0 ? -1 : 1;
}

}  // namespace

Question draw(QuestionFormat format, RandomSource& random)
{
    Question question;
    question.a = drawMagnitude(random);
    question.signA = drawSign(random);
    if (format == 0) {
        // Only b is drawn again, until the magnitudes differ, so format 0 yields no squares and no
        // differences of squares.
        do {
            question.b = drawMagnitude(random);
        } while (question.b == question.a);
        question.signB = drawSign(random);
    } else {
        question.b = drawMagnitude(random);
        question.signB = drawSign(random);
        // Two separate draws, and the later one wins: with a = 3 and signA = 1, draws of 0.2 and
        // 0.9 first make (x + 3)(x + 3), then (x + 3)(x - 3).
        if (static_cast<float>(random.next()) < SquareBelow) {
            question.b = question.a;
            question.signB = question.signA;
        }
        if (static_cast<float>(random.next()) > DifferenceAbove) {
            question.b = question.a;
            question.signB = static_cast<std::int16_t>(-question.signA);
        }
    }
    question.coefficient =
        static_cast<std::int16_t>(question.signB * question.b + question.signA * question.a);
    question.constant =
        static_cast<std::int16_t>(question.b * question.a * question.signA * question.signB);
    return question;
}

std::vector<std::int16_t> answerValues(const Question& question)
{
    const int constant = question.constant;
    const int magnitude = std::abs(constant);
    std::vector<std::int16_t> values;
    // Stopping at the root finds each pair once, by its smaller member: -6 gives 1, -6, -1, 6 and
    // 2, -3, -2, 3. A square lists its root twice, 9 ending in 3, 3, -3, -3, so two equal factors
    // can be picked from separate slots.
    for (int i = 1; i * i <= magnitude; ++i) {
        const int q = floorDivide(constant, i);
        if (q * i == constant) {
            for (const int value : {i, q, -i, -q}) {
                values.push_back(static_cast<std::int16_t>(value));
            }
        }
    }
    return values;
}

std::string problemText(const Question& question)
{
    const int coefficient = std::abs(question.coefficient);
    // Two blanks before the x: ProblemExponentAfter.
    std::string text = "  ｘ  ";
    // A coefficient of 0 matches neither branch, so a difference of squares shows no middle term.
    if (coefficient == 1) {
        text += SignText(signOf(question.coefficient));
        text += " ｘ";
    } else if (coefficient > 1) {
        text += SignText(signOf(question.coefficient));
        text += NumberText(coefficient) + "ｘ";
    }
    text += SignText(signOf(question.constant));
    text += NumberText(std::abs(question.constant));
    return text;
}

}  // namespace qelvo
