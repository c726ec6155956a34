// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "screens/ranking_screen.h"

#include "held_answers.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qelvo {
namespace {

using FakeStore = test::HeldStore;
using test::HeldMessages;

// Format 0's best five: 30, 25, 20, 15, 10.
LoadedList fiveResults()
{
    // Read and able to save: the ordinary case, from which other tests depart by clearing one flag
    // or both.
    LoadedList list{.table = {}, .read = true, .canSave = true};
    const int scores[] = {30, 25, 20, 15, 10};
    for (int row = 0; row < BestFiveSize; ++row) {
        // Row 0 is the first place, so the scores have to be given from highest to lowest.
        list.table[static_cast<std::size_t>(row)] =
            RankEntry{"P" + std::to_string(row), static_cast<std::int16_t>(scores[row])};
    }
    return list;
}

// The store and the messages hold their callbacks until a test calls them, which lets a test act
// on the window between a request and its answer.
class RankingScreenTest : public testing::Test {
protected:
    // Returns the screen by pointer so that a test can destroy it while an answer is still due.
    // The two lambdas count in the fixture, so the counts run on over the windows a test opens
    // unless it resets them.
    std::unique_ptr<RankingScreen> open(const RankingView& view)
    {
        return std::make_unique<RankingScreen>(
            run, view, store, messages, [this] { ++closes; }, [this] { ++changes; });
    }
    // Opens the window for a game's result of 22, which goes in as third, and gives the list.
    std::unique_ptr<RankingScreen> openResult(const LoadedList& list = fiveResults())
    {
        // Format 0, score 22, not merely viewed. Against 30, 25, 20, 15, 10 the 22 takes row 2,
        // moves 20 and 15 down one row and pushes 10 off the list.
        auto screen = open({0, 22, false});
        // The newest load belongs to the window just opened, also when the test has opened others
        // before.
        store.loads.back()(list);
        return screen;
    }
    std::string caption(const RankingScreen& screen, const std::string& name) const
    {
        // find() points into the state it is given, so the state is kept in a local while the
        // element is read.
        const ScreenState state = screen.state();
        const ElementState* element = find(state, name);
        // A missing element gives a text no caption has, so the comparison fails and names the
        // element instead of reading through a null pointer.
        return element != nullptr ? element->caption : "<none " + name + ">";
    }
    // The element has to exist, as the pointer is not checked here; use it for names that are in
    // the window's table.
    bool shown(const RankingScreen& screen, const std::string& name) const
    {
        const ScreenState state = screen.state();
        return find(state, name)->shown;
    }

    RunValues run;
    FakeStore store;
    HeldMessages messages;
    int closes = 0;
    int changes = 0;
};

// Opening asks the store for the list once. Until it comes, the game's own score is shown, but
// neither the place nor the name field, since the place depends on the list. The focus rests on
// Command1 because Text1 is hidden, and opening by itself reports no change.
TEST_F(RankingScreenTest, WhileLoadingTheListIsEmptyAndNothingIsAsked)
{
    auto screen = open({0, 22, false});
    ASSERT_EQ(store.loads.size(), 1u);
    EXPECT_EQ(caption(*screen, "namae_0"), "");
    EXPECT_EQ(caption(*screen, "jikan_0"), "0");
    EXPECT_FALSE(shown(*screen, "Label6"));
    EXPECT_FALSE(shown(*screen, "Text1"));
    EXPECT_EQ(caption(*screen, "jikan9"), " 22");
    EXPECT_EQ(screen->state().focus, "Command1");
    EXPECT_EQ(changes, 0);
}

// What the list that came makes of the window: the placed row, and the prompt line.
TEST_F(RankingScreenTest, TheListThatCameDecidesThePromptLine)
{
    // Not read, yet able to save; `nowhere` below is the reverse. The two flags decide different
    // things: `read` the wording of the prompt, `canSave` whether a name is asked for.
    LoadedList unread{};
    unread.canSave = true;
    LoadedList nowhere{};
    nowhere.read = true;
    const struct {
        const char* what;
        LoadedList list;
        const char* row0;
        const char* prompt;
        bool asksName;
    } cases[] = {
        {"read", fiveResults(), "P0", " 3番です。名前を入力して下さい。", true},
        // The player's row is offered still: the save places it into what the file holds.
        {"not read", unread, "ここです！", "成績一覧を読み込めませんでした。", true},
        {"no place to keep it", nowhere, "ここです！", "この記録は保存できません。", false},
        {"neither read nor kept", LoadedList{}, "ここです！", "この記録は保存できません。", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh store drops the loads and the callbacks of the previous case's window.
        store = FakeStore{};
        changes = 0;
        auto screen = openResult(c.list);
        EXPECT_EQ(changes, 1);
        // Where no list was read the table is empty, so 22 takes row 0 and the marker stands
        // there; with the five results row 0 stays P0 and the marker goes to row 2.
        EXPECT_EQ(caption(*screen, "namae_0"), c.row0);
        EXPECT_EQ(caption(*screen, "Label6"), c.prompt);
        EXPECT_TRUE(shown(*screen, "Label6"));
        EXPECT_EQ(shown(*screen, "Text1"), c.asksName);
        // The focus goes to the name field when there is one to fill in, otherwise it stays on the
        // button that leaves.
        EXPECT_EQ(screen->state().focus, c.asksName ? "Text1" : "Command1");
        // The personal best takes the result in each case, even when the list was not read or
        // cannot be kept.
        EXPECT_EQ(run.PersonalBest[0][0], 22);
        // Without a fresh record the 22 of this case would still be there and satisfy the check in
        // the next one.
        run = RunValues{};
    }
}

// The prompt line has two uses: asking for a name, and telling of a failed load. A viewed list
// never asks for the name, but still needs the line when nothing could be read, or the empty rows
// would look like an empty list.
TEST_F(RankingScreenTest, AListOnlyViewedThatCouldNotBeReadSaysSo)
{
    auto screen = open({1, 0, true});
    store.loads.at(0)(LoadedList{.table = {}, .read = false, .canSave = true});
    EXPECT_EQ(caption(*screen, "Label6"), "成績一覧を読み込めませんでした。");
    EXPECT_FALSE(shown(*screen, "Text1"));

    auto read = open({1, 0, true});
    store.loads.at(1)(fiveResults());
    EXPECT_FALSE(shown(*read, "Label6"));
}

// A list opened for viewing carries no game's result, whatever score came with it.
TEST_F(RankingScreenTest, AListOnlyViewedShowsNoScoreForThisGame)
{
    // 25 would earn a place among the five results, so the hidden name field shows that the
    // viewing flag outweighs the score.
    auto viewed = open({0, 25, true});
    store.loads.at(0)(fiveResults());
    EXPECT_EQ(caption(*viewed, "jikan9"), " 0");
    EXPECT_FALSE(shown(*viewed, "Text1"));
}

// The marker holds the placed row until there is some name. Text still being composed by the input
// method goes into the row as well, without waiting for it to be committed, and the committed text
// then replaces it.
TEST_F(RankingScreenTest, PlacedRowFollowsTheNameTypedAndComposed)
{
    auto screen = openResult();
    EXPECT_EQ(caption(*screen, "namae_2"), "ここです！");
    EXPECT_EQ(caption(*screen, "jikan_2"), "22");
    // 20 stood in row 2 before the result was placed above it.
    EXPECT_EQ(caption(*screen, "jikan_3"), "20");
    screen->composing("Text1", "やま");
    EXPECT_EQ(caption(*screen, "namae_2"), "やま");
    screen->textChanged("Text1", "Kim");
    EXPECT_EQ(caption(*screen, "namae_2"), "Kim");
    EXPECT_EQ(caption(*screen, "Text1"), "Kim");
}

// Back, Enter and the close control all save a placed result once, with the name typed; the
// window shows that it is saving, takes no second leave, and closes when the save has ended.
TEST_F(RankingScreenTest, EveryWayOfLeavingSavesOnceAndClosesWhenTheSaveEnds)
{
    const std::function<void(RankingScreen&)> leaves[] = {
        [](RankingScreen& s) { s.click("Command1"); },
        [](RankingScreen& s) { s.enter("Text1"); },
        [](RankingScreen& s) { s.closed(); },
    };
    // Each way of leaving is followed by each of the three, itself included, giving nine pairs;
    // the second must not start another save.
    for (const auto& leave : leaves) {
        for (const auto& again : leaves) {
            store = FakeStore{};
            closes = 0;
            auto screen = openResult();
            screen->textChanged("Text1", "Kim");
            leave(*screen);
            again(*screen);
            // Clearing and typing are tried while the save runs. Neither may take effect, since
            // the request has already gone out with the name Kim.
            screen->click("Command2");
            screen->textChanged("Text1", "Lee");
            // The whole vector is compared, so a second request would fail as surely as a wrong
            // name.
            ASSERT_EQ(store.requests, (std::vector<SaveRequest>{{0, 22, "Kim"}}));
            EXPECT_EQ(caption(*screen, "Label6"), "保存しています…");
            EXPECT_FALSE(find(screen->state(), "Text1")->enabled);
            EXPECT_EQ(caption(*screen, "namae_2"), "Kim");
            EXPECT_TRUE(messages.shown.empty()) << "no clear question while saving";
            EXPECT_TRUE(screen->isOpen());
            EXPECT_EQ(closes, 0);

            // The window closes on the store's answer and not on the player's leaving.
            store.saves.at(0)(SaveOutcome::Saved);
            EXPECT_FALSE(screen->isOpen());
            EXPECT_EQ(closes, 1);
        }
    }
}

// The result is saved as soon as the player leaves, but the window closes only when the outcome
// needs no telling or the player has answered the message. Each outcome that is told has its own
// text, because what became of the result differs.
TEST_F(RankingScreenTest, AResultThatMissedTheSharedListIsToldOnceBeforeTheWindowCloses)
{
    const struct {
        SaveOutcome outcome;
        // Null where nothing is told; the window then closes as soon as the save is answered.
        const char* told;
    } cases[] = {
        {SaveOutcome::Saved, nullptr},
        {SaveOutcome::NoSave, nullptr},
        {SaveOutcome::SavedInUserFolder,
         "みんなの成績一覧に保存できませんでした。\n今回の名前と時間は、あなた用の記録に保存しまし"
         "た。"},
        {SaveOutcome::Failed,
         "成績一覧を保存できませんでした。\n今回の名前と時間は記録されていません。"},
        {SaveOutcome::KeptForNextSave,
         "成績一覧に保存できませんでした。\n今回の名前と時間はこのページを閉じるまで残し、次に"
         "保存できたときに成績一覧に入れます。"},
        {SaveOutcome::KeptForNextSaveStorageFull,
         "端末の保存領域がいっぱいのため、成績一覧に保存できませんでした。\n今回の名前と時間はこ"
         "のページを閉じるまで残し、次に保存できたときに成績一覧に入れます。"},
    };
    for (const auto& c : cases) {
        // The outcome has no text of its own to print, so its number identifies the case.
        SCOPED_TRACE(static_cast<int>(c.outcome));
        store = FakeStore{};
        messages = HeldMessages{};
        closes = 0;
        auto screen = openResult();
        screen->enter("Text1");
        store.saves.at(0)(c.outcome);
        if (c.told == nullptr) {
            EXPECT_TRUE(messages.shown.empty());
            EXPECT_EQ(closes, 1);
            continue;
        }
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].kind, Message::Kind::Inform);
        EXPECT_EQ(messages.shown[0].title, "成績一覧");
        EXPECT_EQ(messages.shown[0].text, c.told);
        // Leaving again with the message open neither saves a second time nor closes the window
        // under the message.
        screen->enter("Text1");
        screen->closed();
        EXPECT_EQ(store.requests.size(), 1u);
        EXPECT_EQ(closes, 0);
        // The player's answer to the message is what finally closes the window.
        messages.pending(true);
        EXPECT_EQ(closes, 1);
        EXPECT_EQ(messages.shown.size(), 1u);
    }
}

// Three reasons for having nothing to save: no game was played, the score of 5 is under the lowest
// of the five, which is 10, or there is no place to keep the result. The window then has no store
// answer to wait for, so closed() ends it within the call.
TEST_F(RankingScreenTest, NothingToKeepClosesAtOnceWithoutASave)
{
    LoadedList nowhere{};
    nowhere.read = true;
    const struct {
        const char* what;
        RankingView view;
        LoadedList list;
    } cases[] = {
        {"viewed", {0, 0, true}, fiveResults()},
        {"below the best five", {0, 5, false}, fiveResults()},
        {"no place to keep it", {0, 22, false}, nowhere},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        store = FakeStore{};
        closes = 0;
        auto screen = open(c.view);
        store.loads.at(0)(c.list);
        screen->closed();
        EXPECT_TRUE(store.requests.empty());
        EXPECT_EQ(closes, 1);
    }
}

// Leaving before the list has come: a list only viewed closes at once; a game's result is
// placed once the list comes and then saved, as the player would have left it.
TEST_F(RankingScreenTest, LeavingWhileTheListLoads)
{
    auto viewed = open({0, 0, true});
    viewed->closed();
    EXPECT_EQ(closes, 1);
    // The list comes to a window already closed and must not bring a save or a second close.
    store.loads.at(0)(fiveResults());
    EXPECT_TRUE(store.requests.empty());

    auto result = open({0, 22, false});
    EXPECT_FALSE(shown(*result, "Label6"));
    result->enter("Text1");
    // A second leave while the first waits for the list; the two together lead to one save.
    result->closed();
    EXPECT_TRUE(store.requests.empty());
    EXPECT_EQ(caption(*result, "Label6"), "保存しています…") << "the leaving is seen to be taken";
    store.loads.at(1)(fiveResults());
    // The name is empty because the player left before the name field was offered.
    EXPECT_EQ(store.requests, (std::vector<SaveRequest>{{0, 22, ""}}));
    store.saves.at(0)(SaveOutcome::Saved);
    // One close for each window: the viewed one at once, this one after its save.
    EXPECT_EQ(closes, 2);
}

// Program end saves nothing, and whatever the store or a question answers afterwards, even
// once the screen is gone, acts on nothing.
TEST_F(RankingScreenTest, AnswersAfterProgramEndOrAfterTheScreenIsGoneActOnNothing)
{
    auto loading = open({0, 22, false});
    // Unlike closed(), discard() does not leave a placed result waiting to be saved once the list
    // comes.
    loading->discard();
    store.loads.at(0)(fiveResults());
    EXPECT_TRUE(store.requests.empty());

    auto saving = openResult();
    saving->enter("Text1");
    saving->discard();
    // A failure is normally told, so the lack of a message shows that the answer was dropped.
    store.saves.at(0)(SaveOutcome::Failed);
    EXPECT_TRUE(messages.shown.empty());

    auto gone = open({0, 22, false});
    // The store still holds the callback of a screen that no longer exists; calling it must not
    // reach into the destroyed object.
    gone.reset();
    store.loads.back()(fiveResults());
    EXPECT_EQ(closes, 0);
    // The first window was discarded and the third destroyed before their lists came, so neither
    // reports a change. Nor does the player's own enter(); the single change is from the list
    // openResult delivered.
    EXPECT_EQ(changes, 1) << "only the answer to the second window";
}

TEST_F(RankingScreenTest, ClearAsksFirstAndClosesWhenTheClearEnds)
{
    auto cancelled = open({0, 0, true});
    store.loads.at(0)(fiveResults());
    cancelled->click("Command2");
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].kind, Message::Kind::Confirm);
    EXPECT_EQ(messages.shown[0].text, "成績一覧の名前と時間を消去しますか？");
    // Leaving while the question is open has to wait, since the player may still choose to clear.
    cancelled->closed();
    EXPECT_EQ(closes, 0) << "the question is answered first";
    messages.pending(false);
    // Declining clears nothing, and the window that was asked to close meanwhile now does.
    EXPECT_TRUE(store.clears.empty());
    EXPECT_EQ(closes, 1);

    auto confirmed = open({0, 22, false});
    store.loads.at(1)(fiveResults());
    confirmed->click("Command2");
    messages.pending(true);
    ASSERT_EQ(store.clears.size(), 1u);
    // Still the one close of the first window.
    EXPECT_EQ(closes, 1) << "open until the clear has ended";
    store.clears[0]({.ok = true});
    EXPECT_EQ(closes, 2);
    // The two messages are the two questions, one from each window.
    EXPECT_EQ(messages.shown.size(), 2u) << "a clear that worked is not told";
    // The 22 had a place in the list, but saving it after the clear would put an entry back into
    // the list just emptied.
    EXPECT_TRUE(store.requests.empty()) << "the placed result is not saved";

    auto discarded = open({0, 0, true});
    store.loads.at(2)(fiveResults());
    discarded->click("Command2");
    discarded->discard();
    // Confirming after the discard comes too late: the count of clears stays at the one made by
    // the window before.
    messages.pending(true);
    EXPECT_EQ(store.clears.size(), 1u);
}

// A clear that did not happen is told in the words of its cause before the window closes.
TEST_F(RankingScreenTest, AClearThatFailedIsToldBeforeTheWindowCloses)
{
    const struct {
        // `ok` is left out, so its default stands for a clear that was not done; the cause and the
        // optional detail choose the text.
        StoreOutcome outcome;
        const char* told;
    } cases[] = {
        {{.problem = StoreProblem::Full},
         "端末の保存領域がいっぱいのため、成績一覧を消去できませんでした。\nほかのデータを減らして"
         "から、もう一度お試しください。"},
        {{.problem = StoreProblem::Failed}, "成績一覧を消去できませんでした。"},
        {{.problem = StoreProblem::Failed, .detail = "TimeoutError: no answer"},
         "成績一覧を消去できませんでした。\n（TimeoutError: no answer）"},
        {{.problem = StoreProblem::Blocked},
         "このブラウザーの設定（プライベートブラウズなど）では、成績をこの端末に保存できません。\n"
         "成績一覧に名前を残すことはできません。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.told);
        store = FakeStore{};
        messages = HeldMessages{};
        closes = 0;
        auto screen = open({0, 0, true});
        store.loads.at(0)(fiveResults());
        screen->click("Command2");
        messages.pending(true);
        store.clears.at(0)(c.outcome);
        // The question comes first and the failure second, hence the index 1 below.
        ASSERT_EQ(messages.shown.size(), 2u);
        EXPECT_EQ(messages.shown[1].kind, Message::Kind::Inform);
        EXPECT_EQ(messages.shown[1].text, c.told);
        EXPECT_EQ(closes, 0) << "open until the failure is read";
        // The pending answer now belongs to the failure message, no longer to the question.
        messages.pending(true);
        EXPECT_EQ(closes, 1);
    }
}

// The clear button does nothing before the list has come: no question is asked, and none is kept
// for later.
TEST_F(RankingScreenTest, ClearWaitsForTheList)
{
    auto screen = open({0, 0, true});
    screen->click("Command2");
    EXPECT_TRUE(messages.shown.empty());
}

}  // namespace
}  // namespace qelvo
