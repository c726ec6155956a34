// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The scale the program starts at on screens of a classroom: the asked one when the main window
// fits with its frame, else the largest smaller one in steps of 0.05, never below the size the
// layout has at 96 dpi.

#include "app/window_fit.h"
#include "ui/window_look.h"

#include <gtest/gtest.h>

#include <optional>

namespace qelvo {
namespace {

// The main window without its frame: 597 × 477 client pixels and a menu bar.
constexpr double Width = 597;
constexpr double Height = 477 + 22;

TEST(WindowFitTest, LargestScaleUpToTheAskedOneThatFits)
{
    const struct {
        double asked, ratio, screenWidth, screenHeight;
        std::optional<double> expected;
    } cases[] = {
        {2.0, 1.0, 1920, 1080, std::nullopt},  // (1080 - 48) / 499 = 2.07
        {2.0, 1.0, 1280, 1024, 1.95},          // height: 976 / 499 = 1.956
        {2.0, 1.0, 1280, 800, 1.5},            // 752 / 499 = 1.507
        {2.0, 1.0, 1024, 768, 1.4},            // 720 / 499 = 1.443, in steps of 0.05
        {1.5, 1.0, 1280, 800, std::nullopt},
        {1.0, 1.0, 1024, 768, std::nullopt},
        {1.0, 1.0, 640, 480, std::nullopt},  // never smaller than the layout at 96 dpi
        {2.0, 1.0, 640, 480, 1.0},
        {1.0, 2.0, 1280, 800, 0.7},    // a 2× platform: (800 - 96) / 998 = 0.705
        {3.0, 1.0, 2560, 1440, 2.75},  // 1392 / 499 = 2.79
    };
    for (const auto& c : cases) {
        const ScaleFit fit{c.asked, c.ratio, Width, Height, c.screenWidth, c.screenHeight};
        const std::optional<double> chosen = smallerScaleThatFits(fit);
        ASSERT_EQ(chosen.has_value(), c.expected.has_value())
            << c.asked << " on " << c.screenWidth << "x" << c.screenHeight;
        if (chosen && *chosen > 1.0 / c.ratio) {
            EXPECT_NEAR(*chosen, *c.expected, 1e-9) << c.screenWidth << "x" << c.screenHeight;
            // The window, frame included, then lies on the screen.
            EXPECT_LE(Height * c.ratio * *chosen + FrameAllowance.height() * c.ratio,
                      c.screenHeight);
        }
    }
}

}  // namespace
}  // namespace qelvo
