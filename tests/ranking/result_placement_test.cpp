// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ranking/rank_file.h"
#include "ranking/rank_list.h"
#include "ranking/result_placement.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ostream>

#include <array>
#include <optional>
#include <vector>

namespace qelvo {
namespace {

using Scores = std::array<std::int16_t, BestFiveSize>;

// Fills the five rows of one format, which start at BestFiveSize times the format, so format 1
// gets rows 5 to 9. The other rows keep their default value, which lets a test show that a call
// left them alone. The names P0 to P4 record where a row stood before it moved.
RankTable tableWithScores(QuestionFormat format, const Scores& scores)
{
    RankTable table;
    for (int i = 0; i < BestFiveSize; ++i) {
        table[static_cast<std::size_t>(BestFiveSize * format + i)] = {
            "P" + std::to_string(i), scores[static_cast<std::size_t>(i)]};
    }
    return table;
}

// Reads the same five rows back as bare scores, so one comparison covers both the order and the
// row that dropped out.
Scores scoresOf(const RankTable& table, QuestionFormat format)
{
    Scores scores{};
    for (int i = 0; i < BestFiveSize; ++i) {
        scores[static_cast<std::size_t>(i)] =
            table[static_cast<std::size_t>(BestFiveSize * format + i)].score;
    }
    return scores;
}

struct BestFiveCase {
    const char* what;
    Scores listed;
    std::int16_t score;
    // Counted inside one format's list, 0 to 4, and empty when the score is not placed. The test
    // adds the format's offset itself.
    std::optional<std::int16_t> slot;
    Scores after;
};

// The suite numbers its cases, so this text is what tells a reader which one failed. Without it
// the framework would fall back to printing the struct's raw bytes.
void PrintTo(const BestFiveCase& c, std::ostream* out)
{
    *out << c.what;
}

class BestFivePlacement : public ::testing::TestWithParam<BestFiveCase> {};

// The new score takes the first row from the top that is not higher. With 30, 25, 25, 10, 0 and a
// new 25 that is place 1: the two older 25s and the 10 move down one, and the 0 is dropped.
TEST_P(BestFivePlacement, PlacesAboveEqualScoresAndPushesTheFifthOut)
{
    const BestFiveCase& c = GetParam();
    // Running both formats checks the offset as well: place 1 must come back as slot 1 for format
    // 0 and as slot 6 for format 1.
    for (const QuestionFormat format : {QuestionFormat{0}, QuestionFormat{1}}) {
        RankTable table = tableWithScores(format, c.listed);
        const std::optional<std::int16_t> slot = placeInBestFive(table, format, c.score);
        // A mismatch has to stop the test here, because *c.slot is read below after testing slot
        // alone.
        ASSERT_EQ(slot.has_value(), c.slot.has_value()) << c.what;
        EXPECT_EQ(scoresOf(table, format), c.after) << c.what;
        if (slot) {
            EXPECT_EQ(*slot, BestFiveSize * format + *c.slot) << c.what;
            // The call takes no name, so the new row carries the placeholder until a name is put
            // in.
            EXPECT_EQ(table[static_cast<std::size_t>(*slot)].name, PlaceholderName) << c.what;
        }
        // The other format's list is never touched.
        EXPECT_EQ(scoresOf(table, static_cast<QuestionFormat>(1 - format)), Scores{}) << c.what;
    }
}

// In the tie at the fifth place the scores read the same before and after, since the new 10
// replaces the old 10; there the slot and the placeholder name are what prove the placement. The
// last case shows that places filled with -3 instead of 0 still give way to a 1.
INSTANTIATE_TEST_SUITE_P(
    Table, BestFivePlacement,
    ::testing::Values(
        BestFiveCase{
            "tie goes above, old 0 falls out", {30, 25, 25, 10, 0}, 25, 1, {30, 25, 25, 25, 10}},
        BestFiveCase{"empty list takes rank 1", {0, 0, 0, 0, 0}, 10, 0, {10, 0, 0, 0, 0}},
        BestFiveCase{"tie at the fifth place", {50, 40, 30, 20, 10}, 10, 4, {50, 40, 30, 20, 10}},
        BestFiveCase{"new best", {50, 40, 30, 20, 10}, 60, 0, {60, 50, 40, 30, 20}},
        BestFiveCase{"below all five", {50, 40, 30, 20, 10}, 9, std::nullopt, {50, 40, 30, 20, 10}},
        BestFiveCase{
            "negative listed score from a file", {5, -3, -3, -3, -3}, 1, 1, {5, 1, -3, -3, -3}}),
    [](const auto& row) { return "Case" + std::to_string(row.index); });

TEST(BestFivePlacement, RowsMoveWithTheirNames)
{
    RankTable table = tableWithScores(0, {30, 25, 25, 10, 0});
    placeInBestFive(table, 0, 25);
    const std::vector<std::string> names = {table[0].name, table[1].name, table[2].name,
                                            table[3].name, table[4].name};
    // Equal scores hide which row moved, so the names are compared: P1, P2 and P3 each shift down
    // one place and P4, the old fifth, is gone.
    EXPECT_EQ(names,
              (std::vector<std::string>{"P0", std::string(PlaceholderName), "P1", "P2", "P3"}));
}

TEST(BestFivePlacement, FormatWithoutRoomInTheTablePlacesNothing)
{
    RankTable table;
    // Format 15 would start at row 75 and format -1 at row -5, so the format has to be checked
    // before it is turned into an index.
    EXPECT_EQ(placeInBestFive(table, 15, 10), std::nullopt);
    EXPECT_EQ(placeInBestFive(table, -1, 10), std::nullopt);
}

TEST(NamedResultPlacement, ANameGoesWithItsScoreAndNoScoreIsNoResult)
{
    RankTable table = tableWithScores(1, {30, 25, 0, 0, 0});
    // The 25 ties the listed 25 at place 1 and goes above it. Format 1 starts at row 5, hence slot
    // 6.
    EXPECT_EQ(placeNamedResult(table, 1, 25, "Kai"), std::optional<std::int16_t>{6});
    EXPECT_EQ(table[6], (RankEntry{"Kai", 25}));
    // 0 would tie the blank places and land in them; it is no result at all.
    EXPECT_EQ(placeNamedResult(table, 1, 0, "Zero"), std::nullopt);
    EXPECT_EQ(placeNamedResult(table, 1, -4, "Minus"), std::nullopt);
    // One 25 was added and the last 0 dropped out; the two refused calls left no trace.
    EXPECT_EQ(scoresOf(table, 1), (Scores{30, 25, 25, 0, 0}));
}

struct RemovalCase {
    const char* what;
    Scores listed;
    // Counted from 0 inside the format's list. Values outside 0 to 4 are legal input and must
    // remove nothing.
    int place;
    bool removed;
    Scores after;
};

TEST(BestFiveRemoval, TheOnesBelowMoveUp)
{
    // A place is empty when its score is 0, whatever its name: the row at place 2 of the fourth
    // case is still called P2. For format 1 an unchecked place 5 would reach row 10 and place -1
    // would reach row 4, which belongs to format 0.
    const RemovalCase cases[] = {
        {"the first of a full list", {50, 40, 30, 20, 10}, 0, true, {40, 30, 20, 10, 0}},
        {"the last of a full list", {50, 40, 30, 20, 10}, 4, true, {50, 40, 30, 20, 0}},
        {"one of a tie", {30, 25, 25, 0, 0}, 1, true, {30, 25, 0, 0, 0}},
        {"an empty place", {30, 25, 0, 0, 0}, 2, false, {30, 25, 0, 0, 0}},
        {"below the list", {30, 25, 0, 0, 0}, 5, false, {30, 25, 0, 0, 0}},
        {"above the list", {30, 25, 0, 0, 0}, -1, false, {30, 25, 0, 0, 0}},
    };
    for (const RemovalCase& c : cases) {
        RankTable table = tableWithScores(1, c.listed);
        EXPECT_EQ(removeFromBestFive(table, 1, c.place), c.removed) << c.what;
        EXPECT_EQ(scoresOf(table, 1), c.after) << c.what;
        EXPECT_EQ(scoresOf(table, 0), Scores{}) << c.what;
    }
    // The scores above cannot show that names move too. Removing P1 brings P2 up to row 1, and the
    // freed fifth row must equal a default entry, name included.
    RankTable table = tableWithScores(0, {50, 40, 30, 20, 10});
    removeFromBestFive(table, 0, 1);
    EXPECT_EQ(table[1].name, "P2");
    EXPECT_EQ(table[4], RankEntry{});
    EXPECT_FALSE(removeFromBestFive(table, 15, 0));
}

struct PersonalCase {
    std::array<std::int16_t, 3> listed;
    std::int16_t score;
    // Index from 0 to 2 in the three personal bests, or empty when the score is lower than the
    // third.
    std::optional<int> place;
    std::array<std::int16_t, 3> after;
};

// Ties go above here as well: a 20 against 30, 20, 10 takes place 1 and pushes the 10 out, and a
// 10 takes place 2 although the scores then look unchanged. A 5 is refused.
TEST(PersonalBestPlacement, TakesScoresAtLeastAsHighAsTheThird)
{
    const PersonalCase cases[] = {
        {{0, 0, 0}, 10, 0, {10, 0, 0}},
        {{30, 20, 10}, 20, 1, {30, 20, 20}},
        {{30, 20, 10}, 10, 2, {30, 20, 10}},
        {{30, 20, 10}, 40, 0, {40, 30, 20}},
        {{30, 20, 10}, 5, std::nullopt, {30, 20, 10}},
    };
    for (const PersonalCase& c : cases) {
        PersonalBestTable best{};
        // Format 1 is filled and format 0 left at zero, so a write to the wrong format shows up in
        // the last check.
        best[1] = c.listed;
        EXPECT_EQ(placeInPersonalBest(best, 1, c.score), c.place) << c.score;
        EXPECT_EQ(best[1], c.after) << c.score;
        EXPECT_EQ(best[0], (std::array<std::int16_t, 3>{})) << c.score;
    }
}

// One showing of the ranking window as its screen and the desktop's store live it: the list read
// from `place` with the per-user results placed in it, the game's result placed, and on leaving
// the named result saved into what the file holds at that moment.
struct Showing {
    Showing(RunValues& run, const RankFilePlace& where, const RankingView& shown)
        : place(where), view(shown), table(loadRankList(where).table)
    {
        // The placement works on this object's table and on the caller's run, so both must stay
        // where they are while it exists. That is why a Showing is built in place and its table is
        // loaded first. The final true says that a result can be kept.
        placement.emplace(run, view, table, true);
    }

    SaveOutcome leave(std::string_view name)
    {
        // Without a named result, saveResult is not called at all, so the file is not written.
        const std::optional<RankEntry> result = placement->namedResult(name);
        if (!result) {
            return SaveOutcome::NoSave;
        }
        // Passes the single result and not the table. The table was read when the window opened
        // and may be older than the file.
        return saveResult(ResultToSave{
            .place = place, .format = view.format, .score = result->score, .name = result->name});
    }

    RankFilePlace place;
    RankingView view;
    RankTable table;
    // Optional so that the constructor body can build it once the list has been loaded.
    std::optional<ResultPlacement> placement;
};

// A ranking file in a temporary folder and the run's shared values, shown after each game.
class ResultPlacementTest : public test::TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        path_ = copyOfFixture("names.rnk");
        // Taken before a window opens, so a test can show that not one byte of the file changed.
        before_ = test::readBytes(path_);
    }

    // A ranking window opened for the result of a game.
    Showing& finishGame(std::int16_t score, QuestionFormat format = 0)
    {
        // A second call destroys the window of the first, and references returned earlier are then
        // no longer valid. The false marks a finished game; true would open the list for viewing.
        return showing_.emplace(run_, RankFilePlace(path_), RankingView{format, score, false});
    }

    RankTable reload() const
    {
        // Reads through a separate RankFile, so the checks see what is on disk and not the
        // window's table. EXPECT is used because ASSERT cannot stand in a function that returns a
        // value.
        RankFile again(path_);
        RankTable table;
        EXPECT_TRUE(again.open());
        again.load(table);
        return table;
    }

    std::filesystem::path path_;
    test::Bytes before_;
    // Outlives the windows opened on it, and so carries the personal bests from one game to the
    // next.
    RunValues run_;
    std::optional<Showing> showing_;
};

TEST_F(ResultPlacementTest, PlacedResultPromptsAndSavesTheTypedName)
{
    // names.rnk lists 30, 25, 25, 10, 0 for format 0.
    Showing& window = finishGame(25);
    // evaluateResult has to run before the prompt and the name are asked for, since it is what
    // places the score in the table and in the personal bests.
    ASSERT_TRUE(window.placement->evaluateResult());
    EXPECT_TRUE(window.placement->asksForName());
    EXPECT_EQ(window.placement->promptText(), " 2番です。名前を入力して下さい。");
    // Rows count from 0 while the prompt counts from 1, so the same place is row 1 here and number
    // 2 in the text.
    EXPECT_EQ(window.placement->nameTyped("ハナ"), (NameRow{1, "ハナ"}));
    EXPECT_EQ(run_.PersonalBest[0][0], 25);

    ASSERT_EQ(window.leave("ハナ"), SaveOutcome::Saved);
    const RankTable saved = reload();
    // Names come back filled with blanks to the ten bytes of the field. A full-width character
    // takes two bytes, so three of them are followed by four blanks and two by six.
    EXPECT_EQ(saved[0], (RankEntry{"さくら    ", 30}));
    EXPECT_EQ(saved[1], (RankEntry{"ハナ      ", 25}));
    EXPECT_EQ(saved[2], (RankEntry{"ｻｸﾗ       ", 25}));
    // The 10 stood fourth and is now fifth; the 0 that was fifth has left the list.
    EXPECT_EQ(saved[4], (RankEntry{"山田太郎  ", 10}));
    EXPECT_EQ(saved[10], (RankEntry{"11        ", 7})) << "record 11 is written back";
    EXPECT_EQ(std::filesystem::file_size(path_), RecordSize * RankTableSize);
}

TEST_F(ResultPlacementTest, EmptyNameIsStoredAsBlanks)
{
    Showing& window = finishGame(31);
    ASSERT_TRUE(window.placement->evaluateResult());
    EXPECT_EQ(window.placement->promptText(), " 1番です。名前を入力して下さい。");
    ASSERT_EQ(window.leave(""), SaveOutcome::Saved);
    const test::Bytes saved = test::readBytes(path_);
    // Ten blanks followed by the score in two bytes, low byte first: 31 is written as 31, 0.
    EXPECT_EQ(test::Bytes(saved.begin(), saved.begin() + RecordSize),
              (test::Bytes{' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', 31, 0}));
}

TEST_F(ResultPlacementTest, FormatOneUsesSlotsFiveToNine)
{
    // names.rnk lists 40, -5, 32767, -32768, 0 for format 1: not sorted, as a damaged file may be.
    Showing& window = finishGame(20, 1);
    // The search runs from the top and stops at the first score that is not higher. The 40 stays,
    // the -5 at place 1 gives way, and the 32767 further down is not considered. The rows are
    // moved but not sorted.
    ASSERT_TRUE(window.placement->evaluateResult());
    EXPECT_EQ(window.placement->nameTyped("A"), (NameRow{1, "A"}));
    EXPECT_EQ(run_.PersonalBest[1][0], 20);
    EXPECT_EQ(run_.PersonalBest[0][0], 0);
    ASSERT_EQ(window.leave("A"), SaveOutcome::Saved);
    const RankTable saved = reload();
    EXPECT_EQ(saved[6], (RankEntry{"A         ", 20}));
    EXPECT_EQ(saved[7], (RankEntry{"x         ", -5}));
    EXPECT_EQ(saved[1], (RankEntry{"ｻｸﾗ       ", 25}));
}

TEST_F(ResultPlacementTest, ViewingOrAZeroScorePlacesAndSavesNothing)
{
    for (const RankingView view : {RankingView{0, 25, true}, RankingView{0, 0, false}}) {
        // Starts each pass with empty personal bests, so the check below speaks for this view
        // alone.
        run_ = RunValues{};
        Showing window(run_, RankFilePlace(path_), view);
        EXPECT_FALSE(window.placement->evaluateResult());
        EXPECT_FALSE(window.placement->asksForName());
        EXPECT_EQ(window.placement->nameTyped("X"), std::nullopt);
        EXPECT_EQ(run_.PersonalBest, PersonalBestTable{});
        EXPECT_EQ(window.leave("X"), SaveOutcome::NoSave);
        EXPECT_EQ(window.table, reload()) << "no row was renamed";
        EXPECT_EQ(test::readBytes(path_), before_);
    }
}

TEST_F(ResultPlacementTest, MissedBestFiveStillCountsAsPersonalBest)
{
    // Each game's window shows the list of the game before, whose result was not saved.
    RankTable table = loadRankList(RankFilePlace(path_)).table;
    // The list goes from 30, 25, 25, 10, 0 to 30, 30, 25, 25, 10, then to 30, 30, 25, 25, 25, and
    // ends as 30, 30, 26, 25, 25.
    for (const std::int16_t score : {std::int16_t{30}, std::int16_t{25}, std::int16_t{26}}) {
        // The placement is gone at the end of the statement. What it did stays in run_ and table,
        // which the next game uses.
        ResultPlacement(run_, RankingView{0, score, false}, table, true).evaluateResult();
    }
    ASSERT_EQ(scoresOf(table, 0), (Scores{30, 30, 26, 25, 25}));

    // 20 is lower than the fifth listed score and than the third personal best, both 25, so
    // neither list changes and no row is there to be named.
    ResultPlacement missed(run_, RankingView{0, 20, false}, table, true);
    EXPECT_FALSE(missed.evaluateResult());
    EXPECT_EQ(run_.PersonalBest[0], (std::array<std::int16_t, 3>{30, 26, 25}));
    EXPECT_EQ(missed.nameTyped("X"), std::nullopt);
    EXPECT_EQ(missed.namedResult("X"), std::nullopt);
    EXPECT_EQ(scoresOf(table, 0), (Scores{30, 30, 26, 25, 25}));

    // The next game's score is placed normally.
    ResultPlacement next(run_, RankingView{0, 40, false}, table, true);
    EXPECT_TRUE(next.evaluateResult());
    EXPECT_EQ(next.nameTyped("Y"), (NameRow{0, "Y"}));
}

TEST_F(ResultPlacementTest, ClearBlanksTheFileAndNeverSavesTheResult)
{
    Showing& window = finishGame(25);
    ASSERT_TRUE(window.placement->evaluateResult());
    // Works from the place alone and knows nothing of the open window, so the result waiting in
    // row 1 does not reach the file. The comparison below covers the file's length too.
    ASSERT_TRUE(clearRankList(window.place));
    EXPECT_EQ(test::readBytes(path_), test::blankRecords(ClearedRecordCount));
    EXPECT_EQ(window.table[1].name, PlaceholderName) << "the table in memory is not cleared";
}

struct Player {
    QuestionFormat format;
    std::int16_t score;
    const char* name;
};

struct SharedFileCase {
    const char* what;
    Player first, second;
    // False when the second save pushes the first player's result off the list.
    bool bothListed;
};

void PrintTo(const SharedFileCase& c, std::ostream* out)
{
    *out << c.what;
}

// WithParamInterface is used because TempFolderTest already is a test class; TestWithParam would
// bring in a second test base.
class TwoWindowsOnOneFile : public test::TempFolderTest,
                            public ::testing::WithParamInterface<SharedFileCase> {
protected:
    std::filesystem::path freshFile(const char* name) const
    {
        const std::filesystem::path path = folder() / name;
        // copy_file fails if the target exists. The helpers below reuse their fixed file names, so
        // they delete the file before returning.
        std::filesystem::copy_file(test::fixturePath("names.rnk"), path);
        return path;
    }

    // One copy of the program's window for the player's result; each copy has its own run.
    static Showing& open(std::optional<Showing>& window, RunValues& run,
                         const std::filesystem::path& path, const Player& player)
    {
        // Built inside the caller's optional, because the placement refers to the table held in
        // the Showing. The run must outlive the window.
        window.emplace(run, RankFilePlace(path), RankingView{player.format, player.score, false});
        EXPECT_TRUE(window->placement->evaluateResult());
        return *window;
    }

    // Each window opens after the one before has saved and closed.
    test::Bytes oneAfterTheOther(const Player& savesFirst, const Player& savesSecond) const
    {
        const std::filesystem::path path = freshFile("sequential.rnk");
        for (const Player& player : {savesFirst, savesSecond}) {
            // A new run for each player stands for a separate copy of the program, with no
            // personal bests carried over.
            RunValues run;
            std::optional<Showing> window;
            EXPECT_EQ(open(window, run, path, player).leave(player.name), SaveOutcome::Saved);
        }
        const test::Bytes bytes = test::readBytes(path);
        std::filesystem::remove(path);
        return bytes;
    }

    // Both windows read the list before either saves.
    test::Bytes bothOpen(const Player& savesFirst, const Player& savesSecond) const
    {
        const std::filesystem::path path = freshFile("shared.rnk");
        // Declared before the windows and therefore destroyed after them, as the placements refer
        // to these runs.
        RunValues firstRun, secondRun;
        std::optional<Showing> first, second;
        open(first, firstRun, path, savesFirst);
        // This list does not contain the first player's result. With a 40 saved first, a 20 is
        // fourth in its own window but must end up fifth in the file: 40, 30, 25, 25, 20.
        open(second, secondRun, path, savesSecond);
        EXPECT_EQ(first->leave(savesFirst.name), SaveOutcome::Saved);
        EXPECT_EQ(second->leave(savesSecond.name), SaveOutcome::Saved);
        const test::Bytes bytes = test::readBytes(path);
        std::filesystem::remove(path);
        return bytes;
    }

    static bool lists(const test::Bytes& file, const Player& player)
    {
        // Encodes the player as the file would hold the record, so name, padding and score are
        // compared together as bytes.
        const RecordBytes record = encodeRecord({player.name, player.score});
        for (int n = 0; n < BestFiveSize; ++n) {
            // Records follow one another without gaps: place n of a format starts at RecordSize
            // times (BestFiveSize times the format, plus n). With 12 bytes a record, format 1
            // starts at byte 60.
            const auto at = file.begin() +
                            RecordSize * static_cast<std::size_t>(BestFiveSize * player.format + n);
            if (std::equal(record.begin(), record.end(), at)) {
                return true;
            }
        }
        return false;
    }
};

// Two copies of the program end a game each while both ranking windows are open: whichever
// saves second keeps the other's result, and the file is what one save after the other gives.
TEST_P(TwoWindowsOnOneFile, BothSavesAreKeptInEitherOrder)
{
    const SharedFileCase& c = GetParam();
    for (const auto& [savesFirst, savesSecond] :
         {std::pair(c.first, c.second), std::pair(c.second, c.first)}) {
        SCOPED_TRACE(std::string(savesFirst.name) + " saves first");
        const test::Bytes saved = bothOpen(savesFirst, savesSecond);
        // Compared with the same order of saving, because the order matters: of two equal scores
        // the later one stands above.
        EXPECT_EQ(saved, oneAfterTheOther(savesFirst, savesSecond));
        // With two results of 1, the first save gives 30, 25, 25, 10, 1. The second ties with that
        // 1, takes the fifth place and pushes it out, so one player is missing in either order.
        EXPECT_EQ(lists(saved, c.first) && lists(saved, c.second), c.bothListed);
    }
}

// names.rnk lists 30, 25, 25, 10, 0 for format 0 and 40, -5, 32767, -32768, 0 for format 1.
INSTANTIATE_TEST_SUITE_P(
    Table, TwoWindowsOnOneFile,
    ::testing::Values(
        SharedFileCase{"a new best and a fourth place", {0, 40, "Aki"}, {0, 20, "Ben"}, true},
        SharedFileCase{"equal scores, the later save above", {0, 25, "Aki"}, {0, 25, "Ben"}, true},
        SharedFileCase{"the later save pushes the earlier out of the fifth place",
                       {0, 1, "Aki"},
                       {0, 1, "Ben"},
                       false},
        SharedFileCase{"one result in each format", {0, 12, "Aki"}, {1, 12, "Ben"}, true}),
    [](const auto& row) { return "Case" + std::to_string(row.index); });

TEST_F(ResultPlacementTest, SaveWithNobodyElseWritingGivesTheBytesOfTheTableInMemory)
{
    Showing& window = finishGame(26);
    ASSERT_TRUE(window.placement->evaluateResult());
    // Puts the name into the window's row as well as returning the result. The table saved below
    // would otherwise still hold the placeholder and differ from the file that leave writes.
    ASSERT_TRUE(window.placement->namedResult("ハナ"));
    const std::filesystem::path plain = folder() / "plain.rnk";
    RankFile plainFile(plain);
    ASSERT_TRUE(plainFile.open());
    ASSERT_TRUE(plainFile.save(window.table));

    ASSERT_EQ(window.leave("ハナ"), SaveOutcome::Saved);
    EXPECT_EQ(test::readBytes(path_), test::readBytes(plain));
}

// ---- a save that does not reach the file ----

}  // namespace

// Found by the test framework next to the type, so failures name the outcome.
void PrintTo(SaveOutcome outcome, std::ostream* out)
{
    // Indexed by the outcome's number, so the names must stay in the order of the enum, and a new
    // outcome needs its name here.
    constexpr const char* names[] = {"NoSave", "Saved", "SavedInUserFolder", "Failed"};
    *out << names[static_cast<int>(outcome)];
}

namespace {

class FailingSaveTest : public test::TempFolderTest {
protected:
    std::filesystem::path beside() const { return folder() / "program" / "86725.rnk"; }
    std::filesystem::path userFile() const { return folder() / "data" / "qelvo" / "86725.rnk"; }
    // No one, not even root, can make a file below a regular file.
    std::filesystem::path unusable() const { return folder() / "afile" / "86725.rnk"; }

    void SetUp() override
    {
        TempFolderTest::SetUp();
        // A regular file where unusable() expects a folder; that path depends on it.
        test::writeBytes(folder() / "afile", {1});
        std::filesystem::create_directory(beside().parent_path());
        std::filesystem::copy_file(test::fixturePath("names.rnk"), beside());
    }

    // 26 goes between the 30 and the first 25 of names.rnk, which is row 1.
    static constexpr RankingView Result = {0, 26, false};

    RunValues run_;
};

// The folder beside the program was removed while the window was open (a memory stick pulled,
// a shared folder cleaned): the save reaches no file that anyone can read, and must not pass.
TEST_F(FailingSaveTest, SaveIntoAVanishedFileGoesToThePerUserFile)
{
    for (const bool userFileExists : {false, true}) {
        SCOPED_TRACE(userFileExists ? "into the user's list" : "into a new user file");
        if (userFileExists) {
            std::filesystem::create_directories(userFile().parent_path());
            // Five records are fewer than a full table holds. The size check at the end shows that
            // the save writes the file out to full length.
            test::Bytes list = test::blankRecords(BestFiveSize);
            // The first byte after the name is the low byte of the score. 40 fits in it, so the
            // high byte can stay 0.
            list[RecordSize * 0 + NameFieldSize] = 40;  // 40 at rank 1, then zeros
            test::writeBytes(userFile(), list);
        }
        // The first pass deleted the program's folder, so the second has to put it back.
        if (!std::filesystem::exists(beside())) {
            std::filesystem::create_directories(beside().parent_path());
            std::filesystem::copy_file(test::fixturePath("names.rnk"), beside());
        }
        Showing window(run_, RankFilePlace(beside(), userFile()), Result);
        ASSERT_TRUE(window.placement->evaluateResult());
        // The per-user file's 40 is shown in the list too, above the 30 of names.rnk.
        EXPECT_EQ(window.placement->nameTyped("ハナ"), (NameRow{userFileExists ? 2 : 1, "ハナ"}));
        // Must come after the window has read its list and before leave, so that the loss is met
        // while saving.
        std::filesystem::remove_all(beside().parent_path());

        EXPECT_EQ(window.leave("ハナ"), SaveOutcome::SavedInUserFolder);
        RankFile there(userFile());
        ASSERT_TRUE(there.open());
        RankTable saved;
        there.load(saved);
        // The row differs from the one shown, because this file holds no names.rnk scores: 26 is
        // second after the user's 40, or first in a new file.
        EXPECT_EQ(saved[userFileExists ? 1 : 0], (RankEntry{"ハナ      ", 26}));
        EXPECT_EQ(std::filesystem::file_size(userFile()), RecordSize * RankTableSize);
        std::filesystem::remove_all(userFile().parent_path());
    }
}

TEST_F(FailingSaveTest, SaveThatReachesNoFileIsReportedAsFailed)
{
    const struct {
        const char* what;
        std::filesystem::path fallback;
    } cases[] = {{"the per-user file cannot be made", unusable()},
                 {"the file already is the per-user one", {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::create_directories(beside().parent_path());
        // On the first pass the copy made by SetUp is still there, and without this option copying
        // over it would fail.
        std::filesystem::copy_file(test::fixturePath("names.rnk"), beside(),
                                   std::filesystem::copy_options::overwrite_existing);
        Showing window(run_, RankFilePlace(beside(), c.fallback), Result);
        ASSERT_TRUE(window.placement->evaluateResult());
        std::filesystem::remove_all(beside().parent_path());
        EXPECT_EQ(window.leave("ハナ"), SaveOutcome::Failed);
    }
}

// A full disk and a new, empty ranking file: no write gets through, there or in the per-user
// folder on the same disk. A file size limit of 0 bytes makes every write fail as a full disk
// does; it is set in a child process, which reports the outcome as its exit code.
TEST_F(FailingSaveTest, FullDiskWithANewFileIsReportedAsFailed)
{
    // Without the copied file, the window starts from a ranking file that does not exist yet.
    std::filesystem::remove(beside());
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        Showing window(run_, RankFilePlace(beside(), userFile()), Result);
        // 101 is none of the outcome numbers, so a result that was not placed cannot pass for a
        // save outcome.
        if (!window.placement->evaluateResult()) {
            ::_exit(101);
        }
        ::signal(SIGXFSZ, SIG_IGN);
        // Set after the window has opened, and with SIGXFSZ ignored: by default that signal would
        // end the child, whereas now the write returns an error that the save can report. _exit
        // leaves without running the test framework's exit code a second time.
        const struct rlimit full = {0, 0};
        ::setrlimit(RLIMIT_FSIZE, &full);
        ::_exit(static_cast<int>(window.leave("ハナ")));
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The exit code means something only if the child ended by itself and not through a signal.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), static_cast<int>(SaveOutcome::Failed));
    // file_size throws for a missing file, so this also shows that the file was created.
    EXPECT_EQ(std::filesystem::file_size(beside()), 0u);
    EXPECT_EQ(std::filesystem::file_size(userFile()), 0u) << "the per-user file was tried";
}

// With no place to keep a result, the row still shows where it would stand, the prompt line
// says it cannot be kept, and the name typed goes nowhere but the row.
TEST(ResultPlacement, WithNoPlaceToKeepTheResultNoNameIsAsked)
{
    RunValues run;
    RankTable table;
    // The final false says that there is nowhere to keep a result. It changes the prompt and
    // namedResult, but not the placing.
    ResultPlacement placement(run, RankingView{0, 5, false}, table, false);
    EXPECT_TRUE(placement.evaluateResult());
    EXPECT_TRUE(placement.isPlaced());
    EXPECT_FALSE(placement.asksForName());
    EXPECT_EQ(placement.promptText(), "この記録は保存できません。");
    EXPECT_EQ(placement.nameTyped("N"), (NameRow{0, "N"}));
    // Empty although the row is placed and named; this is what keeps a caller such as
    // Showing::leave from saving.
    EXPECT_EQ(placement.namedResult("N"), std::nullopt);
    EXPECT_EQ(table[0], (RankEntry{"N", 5}));
    EXPECT_EQ(run.PersonalBest[0][0], 5);
}

}  // namespace
}  // namespace qelvo
