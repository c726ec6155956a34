// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The shared window helpers: twips, colours that stay on the widget they are given, placement.

#include "ui/window_look.h"

#include <gtest/gtest.h>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace qelvo::test {
namespace {

TEST(WindowLookTest, BoxesInTwipsRoundToTheNearestPixel)
{
    EXPECT_EQ(twipsRect(120, 2040, 2655, 2415), QRect(8, 136, 177, 161));
}

TEST(WindowLookTest, ColoursOfAFrameDoNotLeakIntoItsButtons)
{
    QGroupBox frame;
    auto* button = new QPushButton(&frame);
    const QColor standardButton = button->palette().color(QPalette::Button);
    setColours(&frame, QColor("#FF8000"), QColor("#0000C0"));

    EXPECT_EQ(frame.palette().color(frame.backgroundRole()), QColor("#FF8000"));
    EXPECT_EQ(frame.palette().color(frame.foregroundRole()), QColor("#0000C0"));
    EXPECT_EQ(button->palette().color(QPalette::Button), standardButton);
    EXPECT_NE(button->palette().color(QPalette::ButtonText), QColor("#0000C0"));

    setColours(button, QColor("#80FF80"));
    EXPECT_EQ(button->palette().color(button->backgroundRole()), QColor("#80FF80"));
    EXPECT_EQ(button->backgroundRole(), QPalette::Button);
}

TEST(WindowLookTest, WindowOpensAtItsStoredPlaceOrAsCloseAsTheScreenAllows)
{
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    const struct {
        int leftTwips, topTwips;
        QPoint expected;
    } cases[] = {
        {495, 1005, available.topLeft() + QPoint(33, 67)},
        // Until it is shown, a window keeps room for the frame the window manager will add.
        {15 * 5000, 15 * 5000,
         available.bottomRight() -
             QPoint(299 + FrameAllowance.width(), 199 + FrameAllowance.height())},
        {-1500, -1500, available.topLeft()},
    };
    for (const auto& c : cases) {
        QWidget window;
        window.resize(300, 200);
        placeOnPrimaryScreen(&window, c.leftTwips, c.topTwips);
        EXPECT_EQ(window.pos(), c.expected) << c.leftTwips << ", " << c.topTwips;
    }
}

}  // namespace
}  // namespace qelvo::test
