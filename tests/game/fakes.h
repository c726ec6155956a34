#pragma once

// Scripted stand-ins for the game's services; they live here, never in the product.

#include "game/services.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <initializer_list>
#include <vector>

namespace qelvo::testing {

class ScriptedRandom : public RandomSource {
public:
    ScriptedRandom() = default;
    ScriptedRandom(std::initializer_list<double> values) : values_(values) {}

    void add(std::initializer_list<double> values)
    {
        values_.insert(values_.end(), values);
    }
    std::size_t remaining() const { return values_.size() - next_; }

    double next() override
    {
        if (next_ < values_.size()) {
            return values_[next_++];
        }
        if (overdrawn_++ == 0) {
            ADD_FAILURE() << "more random draws taken than scripted";
        }
        // Changing values, so that a redraw loop still ends.
        return static_cast<double>(overdrawn_ % 9) / 9.0;
    }

private:
    std::vector<double> values_;
    std::size_t next_ = 0;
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

// The draw that floor(R × count) turns into index.
constexpr double drawFor(int index, int count)
{
    return (index + 0.5) / count;
}
constexpr double magnitudeDraw(int magnitude)
{
    return drawFor(magnitude - 1, 9);
}
constexpr double signDraw(int value)
{
    return value < 0 ? drawFor(0, 2) : drawFor(1, 2);
}

}  // namespace qelvo::testing
