// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "game/clock_random_source.h"

#include <chrono>

namespace qelvo {

// Seeds a 64-bit Mersenne Twister from the clock's tick count once, then scales each draw to a
// double.
ClockRandomSource::ClockRandomSource()
    : engine_(static_cast<std::uint64_t>(
          std::chrono::high_resolution_clock::now().time_since_epoch().count()))
{
}

double ClockRandomSource::next()
{
    return unitInterval(engine_());
}

double ClockRandomSource::unitInterval(std::uint64_t bits)
{
    constexpr double TwoToMinus53 = 1.0 / 9007199254740992.0;
    // All bits set gives (2^53 - 1) / 2^53, the largest result.
    return static_cast<double>(bits >> 11) * TwoToMinus53;
}

}  // namespace qelvo
