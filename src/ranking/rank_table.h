// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "shared/run_values.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace qelvo {

struct RankEntry {
    std::string name;  // UTF-8
    std::int16_t score = 0;

    friend bool operator==(const RankEntry&, const RankEntry&) = default;
};

inline constexpr int RankTableSize = 75;
// Slots 0..10 come from the file; the rest are only ever written, blank and 0.
inline constexpr int LoadedSlotCount = 11;
inline constexpr int BestFiveSize = 5;

// Slots 5f .. 5f+4 are the best five of format f, best first.
using RankTable = std::array<RankEntry, RankTableSize>;

// The first slot of the format's best five, or nothing when the table has no room for that format.
inline std::optional<int> bestFiveFirstSlot(QuestionFormat format)
{
    const int first = BestFiveSize * format;
    if (format < 0 || first + BestFiveSize > RankTableSize) {
        return std::nullopt;
    }
    return first;
}

}  // namespace qelvo
