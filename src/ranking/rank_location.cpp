#include "ranking/rank_location.h"

#include "ranking/rank_file.h"

#include <system_error>

namespace qelvo {

std::filesystem::path executableFolder()
{
    // The working directory says nothing about where the program is; the kernel's link does.
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        return {};
    }
    return executable.parent_path();
}

std::optional<RankFilePlace> locateRankFile(const std::filesystem::path& programFolder,
                                            const std::filesystem::path& userDataFolder)
{
    const std::filesystem::path inUserData =
        userDataFolder.empty() ? std::filesystem::path() : userDataFolder / RankFileName;
    if (!programFolder.empty() && RankFile(programFolder / RankFileName).open()) {
        return RankFilePlace(programFolder / RankFileName, inUserData);
    }
    if (RankFile inUserDataFile(inUserData);
        !inUserData.empty() && openMakingFolders(inUserDataFile)) {
        return RankFilePlace(inUserData);
    }
    return std::nullopt;
}

bool openMakingFolders(RankFile& file)
{
    std::error_code ignored;
    std::filesystem::create_directories(file.path().parent_path(), ignored);
    return file.open();
}

}  // namespace qelvo
