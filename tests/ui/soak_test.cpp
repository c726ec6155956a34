// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A thousand games through the real windows: the main window with a scripted random source,
// every question answered through its answer buttons or left to time out, and the real ranking
// window shown at each end and answered from a zero-delay timer while it is open. In the
// sanitizer build any fault aborts the run; the live heap must stay flat after a warm-up.

#include "game/quiz_game.h"
#include "shared/texts.h"
#include "support/forms_support.h"
#include "support/game_rig.h"
#include "support/ranking_support.h"
#include "support/widgets.h"
#include "ui/child_windows.h"
#include "ui/main_window.h"
#include "ui/qt_services.h"
#include "ui/ranking_window.h"

#include <gtest/gtest.h>
#include <malloc.h>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <string>
#include <utility>

// Present only under AddressSanitizer, whose count of live heap bytes it returns.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes() __attribute__((weak));

namespace qelvo::test {
namespace {

constexpr int GameCount = 1000;
// Caches of fonts, glyphs and styles fill during the first games; growth is counted after them.
constexpr int WarmUpGames = 100;
// About 90 kB grow over the 900 games counted (glibc's count; the sanitizer's stays within
// 20 kB). One widget left behind per game would pass this.
constexpr long MaxHeapGrowthKb = 512;
constexpr int PointsPerQuickAnswer = CountdownStart;  // answered before the first tick
constexpr int TicksToTimeOut = CountdownStart + 1;

// Factor values of the questions, taken in turn: the magnitudes differ as format 0 needs; there
// are negative constants, a coefficient of -1 whose 1 is left out, and 8 and 9, whose 72 fills
// all 24 answer buttons.
constexpr std::array<std::pair<int, int>, 7> Factors = {
    {{2, 3}, {-1, 6}, {8, 9}, {-4, -7}, {5, -6}, {1, -2}, {9, -3}}};

enum class Move { Right, Wrong, TimeOut };

// Every game has wrong answers; some have a time-out inside, and some end by one.
Move moveFor(int game, int question)
{
    if (question == 4 && game % 25 == 0) {
        return Move::TimeOut;
    }
    if (question == 2 && game % 10 == 0) {
        return Move::TimeOut;
    }
    return (game + question) % 4 == 0 ? Move::Wrong : Move::Right;
}

struct MemoryUse {
    long residentKb = 0;
    long liveHeapKb = 0;
};

long residentKb()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::stol(line.substr(6));
        }
    }
    return -1;
}

// Bytes handed out by malloc and not yet freed. The resident size is no measure of a leak: it
// moves with the load of the machine (pages of the libraries evicted and read back while other
// programs run) and, under AddressSanitizer, with the sanitizer's quarantine of freed memory and
// its store of allocation stacks, which only grows. The sanitizer replaces malloc and keeps its
// own count; otherwise glibc's count of chunks in use, including those mapped on their own.
long liveHeapKb()
{
    if (__sanitizer_get_current_allocated_bytes != nullptr) {
        return static_cast<long>(__sanitizer_get_current_allocated_bytes() / 1024);
    }
    const struct mallinfo2 heap = ::mallinfo2();
    return static_cast<long>((heap.uordblks + heap.hblkhd) / 1024);
}

MemoryUse memoryUse()
{
    return {residentKb(), liveHeapKb()};
}

class SoakTest : public testing::Test, protected GameRig {
protected:
    void SetUp() override
    {
        windows.setMainWindow(&form);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    }

    // Plays game `number` and checks its total; answers the ranking window at its end.
    void playGame(int number)
    {
        for (int q = 0; q < QuestionsPerGame; ++q) {
            const auto [first, second] = factorsOf(number, q);
            random.addQuestion(0, first, second);
        }
        QTest::mouseClick(named<QPushButton>(form, QStringLiteral("Command1")), Qt::LeftButton);
        int expectedTotal = 0;
        for (int q = 0; q < QuestionsPerGame - 1; ++q) {
            expectedTotal += playQuestion(number, q);
        }
        actInModal([this, number] { answerRankingWindow(number); },
                   [&] { expectedTotal += playQuestion(number, QuestionsPerGame - 1); });
        EXPECT_EQ(named<QPushButton>(form, QStringLiteral("tokutenyo"))->text(),
                  QString::fromStdString(NumberText(expectedTotal)))
            << "game " << number;
        bestTotal = std::max(bestTotal, expectedTotal);
        const bool endedByAnswer = moveFor(number, QuestionsPerGame - 1) != Move::TimeOut;
        EXPECT_EQ(restartMessages(), endedByAnswer ? 1 : 0) << "game " << number;
        // The fakes keep what they were asked; a thousand games of that is not the program's.
        messages.shown.clear();
        log.clear();
    }

    static std::pair<int, int> factorsOf(int number, int question)
    {
        return Factors[static_cast<std::size_t>(number * QuestionsPerGame + question) %
                       Factors.size()];
    }

    // Returns the points the move should score.
    int playQuestion(int number, int question)
    {
        const auto [first, second] = factorsOf(number, question);
        switch (moveFor(number, question)) {
        case Move::TimeOut:
            fireTicks(timer, TicksToTimeOut);
            return 0;
        case Move::Wrong:
            clickPair(first, -second);
            return 0;
        case Move::Right:
            clickPair(first, second);
            return PointsPerQuickAnswer;
        }
        return 0;
    }

    void clickPair(int firstValue, int secondValue)
    {
        const int firstButton = buttonShowing(firstValue, -1);
        const int secondButton = buttonShowing(secondValue, firstButton);
        ASSERT_GE(firstButton, 0);
        ASSERT_GE(secondButton, 0);
        QTest::mouseClick(answerButton(firstButton), Qt::LeftButton);
        QTest::mouseClick(answerButton(secondButton), Qt::LeftButton);
    }

    // The first shown slot with the value other than `except`; its value comes from the game.
    int buttonShowing(int value, int except) const
    {
        const auto& slots = game.display().slots;
        for (int i = 0; i < AnswerSlotCount; ++i) {
            const AnswerSlot& slot = slots[static_cast<std::size_t>(i)];
            if (i != except && slot.visible && slot.value == value) {
                return i;
            }
        }
        ADD_FAILURE() << "no answer button shows " << value;
        return -1;
    }

    QPushButton* answerButton(int i) const
    {
        return named<QPushButton>(form, QStringLiteral("kotae_%1").arg(i));
    }

    // A name for a placed result, else the back button.
    void answerRankingWindow(int number)
    {
        auto* ranking = qobject_cast<RankingWindow*>(QApplication::activeModalWidget());
        if (ranking == nullptr) {
            ADD_FAILURE() << "game " << number << " ended without the ranking window";
            return;
        }
        ++rankingWindowsShown;
        settle(windows.rankFileJobs());
        auto* nameBox = named<QLineEdit>(*ranking, QStringLiteral("Text1"));
        if (nameBox->isVisible()) {
            QTest::keyClicks(nameBox, QStringLiteral("soak%1").arg(number % 100));
            QTest::keyClick(nameBox, Qt::Key_Return);
        } else {
            QTest::mouseClick(named<QPushButton>(*ranking, QStringLiteral("Command1")),
                              Qt::LeftButton);
        }
        settle(windows.rankFileJobs());
    }

    int restartMessages() const
    {
        int count = 0;
        for (const ShownMessage& message : messages.shown) {
            count += message.title == QStringLiteral("再スタート") ? 1 : 0;
        }
        return count;
    }

    TempRankFile rankFile;
    ChildWindows windows{run, messages, [&] { return std::optional(rankFile.path()); }, beeper};
    MainWindow form{game, timer, messages, windows};

    int bestTotal = 0;
    int rankingWindowsShown = 0;
};

TEST_F(SoakTest, AThousandGamesKeepTheWindowsWorkingAndTheHeapFlat)
{
    const auto started = std::chrono::steady_clock::now();
    MemoryUse warm;
    for (int number = 0; number < GameCount && !HasFailure(); ++number) {
        playGame(number);
        if (number + 1 == WarmUpGames) {
            warm = memoryUse();
        }
    }
    const MemoryUse last = memoryUse();
    const long residentGrowthKb = last.residentKb - warm.residentKb;
    const long heapGrowthKb = last.liveHeapKb - warm.liveHeapKb;
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - started)
            .count();
    std::cout << "soak: " << GameCount << " games in " << seconds << " s; after game "
              << WarmUpGames << " live heap " << warm.liveHeapKb << " kB, VmRSS " << warm.residentKb
              << " kB; growth to game " << GameCount << ": live heap " << heapGrowthKb
              << " kB, VmRSS " << residentGrowthKb << " kB" << std::endl;
    RecordProperty("live_heap_growth_kb", static_cast<int>(heapGrowthKb));
    RecordProperty("vmrss_growth_kb", static_cast<int>(residentGrowthKb));

    EXPECT_EQ(rankingWindowsShown, GameCount);
    EXPECT_GT(warm.liveHeapKb, 0);
    EXPECT_LT(heapGrowthKb, MaxHeapGrowthKb);
    // The best five of format 0 ends up holding the best total under a name.
    ASSERT_EQ(rankFile.bytes().size(), 900);
    const QByteArray best = rankFile.record(1);
    EXPECT_TRUE(best.startsWith("soak")) << best.toStdString();
    EXPECT_EQ(static_cast<unsigned char>(best[10]) | static_cast<unsigned char>(best[11]) << 8,
              bestTotal);
}

// Each opening of the list draws a new ranking window; the style's cache of drawn buttons must
// not gain entries for each of them.
TEST_F(SoakTest, OpeningTheListAgainAndAgainKeepsMemoryFlat)
{
    constexpr int WarmUp = 50;
    constexpr int Openings = 400;
    constexpr long MaxListGrowthKb = 512;  // an opening that kept 2 kB would pass 800
    const auto openAndClose = [this] {
        windows.showList(0);
        RankingWindow* list = findWindow<RankingWindow>();
        ASSERT_NE(list, nullptr);
        // The events of the showing and the list's loading run as they would for a player.
        settle(windows.rankFileJobs());
        list->grab();
        list->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    for (int i = 0; i < WarmUp; ++i) {
        openAndClose();
    }
    const MemoryUse first = memoryUse();
    for (int i = 0; i < Openings && !HasFailure(); ++i) {
        openAndClose();
    }
    const MemoryUse last = memoryUse();
    const long growthKb = last.liveHeapKb - first.liveHeapKb;
    std::cout << "list openings: growth over " << Openings << " of them " << growthKb << " kB"
              << std::endl;
    RecordProperty("list_growth_kb", static_cast<int>(growthKb));
    EXPECT_LT(growthKb, MaxListGrowthKb);
}

}  // namespace
}  // namespace qelvo::test
