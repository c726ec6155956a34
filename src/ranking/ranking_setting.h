// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The one system-wide setting: a folder that every account of an installed copy keeps the
// ranking file in, so that a class shares one best five. The file has lines of key=value;
// blank lines, lines starting with # or ; and [section] lines are skipped, so a Qt-style
// settings file with a [General] section reads the same.
//
//   RankingFolder=/srv/qelvo

#include <filesystem>
#include <optional>
#include <string_view>

namespace qelvo {

inline constexpr std::string_view SystemSettingsFile = "/etc/xdg/qelvo/qelvo.conf";
inline constexpr std::string_view RankingFolderKey = "RankingFolder";

// The folder named by the last RankingFolder line of `text`, or nothing when there is none or
// its value is not an absolute path (relative to what, for a program that any account may
// start from anywhere?).
std::optional<std::filesystem::path> parseRankingFolder(std::string_view text);

// The same, read from the settings file at `path`; nothing when it cannot be read.
std::optional<std::filesystem::path> readRankingFolder(const std::filesystem::path& path);

}  // namespace qelvo
