// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ranking/ranking_setting.h"

#include <fstream>
#include <iterator>
#include <string>

namespace qelvo {
namespace {

// A settings file is a few lines; anything much larger is not one.
constexpr std::streamsize MaxSettingsSize = 64 * 1024;

// The carriage return counts as a blank, so a file with CRLF line ends reads the same. Text of
// blanks alone gives an empty view.
std::string_view trimmed(std::string_view text)
{
    constexpr std::string_view blanks = " \t\r";
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

bool isSkipped(std::string_view line)
{
    return line.empty() || line.front() == '#' || line.front() == ';' || line.front() == '[';
}

}  // namespace

std::optional<std::filesystem::path> parseRankingFolder(std::string_view text)
{
    std::optional<std::filesystem::path> folder;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = trimmed(text.substr(0, end));
        // The last line may lack a line break. Adding 1 to npos would wrap to 0 and leave the same
        // text for ever, so that case ends the loop with an empty view.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        const std::size_t equals = line.find('=');
        if (isSkipped(line) || equals == std::string_view::npos ||
            trimmed(line.substr(0, equals)) != RankingFolderKey) {
            continue;
        }
        const std::filesystem::path value(std::string(trimmed(line.substr(equals + 1))));
        // Each matching line replaces the result of the one before, so a later relative or empty
        // value also cancels an earlier absolute one.
        folder = value.is_absolute() ? std::optional(value) : std::nullopt;
    }
    return folder;
}

std::optional<std::filesystem::path> readRankingFolder(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::string text(static_cast<std::size_t>(MaxSettingsSize), '\0');
    // A file shorter than the buffer makes read() set the stream's fail state, which is expected
    // here; gcount() tells how much arrived. Of a longer file only the first 65536 bytes are
    // parsed.
    in.read(text.data(), MaxSettingsSize);
    text.resize(static_cast<std::size_t>(in.gcount()));
    return parseRankingFolder(text);
}

}  // namespace qelvo
