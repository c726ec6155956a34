// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ranking/rank_location.h"
#include "ranking/ranking_setting.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

namespace qelvo {
namespace {

// Checks how a ranking folder is taken from settings text and where the ranking file then goes.
// The first test feeds literal text to parseRankingFolder; the second writes a real settings file
// in a temporary folder, reads it back through readRankingFolder and passes the result on to
// locateRankFile.
TEST(RankingFolderSetting, ReadsTheLastAbsoluteFolderAndIgnoresTheRest)
{
    // The last line with the exact key decides, even when its value is unusable: /was followed by
    // an empty value gives nothing, not /was. Blanks around key and value are dropped, the one
    // inside "lab 2" stays.
    const struct {
        std::string text;
        std::optional<std::filesystem::path> folder;
    } cases[] = {
        {"RankingFolder=/srv/qelvo\n", "/srv/qelvo"},
        {"[General]\r\n  RankingFolder = /srv/lab 2 \r\n", "/srv/lab 2"},
        {"# RankingFolder=/commented\n;RankingFolder=/also\nRankingFolder=/srv/a", "/srv/a"},
        {"RankingFolder=/first\nRankingFolder=/second\n", "/second"},
        {"RankingFolder=relative/folder\n", std::nullopt},
        {"RankingFolder=\n", std::nullopt},
        {"RankingFolder=/was\nRankingFolder=\n", std::nullopt},
        {"rankingfolder=/wrong/case\nRankingFolderX=/other/key\n", std::nullopt},
        {"RankingFolder\n=/no/key\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parseRankingFolder(c.text), c.folder) << c.text;
    }
}

class SettingsFileTest : public test::TempFolderTest {};

TEST_F(SettingsFileTest, NamedFolderHoldsEveryAccountsRankingFile)
{
    const std::filesystem::path settings = folder() / "qelvo.conf";
    const std::filesystem::path lab = folder() / "lab";
    EXPECT_EQ(readRankingFolder(settings), std::nullopt) << "no settings file: as before";

    // The folder has to exist, since is_empty below throws for a missing path.
    std::filesystem::create_directory(lab);
    test::writeBytes(settings, test::bytesOf("[General]\nRankingFolder=" + lab.string() + "\n"));
    ASSERT_EQ(readRankingFolder(settings), lab);
    EXPECT_EQ(locateRankFile(*readRankingFolder(settings), folder() / "home"),
              RankFilePlace(lab / "86725.rnk", folder() / "home" / "86725.rnk"));
    EXPECT_TRUE(std::filesystem::is_empty(lab)) << "nothing is made there before a save";
}

}  // namespace
}  // namespace qelvo
