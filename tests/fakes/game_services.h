// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Scripted stand-ins for the game's services, shared by the game and window tests; they live
// here, never in the product.

#include "game/services.h"
#include "shared/run_values.h"

#include <cstddef>
#include <deque>
#include <initializer_list>
#include <vector>

namespace qelvo::test {

// The draw that floor(R × count) turns into index.
constexpr double drawFor(int index, int count)
{
    return (index + 0.5) / count;
}

// floor(R × 9) + 1 is the magnitude.
constexpr double magnitudeDraw(int magnitude)
{
    return drawFor(magnitude - 1, 9);
}

// floor(R × 2) is 1 for a positive sign, 0 for a negative one.
constexpr double signDraw(int value)
{
    return value < 0 ? drawFor(0, 2) : drawFor(1, 2);
}

// A random source that returns the values a test lines up, so each question is known.
class ScriptedRandom : public RandomSource {
public:
    ScriptedRandom() = default;
    ScriptedRandom(std::initializer_list<double> values) : values_(values) {}

    void add(std::initializer_list<double> values);

    // The draws that give a question with the factor values `first` and `second` (each ±1..9;
    // in format 0 their magnitudes must differ), and in format 1 neither square nor difference
    // of squares forced.
    void addQuestion(QuestionFormat format, int first, int second);

    double next() override;

    std::size_t remaining() const { return values_.size(); }

private:
    std::deque<double> values_;
    int overdrawn_ = 0;
};

// Records every call; a stop is recorded as period 0.
class FakeTimer : public Timer {
public:
    void start(int periodMs) override
    {
        calls.push_back(periodMs);
        running = true;
    }
    void stop() override
    {
        calls.push_back(0);
        running = false;
    }

    std::vector<int> calls;
    bool running = false;
};

class CountingBeeper : public Beeper {
public:
    void beep() override { ++count; }
    int count = 0;
};

}  // namespace qelvo::test
