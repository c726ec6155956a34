// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The ranking file: records 1..75 of 12 bytes each, record n holding slot n - 1 of the table.
// Errors are not shown to the player; the functions report success so callers and tests can
// tell, and every operation on a file that is not open does nothing.
//
// Two copies of the program may have the file open at once, on one machine or over a shared
// folder. Reads take a shared lock and writes an exclusive one (open-file-description locks,
// which also keep apart two RankFiles of one process), so a read never sees half a write and a
// result is placed into what the file holds at the moment of its save. A lock that is not
// granted within the lock wait, as when a stuck process holds it, is done without.

#include "ranking/rank_table.h"

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <span>

namespace qelvo {

// Records read by load() and blanked by clear(); save() writes all RankTableSize records.
inline constexpr int LoadedRecordCount = LoadedSlotCount;
inline constexpr int ClearedRecordCount = LoadedSlotCount;
// Long enough for any save of another copy to finish, short enough not to seem hung.
inline constexpr std::chrono::milliseconds DefaultLockWait{2000};

class RankFile {
public:
    explicit RankFile(std::filesystem::path path,
                      std::chrono::milliseconds lockWait = DefaultLockWait);
    ~RankFile();
    RankFile(const RankFile&) = delete;
    RankFile& operator=(const RankFile&) = delete;

    // Opens the file for reading and writing, creating it empty when missing. Only a regular
    // file is used, and a symbolic link in its place is not followed.
    bool open();
    bool isOpen() const;
    const std::filesystem::path& path() const;

    // Reads records 1..11 into slots 0..10; a record beyond the end of the file, or cut short
    // by it, gives an empty name and 0. Returns false when the file is not open or could not
    // be read (then the slots read as beyond the end).
    bool load(RankTable& table) const;

    // Writes all 75 records in one write at the start of the file, in place, and flushes them
    // to disk. Bytes past record 75 are kept. Returns false when a write or the flush failed,
    // or when the file was removed meanwhile, since then nothing could read the save back.
    bool save(const RankTable& table);

    // A save of what the file holds now: under one exclusive lock, reads records 1..11 into
    // `table` as load() does (the rest of the table is left as it is), lets `change` alter it,
    // and writes all 75 records as save() does.
    bool update(RankTable& table, const std::function<void(RankTable&)>& change);

    // Blanks records 1..11; later records and the file's length stay as they are.
    bool clear();

    void close();

private:
    bool readRecords(RankTable& table) const;
    bool writeAtStart(std::span<const unsigned char> bytes);

    std::filesystem::path path_;
    std::chrono::milliseconds lockWait_;
    int fd_ = -1;
};

}  // namespace qelvo
