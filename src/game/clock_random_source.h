// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The random source of a real game, on the desktop and in the page alike.

#include "game/services.h"

#include <cstdint>
#include <random>

namespace qelvo {

// Seeded from the clock when it is made, as every run must draw different questions.
class ClockRandomSource : public RandomSource {
public:
    ClockRandomSource();

    double next() override;

    // The top 53 bits of a draw as a double in [0, 1): every value is exact, 1.0 never comes.
    static double unitInterval(std::uint64_t bits);

private:
    std::mt19937_64 engine_;
};

}  // namespace qelvo
