// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "ranking/rank_record.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace qelvo::test {

using Bytes = std::vector<unsigned char>;

// QELVO_RANKING_FIXTURES has to be defined by the build as the fixture folder.
inline std::filesystem::path fixturePath(std::string_view name)
{
    return std::filesystem::path(QELVO_RANKING_FIXTURES) / name;
}

// A missing file gives an empty result and no error, so comparing two unreadable files would pass.
inline Bytes readBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The parent folder has to exist; a failed open or write is not reported.
inline void writeBytes(const std::filesystem::path& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

inline Bytes bytesOf(std::string_view text)
{
    return Bytes(text.begin(), text.end());
}

inline Bytes blankRecords(int count)
{
    Bytes bytes;
    const RecordBytes blank = encodeRecord(RankEntry{});
    for (int n = 0; n < count; ++n) {
        bytes.insert(bytes.end(), blank.begin(), blank.end());
    }
    return bytes;
}

// A fresh folder per test, so tests may run in parallel.
class TempFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the six X in place with a unique ending, so it needs a writable string,
        // which then holds the folder's name.
        std::string pattern =
            (std::filesystem::temp_directory_path() / "qelvo-ranking-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override
    {
        // A test may have taken permissions away from the folder; they are given back so that the
        // removal works. Errors are swallowed and do not throw.
        std::error_code ignored;
        std::filesystem::permissions(folder_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(folder_, ignored);
    }

    const std::filesystem::path& folder() const { return folder_; }

    // A copy of a committed fixture that the test may change.
    std::filesystem::path copyOfFixture(std::string_view name) const
    {
        const std::filesystem::path copy = folder_ / name;
        std::filesystem::copy_file(fixturePath(name), copy);
        return copy;
    }

private:
    // Empty until SetUp has run, so a derived SetUp calls this class's first.
    std::filesystem::path folder_;
};

}  // namespace qelvo::test
