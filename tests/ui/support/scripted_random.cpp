#include "support/scripted_random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace qelvo::test {

namespace {

// The middle of the interval that floor(R × 9) + 1 maps to the magnitude.
double magnitudeDraw(int value)
{
    return (std::abs(value) - 0.5) / 9.0;
}

// floor(R × 2) is 1 for a positive sign, 0 for a negative one.
double signDraw(int value)
{
    return value > 0 ? 0.75 : 0.25;
}

}  // namespace

void ScriptedRandom::push(std::initializer_list<double> values)
{
    values_.insert(values_.end(), values);
}

void ScriptedRandom::pushQuestion(QuestionFormat format, int first, int second)
{
    push({magnitudeDraw(first), signDraw(first), magnitudeDraw(second), signDraw(second)});
    if (format == 1) {
        push({0.5, 0.5});  // neither below 0.3 (square) nor above 0.8 (difference of squares)
    }
}

double ScriptedRandom::next()
{
    if (!values_.empty()) {
        const double value = values_.front();
        values_.pop_front();
        return value;
    }
    if (fallbackDraws_++ == 0) {
        ADD_FAILURE() << "the game drew more random values than the test lined up";
    }
    // Keeps changing, so a redraw loop of the game still ends.
    return std::fmod(0.37 * fallbackDraws_, 1.0);
}

}  // namespace qelvo::test
