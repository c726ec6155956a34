#pragma once

// A random source that returns the values a test lines up, so each question is known.

#include "game/services.h"
#include "shared/run_values.h"

#include <cstddef>
#include <deque>
#include <initializer_list>

namespace qelvo::test {

class ScriptedRandom : public RandomSource {
public:
    void push(std::initializer_list<double> values);

    // The draws that give a question with the factor values `first` and `second` (each ±1..9;
    // in format 0 their magnitudes must differ), and in format 1 neither square nor difference
    // of squares forced.
    void pushQuestion(QuestionFormat format, int first, int second);

    double next() override;

    std::size_t remaining() const { return values_.size(); }

private:
    std::deque<double> values_;
    int fallbackDraws_ = 0;
};

}  // namespace qelvo::test
