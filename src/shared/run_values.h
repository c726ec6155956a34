// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>
#include <cstdint>

namespace qelvo {

// 0 is "(x+a)(x+b)", 1 is "すべて"; see FormatNames.
using QuestionFormat = std::int16_t;

inline constexpr int UsedFormatCount = 2;
// The personal best table is indexed by format 0..15, of which only two are used.
inline constexpr int PersonalBestFormats = 16;
inline constexpr int PersonalBestPlaces = 3;

using PersonalBestTable =
    std::array<std::array<std::int16_t, PersonalBestPlaces>, PersonalBestFormats>;

// What outlives a game for the whole run. The app owns the one instance and hands it to the
// ranking by reference, so every test starts from a clean one.
struct RunValues {
    // Best three scores of this run per format, best first; never stored.
    PersonalBestTable PersonalBest{};
};

}  // namespace qelvo
