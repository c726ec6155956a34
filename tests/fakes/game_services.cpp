// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fakes/game_services.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace qelvo::test {

void ScriptedRandom::add(std::initializer_list<double> values)
{
    values_.insert(values_.end(), values);
}

void ScriptedRandom::addQuestion(QuestionFormat format, int first, int second)
{
    add({magnitudeDraw(std::abs(first)), signDraw(first), magnitudeDraw(std::abs(second)),
         signDraw(second)});
    if (format == 1) {
        add({0.5, 0.5});  // neither below 0.3 (square) nor above 0.8 (difference of squares)
    }
}

double ScriptedRandom::next()
{
    if (!values_.empty()) {
        const double value = values_.front();
        values_.pop_front();
        return value;
    }
    if (overdrawn_++ == 0) {
        ADD_FAILURE() << "more random draws taken than scripted";
    }
    // Changing values, so that a redraw loop of the game still ends.
    return static_cast<double>(overdrawn_ % 9) / 9.0;
}

}  // namespace qelvo::test
