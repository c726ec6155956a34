// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "game/quiz_game.h"

#include "fakes/game_services.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace qelvo {
namespace {

using test::magnitudeDraw;
using test::signDraw;

// Follows the problem text in the row of a timed-out question: blanks in place of the two chosen
// factors, then the mark that a wrong answer gets too.
const std::string TimeOutTail = "                        ×";

// Runs the real game on scripted draws, a recording timer and a counting beeper. No time passes by
// itself: a test calls tick() to move the countdown and clicks buttons by the value they show.
class QuizGameTest : public ::testing::Test {
protected:
    QuizGameTest()
    {
        // Records the timer's state at the moment of the event, so that tests can tell a timer
        // stopped before the event from one stopped after it.
        game.setGameEndedHandler([this](const GameEnded& event) {
            ended.push_back(event);
            timerRunningAtEnd = timer.running || game.display().timerRunning;
            timerCallsAtEnd = timer.calls.size();
        });
        game.initialize();
    }

    // The draws of a format-0 question whose factor values are u and w.
    void script(int u, int w)
    {
        // The magnitudes of u and w must differ. With equal ones the game would draw the second
        // magnitude again and take the sign draw for it.
        random.add(
            {magnitudeDraw(std::abs(u)), signDraw(u), magnitudeDraw(std::abs(w)), signDraw(w)});
    }

    // Index of the visible slot showing value; occurrence picks among equal captions.
    int slotOf(int value, int occurrence = 0) const
    {
        const auto& slots = game.display().slots;
        for (int i = 0; i < AnswerSlotCount; ++i) {
            const AnswerSlot& slot = slots[static_cast<std::size_t>(i)];
            // The decrement is reached only for a visible slot with the right value, so occurrence
            // 1 skips one match and returns the next.
            if (slot.visible && slot.value == value && occurrence-- == 0) {
                return i;
            }
        }
        ADD_FAILURE() << "no button shows " << value;
        // The game ignores a click on -1, so a missing button shows up as the failure above rather
        // than as a crash.
        return -1;
    }

    // Looks the slot up at the time of the click, because the buttons change with the question.
    void click(int value) { game.answerClicked(slotOf(value)); }
    // The second click judges the pair and, before the fifth question, draws the next one, so its
    // draws must be scripted beforehand.
    void answer(int u, int w)
    {
        click(u);
        click(w);
    }
    // Ten ticks take the countdown from 10 to 0 with the question still open; the eleventh times
    // it out.
    void ticks(int count)
    {
        for (int i = 0; i < count; ++i) {
            game.tick();
        }
    }
    // Starts a game of x² + 5x + 6 and answers each question before question number at once.
    void reachQuestion(int number)
    {
        // Questions are drawn as they come up: the first by start(), the others by the answers.
        // Hence number scripts but one answer fewer.
        for (int i = 0; i < number; ++i) {
            script(2, 3);
        }
        game.start(format);
        for (int i = 1; i < number; ++i) {
            answer(2, 3);
        }
    }
    int underlinedCount() const
    {
        int count = 0;
        for (const AnswerSlot& slot : game.display().slots) {
            count += slot.underlined ? 1 : 0;
        }
        return count;
    }
    const DisplayState& shown() const { return game.display(); }
    const std::string& row(int index) const
    {
        return shown().rows[static_cast<std::size_t>(index)].text;
    }

    // A test that needs format 1 sets this before it starts the game.
    QuestionFormat format = 0;
    test::ScriptedRandom random;
    test::FakeTimer timer;
    test::CountingBeeper beeper;
    // Declared after the three services because it is constructed from them, and members are
    // initialized in declaration order.
    QuizGame game{random, timer, beeper};
    std::vector<GameEnded> ended;
    // Starts as true so that a check for a stopped timer fails if the handler was not called.
    bool timerRunningAtEnd = true;
    std::size_t timerCallsAtEnd = 0;
};

TEST_F(QuizGameTest, InitializeStopsTheTimerAndKeepsTheWindowCaptions)
{
    EXPECT_EQ(timer.calls, std::vector<int>{0});
    EXPECT_FALSE(shown().timerRunning);
    EXPECT_EQ(shown().countdownText, "点");
    EXPECT_EQ(shown().questionNumberText, "番  号");
    EXPECT_EQ(shown().problemText, "問題の表示欄！");
    EXPECT_EQ(shown().totalText, "得点");
    EXPECT_FALSE(shown().problemExponentShown);
    for (const ResultRow& r : shown().rows) {
        EXPECT_FALSE(r.exponentShown);
    }
    for (const AnswerSlot& slot : shown().slots) {
        EXPECT_FALSE(slot.visible);
    }
}

TEST_F(QuizGameTest, StartShowsTheFirstQuestionAndItsButtons)
{
    script(2, 3);
    game.start(format);

    EXPECT_EQ(shown().countdownText, "10");
    EXPECT_EQ(shown().questionNumberText, "第 1問");
    EXPECT_EQ(shown().problemText, "  ｘ   + 5ｘ + 6");
    EXPECT_TRUE(shown().problemExponentShown);
    EXPECT_EQ(shown().totalText, " 0");
    // The groups for 6 are 1, 6 and 2, 3 with their negatives. Captions are padded to two
    // characters, and the slots after these eight stay hidden and empty.
    const std::vector<std::string> captions = {" 1", " 6", "-1", "-6", " 2", " 3", "-2", "-3"};
    for (std::size_t i = 0; i < shown().slots.size(); ++i) {
        const AnswerSlot& slot = shown().slots[i];
        EXPECT_EQ(slot.visible, i < captions.size()) << i;
        EXPECT_EQ(slot.caption, i < captions.size() ? captions[i] : "") << i;
        EXPECT_FALSE(slot.underlined) << i;
    }
    EXPECT_EQ(timer.calls, (std::vector<int>{0, 2000}));
    EXPECT_TRUE(shown().timerRunning);
}

// Takes the five questions through different endings: right at 8, wrong, timed out, right at 10,
// right at 0. The total is 8 + 0 + 0 + 10 + 0 = 18.
TEST_F(QuizGameTest, WholeGameOfAnswersAndATimeOut)
{
    script(2, 3);
    script(2, 3);
    script(-2, 3);
    script(4, -7);
    script(1, 2);
    game.start(format);

    ticks(2);
    EXPECT_EQ(shown().countdownText, " 8");
    click(2);
    EXPECT_TRUE(shown().slots[static_cast<std::size_t>(slotOf(2))].underlined);
    click(3);
    EXPECT_EQ(row(0), "  ｘ   + 5ｘ + 6  =  (x + 2)(x + 3)      ○");
    EXPECT_TRUE(shown().rows[0].exponentShown);
    EXPECT_EQ(shown().totalText, " 8");
    EXPECT_EQ(beeper.count, 1);
    EXPECT_EQ(shown().questionNumberText, "第 2問");
    EXPECT_EQ(underlinedCount(), 0);

    answer(6, -1);  // the right sum, the wrong product
    EXPECT_EQ(row(1), "  ｘ   + 5ｘ + 6  =  (x + 6)(x - 1)      ×");
    EXPECT_EQ(shown().totalText, " 8");
    EXPECT_EQ(beeper.count, 2);

    EXPECT_EQ(shown().problemText, "  ｘ   + ｘ - 6");
    for (const char* text : {" 9", " 8", " 7", " 6", " 5", " 4", " 3", " 2", " 1", " 0"}) {
        game.tick();
        EXPECT_EQ(shown().countdownText, text);
    }
    // At 0 the question is still open: no beep and no row yet.
    EXPECT_EQ(beeper.count, 2);
    EXPECT_TRUE(row(2).empty());
    game.tick();
    EXPECT_EQ(row(2), "  ｘ   + ｘ - 6" + TimeOutTail);
    EXPECT_TRUE(shown().rows[2].exponentShown);
    EXPECT_EQ(beeper.count, 3);
    EXPECT_EQ(shown().totalText, " 8");
    EXPECT_EQ(shown().questionNumberText, "第 4問");
    EXPECT_EQ(shown().countdownText, "10");

    // Clicked in the opposite order to the script. Either order is right, and the row shows the
    // factors as they were clicked.
    answer(-7, 4);
    EXPECT_EQ(row(3), "  ｘ   - 3ｘ - 28  =  (x - 7)(x + 4)      ○");
    EXPECT_EQ(shown().totalText, " 18");

    ticks(10);
    EXPECT_TRUE(ended.empty());
    // A right answer at countdown 0 earns its circle but no points, so the total stays 18.
    answer(2, 1);
    EXPECT_EQ(row(4), "  ｘ   + 3ｘ + 2  =  (x + 2)(x + 1)      ○");
    EXPECT_EQ(shown().totalText, " 18");
    // One beep for each finished question, whether right, wrong or timed out.
    EXPECT_EQ(beeper.count, 5);

    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0].finalScore, 18);
    EXPECT_TRUE(ended[0].byAnswer);
    EXPECT_FALSE(timerRunningAtEnd);
    // Each question starts the timer and its end stops it; the leading 0 comes from initialize().
    EXPECT_EQ(timer.calls, (std::vector<int>{0, 2000, 0, 2000, 0, 2000, 0, 2000, 0, 2000, 0}));
    // No timer call follows the event, so a handler finds the timer already stopped.
    EXPECT_EQ(timerCallsAtEnd, timer.calls.size());
    EXPECT_TRUE(game.finished());
    EXPECT_EQ(shown().questionNumberText, "第 5問");
    EXPECT_TRUE(shown().slots[0].visible);
    EXPECT_EQ(random.remaining(), 0u);
}

TEST_F(QuizGameTest, TimeOutOfTheFifthQuestionEndsTheGameNotByAnswer)
{
    reachQuestion(5);
    ASSERT_TRUE(ended.empty());
    EXPECT_EQ(shown().questionNumberText, "第 5問");

    ticks(11);
    EXPECT_EQ(row(4), "  ｘ   + 5ｘ + 6" + TimeOutTail);
    ASSERT_EQ(ended.size(), 1u);
    // Four answers at the full countdown give 4 * 10; the time-out adds nothing.
    EXPECT_EQ(ended[0].finalScore, 40);
    EXPECT_FALSE(ended[0].byAnswer);
    EXPECT_FALSE(timerRunningAtEnd);
    EXPECT_EQ(timerCallsAtEnd, timer.calls.size());
}

// Without the guard a click pair after the end would rewrite row 5, add its points again and
// end the game a second time; a stray tick would time the fifth question out again.
TEST_F(QuizGameTest, ClicksAndTicksAfterTheEndChangeNothing)
{
    reachQuestion(5);
    click(2);  // a first choice left pending when the fifth question times out
    ticks(11);
    ASSERT_EQ(ended.size(), 1u);
    // A copy, since shown() returns a reference to the state that the following clicks could
    // change.
    const DisplayState before = shown();

    // With the 2 still pending, this would complete a correct pair if the game still listened.
    click(3);
    click(-2);
    click(-3);
    game.tick();

    EXPECT_EQ(ended.size(), 1u);
    EXPECT_EQ(beeper.count, 5);
    EXPECT_EQ(shown().totalText, before.totalText);
    EXPECT_EQ(shown().countdownText, before.countdownText);
    EXPECT_EQ(row(4), before.rows[4].text);
    // The pending 2 keeps its underline after the end.
    EXPECT_EQ(underlinedCount(), 1);
}

TEST_F(QuizGameTest, ClickingTheSameButtonTwiceTakesTheChoiceBack)
{
    script(2, 3);
    game.start(format);
    click(2);
    click(2);
    EXPECT_EQ(underlinedCount(), 0);
    EXPECT_TRUE(row(0).empty());
    EXPECT_EQ(beeper.count, 0);
    EXPECT_EQ(shown().questionNumberText, "第 1問");

    // Scripted this late because the second question is drawn only when the pair below is
    // complete.
    script(2, 3);
    click(3);  // a new first choice
    EXPECT_EQ(underlinedCount(), 1);
    click(2);
    // The row begins with 3, which shows that the 2 taken back no longer counts as the first
    // choice.
    EXPECT_EQ(row(0), "  ｘ   + 5ｘ + 6  =  (x + 3)(x + 2)      ○");
    EXPECT_EQ(shown().totalText, " 10");
}

TEST_F(QuizGameTest, ClicksOutsideTheShownButtonsAreIgnored)
{
    script(2, 3);  // eight buttons
    script(2, 3);
    game.start(format);
    // The eight shown buttons have indexes 0 to 7, so 8 is the first hidden one, while -1 is no
    // index at all.
    for (const int button : {-1, 24, 8, 23}) {
        game.answerClicked(button);
    }
    EXPECT_EQ(underlinedCount(), 0);
    click(2);
    click(3);  // still judged as the second click of a pair
    EXPECT_EQ(row(0), "  ｘ   + 5ｘ + 6  =  (x + 2)(x + 3)      ○");
}

TEST_F(QuizGameTest, TheTwoEqualButtonsOfASquareAreAValidPair)
{
    format = 1;
    // The draws give 3 and 5, then 0.1 forces a square, so the factors become 3 and 3.
    random.add({magnitudeDraw(3), signDraw(1), magnitudeDraw(5), signDraw(1), 0.1, 0.5});
    random.add({magnitudeDraw(1), signDraw(1), magnitudeDraw(2), signDraw(1), 0.5, 0.5});
    game.start(format);
    EXPECT_EQ(shown().problemText, "  ｘ   + 6ｘ + 9");

    // Two different slots with the same caption; clicking one of them twice would take the choice
    // back.
    game.answerClicked(slotOf(3, 0));
    game.answerClicked(slotOf(3, 1));
    EXPECT_EQ(row(0), "  ｘ   + 6ｘ + 9  =  (x + 3)(x + 3)      ○");
    EXPECT_EQ(shown().totalText, " 10");
}

TEST_F(QuizGameTest, StartDuringAGameBeginsAgainAtTheFirstQuestion)
{
    script(2, 3);
    script(2, 3);
    script(2, 3);
    game.start(format);
    answer(2, 3);
    answer(6, -1);
    ticks(3);
    // Leaves a first choice pending, which the restart must forget along with the rows, the total
    // and the countdown.
    click(2);

    script(4, -7);
    script(2, 3);
    game.start(format);
    for (const ResultRow& r : shown().rows) {
        EXPECT_TRUE(r.text.empty());
        EXPECT_FALSE(r.exponentShown);
    }
    EXPECT_EQ(shown().totalText, " 0");
    EXPECT_EQ(shown().questionNumberText, "第 1問");
    EXPECT_EQ(shown().countdownText, "10");
    EXPECT_EQ(shown().problemText, "  ｘ   - 3ｘ - 28");
    EXPECT_EQ(underlinedCount(), 0);
    // Restarted, not stopped: the new question's first tick comes a full period later.
    ASSERT_GE(timer.calls.size(), 2u);
    EXPECT_EQ(timer.calls.back(), 2000);
    EXPECT_EQ(timer.calls[timer.calls.size() - 2], 2000);

    // The 4 counts as a first click, so nothing of the pending 2 is left.
    answer(4, -7);
    EXPECT_EQ(row(0), "  ｘ   - 3ｘ - 28  =  (x + 4)(x - 7)      ○");
    EXPECT_EQ(shown().totalText, " 10");
    EXPECT_TRUE(ended.empty());
}

TEST_F(QuizGameTest, StopTimerOnlyStopsTheCountdown)
{
    script(2, 3);
    game.start(format);
    game.tick();
    game.stopCountdown();
    EXPECT_EQ(timer.calls.back(), 0);
    EXPECT_FALSE(shown().timerRunning);

    // A tick that arrives after the stop is ignored: the countdown stays at 9 and the question
    // stays open.
    game.tick();
    EXPECT_EQ(shown().countdownText, " 9");
    EXPECT_EQ(shown().problemText, "  ｘ   + 5ｘ + 6");
    EXPECT_TRUE(shown().slots[0].visible);
}

// TEST_P needs the parameter interface, added here to the fixture shared with the other tests.
class PointsTest : public QuizGameTest, public ::testing::WithParamInterface<int> {};

TEST_P(PointsTest, ACorrectAnswerScoresTheCountdownAtTheSecondClick)
{
    const int tickCount = GetParam();
    script(2, 3);
    script(2, 3);
    game.start(format);
    // The first click comes at countdown 10, so scoring by it would give 10 points in all the
    // cases.
    click(3);
    ticks(tickCount);
    click(2);
    EXPECT_EQ(game.total(), 10 - tickCount);
    EXPECT_EQ(shown().totalText, " " + std::to_string(10 - tickCount));
}

// Ten ticks is the last moment before the time-out and scores 0.
INSTANTIATE_TEST_SUITE_P(Ticks, PointsTest, ::testing::Values(0, 1, 5, 9, 10));

}  // namespace
}  // namespace qelvo
