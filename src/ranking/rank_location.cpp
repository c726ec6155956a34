// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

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

namespace {

// The same folder however it is spelt: through symbolic links such as /bin -> /usr/bin, with
// or without a trailing separator.
std::filesystem::path comparable(const std::filesystem::path& folder)
{
    std::error_code error;
    std::filesystem::path resolved = std::filesystem::weakly_canonical(folder, error);
    if (error) {
        resolved = folder.lexically_normal();
    }
    if (!resolved.has_filename() && resolved.has_parent_path() &&
        resolved != resolved.root_path()) {
        resolved = resolved.parent_path();
    }
    return resolved;
}

}  // namespace

bool isInstalledProgramFolder(const std::filesystem::path& folder,
                              const std::filesystem::path& installFolder)
{
    if (folder.empty()) {
        return false;
    }
    const std::filesystem::path wanted = comparable(folder);
    if (!installFolder.empty() && comparable(installFolder) == wanted) {
        return true;
    }
    for (const char* prefix : {"/", "/usr", "/usr/local"}) {
        for (const char* programs : {"bin", "sbin", "games"}) {
            if (comparable(std::filesystem::path(prefix) / programs) == wanted) {
                return true;
            }
        }
    }
    return false;
}

std::optional<RankFilePlace> locateRankFile(const std::filesystem::path& sharedFolder,
                                            const std::filesystem::path& userDataFolder)
{
    const std::filesystem::path inUserData =
        userDataFolder.empty() ? std::filesystem::path() : userDataFolder / RankFileName;
    if (!sharedFolder.empty() && RankFile(sharedFolder / RankFileName).open()) {
        // A shared folder that is the user's own has no other file to fall back to.
        const bool sameFolder =
            !userDataFolder.empty() && comparable(sharedFolder) == comparable(userDataFolder);
        return RankFilePlace(sharedFolder / RankFileName,
                             sameFolder ? std::filesystem::path() : inUserData);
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
