// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The main window's ranking-file items: what the screen asks of the front end's files and what
// it tells the player, for each answer the front end and the player can give.

#include "fakes/game_services.h"
#include "ranking/rank_image.h"
#include "screens/main_screen.h"
#include "screens/main_table.h"
#include "screens/ranking_files.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace qelvo {
namespace {

// Every box answered at once with `ok`.
class AnsweringMessages : public Messages {
public:
    // The message is recorded before it is answered, because the answer can lead straight to
    // another show(); this way `shown` keeps the order in which the screen asked.
    void show(const Message& message, Answered answered) override
    {
        shown.push_back(message);
        answered(ok);
    }
    std::vector<Message> shown;
    bool ok = true;
};

// Satisfies the reference MainScreen needs; the ranking-file items under test open no side window.
class NoSideWindows : public SideWindows {
public:
    void showHelp() override {}
    void showList(QuestionFormat) override {}
    // The closing callback is dropped, so nothing that waits for the result window to close would
    // run in these tests.
    void showResult(const RankingView&, std::function<void()>) override {}
    void closeAll() override {}
};

// Holds each request until the test answers it, as a front end answers later.
class HeldRankingFiles : public RankingFiles {
public:
    void offerDownload(std::string_view fileName, Offered done) override
    {
        // The name arrives as a view, so it is copied into a string that outlives the call.
        offeredNames.emplace_back(fileName);
        // Only the latest request is held: a second download before the first is answered would
        // overwrite its callback.
        offered = std::move(done);
    }
    void pickFile(Picked done) override
    {
        // Counted apart from the callback, which stays set after a pick; the count shows whether a
        // further request was made.
        ++picks;
        picked = std::move(done);
    }
    void replaceStored(FileBytes bytes, Replaced done) override
    {
        // Keeps the bytes handed over, so a test can compare them with the file the player picked.
        replacements.push_back(std::move(bytes));
        replaced = std::move(done);
    }

    std::vector<std::string> offeredNames;
    int picks = 0;
    std::vector<FileBytes> replacements;
    Offered offered;
    Picked picked;
    Replaced replaced;
};

using Shown = std::pair<std::string, std::string>;  // title, text

// Reduces the messages to title and text, which can be compared in one EXPECT_EQ. The kind is
// lost, so a test that cares whether a box asks or informs must look at Message::kind itself.
std::vector<Shown> shownOf(const AnsweringMessages& messages)
{
    std::vector<Shown> shown;
    for (const Message& message : messages.shown) {
        shown.emplace_back(message.title, message.text);
    }
    return shown;
}

FileBytes rankingFile()
{
    // 75 records, of 12 bytes each by withoutLastRecord's count, make 900 bytes.
    FileBytes file = blankRecords(75);
    file[10] = 48;  // a first place of 48 points
    return file;
}

// Takes the file by value, so the caller's bytes stay whole. Cutting 12 bytes leaves a whole
// number of records, 74 of them, so the file is wrong only by its count.
FileBytes withoutLastRecord(FileBytes file)
{
    file.resize(file.size() - 12);
    return file;
}

// Overwrites the first record's score, low byte first: 51, 0 gives 51, one more than the 50 of a
// faultless game, and 0xFF, 0xFF gives -1 as a signed 16-bit number.
FileBytes withScore(FileBytes file, unsigned char low, unsigned char high)
{
    file[10] = low;
    file[11] = high;
    return file;
}

const Shown Loaded{"成績一覧の読み込み", "成績一覧を読み込みました。"};
const Shown NotRankingFile{"成績一覧の読み込み",
                           "成績一覧のファイルではないため、読み込みませんでした。\n保存されている"
                           "成績一覧はそのままです。"};
// The one question among these texts; the upload test recognises it by its text in order to check
// its kind.
const Shown Replace{"成績一覧の読み込み",
                    "保存されている成績一覧を、このファイルの内容で置き換えますか？"};

// The screen is declared last because it is built on the members above it: they exist before it
// and are destroyed after it.
class RankingFileFlowTest : public testing::Test {
protected:
    test::ScriptedRandom random;
    test::FakeTimer timer;
    test::CountingBeeper beeper;
    QuizGame game{random, timer, beeper};
    AnsweringMessages messages;
    NoSideWindows sides;
    HeldRankingFiles files;
    // The address of `files` is what gives the items something to do; with a null pointer they do
    // nothing. The empty last argument leaves quitting without a listener.
    MainScreen screen{game, messages, sides, &files, {}};
};

TEST_F(RankingFileFlowTest, DownloadOffersTheDesktopsFileNameAndSaysWhyNothingWasOffered)
{
    const struct {
        const char* what;
        // The front end's answer, passed to the held callback by hand; an offered file needs no
        // message, so its list is empty.
        DownloadOutcome offered;
        std::vector<Shown> shown;
    } cases[] = {
        {"a stored list", DownloadOutcome::Offered, {}},
        {"nothing stored",
         DownloadOutcome::NothingStored,
         {{"成績一覧の保存", "保存された成績一覧はまだありません。"}}},
        // A list the browser cleared is not one never saved.
        {"a list lost",
         DownloadOutcome::Lost,
         {{"成績一覧",
           "前に保存した成績一覧が見つかりません。\n"
           "しばらく使わなかったため、ブラウザーがこのページのデータを消したと思われます。"}}},
        {"a store that did not answer",
         DownloadOutcome::Unreadable,
         {{"成績一覧の保存",
           "保存されている成績一覧を読み込めませんでした。\n"
           "しばらくしてから、もう一度お試しください。"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // One screen serves the whole table, so what the previous case recorded has to go before
        // the click.
        messages.shown.clear();
        files.offeredNames.clear();
        screen.click(main_table::DownloadItem.name);
        EXPECT_EQ(files.offeredNames, std::vector<std::string>{"86725.rnk"});
        EXPECT_TRUE(messages.shown.empty()) << "nothing is told before the answer";
        files.offered(c.offered);
        EXPECT_EQ(shownOf(messages), c.shown);
    }
}

// An upload runs in steps: the click asks for a file, the bytes are checked, the player confirms,
// and only then is the store asked to replace its list. Each case stops at one of these steps, and
// `shown` and `replaced` tell where.
TEST_F(RankingFileFlowTest, UploadReplacesTheListOnlyWithARankingFileThePlayerConfirms)
{
    const struct {
        const char* what;
        // No value means the player picked nothing and is told nothing; empty bytes mean a file
        // was picked but not read, which is refused like any wrong file.
        std::optional<FileBytes> picked;
        // True for the refused files as well, so that a question wrongly asked about them would be
        // confirmed and show up as a replacement.
        bool confirmed;
        std::vector<Shown> shown;
        bool replaced;
    } cases[] = {
        {"cancelled pick", std::nullopt, true, {}, false},
        {"too large, answered unread", FileBytes{}, true, {NotRankingFile}, false},
        {"a text file", FileBytes{'n', 'o', 't', '\n'}, true, {NotRankingFile}, false},
        {"one record short", withoutLastRecord(rankingFile()), true, {NotRankingFile}, false},
        {"a score no game gives", withScore(rankingFile(), 51, 0), true, {NotRankingFile}, false},
        {"a negative score", withScore(rankingFile(), 0xFF, 0xFF), true, {NotRankingFile}, false},
        {"confirmation cancelled", rankingFile(), false, {Replace}, false},
        {"confirmed", rankingFile(), true, {Replace}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        messages.shown.clear();
        messages.ok = c.confirmed;
        files.replacements.clear();
        screen.click(main_table::UploadItem.name);
        // The held callback is called next, so the case cannot go on unless the click asked for a
        // file.
        ASSERT_TRUE(files.picked);
        files.picked(c.picked);
        EXPECT_EQ(shownOf(messages), c.shown);
        // shownOf leaves out the kind, so the question is checked here to be one the player can
        // decline.
        if (!messages.shown.empty() && messages.shown.back().text == Replace.second) {
            EXPECT_EQ(messages.shown.back().kind, Message::Kind::Confirm);
        }
        // The store must get exactly the picked bytes. `picked` is dereferenced only where
        // `replaced` is true, and that case has a value.
        EXPECT_EQ(files.replacements,
                  c.replaced ? std::vector<FileBytes>{*c.picked} : std::vector<FileBytes>{});
    }
}

// `messages.ok` keeps its default of true here, so the replacement question is confirmed and each
// case reaches the store.
TEST_F(RankingFileFlowTest, ReplacementToldAsLoadedOrAsTheStoresProblem)
{
    const struct {
        const char* what;
        StoreOutcome outcome;
        Shown told;
    } cases[] = {
        {"stored", {.ok = true}, Loaded},
        {"storage kept for this visit only",
         {.ok = false, .problem = StoreProblem::Blocked},
         {"成績の保存",
          "このブラウザーの設定（プライベートブラウズなど）では、成績をこの端末に保存できません。\n"
          "成績一覧に名前を残すことはできません。"}},
        {"full",
         {.ok = false, .problem = StoreProblem::Full},
         {"成績の保存",
          "端末の保存領域がいっぱいのため、成績を保存できませんでした。\n"
          "ほかのデータを減らしてから、もう一度お試しください。"}},
        {"failed, with what the store said",
         {.ok = false, .problem = StoreProblem::Failed, .detail = "UnknownError: disk"},
         {"成績の保存", "成績を保存できませんでした。\n（UnknownError: disk）"}},
        {"failed, saying nothing",
         {.ok = false, .problem = StoreProblem::Failed},
         {"成績の保存", "成績を保存できませんでした。"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        screen.click(main_table::UploadItem.name);
        files.picked(rankingFile());
        // Removes the replacement question, so that only what is told about the outcome is
        // compared.
        messages.shown.clear();
        ASSERT_TRUE(files.replaced);
        files.replaced(c.outcome);
        EXPECT_EQ(shownOf(messages), std::vector<Shown>{c.told});
    }
}

// Both requests are still open when the window closes. The front end cannot take them back, so the
// screen itself has to ignore the late answers: no message, and no replacement even for a valid
// file.
TEST_F(RankingFileFlowTest, AnswersAfterTheWindowClosedTellNothing)
{
    screen.click(main_table::DownloadItem.name);
    screen.click(main_table::UploadItem.name);
    screen.closed();
    files.offered(DownloadOutcome::NothingStored);
    files.picked(rankingFile());
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_TRUE(files.replacements.empty());

    screen.click(main_table::UploadItem.name);
    // The one pick is from the click before closing.
    EXPECT_EQ(files.picks, 1) << "a closed window asks nothing";
}

// Builds its own screen, since the fixture's always has files; the null pointer stands for a front
// end without them.
TEST(RankingFileItems, DoNothingWithoutAFrontEndThatExchangesFiles)
{
    test::ScriptedRandom random;
    test::FakeTimer timer;
    test::CountingBeeper beeper;
    QuizGame game{random, timer, beeper};
    AnsweringMessages messages;
    NoSideWindows sides;
    MainScreen screen{game, messages, sides, nullptr, {}};
    screen.click(main_table::DownloadItem.name);
    screen.click(main_table::UploadItem.name);
    EXPECT_TRUE(messages.shown.empty());
}

// Checks the table itself, without a screen. The separator sRankingFile carries the flag too, so a
// menu that leaves out flagged items does not keep a separator with nothing under it.
TEST(MainTable, RankingFileItemsFollowTheListAfterASeparatorAndNeedFilesExchanged)
{
    std::vector<std::string> needingFiles;
    std::vector<std::string> names;
    for (const MenuItemRow& item : main_table::GameItems) {
        names.emplace_back(item.name);
        if (item.exchangesFiles) {
            needingFiles.emplace_back(item.name);
        }
    }
    EXPECT_EQ(names, (std::vector<std::string>{"m1a", "s1", "m1c", "sRankingFile",
                                               "rankingDownload", "rankingUpload", "s2", "m1d"}));
    EXPECT_EQ(needingFiles,
              (std::vector<std::string>{"sRankingFile", "rankingDownload", "rankingUpload"}));
}

}  // namespace
}  // namespace qelvo
