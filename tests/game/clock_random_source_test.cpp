// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "game/clock_random_source.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <set>

namespace qelvo {
namespace {

// Checks that 64-bit draws map to doubles from 0 up to, but not including, 1, and that two sources
// made one after the other give different sequences.
TEST(ClockRandomSourceTest, MapsDrawsOntoTheHalfOpenUnitInterval)
{
    EXPECT_EQ(ClockRandomSource::unitInterval(0), 0.0);
    const double largest =
        ClockRandomSource::unitInterval(std::numeric_limits<std::uint64_t>::max());
    EXPECT_LT(largest, 1.0);
    // This is the largest double below 1, so even the highest draw does not round up to 1.
    EXPECT_EQ(largest, 1.0 - 0x1p-53);
    EXPECT_EQ(ClockRandomSource::unitInterval(std::uint64_t{1} << 63), 0.5);
}

TEST(ClockRandomSourceTest, DrawsDifferentValuesInEveryRun)
{
    ClockRandomSource first;
    ClockRandomSource second;
    std::set<double> seen;
    bool sourcesDiffer = false;
    for (int i = 0; i < 1000; ++i) {
        const double value = first.next();
        ASSERT_GE(value, 0.0);
        ASSERT_LT(value, 1.0);
        seen.insert(value);
        // Once a difference is found, the || skips second.next(), so the second source is drawn no
        // further.
        sourcesDiffer = sourcesDiffer || value != second.next();
    }
    EXPECT_GT(seen.size(), 990u);
    EXPECT_TRUE(sourcesDiffer) << "both sources were seeded alike";
}

}  // namespace
}  // namespace qelvo
