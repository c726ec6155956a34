// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The ranking file: records 1..75 of 12 bytes each, record n holding slot n - 1 of the table.
// Errors are not shown to the player; the functions report success so callers and tests can
// tell, and every operation on a file that is not open does nothing.
//
// Several copies of the program may have the file open at once, on one machine or over a
// shared folder. Reads take a shared lock and writes an exclusive one (open-file-description
// locks, which also keep apart two RankFiles of one process), so a read never sees half a
// write and a result is placed into what the file holds at the moment of its save. A lock not
// granted within the lock wait, as when a stuck process holds it, fails the operation: nothing
// is written without the lock. Only a file system that has no locks at all is written
// unlocked.

#include "ranking/file_lock.h"
#include "ranking/rank_image.h"
#include "ranking/rank_table.h"

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>

namespace qelvo {

// Long enough for any save of another copy to finish, short enough not to seem hung.
inline constexpr std::chrono::milliseconds DefaultLockWait{2000};

class RankFile {
public:
    explicit RankFile(std::filesystem::path path,
                      std::chrono::milliseconds lockWait = DefaultLockWait);
    ~RankFile();
    RankFile(const RankFile&) = delete;
    RankFile& operator=(const RankFile&) = delete;

    // Opens the file for reading and writing. A missing file is not made here but by the first
    // write into it, so that viewing the list leaves nothing behind; open() then only checks
    // that its folder would let it be made. Only a regular file with a single name is used: a
    // symbolic link in its place is not followed, and a hard link to another file is refused.
    bool open();
    bool isOpen() const;
    // Whether the file is there on disk, rather than only to be made by the first write.
    bool exists() const;
    const std::filesystem::path& path() const;
    std::chrono::milliseconds lockWait() const;

    // Reads records 1..11 into slots 0..10; a record beyond the end of the file, or cut short
    // by it, gives an empty name and 0, and a file not yet made reads as empty. Returns false
    // when the file is not open (the table is left as it is), or, with slots 0..10 blank, when
    // the shared lock was not granted or the read failed, so the caller can tell a list it
    // could not read from an empty one.
    bool load(RankTable& table) const;

    // Writes all 75 records in one write at the start of the file, in place, and flushes them
    // to disk. Bytes past record 75 are kept. Returns false when the lock was not granted, a
    // write or the flush failed, or the file was removed meanwhile, since then nothing could
    // read the save back.
    bool save(const RankTable& table);

    // A save of what the file holds now: under one exclusive lock, reads records 1..11 into
    // `table` as load() does (the rest of the table is left as it is), lets `change` alter it,
    // and writes all 75 records as save() does. A read that fails writes nothing.
    bool update(RankTable& table, const std::function<void(RankTable&)>& change);

    // Blanks records 1..11; later records and the file's length stay as they are. A file not
    // yet made has nothing to blank.
    bool clear();

    void close();

    // Exclusive hold of the file for a change made of several steps, as when results move
    // from one file into another and the first may only forget them once the second has them
    // on disk. Makes a missing file. Every step reports failure; none runs unless ready().
    class Writing {
    public:
        explicit Writing(RankFile& file);
        Writing(const Writing&) = delete;
        Writing& operator=(const Writing&) = delete;

        bool ready() const;
        bool read(RankTable& table);
        bool write(const RankTable& table);
        bool blank();
        // Flushes to disk; may run before or after release().
        bool flush();
        void release();

    private:
        RankFile& file_;
        std::optional<WholeFileLock> lock_;
    };

private:
    bool findMadeFile() const;
    bool makeIfMissing();

    std::filesystem::path path_;
    std::chrono::milliseconds lockWait_;
    // -1 while closed, and while the file is only to be made (missing_).
    mutable int fd_ = -1;
    mutable bool missing_ = false;
};

}  // namespace qelvo
