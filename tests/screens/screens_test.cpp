// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fakes/game_services.h"
#include "screens/grid_focus.h"
#include "screens/help_table.h"
#include "screens/main_screen.h"
#include "screens/main_table.h"
#include "screens/spoken_text.h"
#include "screens/twips.h"
#include "screens/window_table.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace qelvo {
namespace {

// Questions answered at once, side windows that record, in memory.
class RecordingMessages : public Messages {
public:
    // Records the message, lets the test look at the world while the box is open, and then either
    // answers within the call or keeps the callback in `pending`. The hook has to run before the
    // answer, because the answer may start a new game and change what the hook looks at.
    void show(const Message& message, Answered answered) override
    {
        shown.push_back(message);
        if (whileShowing) {
            whileShowing();
        }
        if (answerAtOnce) {
            answered(confirm);
        } else {
            pending = std::move(answered);
        }
    }
    std::vector<Message> shown;
    // Runs for each message while it is set, so a test whose hook refers to its own locals must
    // clear it before they go out of scope.
    std::function<void()> whileShowing;
    bool answerAtOnce = true;
    bool confirm = true;
    // Holds a callback only when `answerAtOnce` is false.
    Answered pending;
};

// Counts or lists what the main screen opens, so that a test can check which window was asked for
// and with what format or result.
class RecordingSideWindows : public SideWindows {
public:
    void showHelp() override { ++helps; }
    void showList(QuestionFormat format) override { lists.push_back(format); }
    void showResult(const RankingView& view, std::function<void()> closed) override
    {
        results.push_back(view);
        // The result window is over as soon as it is shown, so whatever the main screen does after
        // it, such as the restart message, has already happened when showResult returns.
        closed();
    }
    void closeAll() override { ++closedAll; }
    int helps = 0;
    int closedAll = 0;
    std::vector<QuestionFormat> lists;
    std::vector<RankingView> results;
};

// A name that is not in the state gives a text no caption has, which makes the failure readable
// and avoids a null pointer.
std::string caption(const ScreenState& state, const std::string& name)
{
    const ElementState* element = find(state, name);
    return element != nullptr ? element->caption : "<none " + name + ">";
}

// A table holds one row for a whole array of controls; elements() spreads it into single elements,
// each with its number in the name and its own box.
TEST(WindowTables, ElementsHaveResolvedNamesAndBoxes)
{
    const std::vector<Element> main = elements(mainWindowTable());
    // Five arrays of three or rows adding up to the same make 15, with 12 more and the 24 answer
    // buttons: 51 elements in all.
    ASSERT_EQ(main.size(), 5u * 3 + 12 + AnswerSlotCount);
    const auto at = [&](const std::string& name) {
        for (const Element& element : main) {
            if (element.name == name) {
                return element.box;
            }
        }
        // Returned for an unknown name; no expected box has negative sides, so a misspelt name
        // fails the comparison.
        return TwipsBox{-1, -1, -1, -1};
    };
    // The step is 360 twips, so number 4 stands at 120 + 1440 = 1560.
    EXPECT_EQ(at("sikiyo_4"), (TwipsBox{480, 120 + 4 * 360, 6495, 375}));
    EXPECT_EQ(at("kotae_0"), (TwipsBox{360, 600, 1095, 375}));
    EXPECT_EQ(at("kotae_13"), (TwipsBox{4440, 600, 1095, 375})) << "second block, second column";
    // A block has 12 buttons in two columns of six rows. Number 23 is the twelfth of the second
    // block, which puts it in the second column of row 5, at 600 + 2400 = 3000.
    EXPECT_EQ(at("kotae_23"), (TwipsBox{4440, 600 + 5 * 480, 1095, 375}));
    EXPECT_EQ(at("Command1"), (TwipsBox{120, 4560, 1935, 735}));

    const std::vector<Element> ranking = elements(rankingWindowTable());
    std::vector<std::string> names;
    // Elements 3 to 8 are the first two places with three elements each; other elements come
    // before them.
    for (std::size_t i = 3; i < 9; ++i) {
        names.push_back(ranking[i].name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"jyun_0", "namae_0", "jikan_0", "jyun_1", "namae_1",
                                               "jikan_1"}))
        << "a place's rank, name and score are read together";
    EXPECT_EQ(tabOrder(rankingWindowTable()),
              (std::vector<std::string>{"Text1", "Command1", "Command2"}));
    // Start comes first, then the 24 answers at 1 to 24, and the list button right after them at
    // 25.
    const std::vector<std::string> mainTabs = tabOrder(mainWindowTable());
    EXPECT_EQ(mainTabs.front(), "Command1");
    EXPECT_EQ(mainTabs[1], "kotae_0");
    EXPECT_EQ(mainTabs[AnswerSlotCount + 1], "tokutenyo");
}

// A fixed caption's exponent follows the character its row names, which is an x.
TEST(WindowTables, FixedExponentsFollowAnX)
{
    for (const WindowTable* table : {&mainWindowTable(), &helpWindowTable()}) {
        for (const ControlRow* row : table->controls) {
            // A negative value marks a caption without an exponent.
            if (row->exponentAfter < 0) {
                continue;
            }
            SCOPED_TRACE(row->name);
            const std::string spoken = spokenWithSquare(row->caption, row->exponentAfter);
            // Captions use either the narrow or the full-width x, so both count.
            const bool afterX =
                spoken.find("x²") != std::string::npos || spoken.find("ｘ²") != std::string::npos;
            EXPECT_TRUE(afterX) << spoken;
        }
    }
}

// A row is refused when it sets something that has no effect by itself. Text colour and bold are
// refused alone in a and b, while f has both and is accepted because it also gives a background
// and a point size.
TEST(WindowTables, RowsThatCannotBeHonouredAreRefused)
{
    EXPECT_FALSE(isHonoured({.name = "a", .text = 0xFF0000}));
    EXPECT_FALSE(isHonoured({.name = "b", .bold = true}));
    EXPECT_FALSE(isHonoured({.name = "c", .italic = true}));
    EXPECT_FALSE(isHonoured({.name = "d", .exponentAfter = 2}));
    EXPECT_FALSE(isHonoured({.name = "e", .count = 3}));
    EXPECT_TRUE(isHonoured({.name = "f", .points = 12, .bold = true, .back = 0, .text = 0}));
}

// Events arrive by element name; the screens find the element of a row from it.
TEST(WindowTables, ElementNamesLeadBackToTheirIndex)
{
    // The index is found only for a name the table itself would produce. 24 is past the last
    // answer, 03 has a leading zero no element name has, and a row that is an array needs a
    // number. The start button is a single control, so its plain name gives 0 and a numbered one
    // gives nothing.
    const struct {
        const ControlRow& row;
        const char* element;
        std::optional<int> index;
    } cases[] = {
        {main_table::AnswerButtons, "kotae_0", 0},
        {main_table::AnswerButtons, "kotae_23", 23},
        {main_table::AnswerButtons, "kotae_24", std::nullopt},
        {main_table::AnswerButtons, "kotae_", std::nullopt},
        {main_table::AnswerButtons, "kotae_03", std::nullopt},
        {main_table::AnswerButtons, "kotae", std::nullopt},
        {main_table::StartButton, "Command1", 0},
        {main_table::StartButton, "Command1_0", std::nullopt},
        {main_table::StartButton, "Command3", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(elementIndex(c.row, c.element), c.index) << c.element;
    }
}

// A pixel is 15 twips. 950 / 15 is 63.3 and gives 63; the halfway point lies between 7 and 8, and
// again between 22 and 23, so these pairs fall on either side of it.
TEST(Twips, RoundToTheNearestPixel)
{
    EXPECT_EQ(px(950), 63);
    EXPECT_EQ(px(8), 1);
    EXPECT_EQ(px(7), 0);
    EXPECT_EQ(px(15), 1);
    EXPECT_EQ(px(22), 1);
    EXPECT_EQ(px(23), 2);
}

TEST(SpokenText, SquareAfterItsCharacterAndBlanksReadAsOne)
{
    // The blanks the drawn caption leaves for the raised 2 would be noise when read aloud. They
    // shrink to one, those in front go, and the square is put directly after the x.
    EXPECT_EQ(spokenWithSquare("  ｘ   + 5ｘ + 6", ProblemExponentAfter), "ｘ² + 5ｘ + 6");
    // The position counts characters from 0, not bytes: wide blank, blank, a, blank, blank, then ｘ
    // at 5. In UTF-8 the wide blank takes three bytes, so byte 5 would be a blank. The wide blank
    // in front is dropped like an ordinary one.
    EXPECT_EQ(spokenWithSquare("　 a  ｘ", 5), "a ｘ²");
}

// A fixed caption with an exponent of its own is read with its square too (the help's example).
TEST(SpokenText, FixedCaptionsWithAnExponentAreReadWithTheirSquare)
{
    // Goes by way of elements() and drawnState(), so it checks what a window really hands to the
    // reader and not just the function that builds the text.
    for (const WindowTable* table : {&mainWindowTable(), &helpWindowTable()}) {
        for (const Element& element : elements(*table)) {
            if (element.row->exponentAfter < 0) {
                continue;
            }
            const std::string spoken = drawnState(element).spoken;
            EXPECT_TRUE(spoken.find("x²") != std::string::npos ||
                        spoken.find("ｘ²") != std::string::npos)
                << element.name << ": " << spoken;
        }
    }
}

class MainScreenTest : public testing::Test {
protected:
    ScreenState state() const { return screen.state(); }
    // Lines up a question (x+a)(x+b) for the game to draw. Questions have to be scripted before
    // the click that starts a game or brings the next one.
    void script(QuestionFormat format, int a, int b) { random.addQuestion(format, a, b); }

    test::ScriptedRandom random;
    test::FakeTimer timer;
    test::CountingBeeper beeper;
    QuizGame game{random, timer, beeper};
    RecordingMessages messages;
    RecordingSideWindows sides;
    int closeRequests = 0;
    // The null pointer means no ranking files are exchanged. The lambda counts requests to close,
    // because the main screen only asks for it and does not close itself.
    MainScreen screen{game, messages, sides, nullptr, [this] { ++closeRequests; }};
};

// Before the first game the labels show the captions of the table, and answers and exponent are
// hidden. Format 0 is the one checked in the menu.
TEST_F(MainScreenTest, OpensIdleWithTheDrawnCaptions)
{
    const ScreenState s = state();
    EXPECT_EQ(caption(s, "tokuten"), "点");
    EXPECT_EQ(caption(s, "mondai"), "問題の表示欄！");
    EXPECT_EQ(caption(s, "Command3"), "出題：(x+a)(x+b)");
    EXPECT_FALSE(find(s, "kotae_0")->shown);
    EXPECT_FALSE(find(s, "nijyo")->shown);
    EXPECT_TRUE(find(s, "en_0")->checked);
    EXPECT_FALSE(find(s, "en_1")->checked);
    EXPECT_EQ(find(s, "Label1")->exponentAfter, 2);
    EXPECT_EQ(find(s, "Label1")->spoken, "x²+(a+b)x+ab=(x+a)(x+b)");
    EXPECT_EQ(find(s, "tokuten")->description, "この問題の点数");
}

TEST_F(MainScreenTest, QuestionShowsItsProblemWithTheSquareAndTheChosenAnswer)
{
    script(0, 2, 3);
    screen.click("Command1");
    // A single choice does not answer the question: it is underlined and described as chosen, and
    // the number stays at question 1.
    screen.click("kotae_0");
    const ScreenState s = state();
    // 2 + 3 = 5 is the coefficient and 2 × 3 = 6 the constant. The caption leaves room for the
    // exponent after the first ｘ, which is drawn apart from it.
    EXPECT_EQ(caption(s, "mondai"), "  ｘ   + 5ｘ + 6");
    EXPECT_EQ(find(s, "mondai")->exponentAfter, ProblemExponentAfter);
    EXPECT_EQ(find(s, "mondai")->spoken, "ｘ² + 5ｘ + 6");
    EXPECT_TRUE(find(s, "nijyo")->shown);
    EXPECT_TRUE(find(s, "kotae_0")->underline);
    EXPECT_EQ(find(s, "kotae_0")->description, "選択中");
    EXPECT_EQ(caption(s, "monbang"), "第 1問");
}

// Button and menu lead to the same change: a message, and after its OK a new game in the chosen
// format. Picking the format already checked does neither.
TEST_F(MainScreenTest, FormatChangesByButtonAndMenu)
{
    const struct {
        const char* what;
        std::vector<const char*> clicks;
        // One box for each change, so none for the item already checked.
        std::size_t messages;
        QuestionFormat chosen;
    } cases[] = {
        {"button toggles", {"Command3"}, 1, 1},
        {"button twice returns", {"Command3", "Command3"}, 2, 0},
        {"menu picks", {"en_1"}, 1, 1},
        {"the checked item does nothing", {"en_0"}, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingMessages boxes;
        RecordingSideWindows windows;
        test::ScriptedRandom draws;
        QuizGame quiz{draws, timer, beeper};
        // A screen of its own for each case, since the chosen format is kept between clicks and
        // the next case expects to begin at 0.
        MainScreen main{quiz, boxes, windows, nullptr, {}};
        for (int i = 0; i < 3; ++i) {
            // Both formats are scripted, as the cases start games in either of them.
            draws.addQuestion(0, 2, 3);
            draws.addQuestion(1, 2, 3);
        }
        for (const char* element : c.clicks) {
            main.click(element);
        }
        EXPECT_EQ(boxes.shown.size(), c.messages);
        EXPECT_EQ(main.chosenFormat(), c.chosen);
        const ScreenState s = main.state();
        EXPECT_EQ(find(s, "en_1")->checked, c.chosen == 1);
        if (c.messages > 0) {
            EXPECT_EQ(boxes.shown.back().title, "式の形の変更");
            // The box was answered within show(), so the new game is already running here.
            EXPECT_EQ(quiz.format(), c.chosen) << "the game starts after OK";
            EXPECT_EQ(caption(s, "monbang"), "第 1問");
        } else {
            EXPECT_EQ(caption(s, "monbang"), "番  号") << "no game started";
        }
    }
}

TEST_F(MainScreenTest, ButtonStopsTheCountdownBeforeItsMessageAndTheMenuDoesNot)
{
    // Each game's draws in the format it is started in.
    for (const int format : {0, 1, 0, 0, 1, 0}) {
        // Each of the two cases starts three games: Command1 in format 0, the change to format 1
        // and the return to 0. That gives 0, 1, 0 twice.
        script(static_cast<QuestionFormat>(format), 2, 3);
    }
    for (const char* element : {"Command3", "en_1"}) {
        SCOPED_TRACE(element);
        screen.click("Command1");
        bool runningUnderMessage = false;
        // Looks at the countdown while the box is open; after the click a new game runs in both
        // cases, and the difference would be gone.
        messages.whileShowing = [&] { runningUnderMessage = game.display().timerRunning; };
        screen.click(element);
        // The literal is turned into a string so that the texts are compared and not the pointers.
        EXPECT_EQ(runningUnderMessage, std::string(element) == "en_1");
        // The hook refers to a local of this pass, and the click below shows another message that
        // would call it.
        messages.whileShowing = nullptr;
        screen.click("en_0");  // back to format 0 for the next case
    }
}

TEST_F(MainScreenTest, EndedGameShowsItsResultInItsFormatAndTheRestartMessageAfterAnAnswer)
{
    for (int i = 0; i < QuestionsPerGame; ++i) {
        script(0, 2, 3);
    }
    screen.click("Command1");
    for (int i = 0; i < QuestionsPerGame; ++i) {
        // The values 2 and 3 are the first answer and the one after -2, -3 in the list.
        for (int slot = 0; slot < AnswerSlotCount; ++slot) {
            // The display is read anew for each slot because a click can bring the next question.
            // The five questions are alike, so once 2 and 3 have both been clicked, the remaining
            // slots of the pass hold neither and the next question is left alone until the next
            // pass.
            const AnswerSlot& answer = game.display().slots[static_cast<std::size_t>(slot)];
            if (answer.visible && (answer.value == 2 || answer.value == 3)) {
                screen.click("kotae_" + std::to_string(slot));
            }
        }
    }
    ASSERT_EQ(sides.results.size(), 1u);
    // Five right answers at 10 points make 50, and false says that this is a game's result and not
    // a list to view.
    EXPECT_EQ(sides.results[0], (RankingView{0, 50, false}));
    // The recording side window closes at once, so the restart message has already been shown.
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].title, "再スタート");
    EXPECT_EQ(messages.shown[0].text, "再スタートは，\r「スタート」ボタンをクリック!!");
}

TEST_F(MainScreenTest, ListHelpAndQuit)
{
    // The question for the game that the change to format 1 starts.
    script(1, 2, 3);
    screen.click("Command3");
    screen.click("tokutenyo");
    screen.click("m5c");
    screen.click("m1d");
    EXPECT_EQ(sides.lists, std::vector<QuestionFormat>{1}) << "the list of the chosen format";
    EXPECT_EQ(sides.helps, 1);
    // The quit item only asks to be closed; the side windows and the countdown end with closed().
    EXPECT_EQ(closeRequests, 1);
    // Called by hand, since the lambda here just counts. The format change left a game running, so
    // the stopped countdown is the work of this call.
    screen.closed();
    EXPECT_EQ(sides.closedAll, 1);
    EXPECT_FALSE(game.display().timerRunning);
}

// ---- keyboard focus ----

// Eleven ticks time a question out.
constexpr const char* TimeOut = "time-out";

// The focus must move when the button it was on may have gone or lost its meaning, and must stay
// otherwise, so as not to pull a keyboard user away from the button being used. focusMoves counts
// the requests and tells a new move to kotae_0 from a focus that was there already.
TEST_F(MainScreenTest, FocusGoesToEachNewQuestionsFirstAnswerAndToStartAtTheEnd)
{
    const struct {
        const char* what;
        std::vector<std::string> events;
        QuestionFormat format;  // the games' format
        std::string focus;
        bool movedByTheLastEvent;
    } cases[] = {
        {"an idle window waits on start", {}, 0, "Command1", false},
        {"start leaves the start button", {"Command1"}, 0, "kotae_0", true},
        {"start from the menu", {"m1a"}, 0, "kotae_0", true},
        {"a first choice keeps it", {"Command1", "kotae_5"}, 0, "kotae_0", false},
        // Question 2 has four answers: the focused eighth one disappears.
        {"an answer's next question takes it again",
         {"Command1", "kotae_6", "kotae_7"},
         0,
         "kotae_0",
         true},
        {"a time-out's next question too", {"Command1", TimeOut}, 0, "kotae_0", true},
        {"a countdown step does not", {"Command1", "tick"}, 0, "kotae_0", false},
        {"a format change starts with the first answer", {"Command3"}, 1, "kotae_0", true},
        {"an answered game ends on start",
         {"Command1", "kotae_0", "kotae_1", TimeOut, TimeOut, TimeOut, "kotae_0", "kotae_1"},
         0,
         "Command1",
         true},
        {"a timed-out game too",
         {"Command1", TimeOut, TimeOut, TimeOut, TimeOut, TimeOut},
         0,
         "Command1",
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingMessages boxes;
        RecordingSideWindows windows;
        test::ScriptedRandom draws;
        QuizGame quiz{draws, timer, beeper};
        MainScreen main{quiz, boxes, windows, nullptr, {}};
        for (int i = 0; i < QuestionsPerGame; ++i) {
            // Question 2 is 1 and 5. The constant 5 has only 1, 5, -1 and -5 as divisors, so four
            // answers are shown; the other questions have the constant 6 and eight answers.
            draws.addQuestion(c.format, i == 1 ? 1 : 2, i == 1 ? 5 : 3);
        }
        // Set here too for the case without events, where no move may be counted.
        int movesBefore = main.state().focusMoves;
        for (const std::string& event : c.events) {
            // Taken again before each event, so the comparison at the end concerns the last one
            // alone.
            movesBefore = main.state().focusMoves;
            if (event == TimeOut) {
                // Counts from 0 up to and including CountdownStart, one tick more than its value:
                // the last step of the countdown is still time to answer.
                for (int tick = 0; tick <= CountdownStart; ++tick) {
                    main.tick();
                }
            } else if (event == "tick") {
                main.tick();
            } else {
                main.click(event);
            }
        }
        const ScreenState s = main.state();
        EXPECT_EQ(s.focus, c.focus);
        EXPECT_EQ(s.focusMoves != movesBefore, c.movedByTheLastEvent);
    }
}

// The focus on the next question's first answer names only that answer: the reader is told
// how the question ended (with the right answer when the player's was not) and the next one.
TEST_F(MainScreenTest, ReaderIsToldHowEachQuestionEndedAndWhatComesNext)
{
    const auto clickValue = [this](int value) {
        for (int slot = 0; slot < AnswerSlotCount; ++slot) {
            const AnswerSlot& answer = game.display().slots[static_cast<std::size_t>(slot)];
            if (answer.visible && answer.value == value) {
                screen.click("kotae_" + std::to_string(slot));
                // Stops after the click, because a second choice brings new slots in which the
                // same value could turn up again.
                return;
            }
        }
        FAIL() << "no answer " << value;
    };
    script(0, 2, 3);
    script(0, 2, 3);  // the same problem twice in a row is told again
    // The constant is -2 and the coefficient 1, which is read without its number: ｘ² + ｘ - 2.
    script(0, 2, -1);
    script(0, -4, 1);
    script(0, 3, 4);
    const struct {
        const char* what;
        std::function<void()> event;
        const char* told;  // nullptr: nothing new
    } steps[] = {
        {"the first question", [&] { screen.click("Command1"); }, "第 1問 ｘ² + 5ｘ + 6"},
        {"a first choice", [&] { clickValue(2); }, nullptr},
        {"a right answer", [&] { clickValue(3); }, "正解。第 2問 ｘ² + 5ｘ + 6"},
        {"a countdown step", [&] { screen.tick(); }, nullptr},
        {"a wrong answer",
         [&] {
             // 1 × 6 gives the constant 6, but 1 + 6 is 7 and not 5, so a pair with the right
             // product is still wrong.
             clickValue(1);
             clickValue(6);
         },
         "不正解。正しくは (x + 2)(x + 3)。第 3問 ｘ² + ｘ - 2"},
        {"a time-out",
         [&] {
             for (int tick = 0; tick <= CountdownStart; ++tick) {
                 screen.tick();
             }
         },
         "時間切れ。正しくは (x + 2)(x - 1)。第 4問 ｘ² - 3ｘ - 4"},
        {"wrong once more",
         [&] {
             clickValue(-4);
             clickValue(-1);
         },
         "不正解。正しくは (x - 4)(x + 1)。第 5問 ｘ² + 7ｘ + 12"},
        {"the last, with the score",
         [&] {
             // The second right answer of the game; the wrong ones and the time-out gave nothing,
             // so the score is 20.
             clickValue(3);
             clickValue(4);
         },
         "正解。得点 20"},
    };
    // The count rises with each announcement. Without it a text repeated word for word could not
    // be told from no news, and neither could a step that leaves the old text standing.
    int told = state().announcements;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        step.event();
        const ScreenState s = state();
        if (step.told == nullptr) {
            EXPECT_EQ(s.announcements, told);
            continue;
        }
        // Exactly one more: the end of a question and the next problem come as one announcement,
        // so the second part cannot cut off the first.
        EXPECT_EQ(s.announcements, told + 1);
        EXPECT_EQ(s.announcement, step.told);
        told = s.announcements;
    }
}

TEST_F(MainScreenTest, ReaderIsToldTheScoreAfterTheLastQuestion)
{
    for (int i = 0; i < QuestionsPerGame; ++i) {
        script(0, 2, 3);
    }
    screen.click("Command1");
    // Four questions run out of time, which leaves the last one to be answered wrongly, for a
    // score of 0.
    for (int i = 0; i < QuestionsPerGame - 1; ++i) {
        for (int tick = 0; tick <= CountdownStart; ++tick) {
            screen.tick();
        }
    }
    for (const char* slot : {"kotae_0", "kotae_1"}) {  // 1 and 6: wrong
        screen.click(slot);
    }
    EXPECT_EQ(state().announcement, "不正解。正しくは (x + 2)(x + 3)。得点 0");
}

// Answers are numbered along the rows of a block, so Right adds 1 and Down adds 2. From the right
// column of the first block, Right crosses to the same row of the second, from 1 to 12.
TEST_F(MainScreenTest, ArrowKeysMoveThroughTheShownAnswersOnly)
{
    const struct {
        // The number of buttons is that of the constant's divisors with both signs: 6 has four,
        // giving eight; 8 × 9 = 72 has twelve, giving twenty-four.
        int a, b;  // the question: 2, 3 shows eight answers, 8, 9 all twenty-four
        const char* from;
        Arrow arrow;
        std::string to;  // empty: the key is the grid's, but the focus stays
    } cases[] = {
        {2, 3, "kotae_0", Arrow::Right, "kotae_1"},
        {2, 3, "kotae_1", Arrow::Left, "kotae_0"},
        {2, 3, "kotae_0", Arrow::Down, "kotae_2"},
        {2, 3, "kotae_7", Arrow::Up, "kotae_5"},
        {2, 3, "kotae_1", Arrow::Right, ""},  // the right block is hidden
        {2, 3, "kotae_6", Arrow::Down, ""},
        {2, 3, "kotae_0", Arrow::Up, ""},
        {2, 3, "kotae_0", Arrow::Left, ""},
        {8, 9, "kotae_1", Arrow::Right, "kotae_12"},  // across to the second block
        {8, 9, "kotae_12", Arrow::Left, "kotae_1"},
        {8, 9, "kotae_15", Arrow::Down, "kotae_17"},
        {8, 9, "kotae_23", Arrow::Right, ""},
        {8, 9, "kotae_22", Arrow::Down, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " to " + c.to);
        test::ScriptedRandom draws;
        QuizGame quiz{draws, timer, beeper};
        MainScreen main{quiz, messages, sides, nullptr, {}};
        draws.addQuestion(0, c.a, c.b);
        main.click("Command1");
        const ScreenState before = main.state();
        // True says the grid has taken the key, also at its edge where the focus cannot move.
        EXPECT_TRUE(main.arrowKey(c.arrow, c.from));
        const ScreenState after = main.state();
        if (c.to.empty()) {
            // The count is compared, not just the name, so that a needless move to the same button
            // would be noticed.
            EXPECT_EQ(after.focusMoves, before.focusMoves);
        } else {
            EXPECT_EQ(after.focus, c.to);
            EXPECT_NE(after.focusMoves, before.focusMoves);
        }
    }
}

// False leaves the key to whoever else wants it. That holds for a hidden answer, for a control
// outside the grid and for a name without a valid number, and none of them moves the focus.
TEST_F(MainScreenTest, ArrowKeysAreNotTheGridsOffIt)
{
    EXPECT_FALSE(screen.arrowKey(Arrow::Right, "kotae_0")) << "hidden while idle";
    script(0, 2, 3);
    screen.click("Command1");
    // The question 2, 3 shows eight answers, kotae_0 to kotae_7, so 8 is the first hidden one.
    EXPECT_FALSE(screen.arrowKey(Arrow::Right, "kotae_8")) << "hidden in this question";
    EXPECT_FALSE(screen.arrowKey(Arrow::Down, "Command1"));
    EXPECT_FALSE(screen.arrowKey(Arrow::Down, "kotae_x"));
    EXPECT_EQ(state().focus, "kotae_0");
}

TEST(GridFocus, RaggedRowsGoToTheNearestShownColumn)
{
    // Two columns, three rows; the last row has only its left button.
    const std::vector<TwipsBox> boxes = {{0, 0, 10, 10},   {20, 0, 10, 10}, {0, 20, 10, 10},
                                         {20, 20, 10, 10}, {0, 40, 10, 10}, {20, 40, 10, 10}};
    // Hidden are 2, the left button of the middle row, and 5, the right one of the last.
    const bool shown[] = {true, true, false, true, true, false};
    EXPECT_EQ(neighbourInGrid(boxes, shown, 1, Arrow::Down), 3u) << "over the hidden row end";
    // Straight below is the hidden 5, so the key goes to 4, the shown button of that row, although
    // it is in the other column.
    EXPECT_EQ(neighbourInGrid(boxes, shown, 3, Arrow::Down), 4u) << "the closest shown column";
    // Sideways there is no such search: with 2 hidden, nothing else lies to the left in the row,
    // and the key does not change rows.
    EXPECT_EQ(neighbourInGrid(boxes, shown, 3, Arrow::Left), std::nullopt) << "hidden neighbour";
    // The reverse of the way down: 2 above is hidden, so 3 is the nearest in that row.
    EXPECT_EQ(neighbourInGrid(boxes, shown, 4, Arrow::Up), 3u);
}

TEST(MainTable, MenuShortcutsForStartListHelpAndQuit)
{
    std::vector<std::pair<std::string, std::string>> shortcuts;
    for (const MenuRow& menu : mainWindowTable().menus) {
        for (const MenuItemRow& item : menu.items) {
            // An item without a shortcut has an empty text, not a null pointer, so its first
            // character can be read directly.
            if (*item.shortcut != '\0') {
                shortcuts.emplace_back(item.caption, item.shortcut);
            }
        }
    }
    // In menu order; an item given a shortcut anywhere in the menus lengthens this list and has to
    // be added here.
    EXPECT_EQ(shortcuts,
              (std::vector<std::pair<std::string, std::string>>{
                  {"スタート", "Ctrl+N"}, {"一覧", "Ctrl+L"}, {"終了", "Ctrl+Q"}, {"説明", "F1"}}));
}

// The page's keys are the same items' with keys a browser tab leaves to the page: Alt and a
// letter, no two alike, none that Chrome or ChromeOS keeps (Alt+D, E, F; Alt with a digit).
TEST(MainTable, PageKeysPickTheSameItemsWithAltAndALetter)
{
    std::vector<std::pair<std::string, std::string>> pageKeys;
    for (const MenuRow& menu : mainWindowTable().menus) {
        for (const MenuItemRow& item : menu.items) {
            // An item has both keys or neither, so one added for the desktop cannot be forgotten
            // for the page.
            EXPECT_EQ(*item.shortcut == '\0', *item.pageShortcut == '\0') << item.name;
            if (*item.pageShortcut != '\0') {
                pageKeys.emplace_back(item.caption, item.pageShortcut);
            }
        }
    }
    EXPECT_EQ(pageKeys,
              (std::vector<std::pair<std::string, std::string>>{
                  {"スタート", "Alt+S"}, {"一覧", "Alt+L"}, {"終了", "Alt+Q"}, {"説明", "Alt+H"}}));
}

}  // namespace
}  // namespace qelvo
