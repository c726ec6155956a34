// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "game/services.h"
#include "shared/run_values.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qelvo {

// x² + coefficient·x + constant = (x + signA·a)(x + signB·b)
struct Question {
    std::int16_t a = 1;
    std::int16_t b = 1;
    std::int16_t signA = 1;
    std::int16_t signB = 1;
    std::int16_t coefficient = 2;
    std::int16_t constant = 1;

    friend bool operator==(const Question&, const Question&) = default;
};

Question draw(QuestionFormat format, RandomSource& random);

// Every divisor pair of the constant with both signs, in groups of four: i, q, -i, -q.
std::vector<std::int16_t> answerValues(const Question& question);

// The problem as shown, e.g. "  ｘ   + 5ｘ + 6"; the exponent 2 is drawn separately, after
// the character ProblemExponentAfter (from 0), the first "ｘ".
std::string problemText(const Question& question);
inline constexpr int ProblemExponentAfter = 2;

}  // namespace qelvo
