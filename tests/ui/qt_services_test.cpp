// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The Qt adapters of the game's timer, and the Japanese face and texts of start-up.

#include "ui/fonts.h"
#include "ui/qt_services.h"
#include "ui/window_look.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFontInfo>
#include <QPushButton>

namespace qelvo::test {
namespace {

TEST(QtTimerTest, RunsPreciselyAtTheGivenPeriodUntilStopped)
{
    QtTimer timer;
    EXPECT_FALSE(timer.qtTimer().isActive());
    timer.start(2000);
    EXPECT_TRUE(timer.qtTimer().isActive());
    EXPECT_FALSE(timer.qtTimer().isSingleShot());
    EXPECT_EQ(timer.qtTimer().interval(), 2000);
    // A coarse timer could move each tick by 100 ms and a time-out by more than a second.
    EXPECT_EQ(timer.qtTimer().timerType(), Qt::PreciseTimer);
    timer.stop();
    EXPECT_FALSE(timer.qtTimer().isActive());

    timer.start(2000);
    timer.start(0);  // a period of 0 stops the timer
    EXPECT_FALSE(timer.qtTimer().isActive());
}

TEST(JapaneseFaceTest, RequestedFamilyIsDrawnWithAnInstalledJapaneseFace)
{
    // installJapaneseFace() ran in the test's main(), as in the program's.
    // The drawn family is not installed here, so the windows ask for its metric twin directly,
    // and anything asking for the drawn family by name is given the same face.
    EXPECT_EQ(uiFont(13.5).family(), QStringLiteral("IPAPGothic"));
    EXPECT_EQ(QFontInfo(uiFont(13.5)).family(), QStringLiteral("IPAPGothic"));
    EXPECT_EQ(QFontInfo(QFont(UiFontFamily)).family(), QStringLiteral("IPAPGothic"));
    EXPECT_EQ(QApplication::font().family(), QStringLiteral("IPAPGothic"));
}

TEST(JapaneseTranslationTest, StandardButtonsReadInJapanese)
{
    ASSERT_TRUE(installJapaneseTranslation(*qApp));
    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Ok)->text(), QStringLiteral("OK"));
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("キャンセル"));
}

}  // namespace
}  // namespace qelvo::test
