#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace qelvo {

inline constexpr std::string_view RankFileName = "86725.rnk";

// The folder that holds the running executable, or an empty path when it cannot be found.
std::filesystem::path executableFolder();

// Where the ranking file lives: beside the program when that folder lets the file be opened
// for reading and writing, else in the per-user data folder so rankings still persist; nothing
// when neither can be opened. Probing opens the file, creating it when missing, exactly as the
// ranking window will. An empty folder path is skipped.
std::optional<std::filesystem::path> locateRankFile(const std::filesystem::path& programFolder,
                                                    const std::filesystem::path& userDataFolder);

}  // namespace qelvo
