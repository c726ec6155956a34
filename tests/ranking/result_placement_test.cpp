// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ranking/rank_file.h"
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

// Fills the five rows of one format, which start at 5 * format, and leaves the others as a new
// table has them. The names P0 to P4 record where a row began, so a test can follow rows that
// move.
RankTable tableWithScores(QuestionFormat format, const Scores& scores)
{
    RankTable table;
    for (int i = 0; i < BestFiveSize; ++i) {
        table[static_cast<std::size_t>(BestFiveSize * format + i)] = {
            "P" + std::to_string(i), scores[static_cast<std::size_t>(i)]};
    }
    return table;
}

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
    // Counted from 0 within the format's own five rows; the test adds 5 * format, so 1 means table
    // row 6 for format 1. Empty when the score is not placed.
    std::optional<std::int16_t> slot;
    Scores after;
};

void PrintTo(const BestFiveCase& c, std::ostream* out)
{
    *out << c.what;
}

class BestFivePlacement : public ::testing::TestWithParam<BestFiveCase> {};

TEST_P(BestFivePlacement, PlacesAboveEqualScoresAndPushesTheFifthOut)
{
    const BestFiveCase& c = GetParam();
    for (const QuestionFormat format : {QuestionFormat{0}, QuestionFormat{1}}) {
        RankTable table = tableWithScores(format, c.listed);
        const std::optional<std::int16_t> slot = placeInBestFive(table, format, c.score);
        // Stops the test when one side has a slot and the other has none, because *c.slot is read
        // below on the strength of slot alone.
        ASSERT_EQ(slot.has_value(), c.slot.has_value()) << c.what;
        EXPECT_EQ(scoresOf(table, format), c.after) << c.what;
        if (slot) {
            EXPECT_EQ(*slot, BestFiveSize * format + *c.slot) << c.what;
            EXPECT_EQ(table[static_cast<std::size_t>(*slot)].name, PlaceholderName) << c.what;
        }
        // The other format's list is never touched.
        EXPECT_EQ(scoresOf(table, static_cast<QuestionFormat>(1 - format)), Scores{}) << c.what;
    }
}

// In the first case 25 goes in at the first row not above it, row 1; the rows 25, 25, 10 move down
// one and the 0 is dropped. In the fifth-place tie the scores look the same before and after, so
// the slot and the placeholder name have to show that the row was replaced.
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
    EXPECT_EQ(names,
              (std::vector<std::string>{"P0", std::string(PlaceholderName), "P1", "P2", "P3"}));
}

// A list would start at row 5 * 15 = 75 for format 15 and at row -5 for format -1; both are
// refused with an empty result.
TEST(BestFivePlacement, FormatWithoutRoomInTheTablePlacesNothing)
{
    RankTable table;
    EXPECT_EQ(placeInBestFive(table, 15, 10), std::nullopt);
    EXPECT_EQ(placeInBestFive(table, -1, 10), std::nullopt);
}

struct PersonalCase {
    std::array<std::int16_t, 3> listed;
    std::int16_t score;
    std::optional<int> place;
    std::array<std::int16_t, 3> after;
};

// A tie is good enough and goes above its equal: 20 into 30, 20, 10 takes place 1 and drops the
// 10. For 10 the list looks unchanged, so the returned place has to tell that it went in.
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
        best[1] = c.listed;
        EXPECT_EQ(placeInPersonalBest(best, 1, c.score), c.place) << c.score;
        EXPECT_EQ(best[1], c.after) << c.score;
        EXPECT_EQ(best[0], (std::array<std::int16_t, 3>{})) << c.score;
    }
}

// The ranking window's life: a file in a temporary folder, loaded into a table, and the run's
// shared values.
class ResultPlacementTest : public test::TempFolderTest {
protected:
    // The base class has to run first, as it makes the folder that the fixture is copied into. The
    // bytes are read before the file is opened, so a change made by opening would show in the
    // later comparisons as well.
    void SetUp() override
    {
        TempFolderTest::SetUp();
        path_ = copyOfFixture("names.rnk");
        before_ = test::readBytes(path_);
        file_.emplace(path_);
        ASSERT_TRUE(file_->open());
        file_->load(table_);
        placement_.emplace(run_, RankingView{}, table_, &*file_);
    }

    // A ranking window opened for the result of a game, on the same table and file.
    void finishGame(std::int16_t score, QuestionFormat format = 0)
    {
        // Replaces the window but keeps run_, table_ and file_, so one game's placed rows and
        // personal bests are there for the next. It does not reopen a file that back or a clear
        // has closed.
        placement_.emplace(run_, RankingView{format, score, false}, table_, &*file_);
    }

    // Goes through a second RankFile and a new table, so the result is what the file holds and not
    // what memory does. EXPECT is used because the ASSERT macros need a function that returns
    // void.
    RankTable reload() const
    {
        RankFile again(path_);
        RankTable table;
        EXPECT_TRUE(again.open());
        again.load(table);
        return table;
    }

    std::filesystem::path path_;
    test::Bytes before_;
    std::optional<RankFile> file_;
    RankTable table_;
    RunValues run_;
    std::optional<ResultPlacement> placement_;
};

TEST_F(ResultPlacementTest, PlacedResultPromptsAndSavesTheTypedName)
{
    // names.rnk lists 30, 25, 25, 10, 0 for format 0.
    finishGame(25);
    // 25 is under the 30 and equal to row 1, so it goes in at slot 1, above both old 25s. Slots
    // count from 0 while the prompt counts ranks from 1, hence the 2 in its text.
    ASSERT_TRUE(placement_->evaluateResult());
    EXPECT_TRUE(placement_->asksForName());
    EXPECT_EQ(placement_->rankSlot(), 1);
    EXPECT_EQ(placement_->thisGameText(), " 25");
    EXPECT_EQ(placement_->promptText(), " 2番です。名前を入力して下さい。");
    EXPECT_EQ(placement_->nameTyped("ハナ"), (NameRow{1, "ハナ"}));
    EXPECT_EQ(run_.PersonalBest[0][0], 25);

    ASSERT_EQ(placement_->back("ハナ"), SaveOutcome::Saved);
    EXPECT_FALSE(file_->isOpen());
    const RankTable saved = reload();
    // Names come back padded to the ten bytes of their field. A full-width character takes two and
    // a half-width one takes one, so ハナ is followed by six blanks and ｻｸﾗ by seven.
    EXPECT_EQ(saved[0], (RankEntry{"さくら    ", 30}));
    EXPECT_EQ(saved[1], (RankEntry{"ハナ      ", 25}));
    EXPECT_EQ(saved[2], (RankEntry{"ｻｸﾗ       ", 25}));
    EXPECT_EQ(saved[4], (RankEntry{"山田太郎  ", 10}));
    // Row 10 lies after the lists of formats 0 and 1, so the save has to carry it along unchanged.
    EXPECT_EQ(saved[10], (RankEntry{"11        ", 7})) << "record 11 is written back";
    EXPECT_EQ(std::filesystem::file_size(path_), RecordSize * RankTableSize);
}

TEST_F(ResultPlacementTest, EmptyNameIsStoredAsBlanks)
{
    finishGame(31);
    ASSERT_TRUE(placement_->evaluateResult());
    EXPECT_EQ(placement_->promptText(), " 1番です。名前を入力して下さい。");
    ASSERT_EQ(placement_->back(""), SaveOutcome::Saved);
    const test::Bytes saved = test::readBytes(path_);
    // A record is ten name bytes and then the score, low byte first: 31 gives 31, 0. The
    // placeholder that the table holds until a name is typed must not reach the file.
    EXPECT_EQ(test::Bytes(saved.begin(), saved.begin() + RecordSize),
              (test::Bytes{' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', 31, 0}));
}

TEST_F(ResultPlacementTest, FormatOneUsesSlotsFiveToNine)
{
    // names.rnk lists 40, -5, 32767, -32768, 0 for format 1: not sorted, as a damaged file may be.
    finishGame(20, 1);
    ASSERT_TRUE(placement_->evaluateResult());
    // The search stops at the first row not above 20. That is the -5 in row 1, so the slot is 5 +
    // 1 = 6 and the 32767 below it plays no part.
    EXPECT_EQ(placement_->rankSlot(), 6);
    // rankSlot counts through the whole table, but NameRow counts within the list shown, so the
    // same place is 6 in one and 1 in the other.
    EXPECT_EQ(placement_->nameTyped("A"), (NameRow{1, "A"}));
    EXPECT_EQ(run_.PersonalBest[1][0], 20);
    EXPECT_EQ(run_.PersonalBest[0][0], 0);
    ASSERT_EQ(placement_->back("A"), SaveOutcome::Saved);
    const RankTable saved = reload();
    EXPECT_EQ(saved[6], (RankEntry{"A         ", 20}));
    EXPECT_EQ(saved[7], (RankEntry{"x         ", -5}));
    EXPECT_EQ(saved[1], (RankEntry{"ｻｸﾗ       ", 25}));
}

TEST_F(ResultPlacementTest, ViewingOrAZeroScorePlacesAndSavesNothing)
{
    for (const RankingView view : {RankingView{0, 25, true}, RankingView{0, 0, false}}) {
        run_ = RunValues{};
        placement_.emplace(run_, view, table_, &*file_);
        // back closes the file at the end of a turn, so the second turn needs it open again. In
        // the first it is still open from SetUp, and open answers true for that too.
        ASSERT_TRUE(file_->open());
        EXPECT_FALSE(placement_->evaluateResult());
        EXPECT_EQ(placement_->thisGameText(), " 0");
        EXPECT_EQ(placement_->nameTyped("X"), std::nullopt);
        EXPECT_EQ(run_.PersonalBest, PersonalBestTable{});
        EXPECT_EQ(placement_->back("X"), SaveOutcome::NoSave);
        EXPECT_FALSE(file_->isOpen());
        EXPECT_EQ(test::readBytes(path_), before_);
    }
}

TEST_F(ResultPlacementTest, MissedBestFiveStillCountsAsPersonalBest)
{
    // These placements stay in memory, since back is not called. From 30, 25, 25, 10, 0 the list
    // becomes 30, 30, 25, 25, 10, then 30, 30, 25, 25, 25 and at last 30, 30, 26, 25, 25.
    for (const std::int16_t score : {std::int16_t{30}, std::int16_t{25}, std::int16_t{26}}) {
        finishGame(score);
        placement_->evaluateResult();
    }
    ASSERT_EQ(scoresOf(table_, 0), (Scores{30, 30, 26, 25, 25}));

    // 20 is under the lowest entry of both lists, 25, so neither takes it and there is nothing to
    // save. The three earlier placements are not written either.
    finishGame(20);
    EXPECT_FALSE(placement_->evaluateResult());
    EXPECT_EQ(run_.PersonalBest[0], (std::array<std::int16_t, 3>{30, 26, 25}));
    EXPECT_EQ(placement_->nameTyped("X"), std::nullopt);
    EXPECT_EQ(placement_->back("X"), SaveOutcome::NoSave);
    EXPECT_EQ(test::readBytes(path_), before_);

    // The next game's score is placed normally.
    ASSERT_TRUE(file_->open());
    finishGame(40);
    EXPECT_TRUE(placement_->evaluateResult());
    EXPECT_EQ(placement_->rankSlot(), 0);
}

TEST_F(ResultPlacementTest, ClearBlanksTheFileOnlyWhenConfirmedAndNeverSavesTheResult)
{
    finishGame(25);
    ASSERT_TRUE(placement_->evaluateResult());
    // Answering no still ends the window's use of the file: it is closed with its bytes untouched,
    // and has to be opened again for the second attempt.
    placement_->clearRequested(false);
    EXPECT_FALSE(file_->isOpen());
    EXPECT_EQ(test::readBytes(path_), before_);

    ASSERT_TRUE(file_->open());
    placement_->clearRequested(true);
    EXPECT_FALSE(file_->isOpen());
    EXPECT_EQ(test::readBytes(path_), test::blankRecords(ClearedRecordCount));
    EXPECT_EQ(table_[1].name, PlaceholderName) << "the table in memory is not cleared";
}

// One ranking window's part in a save: its own open file, table and run.
struct RankingWindow {
    RankingWindow(const std::filesystem::path& path, QuestionFormat format, std::int16_t score)
        : file(path)
    {
        EXPECT_TRUE(file.open());
        file.load(table);
        // placement is given its neighbours by reference or address, so a window has to stay where
        // it was built and must not be copied or moved.
        placement.emplace(run, RankingView{format, score, false}, table, &file);
        EXPECT_TRUE(placement->evaluateResult());
    }

    RankFile file;
    RankTable table;
    RunValues run;
    std::optional<ResultPlacement> placement;
};

struct Player {
    QuestionFormat format;
    std::int16_t score;
    const char* name;
};

struct SharedFileCase {
    const char* what;
    Player first, second;
    // False when the second save drops the first: in 30, 25, 25, 10, 0 the first 1 takes the fifth
    // row, then the second 1 goes in above it and pushes it out.
    bool bothListed;
};

void PrintTo(const SharedFileCase& c, std::ostream* out)
{
    *out << c.what;
}

class TwoWindowsOnOneFile : public test::TempFolderTest,
                            public ::testing::WithParamInterface<SharedFileCase> {
protected:
    // copy_file throws when the target exists. Both helpers below therefore remove their file when
    // done, as the test calls them once for each order in the same folder.
    std::filesystem::path freshFile(const char* name) const
    {
        const std::filesystem::path path = folder() / name;
        std::filesystem::copy_file(test::fixturePath("names.rnk"), path);
        return path;
    }

    // Each window opens after the one before has saved and closed.
    test::Bytes oneAfterTheOther(const Player& savesFirst, const Player& savesSecond) const
    {
        const std::filesystem::path path = freshFile("sequential.rnk");
        for (const Player& player : {savesFirst, savesSecond}) {
            RankingWindow window(path, player.format, player.score);
            EXPECT_EQ(window.placement->back(player.name), SaveOutcome::Saved);
        }
        const test::Bytes bytes = test::readBytes(path);
        std::filesystem::remove(path);
        return bytes;
    }

    // Both windows read the list before either saves.
    test::Bytes bothOpen(const Player& savesFirst, const Player& savesSecond) const
    {
        const std::filesystem::path path = freshFile("shared.rnk");
        // Both constructors must run before the first back. The second window then saves from a
        // table that lacks the first result, which survives because the save takes in what the
        // file holds by then.
        RankingWindow first(path, savesFirst.format, savesFirst.score);
        RankingWindow second(path, savesSecond.format, savesSecond.score);
        EXPECT_EQ(first.placement->back(savesFirst.name), SaveOutcome::Saved);
        EXPECT_EQ(second.placement->back(savesSecond.name), SaveOutcome::Saved);
        const test::Bytes bytes = test::readBytes(path);
        std::filesystem::remove(path);
        return bytes;
    }

    // Compares whole encoded records, name and score together, over the five rows of the player's
    // format. For format 1 these are records 5 to 9, so the file has to hold at least ten.
    static bool lists(const test::Bytes& file, const Player& player)
    {
        const RecordBytes record = encodeRecord({player.name, player.score});
        for (int n = 0; n < BestFiveSize; ++n) {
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
        EXPECT_EQ(saved, oneAfterTheOther(savesFirst, savesSecond));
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
    finishGame(26);
    ASSERT_TRUE(placement_->evaluateResult());
    // Copied before back runs, while the placed row still has the placeholder; the name is filled
    // in by hand. Saving the copy to a new file gives the bytes to expect when nobody else has
    // written.
    RankTable inMemory = table_;
    inMemory[static_cast<std::size_t>(placement_->rankSlot())].name = "ハナ";
    const std::filesystem::path plain = folder() / "plain.rnk";
    RankFile plainFile(plain);
    ASSERT_TRUE(plainFile.open());
    ASSERT_TRUE(plainFile.save(inMemory));

    ASSERT_EQ(placement_->back("ハナ"), SaveOutcome::Saved);
    EXPECT_EQ(test::readBytes(path_), test::readBytes(plain));
}

// ---- a save that does not reach the file ----

}  // namespace

// Found by the test framework next to the type, so failures name the outcome.
void PrintTo(SaveOutcome outcome, std::ostream* out)
{
    // Indexed by the value of the outcome, so the names have to stand in the order of the enum,
    // one for each of its values.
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

    // The folders of userFile are not made here, so a save that falls back to it has to create
    // them. afile is a regular file, which is what makes the path from unusable fail.
    void SetUp() override
    {
        TempFolderTest::SetUp();
        test::writeBytes(folder() / "afile", {1});
        std::filesystem::create_directory(beside().parent_path());
        std::filesystem::copy_file(test::fixturePath("names.rnk"), beside());
    }

    static constexpr RankingView Result = {0, 26, false};

    RunValues run_;
    RankTable table_;
};

// The folder beside the program was removed while the window was open (a memory stick pulled,
// a shared folder cleaned): the save reaches no file that anyone can read, and must not pass.
TEST_F(FailingSaveTest, SaveIntoAVanishedFileGoesToThePerUserFile)
{
    for (const bool userFileExists : {false, true}) {
        SCOPED_TRACE(userFileExists ? "into the user's list" : "into a new user file");
        if (userFileExists) {
            std::filesystem::create_directories(userFile().parent_path());
            test::Bytes list = test::blankRecords(BestFiveSize);
            list[RecordSize * 0 + NameFieldSize] = 40;  // 40 at rank 1, then zeros
            test::writeBytes(userFile(), list);
        }
        if (!std::filesystem::exists(beside())) {
            std::filesystem::create_directories(beside().parent_path());
            std::filesystem::copy_file(test::fixturePath("names.rnk"), beside());
        }
        RankFile file(beside());
        ASSERT_TRUE(file.open());
        file.load(table_);
        ResultPlacement placement(run_, Result, table_, &file, userFile());
        ASSERT_TRUE(placement.evaluateResult());
        // The per-user file's 40 is shown in the list too, above the 30 of names.rnk.
        EXPECT_EQ(placement.rankSlot(), userFileExists ? 2 : 1);
        // On POSIX systems an open file goes on taking writes after its name is removed, so a
        // write that succeeds does not prove that the save can be read.
        std::filesystem::remove_all(beside().parent_path());

        EXPECT_EQ(placement.back("ハナ"), SaveOutcome::SavedInUserFolder);
        RankFile there(userFile());
        ASSERT_TRUE(there.open());
        RankTable saved;
        there.load(saved);
        // The per-user file is ranked by its own rows. 26 is first in a new one although the
        // window showed it second, and second below a stored 40 although the window showed it
        // third.
        EXPECT_EQ(saved[userFileExists ? 1 : 0], (RankEntry{"ハナ      ", 26}));
        EXPECT_EQ(std::filesystem::file_size(userFile()), RecordSize * RankTableSize);
        std::filesystem::remove_all(userFile().parent_path());
    }
}

TEST_F(FailingSaveTest, SaveThatReachesNoFileIsReportedAsFailed)
{
    const struct {
        const char* what;
        // An empty path leaves the placement without a second file to turn to.
        std::filesystem::path fallback;
    } cases[] = {{"the per-user file cannot be made", unusable()},
                 {"the file already is the per-user one", {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::create_directories(beside().parent_path());
        std::filesystem::copy_file(test::fixturePath("names.rnk"), beside(),
                                   std::filesystem::copy_options::overwrite_existing);
        RankFile file(beside());
        ASSERT_TRUE(file.open());
        file.load(table_);
        ResultPlacement placement(run_, Result, table_, &file, c.fallback);
        ASSERT_TRUE(placement.evaluateResult());
        std::filesystem::remove_all(beside().parent_path());
        EXPECT_EQ(placement.back("ハナ"), SaveOutcome::Failed);
        EXPECT_FALSE(file.isOpen());
    }
}

// A full disk and a new, empty ranking file: no write gets through, there or in the per-user
// folder on the same disk. A file size limit of 0 bytes makes every write fail as a full disk
// does; it is set in a child process, which reports the outcome as its exit code.
TEST_F(FailingSaveTest, FullDiskWithANewFileIsReportedAsFailed)
{
    std::filesystem::remove(beside());
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // The child leaves through _exit, so it neither runs the framework's exit handlers nor
        // flushes output buffered by the parent a second time. 100 and 101 lie outside the outcome
        // values 0 to 3 and tell which preparation failed.
        RankFile file(beside());
        if (!file.open()) {
            ::_exit(100);
        }
        file.load(table_);
        ResultPlacement placement(run_, Result, table_, &file, userFile());
        if (!placement.evaluateResult()) {
            ::_exit(101);
        }
        ::signal(SIGXFSZ, SIG_IGN);
        // The limit comes after opening and placing, so the save alone meets it. Going over it
        // normally kills the process with SIGXFSZ; with the signal ignored, the write returns an
        // error instead. Creating an empty file is still allowed.
        const struct rlimit full = {0, 0};
        ::setrlimit(RLIMIT_FSIZE, &full);
        ::_exit(static_cast<int>(placement.back("ハナ")));
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), static_cast<int>(SaveOutcome::Failed));
    EXPECT_EQ(std::filesystem::file_size(beside()), 0u);
    EXPECT_EQ(std::filesystem::file_size(userFile()), 0u) << "the per-user file was tried";
}

TEST(ResultPlacement, WorksWithoutAFile)
{
    RunValues run;
    RankTable table;
    // Without a file the result is still placed and the name still put into the table, but the
    // player is not asked for one and back has nothing to save to. A confirmed clear leaves the
    // table as it is.
    ResultPlacement placement(run, RankingView{0, 5, false}, table, nullptr);
    EXPECT_TRUE(placement.evaluateResult());
    EXPECT_FALSE(placement.asksForName());
    EXPECT_EQ(placement.promptText(), "この記録は保存できません。");
    EXPECT_EQ(placement.back("N"), SaveOutcome::NoSave);
    placement.clearRequested(true);
    EXPECT_EQ(table[0].name, "N");
}

}  // namespace
}  // namespace qelvo
