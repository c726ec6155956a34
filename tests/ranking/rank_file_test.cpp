// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fakes/lock_holder.h"
#include "ranking/rank_file.h"
#include "ranking/rank_list.h"
#include "ranking/result_placement.h"
#include "test_support.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <iconv.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

// Reads that fail with an I/O error, as a failing disk or a dropped network share gives: while
// FailingReads is above 0, each pread of the test program fails and counts it down.
namespace {
// Checks RankFile byte by byte on files in a temporary folder, then the save job and the shown
// list, which combine a shared ranking file with a per-user one. A record is ten bytes of CP932
// name and a two-byte score, low byte first, and expected files are put together from such
// records. Failures are brought about by child processes that hold locks or have fewer rights, and
// by the pread below. Its counter is shared by the whole program, so a test that sets it has to
// use it up before its later reads.
std::atomic<int> FailingReads{0};
}

// A pread defined in the test program is found before the C library's, so the code under test
// calls this one. The C linkage keeps the symbol name the same, without which nothing would be
// intercepted.
extern "C" ssize_t pread(int fd, void* buffer, size_t count, off_t offset)
{
    using Pread = ssize_t (*)(int, void*, size_t, off_t);
    // RTLD_NEXT looks for the symbol after this object, which gives the C library's function;
    // calling pread by name here would only call this function again.
    static const auto real = reinterpret_cast<Pread>(::dlsym(RTLD_NEXT, "pread"));
    if (FailingReads.load() > 0) {
        --FailingReads;
        errno = EIO;
        return -1;
    }
    return real(fd, buffer, count, offset);
}

namespace qelvo {
namespace {

using test::blankRecords;
using test::Bytes;
using test::readBytes;
using test::writeBytes;

// Twelve bytes for each of 75 records: 900 bytes.
constexpr std::size_t SavedFileSize = RecordSize * RankTableSize;

// CP932 bytes from iconv directly, to check the hand-written fixtures independently of the
// program's own conversion.
Bytes iconvToCp932(std::string utf8)
{
    iconv_t cd = iconv_open("CP932", "UTF-8");
    EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1));
    // A CP932 character takes at most two bytes and a UTF-8 one at least one, so twice the input
    // length cannot run out.
    std::string out(utf8.size() * 2, '\0');
    char* in = utf8.data();
    char* outPtr = out.data();
    std::size_t inLeft = utf8.size();
    std::size_t outLeft = out.size();
    EXPECT_NE(iconv(cd, &in, &inLeft, &outPtr, &outLeft), static_cast<std::size_t>(-1));
    iconv_close(cd);
    // iconv lowers outLeft by what it wrote. For さくら the buffer has 18 bytes, 6 are written and 12
    // are left, so it shrinks to 6.
    out.resize(out.size() - outLeft);
    return Bytes(out.begin(), out.end());
}

// Records count from 1, as in the file's description, while table slots count from 0: record 4
// starts at byte 36 and loads into slot 3. The caller must know that the file is long enough.
Bytes bytesAt(const Bytes& file, int record, std::size_t length = NameFieldSize)
{
    const auto begin = file.begin() + static_cast<std::ptrdiff_t>(
                                          RecordSize * static_cast<std::size_t>(record - 1));
    return Bytes(begin, begin + static_cast<std::ptrdiff_t>(length));
}

RankTable filledTable(std::string_view name)
{
    // Fills every slot with a marker, so that a test can tell the slots an operation wrote or
    // emptied from those it left alone.
    RankTable table;
    table.fill(RankEntry{std::string(name), 99});
    return table;
}

class RankFileTest : public test::TempFolderTest {};

TEST_F(RankFileTest, FixtureBytesAreTheCp932FormOfTheNames)
{
    const Bytes file = readBytes(test::fixturePath("names.rnk"));
    // Checked before the slices below, which would otherwise reach past the end of a short file.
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

    // Names keep the blanks that fill their field: さくら is six bytes in CP932, so four blanks
    // follow. The scores include both ends of a signed 16-bit number.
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
    // The fixture ends after record 11, so 64 blank records bring the expected file to 75.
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
    // 300 is 0x012C, stored as 2C 01.
    const Bytes first = {0x82, 0xB3, 0x82, 0xAD, 0x82, 0xE7, 0x82, 0xB3, 0x82, 0xAD, 0x2C, 0x01};
    // A character CP932 lacks is written as one question mark and the field is filled with blanks;
    // -2 is 0xFFFE, stored as FE FF.
    const Bytes tenth = {'?', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', 0xFE, 0xFF};
    const Bytes last = {'E', 'N', 'D', ' ', ' ', ' ', ' ', ' ', ' ', ' ', 0x01, 0x00};
    std::copy(first.begin(), first.end(), expected.begin());
    std::copy(tenth.begin(), tenth.end(), expected.begin() + 9 * RecordSize);
    std::copy(last.begin(), last.end(), expected.begin() + 74 * RecordSize);
    EXPECT_EQ(readBytes(path), expected);
}

TEST_F(RankFileTest, MissingFileIsMadeOnlyByAWrite)
{
    const std::filesystem::path path = folder() / "86725.rnk";
    RankFile file(path);
    // Opening succeeds although there is no file yet; the file is made by the first save.
    ASSERT_TRUE(file.open());
    EXPECT_FALSE(file.exists());

    RankTable table = filledTable("junk");
    // With no file to read, loading still succeeds and empties the loaded slots, so the markers
    // must be gone.
    ASSERT_TRUE(file.load(table));
    ASSERT_TRUE(file.clear());
    for (int slot = 0; slot < LoadedSlotCount; ++slot) {
        EXPECT_EQ(table[static_cast<std::size_t>(slot)], RankEntry{}) << "slot " << slot;
    }
    EXPECT_FALSE(std::filesystem::exists(path)) << "viewing or clearing makes no file";

    ASSERT_TRUE(file.save(RankTable{}));
    EXPECT_TRUE(file.exists());
    EXPECT_EQ(std::filesystem::file_size(path), SavedFileSize);
}

// A shared folder the whole class may write: whatever another account plants under the file's
// name is not written through, and a file the program makes gets the modes the umask allows.
TEST_F(RankFileTest, PlantedLinksAreRefusedAndANewFileHonoursTheUmask)
{
    const std::filesystem::path victim = folder() / "victim";
    writeBytes(victim, {7, 7, 7});
    const std::filesystem::path hardLinked = folder() / "hard.rnk";
    std::filesystem::create_hard_link(victim, hardLinked);
    const std::filesystem::path dangling = folder() / "dangling.rnk";
    std::filesystem::create_symlink(folder() / "nowhere", dangling);
    for (const std::filesystem::path& planted : {hardLinked, dangling}) {
        RankFile file(planted);
        // The refusal may come from either step: save is tried only if open let the link through.
        EXPECT_FALSE(file.open() && file.save(RankTable{})) << planted;
    }
    EXPECT_EQ(readBytes(victim), (Bytes{7, 7, 7}));
    EXPECT_FALSE(std::filesystem::exists(folder() / "nowhere"));

    for (const mode_t mask : {mode_t{022}, mode_t{002}, mode_t{077}}) {
        const std::filesystem::path path = folder() / ("umask" + std::to_string(mask) + ".rnk");
        // The umask belongs to the whole process, so it is put back right after the save, before
        // an assertion can leave the test.
        const mode_t before = ::umask(mask);
        RankFile file(path);
        const bool saved = file.open() && file.save(RankTable{});
        ::umask(before);
        ASSERT_TRUE(saved);
        struct stat info {};
        ASSERT_EQ(::stat(path.c_str(), &info), 0);
        // For example, 0666 under umask 022 gives 0644, and under 077 it gives 0600.
        EXPECT_EQ(info.st_mode & 0777, 0666 & ~mask) << "umask " << std::oct << mask;
    }
}

TEST_F(RankFileTest, BadBytesAndACutRecordLoadSafelyAndSaveWritesTheWholeList)
{
    const std::filesystem::path path = copyOfFixture("bad.rnk");
    RankFile file(path);
    ASSERT_TRUE(file.open());
    RankTable table = filledTable("junk");
    ASSERT_TRUE(file.load(table));
    // Each byte that cannot be decoded becomes one U+FFFD, so the ten bytes of the field still
    // give ten characters.
    EXPECT_EQ(table[0], (RankEntry{"\uFFFD A\uFFFD\uFFFD\uFFFDBBB\uFFFD", 5}));
    EXPECT_EQ(table[1], RankEntry{}) << "a record cut short counts as beyond the end";

    ASSERT_TRUE(file.save(table));
    const Bytes saved = readBytes(path);
    ASSERT_EQ(saved.size(), SavedFileSize);
    // U+FFFD has no CP932 form and is saved as a question mark, so the bad bytes do not come back
    // after a load and a save. The closing zero byte is added separately because a C string would
    // end at it.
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
    // Clearing touches only the first eleven records, 132 bytes, and must not shorten the file.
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
    // The table covers the first 900 bytes; a save overwrites those and does not cut the file off
    // behind them.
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

    // A directory, a path that runs through a regular file, and a link to a regular file.
    for (const std::filesystem::path& path :
         {folder() / "adir", regular / "86725.rnk", folder() / "alink"}) {
        RankFile file(path);
        EXPECT_FALSE(file.open()) << path;
        // Saving after the refused open must fail too, rather than open the path by itself.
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
    // Dropping root cannot be undone, so it happens in a child and the later tests keep their
    // rights.
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        constexpr uid_t Nobody = 65534;
        // The group goes first: once the user is no longer root, the process may not change its
        // group.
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

    // The first round meets a file that was never opened, the second one that was opened and
    // closed again; both must behave alike.
    for (int round = 0; round < 2; ++round) {
        EXPECT_FALSE(file.load(table));
        EXPECT_FALSE(file.save(table));
        EXPECT_FALSE(file.clear());
        // Without an open file, load leaves the table as it was, unlike a load that fails on a
        // lock or a read error, which empties it.
        EXPECT_EQ(table[0], (RankEntry{"kept", 99}));
        EXPECT_EQ(readBytes(path), before);
        ASSERT_TRUE(file.open());
        file.close();
    }
}

// The other process must have the lock before a test goes on.
class LockHolder : public test::LockHolder {
public:
    LockHolder(const std::filesystem::path& path, short type,
               std::chrono::milliseconds hold = std::chrono::hours(1), int command = F_OFD_SETLK)
        : test::LockHolder(path, type, hold, command)
    {
        // The ASSERT macros cannot be used in a constructor, so a missing lock is reported here
        // but the test runs on.
        EXPECT_TRUE(locked()) << "the other process could not lock the file";
    }
};

// Uses the steady clock, which does not jump when the system time is set. The cast drops
// fractions, so 150.9 ms counts as 150.
std::chrono::milliseconds timeOf(const std::function<void()>& operation)
{
    const auto start = std::chrono::steady_clock::now();
    operation();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 start);
}

// The wait given to files and saves that are expected to meet a lock. A refused operation must
// take at least these 400 ms and, with Slack, less than 1900.
constexpr std::chrono::milliseconds TestLockWait{400};
// What a loaded machine may add to a wait before the operation gets to run.
constexpr std::chrono::milliseconds Slack{1500};

// A lock that is not granted is a failed operation, never one done without it: another
// process may be in the middle of its own save.
TEST_F(RankFileTest, LockNotGrantedWithinTheWaitFailsEachOperationAndWritesNothing)
{
    const std::filesystem::path path = copyOfFixture("names.rnk");
    const Bytes before = readBytes(path);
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
    // Holds its lock for an hour by default, far longer than the waits below, and is ended when
    // the test leaves this scope.
    const LockHolder stuck(path, F_WRLCK);
    for (const auto& op : operations) {
        RankFile file(path, TestLockWait);
        ASSERT_TRUE(file.open()) << op.what;
        // Starts as true, so that only an operation that ran and reported failure can pass.
        bool done = true;
        const auto took = timeOf([&] { done = op.operation(file); });
        EXPECT_FALSE(done) << op.what;
        EXPECT_GE(took, TestLockWait) << op.what;
        EXPECT_LT(took, TestLockWait + Slack) << op.what;
    }
    EXPECT_EQ(table[0], RankEntry{}) << "a list not read is not shown as the file's";
    // The file can be compared while the other process still has its lock, because these locks are
    // advisory and a plain read does not ask for one.
    EXPECT_EQ(readBytes(path), before);
}

TEST_F(RankFileTest, SaveWaitsForAnotherCopysSaveToFinish)
{
    const std::filesystem::path path = copyOfFixture("names.rnk");
    constexpr std::chrono::milliseconds otherSave{150};
    const LockHolder other(path, F_WRLCK, otherSave);
    RankFile file(path, std::chrono::milliseconds(5000));
    ASSERT_TRUE(file.open());
    const auto took = timeOf([&file] { EXPECT_TRUE(file.save(RankTable{})); });
    // The other process began its 150 ms before the clock here started, so part of them may
    // already be over; only half is demanded.
    EXPECT_GE(took, otherSave / 2);
    EXPECT_LT(took, otherSave + Slack);
    EXPECT_EQ(readBytes(path), blankRecords(RankTableSize));
}

TEST_F(RankFileTest, ReadersShareTheFile)
{
    const std::filesystem::path path = copyOfFixture("names.rnk");
    // A read lock admits other read locks, so the load below should not have to wait at all.
    const LockHolder reader(path, F_RDLCK);
    RankFile file(path, TestLockWait);
    ASSERT_TRUE(file.open());
    RankTable table;
    const auto took = timeOf([&] { EXPECT_TRUE(file.load(table)); });
    EXPECT_LT(took, TestLockWait) << "a read waits only for a write";
    EXPECT_EQ(table[0], (RankEntry{"さくら    ", 30}));
}

TEST_F(RankFileTest, ReadFailingInsideASaveWritesNothing)
{
    const std::filesystem::path path = copyOfFixture("names.rnk");
    const Bytes before = readBytes(path);
    RankFile file(path);
    ASSERT_TRUE(file.open());
    RankTable table;
    bool changed = false;
    // Set after open and directly before the call, so that the failure falls on a read made by
    // update.
    FailingReads = 1;
    EXPECT_FALSE(file.update(table, [&changed](RankTable&) { changed = true; }));
    // Shows that the failing read was really reached, and that no failure is left over for a later
    // read.
    EXPECT_EQ(FailingReads.load(), 0);
    // The change must not run on a list that could not be read, or the save would replace the
    // file's entries with it.
    EXPECT_FALSE(changed);
    EXPECT_EQ(readBytes(path), before);

    FailingReads = 1;
    EXPECT_FALSE(file.load(table));
    EXPECT_EQ(table[0], RankEntry{});
}

// ---- the list a player sees, and the save job ----

// An entry of a single-byte name as a file gives it back, padded to the field.
RankEntry entryOf(std::string_view name, std::int16_t score)
{
    RankEntry entry{std::string(name), score};
    // resize counts the bytes of the UTF-8 text, not CP932 columns. さくら already takes nine here,
    // so entries with Japanese names are written out with their blanks instead.
    entry.name.resize(NameFieldSize, ' ');
    return entry;
}

// Compares name, blanks and score exactly within the loaded slots: 0 means a result was lost, 2
// that it was placed twice.
int countOf(const RankTable& table, const RankEntry& entry)
{
    return static_cast<int>(std::count(table.begin(), table.begin() + LoadedSlotCount, entry));
}

// Gives each test a shared ranking file holding the names.rnk list and a place for the per-user
// file, whose folders do not exist at first. Tests save through the same job and places as the
// list is loaded from, and look into a single file only to see where a result went.
class RankListTest : public test::TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        std::filesystem::create_directories(shared().parent_path());
        std::filesystem::copy_file(test::fixturePath("names.rnk"), shared());
    }
    std::filesystem::path shared() const { return folder() / "lab" / "86725.rnk"; }
    std::filesystem::path userFile() const { return folder() / "home" / "qelvo" / "86725.rnk"; }
    RankFilePlace place() const { return RankFilePlace(shared(), userFile()); }

    SaveOutcome save(std::string_view name, std::int16_t score,
                     std::chrono::milliseconds wait = TestLockWait) const
    {
        return saveResult(
            {.place = place(), .score = score, .name = std::string(name), .lockWait = wait});
    }
    RankTable inFile(const std::filesystem::path& path) const
    {
        // Reads one file by itself, where loadRankList would mix in the results waiting in the
        // other.
        RankFile file(path);
        RankTable table{};
        EXPECT_TRUE(file.open() && file.load(table)) << path;
        return table;
    }
};

// names.rnk's best five of format 0: さくら 30, ｻｸﾗ 25, TARO 25, 山田太郎 10, blank 0.
TEST_F(RankListTest, WaitingResultsAreShownAndFoldedOnceInTheOrderTheyWereSaved)
{
    RankTable waiting{};
    waiting[0] = entryOf("new25", 25);  // saved after old25, so above it
    waiting[1] = entryOf("old25", 25);
    // Slot 5 is the first one after the five of format 0, so this result must show up in the next
    // group and leave the first alone.
    waiting[5] = entryOf("f1", 50);
    {
        RankFile user(userFile());
        // The per-user folders are not there yet, so they have to be made before the file can be
        // saved.
        ASSERT_TRUE(openMakingFolders(user) && user.save(waiting));
    }
    const ShownList shown = loadRankList(place());
    ASSERT_TRUE(shown.read);
    // A waiting result goes above equal scores already in the file, so both waiting 25s come
    // before ｻｸﾗ and TARO. That makes six results ahead of the blank 0, and 山田太郎 with 10 drops out
    // along with it.
    const std::vector<RankEntry> expected = {{"さくら    ", 30},
                                             entryOf("new25", 25),
                                             entryOf("old25", 25),
                                             {"ｻｸﾗ       ", 25},
                                             entryOf("TARO", 25)};
    EXPECT_EQ(std::vector<RankEntry>(shown.table.begin(), shown.table.begin() + 5), expected);
    EXPECT_EQ(shown.table[5], entryOf("f1", 50));

    // Saving also moves the waiting results into the shared file: 26 lands between 30 and the 25s,
    // which pushes new25 to slot 2.
    ASSERT_EQ(save("Ann", 26), SaveOutcome::Saved);
    const RankTable first = inFile(shared());
    EXPECT_EQ(first[1], entryOf("Ann", 26));
    EXPECT_EQ(first[2], entryOf("new25", 25));
    EXPECT_EQ(countOf(first, entryOf("f1", 50)), 1);
    EXPECT_EQ(countOf(inFile(userFile()), entryOf("f1", 50)), 0) << "folded results are forgotten";

    // The best five now end at 25, so Bob's 1 is not placed, yet the save counts as done. Any
    // change in the file would therefore come from waiting results folded in a second time.
    ASSERT_EQ(save("Bob", 1), SaveOutcome::Saved);
    EXPECT_EQ(inFile(shared()), first) << "a second save places nothing twice";
    EXPECT_EQ(countOf(loadRankList(place()).table, entryOf("f1", 50)), 1);
}

// Another process keeps the file locked while this copy saves "Ann" 27. Either the save gets
// the lock, or it reports that the result went to the per-user file; once the other process is
// done, the list shows both results, and the next save keeps them in the ranking file.
TEST_F(RankListTest, LockHoldersNeverLoseAResult)
{
    struct Case {
        const char* holder;
        // A function rather than a ready holder, so that the lock is taken only after the row's
        // files have been reset.
        std::function<std::unique_ptr<LockHolder>(const std::filesystem::path&)> start;
        SaveOutcome outcome;
    };
    const Case cases[] = {
        {"another copy's short save",
         [](const auto& path) {
             return std::make_unique<LockHolder>(path, F_WRLCK, std::chrono::milliseconds(150));
         },
         SaveOutcome::Saved},
        {"a write lock never let go",
         [](const auto& path) { return std::make_unique<LockHolder>(path, F_WRLCK); },
         SaveOutcome::SavedInUserFolder},
        {"a read lock of a reader who cannot write",
         [](const auto& path) { return std::make_unique<LockHolder>(path, F_RDLCK); },
         SaveOutcome::SavedInUserFolder},
        {"a POSIX lock of another program",
         [](const auto& path) {
             // A POSIX lock conflicts with an open-file-description lock held through another open
             // file, so the save must respect this kind as well.
             return std::make_unique<LockHolder>(path, F_WRLCK, std::chrono::hours(1), F_SETLK);
         },
         SaveOutcome::SavedInUserFolder},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.holder);
        std::filesystem::copy_file(test::fixturePath("names.rnk"), shared(),
                                   std::filesystem::copy_options::overwrite_existing);
        // Removes what the previous row left waiting, which would otherwise add a second Ann to
        // the counts.
        std::filesystem::remove_all(userFile().parent_path());
        {
            // The inner block ends the holder, and with it the lock, before the list is loaded
            // below.
            const std::unique_ptr<LockHolder> holder = c.start(shared());
            // The holder that lets go after 150 ms gets a generous wait of 5000; the others never
            // let go, so the short wait only brings the fallback sooner.
            EXPECT_EQ(save("Ann", 27,
                           std::chrono::milliseconds(
                               c.outcome == SaveOutcome::Saved ? 5000 : TestLockWait.count())),
                      c.outcome);
        }
        EXPECT_EQ(countOf(loadRankList(place()).table, entryOf("Ann", 27)), 1);
        // With the lock gone, this save takes the waiting Ann along into the shared file.
        ASSERT_EQ(save("Bob", 2), SaveOutcome::Saved);
        EXPECT_EQ(countOf(inFile(shared()), entryOf("Ann", 27)), 1);
    }
}

// A copy stopped inside its save (Ctrl-Z, a debugger, a suspended laptop) holds the lock with
// the list it read; when it goes on, it must not write that stale list over this copy's result.
TEST_F(RankListTest, CopyStoppedInsideItsSaveKeepsBothResults)
{
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t stopped = ::fork();
    ASSERT_NE(stopped, -1);
    if (stopped == 0) {
        RankFile file(shared());
        RankTable table{};
        // The byte is sent from inside the change, when the list has been read and the lock is
        // held, so the parent cannot start too early.
        const bool saved = file.open() && file.update(table, [&ready](RankTable& now) {
            (void)!::write(ready[1], "y", 1);
            ::raise(SIGSTOP);
            // 33 beats the best score of 30 in format 0, so the result takes slot 0 and the name
            // below belongs there.
            placeInBestFive(now, 0, 33);
            now[0].name = "Cat";
        });
        ::_exit(saved ? 0 : 1);
    }
    char answer = 0;
    ASSERT_EQ(::read(ready[0], &answer, 1), 1);
    ::close(ready[0]);
    ::close(ready[1]);
    int status = 0;
    // WUNTRACED makes waitpid return for a stopped child as well; without it the call would wait
    // for an exit that cannot come. The byte alone does not prove the stop, since it is written
    // just before it.
    ASSERT_EQ(::waitpid(stopped, &status, WUNTRACED), stopped);
    ASSERT_TRUE(WIFSTOPPED(status));

    EXPECT_EQ(save("Ann", 27), SaveOutcome::SavedInUserFolder);
    const ShownList whileStopped = loadRankList(place(), TestLockWait);
    EXPECT_FALSE(whileStopped.read) << "the list is being written; it cannot be read now";
    // Even when the shared file cannot be read, the table still carries the results waiting in the
    // per-user file.
    EXPECT_EQ(countOf(whileStopped.table, entryOf("Ann", 27)), 1);

    ::kill(stopped, SIGCONT);
    ASSERT_EQ(::waitpid(stopped, &status, 0), stopped);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the stopped copy " << (WIFSIGNALED(status) ? "was killed by signal " : "exited with ")
        << (WIFSIGNALED(status) ? WTERMSIG(status) : WEXITSTATUS(status));
    // Cat was written from the list read before the stop, and Ann waited in the per-user file, so
    // loading both files brings the two together.
    const RankTable shown = loadRankList(place()).table;
    EXPECT_EQ(shown[0], entryOf("Cat", 33));
    EXPECT_EQ(countOf(shown, entryOf("Ann", 27)), 1);
}

TEST_F(RankListTest, ReadFailingInsideASaveLeavesTheFileUntouched)
{
    const Bytes before = readBytes(shared());
    // One failure is enough to spoil the shared file's read; the reads of the fallback and of the
    // list below work again.
    FailingReads = 1;
    EXPECT_EQ(save("Ann", 27), SaveOutcome::SavedInUserFolder);
    EXPECT_EQ(readBytes(shared()), before);
    EXPECT_EQ(countOf(loadRankList(place()).table, entryOf("Ann", 27)), 1);
}

// Runs `body` in a child process, as an unprivileged user when the tests run as root (who
// ignores permission bits), and returns its exit code.
int inUnprivilegedChild(const std::function<int()>& body)
{
    // Failed expectations in the child would not reach the parent's test result, so the body
    // reports through its exit code. Only eight bits of that code survive, and 99 is taken for a
    // failed change of user; -1 means that the child did not exit normally.
    const pid_t child = ::fork();
    if (child == 0) {
        constexpr uid_t Nobody = 65534;
        if (::geteuid() == 0 && (::setgid(Nobody) != 0 || ::setuid(Nobody) != 0)) {
            ::_exit(99);
        }
        ::_exit(body());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The ranking file's place goes wrong while the window is open; the next list still shows the
// result wherever it went.
TEST_F(RankListTest, FallbacksKeepTheResultInView)
{
    using std::filesystem::perms;
    const struct {
        const char* what;
        // Runs after the files have been reset, so each row spoils a complete place.
        std::function<void()> spoil;
        SaveOutcome outcome;
    } cases[] = {
        {"file deleted", [this] { std::filesystem::remove(shared()); }, SaveOutcome::Saved},
        {"file replaced by rename",
         [this] {
             const auto other = folder() / "other.rnk";
             writeBytes(other, blankRecords(RankTableSize));
             // The path now leads to a different file with blank records, and the result has to
             // end up in that one.
             std::filesystem::rename(other, shared());
         },
         SaveOutcome::Saved},
        {"folder deleted", [this] { std::filesystem::remove_all(shared().parent_path()); },
         SaveOutcome::SavedInUserFolder},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::create_directories(shared().parent_path());
        std::filesystem::copy_file(test::fixturePath("names.rnk"), shared(),
                                   std::filesystem::copy_options::overwrite_existing);
        std::filesystem::remove_all(userFile().parent_path());
        c.spoil();
        EXPECT_EQ(save("Ann", 27), c.outcome);
        EXPECT_EQ(countOf(loadRankList(place()).table, entryOf("Ann", 27)), 1);
    }

    // A folder the player may not write, and no file in it yet.
    SCOPED_TRACE("folder read-only");
    // The last row above deleted this folder, so it is made again before its rights are changed.
    std::filesystem::create_directories(shared().parent_path());
    std::filesystem::remove(shared());
    std::filesystem::remove_all(userFile().parent_path());
    // The unprivileged child needs to list and pass through the test folder to reach anything
    // below it.
    std::filesystem::permissions(folder(), perms::others_read | perms::others_exec,
                                 std::filesystem::perm_options::add);
    std::filesystem::permissions(shared().parent_path(), perms(0555));
    // Lets the child make its own folder under home. That home exists is owed to the row before,
    // whose save fell back to the per-user file.
    std::filesystem::permissions(userFile().parent_path().parent_path(), perms::all);
    const int code = inUnprivilegedChild([this] {
        const SaveOutcome outcome = save("Ann", 28);
        // Packs two results into one exit code: the tens give the outcome and the units how often
        // Ann is listed.
        return static_cast<int>(outcome) * 10 +
               countOf(loadRankList(place()).table, entryOf("Ann", 28));
    });
    EXPECT_EQ(code, static_cast<int>(SaveOutcome::SavedInUserFolder) * 10 + 1);
    EXPECT_FALSE(std::filesystem::exists(shared()));
}

// A full disk: a file size limit of 0 makes every write fail as one does. Nothing is written
// halfway and the player is told.
TEST_F(RankListTest, FullDiskReportsTheSaveFailedAndKeepsTheList)
{
    const Bytes before = readBytes(shared());
    // Going over the file size limit raises SIGXFSZ, which ends a process by default. When it is
    // ignored, the write returns an error instead, as on a full disk.
    const int code = inUnprivilegedChild([this] {
        ::signal(SIGXFSZ, SIG_IGN);
        // The limit is set in the child alone, since in the parent it would make the writes of
        // later tests fail.
        const struct rlimit full = {0, 0};
        ::setrlimit(RLIMIT_FSIZE, &full);
        return static_cast<int>(save("Ann", 27));
    });
    // The limit applies to the per-user file as well, so there is no fallback left and the outcome
    // is Failed.
    EXPECT_EQ(code, static_cast<int>(SaveOutcome::Failed));
    EXPECT_EQ(readBytes(shared()), before);
}

// A lab folder the whole class may write: a link another account plants as the ranking file
// is not written through (the save goes to the player's own file), and a save leaves nothing
// but the ranking file there.
TEST_F(RankListTest, SharedFolderRefusesPlantedLinksAndMakesNoOtherFile)
{
    const std::filesystem::path victim = folder() / "victim";
    const std::function<void()> plants[] = {
        [&] { std::filesystem::create_symlink(victim, shared()); },
        [&] { std::filesystem::create_hard_link(victim, shared()); },
    };
    for (const auto& plant : plants) {
        // Written before the link is made, because a hard link needs an existing file. Removing
        // the shared path afterwards takes away only the link of the round before.
        writeBytes(victim, {7, 7, 7});
        std::filesystem::remove(shared());
        std::filesystem::remove_all(userFile().parent_path());
        plant();
        EXPECT_EQ(save("Ann", 27), SaveOutcome::SavedInUserFolder);
        EXPECT_EQ(readBytes(victim), (Bytes{7, 7, 7}));
        // Looks into the per-user file itself, to show that the result went there and not through
        // the link.
        EXPECT_EQ(countOf(inFile(userFile()), entryOf("Ann", 27)), 1);
    }

    std::filesystem::remove(shared());
    ASSERT_EQ(save("Ann", 27), SaveOutcome::Saved);
    std::vector<std::filesystem::path> made;
    for (const auto& entry : std::filesystem::directory_iterator(shared().parent_path())) {
        made.push_back(entry.path());
    }
    // The list must hold the ranking file alone, so a save may leave no lock file or temporary
    // file beside it.
    EXPECT_EQ(made, std::vector<std::filesystem::path>{shared()});
}

// Saved and NoSave give an empty text, which means there is nothing to tell; the other two
// outcomes each have their own message.
TEST(SaveOutcomeText, TellsThePlayerOnlyWhenTheResultDidNotGoWhereItBelongs)
{
    EXPECT_EQ(saveOutcomeText(SaveOutcome::Saved), "");
    EXPECT_EQ(saveOutcomeText(SaveOutcome::NoSave), "");
    EXPECT_EQ(saveOutcomeText(SaveOutcome::SavedInUserFolder), SavedInUserFolderText);
    EXPECT_EQ(saveOutcomeText(SaveOutcome::Failed),
              "成績一覧を保存できませんでした。\n今回の名前と時間は記録されていません。");
}

}  // namespace
}  // namespace qelvo
