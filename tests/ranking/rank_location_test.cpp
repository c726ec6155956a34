// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ranking/rank_file.h"
#include "ranking/rank_list.h"
#include "ranking/rank_location.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

namespace qelvo {
namespace {

class RankLocationTest : public test::TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        std::filesystem::create_directory(program());
        std::filesystem::create_directory(userData());
        test::writeBytes(folder() / "afile", {1});
    }
    std::filesystem::path program() const { return folder() / "program"; }
    std::filesystem::path userData() const { return folder() / "data"; }
    // No one, not even root, can create a file below a regular file.
    std::filesystem::path unusable() const { return folder() / "afile"; }
};

TEST_F(RankLocationTest, WritableProgramFolderHoldsTheFile)
{
    // A save that fails there goes to the per-user file. Neither file is made before a save
    // needs it: viewing the list leaves nothing behind.
    EXPECT_EQ(locateRankFile(program(), userData()),
              RankFilePlace(program() / "86725.rnk", userData() / "86725.rnk"));
    EXPECT_FALSE(std::filesystem::exists(program() / "86725.rnk"));
    EXPECT_FALSE(std::filesystem::exists(userData() / "86725.rnk"));
    // A shared folder that is the per-user one has nothing to fall back to.
    EXPECT_EQ(locateRankFile(userData(), userData()), RankFilePlace(userData() / "86725.rnk"));
}

TEST_F(RankLocationTest, ExistingFileBesideTheProgramIsKept)
{
    const test::Bytes bytes = test::readBytes(test::fixturePath("names.rnk"));
    test::writeBytes(program() / "86725.rnk", bytes);
    EXPECT_EQ(locateRankFile(program(), userData())->file, program() / "86725.rnk");
    EXPECT_EQ(test::readBytes(program() / "86725.rnk"), bytes);
}

TEST_F(RankLocationTest, UnusableProgramFolderFallsBackToUserData)
{
    std::filesystem::create_directory(folder() / "blocked");
    std::filesystem::create_directory(folder() / "blocked" / "86725.rnk");

    for (const std::filesystem::path& programFolder :
         {unusable(), folder() / "blocked", std::filesystem::path()}) {
        EXPECT_EQ(locateRankFile(programFolder, userData()),
                  RankFilePlace(userData() / "86725.rnk"))
            << programFolder;
    }
    // The per-user folder is made when it is first needed.
    const std::filesystem::path unmade = userData() / "qelvo";
    EXPECT_EQ(locateRankFile(unusable(), unmade), RankFilePlace(unmade / "86725.rnk"));
}

TEST_F(RankLocationTest, NothingUsableGivesNoFileAndNoneIsMade)
{
    EXPECT_EQ(locateRankFile(unusable(), unusable() / "data"), std::nullopt);
    EXPECT_EQ(locateRankFile(unusable(), std::filesystem::path()), std::nullopt);

    // A file there never opens, and loading from it leaves the table as it was.
    RankFile file(unusable() / "86725.rnk");
    EXPECT_FALSE(file.open());
    RankTable table;
    EXPECT_FALSE(file.load(table));
    EXPECT_EQ(table, RankTable{});
    EXPECT_EQ(test::readBytes(unusable()), test::Bytes{1});
}

// A result is kept in the ranking file or in the per-user file; a place that has neither
// keeps nothing, and the window must not ask for a name.
TEST_F(RankLocationTest, AResultCanBeSavedWhenTheFileOpensOrAPerUserFileWaits)
{
    const std::filesystem::path writable = userData() / "86725.rnk";
    const std::filesystem::path unopenable = unusable() / "86725.rnk";
    std::filesystem::create_directory(userData());
    struct Case {
        RankFilePlace place;
        bool canSave;
    };
    for (const Case& c : {Case{{writable}, true}, Case{{unopenable, writable}, true},
                          Case{{unopenable, unopenable}, true}, Case{{unopenable}, false}}) {
        EXPECT_EQ(canSaveResult(c.place), c.canSave) << c.place.file << " " << c.place.fallback;
    }
    // Asking makes no file.
    EXPECT_FALSE(std::filesystem::exists(writable));
}

TEST(InstalledProgramFolder, SystemFoldersAndTheInstallFolderHoldNoRankingFile)
{
    const std::filesystem::path install = "/opt/qelvo/bin";
    struct Case {
        std::filesystem::path folder;
        bool installed;
    };
    for (const Case& c :
         {Case{"/usr/bin", true}, Case{"/usr/bin/", true}, Case{"/usr/local/bin", true},
          Case{"/usr/games", true}, Case{"/usr/local/games", true}, Case{"/usr/sbin", true},
          Case{"/bin", true}, Case{"/usr/./bin", true}, Case{"/opt/qelvo/bin", true},
          Case{"/opt/qelvo/bin/", true}, Case{"/opt/other/bin", false}, Case{"/usr", false},
          Case{"/usr/bin/qelvo-1.0", false}, Case{"/home/pupil/qelvo", false},
          Case{"/usr/local/src/qelvo/build/src/app", false}, Case{"", false}}) {
        EXPECT_EQ(isInstalledProgramFolder(c.folder, install), c.installed) << c.folder;
    }
    EXPECT_FALSE(isInstalledProgramFolder("/opt/qelvo/bin", ""));
}

TEST(ExecutableFolder, IsTheFolderOfTheRunningProgramNotTheWorkingDirectory)
{
    EXPECT_TRUE(std::filesystem::equivalent(executableFolder(), QELVO_TEST_BINARY_DIR));
}

}  // namespace
}  // namespace qelvo
