#pragma once

// The ranking file: records 1..75 of 12 bytes each, record n holding slot n - 1 of the table.
// Errors are not shown to the player; the functions report success so callers and tests can
// tell, and every operation on a file that is not open does nothing.

#include "ranking/rank_table.h"

#include <cstddef>
#include <filesystem>
#include <span>

namespace qelvo {

// Records read by load() and blanked by clear(); save() writes all RankTableSize records.
inline constexpr int LoadedRecordCount = LoadedSlotCount;
inline constexpr int ClearedRecordCount = LoadedSlotCount;

class RankFile {
public:
    explicit RankFile(std::filesystem::path path);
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

    // Writes all 75 records in one write at the start of the file and flushes them to disk, so
    // an interrupted save leaves the old list or the new one. Bytes past record 75 are kept.
    bool save(const RankTable& table);

    // Blanks records 1..11; later records and the file's length stay as they are.
    bool clear();

    void close();

private:
    bool writeAtStart(std::span<const unsigned char> bytes);

    std::filesystem::path path_;
    int fd_ = -1;
};

}  // namespace qelvo
