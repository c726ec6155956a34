// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ranking/rank_file.h"
#include "test_support.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <iconv.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

namespace qelvo {
namespace {

using test::blankRecords;
using test::Bytes;
using test::readBytes;
using test::writeBytes;

constexpr std::size_t SavedFileSize = RecordSize * RankTableSize;

// CP932 bytes from iconv directly, to check the hand-written fixtures independently of the
// program's own conversion.
Bytes iconvToCp932(std::string utf8)
{
    iconv_t cd = iconv_open("CP932", "UTF-8");
    EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1));
    std::string out(utf8.size() * 2, '\0');
    char* in = utf8.data();
    char* outPtr = out.data();
    std::size_t inLeft = utf8.size();
    std::size_t outLeft = out.size();
    EXPECT_NE(iconv(cd, &in, &inLeft, &outPtr, &outLeft), static_cast<std::size_t>(-1));
    iconv_close(cd);
    out.resize(out.size() - outLeft);
    return Bytes(out.begin(), out.end());
}

Bytes bytesAt(const Bytes& file, int record, std::size_t length = NameFieldSize)
{
    const auto begin = file.begin() + static_cast<std::ptrdiff_t>(
                                          RecordSize * static_cast<std::size_t>(record - 1));
    return Bytes(begin, begin + static_cast<std::ptrdiff_t>(length));
}

RankTable filledTable(std::string_view name)
{
    RankTable table;
    table.fill(RankEntry{std::string(name), 99});
    return table;
}

class RankFileTest : public test::TempFolderTest {};

TEST_F(RankFileTest, FixtureBytesAreTheCp932FormOfTheNames)
{
    const Bytes file = readBytes(test::fixturePath("names.rnk"));
    ASSERT_EQ(file.size(), RecordSize * LoadedRecordCount);
    EXPECT_EQ(bytesAt(file, 1, 6), iconvToCp932("さくら"));
    EXPECT_EQ(bytesAt(file, 2, 3), iconvToCp932("ｻｸﾗ"));
    EXPECT_EQ(bytesAt(file, 4, 8), iconvToCp932("山田太郎"));
}

TEST_F(RankFileTest, LoadsNamesWithTrailingBlanksAndSignedScores)
{
    RankFile file(copyOfFixture("names.rnk"));
    ASSERT_TRUE(file.open());
    RankTable table = filledTable("junk");
    ASSERT_TRUE(file.load(table));

    const RankTable::value_type expected[] = {
        {"さくら    ", 30},     {"ｻｸﾗ       ", 25}, {"TARO      ", 25}, {"山田太郎  ", 10},
        {"          ", 0},      {"ABCDEFGHIJ", 40}, {"x         ", -5}, {"          ", 32767},
        {"          ", -32768}, {"          ", 0},  {"11        ", 7}};
    for (std::size_t slot = 0; slot < std::size(expected); ++slot) {
        EXPECT_EQ(table[slot], expected[slot]) << "slot " << slot;
    }
    // Only records 1..11 are read; the rest of the table is left to its owner.
    EXPECT_EQ(table[LoadedSlotCount], (RankEntry{"junk", 99}));
}

TEST_F(RankFileTest, SaveAfterLoadWritesTheSameRecordsAndBlanksUpTo75)
{
    const std::filesystem::path path = copyOfFixture("names.rnk");
    RankFile file(path);
    ASSERT_TRUE(file.open());
    RankTable table;
    file.load(table);
    ASSERT_TRUE(file.save(table));

    Bytes expected = readBytes(test::fixturePath("names.rnk"));
    const Bytes rest = blankRecords(RankTableSize - LoadedRecordCount);
    expected.insert(expected.end(), rest.begin(), rest.end());
    EXPECT_EQ(readBytes(path), expected);
}

TEST_F(RankFileTest, SaveOfAKnownTableGivesExactBytes)
{
    const std::filesystem::path path = folder() / "new.rnk";
    RankFile file(path);
    ASSERT_TRUE(file.open());
    RankTable table;
    table[0] = {"さくらさくらさくら", 300};  // 18 bytes in CP932, cut to five characters
    table[9] = {"😀", -2};
    table[74] = {"END", 1};
    ASSERT_TRUE(file.save(table));

    Bytes expected = blankRecords(RankTableSize);
    const Bytes first = {0x82, 0xB3, 0x82, 0xAD, 0x82, 0xE7, 0x82, 0xB3, 0x82, 0xAD, 0x2C, 0x01};
    const Bytes tenth = {'?', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', 0xFE, 0xFF};
    const Bytes last = {'E', 'N', 'D', ' ', ' ', ' ', ' ', ' ', ' ', ' ', 0x01, 0x00};
    std::copy(first.begin(), first.end(), expected.begin());
    std::copy(tenth.begin(), tenth.end(), expected.begin() + 9 * RecordSize);
    std::copy(last.begin(), last.end(), expected.begin() + 74 * RecordSize);
    EXPECT_EQ(readBytes(path), expected);
}

TEST_F(RankFileTest, MissingFileIsCreatedEmptyAndLoadsAsBlank)
{
    const std::filesystem::path path = folder() / "86725.rnk";
    RankFile file(path);
    ASSERT_TRUE(file.open());
    EXPECT_EQ(std::filesystem::file_size(path), 0u);

    RankTable table = filledTable("junk");
    ASSERT_TRUE(file.load(table));
    for (int slot = 0; slot < LoadedSlotCount; ++slot) {
        EXPECT_EQ(table[static_cast<std::size_t>(slot)], RankEntry{}) << "slot " << slot;
    }
    ASSERT_TRUE(file.save(RankTable{}));
    EXPECT_EQ(std::filesystem::file_size(path), SavedFileSize);
}

TEST_F(RankFileTest, BadBytesAndACutRecordLoadSafelyAndSaveWritesTheWholeList)
{
    const std::filesystem::path path = copyOfFixture("bad.rnk");
    RankFile file(path);
    ASSERT_TRUE(file.open());
    RankTable table = filledTable("junk");
    ASSERT_TRUE(file.load(table));
    EXPECT_EQ(table[0], (RankEntry{"\uFFFD A\uFFFD\uFFFD\uFFFDBBB\uFFFD", 5}));
    EXPECT_EQ(table[1], RankEntry{}) << "a record cut short counts as beyond the end";

    ASSERT_TRUE(file.save(table));
    const Bytes saved = readBytes(path);
    ASSERT_EQ(saved.size(), SavedFileSize);
    EXPECT_EQ(bytesAt(saved, 1, RecordSize),
              test::bytesOf("? A???BBB?\x05" + std::string(1, '\0')));
    EXPECT_EQ(bytesAt(saved, 2, RecordSize), blankRecords(1));
}

TEST_F(RankFileTest, ClearBlanksElevenRecordsAndKeepsTheRest)
{
    const std::filesystem::path path = copyOfFixture("long.rnk");
    const Bytes before = readBytes(path);
    RankFile file(path);
    ASSERT_TRUE(file.open());
    ASSERT_TRUE(file.clear());

    Bytes expected = blankRecords(ClearedRecordCount);
    expected.insert(expected.end(), before.begin() + RecordSize * ClearedRecordCount, before.end());
    EXPECT_EQ(readBytes(path), expected);
}

TEST_F(RankFileTest, SaveToALongerFileKeepsWhatFollowsRecord75)
{
    const std::filesystem::path path = copyOfFixture("long.rnk");
    const Bytes before = readBytes(path);
    RankFile file(path);
    ASSERT_TRUE(file.open());
    ASSERT_TRUE(file.save(RankTable{}));

    Bytes expected = blankRecords(RankTableSize);
    expected.insert(expected.end(), before.begin() + SavedFileSize, before.end());
    EXPECT_EQ(readBytes(path), expected);
}

TEST_F(RankFileTest, PlacesThatAreNotARegularFileDoNotOpen)
{
    const std::filesystem::path regular = folder() / "afile";
    const std::filesystem::path target = folder() / "target";
    writeBytes(regular, {1, 2, 3});
    writeBytes(target, {7, 7, 7});
    std::filesystem::create_directory(folder() / "adir");
    std::filesystem::create_symlink(target, folder() / "alink");

    for (const std::filesystem::path& path :
         {folder() / "adir", regular / "86725.rnk", folder() / "alink"}) {
        RankFile file(path);
        EXPECT_FALSE(file.open()) << path;
        EXPECT_FALSE(file.save(RankTable{})) << path;
    }
    EXPECT_EQ(readBytes(target), (Bytes{7, 7, 7})) << "a link must not redirect a save";
}

TEST_F(RankFileTest, ReadOnlyFileDoesNotOpen)
{
    using std::filesystem::perms;
    const std::filesystem::path path = copyOfFixture("names.rnk");
    std::filesystem::permissions(path, perms::owner_read | perms::group_read | perms::others_read);
    if (::geteuid() != 0) {
        EXPECT_FALSE(RankFile(path).open());
        return;
    }
    // Permission bits do not stop root, so the player is played by a child process that has
    // dropped to an unprivileged user and may read the file but not write it.
    std::filesystem::permissions(
        folder(), perms::group_read | perms::group_exec | perms::others_read | perms::others_exec,
        std::filesystem::perm_options::add);
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        constexpr uid_t Nobody = 65534;
        const bool dropped = ::setgid(Nobody) == 0 && ::setuid(Nobody) == 0;
        ::_exit(!dropped ? 2 : RankFile(path).open() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the file opened for writing; 2: no user to drop to";
}

TEST_F(RankFileTest, OperationsOnAnUnopenedOrClosedFileDoNothing)
{
    const std::filesystem::path path = copyOfFixture("names.rnk");
    const Bytes before = readBytes(path);
    RankFile file(path);
    RankTable table = filledTable("kept");

    for (int round = 0; round < 2; ++round) {
        EXPECT_FALSE(file.load(table));
        EXPECT_FALSE(file.save(table));
        EXPECT_FALSE(file.clear());
        EXPECT_EQ(table[0], (RankEntry{"kept", 99}));
        EXPECT_EQ(readBytes(path), before);
        ASSERT_TRUE(file.open());
        file.close();
    }
}

// Another process holding a lock on the whole file, as a copy of the program in the middle of a
// save would, or one that hangs there. It holds the lock for `hold`, or until it is ended.
class LockHolder {
public:
    LockHolder(const std::filesystem::path& path, short type,
               std::chrono::milliseconds hold = std::chrono::hours(1))
    {
        int ready[2];
        EXPECT_EQ(::pipe(ready), 0);
        pid_ = ::fork();
        if (pid_ == 0) {
            const int fd = ::open(path.c_str(), O_RDWR);
            struct flock lock {};
            lock.l_type = type;
            lock.l_whence = SEEK_SET;
            const bool locked = fd >= 0 && ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
            const char answer = locked ? 'y' : 'n';
            (void)!::write(ready[1], &answer, 1);
            ::usleep(static_cast<useconds_t>(
                std::chrono::duration_cast<std::chrono::microseconds>(hold).count()));
            ::_exit(0);
        }
        ::close(ready[1]);
        char answer = 0;
        EXPECT_EQ(::read(ready[0], &answer, 1), 1);
        ::close(ready[0]);
        EXPECT_EQ(answer, 'y') << "the other process could not lock the file";
    }
    ~LockHolder()
    {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;

private:
    pid_t pid_ = -1;
};

std::chrono::milliseconds timeOf(const std::function<void()>& operation)
{
    const auto start = std::chrono::steady_clock::now();
    operation();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 start);
}

constexpr std::chrono::milliseconds TestLockWait{400};
// What a loaded machine may add to a wait before the operation gets to run.
constexpr std::chrono::milliseconds Slack{1500};

TEST_F(RankFileTest, LockOfAStuckProcessDelaysEachOperationByAtMostTheWait)
{
    const std::filesystem::path path = copyOfFixture("names.rnk");
    RankTable table = filledTable("X");
    const struct {
        const char* what;
        std::function<bool(RankFile&)> operation;
    } operations[] = {
        {"load", [&table](RankFile& file) { return file.load(table); }},
        {"save", [&table](RankFile& file) { return file.save(table); }},
        {"update", [&table](RankFile& file) { return file.update(table, [](RankTable&) {}); }},
        {"clear", [](RankFile& file) { return file.clear(); }},
    };
    const LockHolder stuck(path, F_WRLCK);
    for (const auto& op : operations) {
        RankFile file(path, TestLockWait);
        ASSERT_TRUE(file.open()) << op.what;
        bool done = false;
        const auto took = timeOf([&] { done = op.operation(file); });
        EXPECT_TRUE(done) << op.what;
        EXPECT_GE(took, TestLockWait) << op.what;
        EXPECT_LT(took, TestLockWait + Slack) << op.what;
    }
    // The save went ahead without the lock, and the clear after it.
    const Bytes saved = readBytes(path);
    ASSERT_EQ(saved.size(), SavedFileSize);
    EXPECT_EQ(Bytes(saved.begin(), saved.begin() + RecordSize * ClearedRecordCount),
              blankRecords(ClearedRecordCount));
}

TEST_F(RankFileTest, SaveWaitsForAnotherCopysSaveToFinish)
{
    const std::filesystem::path path = copyOfFixture("names.rnk");
    constexpr std::chrono::milliseconds otherSave{150};
    const LockHolder other(path, F_WRLCK, otherSave);
    RankFile file(path, std::chrono::milliseconds(5000));
    ASSERT_TRUE(file.open());
    const auto took = timeOf([&file] { EXPECT_TRUE(file.save(RankTable{})); });
    EXPECT_GE(took, otherSave / 2);
    EXPECT_LT(took, otherSave + Slack);
    EXPECT_EQ(readBytes(path), blankRecords(RankTableSize));
}

TEST_F(RankFileTest, ReadersShareTheFile)
{
    const std::filesystem::path path = copyOfFixture("names.rnk");
    const LockHolder reader(path, F_RDLCK);
    RankFile file(path, TestLockWait);
    ASSERT_TRUE(file.open());
    RankTable table;
    const auto took = timeOf([&] { EXPECT_TRUE(file.load(table)); });
    EXPECT_LT(took, TestLockWait) << "a read waits only for a write";
    EXPECT_EQ(table[0], (RankEntry{"さくら    ", 30}));
}

}  // namespace
}  // namespace qelvo
