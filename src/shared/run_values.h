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

// The values shared by the game and the ranking for the whole run. The app owns the one
// instance and hands it to both sides by reference, so every test starts from a clean one.
struct RunValues {
    QuestionFormat CurrentFormat = 0;
    // Score of the game just finished; 0 means the ranking is only being viewed.
    std::int16_t FinalScore = 0;
    // Set when the result being shown missed the best five; cleared with every new FinalScore.
    bool NotRanked = false;
    // Best three scores of this run per format, best first; never stored.
    PersonalBestTable PersonalBest{};
};

}  // namespace qelvo
