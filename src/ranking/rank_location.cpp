#include "ranking/rank_location.h"

#include "ranking/rank_file.h"

#include <array>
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

std::optional<std::filesystem::path> locateRankFile(const std::filesystem::path& programFolder,
                                                    const std::filesystem::path& userDataFolder)
{
    for (const std::filesystem::path* folder : std::array{&programFolder, &userDataFolder}) {
        if (folder->empty()) {
            continue;
        }
        const std::filesystem::path candidate = *folder / RankFileName;
        if (RankFile(candidate).open()) {
            return candidate;
        }
    }
    return std::nullopt;
}

}  // namespace qelvo
