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

// Where the ranking file lives: beside the program when that folder lets the file be opened
// for reading and writing, else in the per-user data folder (made when it is first needed) so
// rankings still persist; nothing when neither can be opened. Probing opens the file, creating
// it when missing, exactly as the ranking window will. An empty folder path is skipped.
std::optional<RankFilePlace> locateRankFile(const std::filesystem::path& programFolder,
                                            const std::filesystem::path& userDataFolder);

// Opens `file` as RankFile::open() does, first making the folders above it that are missing.
bool openMakingFolders(RankFile& file);

}  // namespace qelvo
