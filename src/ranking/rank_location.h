// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "ranking/rank_file.h"

#include <filesystem>
#include <optional>
#include <string_view>
#include <utility>

namespace qelvo {

inline constexpr std::string_view RankFileName = "86725.rnk";

// Where the ranking window reads and saves: the file it opens, and the file in the per-user
// data folder that takes a save when writing the first fails (a full disk, a folder removed
// meanwhile). The second is empty when there is none, as when the first already is that one.
struct RankFilePlace {
    // Not explicit: a place known beforehand, as in tests, is a file without a fallback.
    RankFilePlace(std::filesystem::path rankFile, std::filesystem::path fallbackFile = {})
        : file(std::move(rankFile)), fallback(std::move(fallbackFile))
    {
    }

    std::filesystem::path file;
    std::filesystem::path fallback;

    friend bool operator==(const RankFilePlace&, const RankFilePlace&) = default;
};

// The folder that holds the running executable, or an empty path when it cannot be found.
std::filesystem::path executableFolder();

// True when `folder` is where installed programs live: the bin, sbin and games folders of the
// system prefixes /, /usr and /usr/local, or `installFolder`, the one this build installs its
// program into (empty for none). An installed copy keeps no data there, whoever runs it: root
// could write the ranking file into /usr/bin, but it belongs in the user's data folder.
bool isInstalledProgramFolder(const std::filesystem::path& folder,
                              const std::filesystem::path& installFolder);

// Where the ranking file lives: in `sharedFolder` (beside the program, or the folder a lab's
// system-wide setting names) when that folder lets the file be opened for reading and writing,
// else in the per-user data folder so rankings still persist; nothing when neither can be
// opened. Probing opens the file exactly as the ranking window will, and makes no file: a
// missing one is made by the first save. The per-user folder is made when it is chosen. An
// empty folder path is skipped.
std::optional<RankFilePlace> locateRankFile(const std::filesystem::path& sharedFolder,
                                            const std::filesystem::path& userDataFolder);

// Opens `file` as RankFile::open() does, first making the folders above it that are missing.
// The file itself is made by its first save.
bool openMakingFolders(RankFile& file);

}  // namespace qelvo
