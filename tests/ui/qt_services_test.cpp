// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The Qt adapters of the game's services, and the Japanese face and texts of start-up.

#include "ui/fonts.h"
#include "ui/qt_services.h"
#include "ui/window_look.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFontInfo>
#include <QPushButton>

#include <cstdint>
#include <limits>
#include <set>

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

TEST(ClockRandomSourceTest, MapsDrawsOntoTheHalfOpenUnitInterval)
{
    EXPECT_EQ(ClockRandomSource::unitInterval(0), 0.0);
    const double largest =
        ClockRandomSource::unitInterval(std::numeric_limits<std::uint64_t>::max());
    EXPECT_LT(largest, 1.0);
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
        sourcesDiffer = sourcesDiffer || value != second.next();
    }
    EXPECT_GT(seen.size(), 990u);
    EXPECT_TRUE(sourcesDiffer) << "both sources were seeded alike";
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
