// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ranking/rank_image.h"

namespace qelvo {
namespace {

// The file position comes from call order alone: the nth entry appended to an empty buffer becomes
// record n.
void append(FileBytes& bytes, const RankEntry& entry)
{
    const RecordBytes record = encodeRecord(entry);
    bytes.insert(bytes.end(), record.begin(), record.end());
}

}  // namespace

FileBytes encodeRankTable(const RankTable& table)
{
    FileBytes bytes;
    bytes.reserve(RankFileSize);
    for (const RankEntry& entry : table) {
        append(bytes, entry);
    }
    return bytes;
}

RankTable decodeRankTable(std::span<const unsigned char> bytes)
{
    RankTable table;
    for (std::size_t slot = 0; slot < static_cast<std::size_t>(LoadedRecordCount); ++slot) {
        const std::size_t end = (slot + 1) * RecordSize;
        // Given 30 bytes, slots 0 and 1 end at 12 and 24 and are decoded; slot 2 would need 36, so
        // it keeps its default entry.
        if (end <= bytes.size()) {
            table[slot] = decodeRecord(bytes.subspan(end - RecordSize).first<RecordSize>());
        }
    }
    return table;
}

FileBytes blankRecords(std::size_t count)
{
    FileBytes bytes;
    bytes.reserve(RecordSize * count);
    for (std::size_t n = 0; n < count; ++n) {
        // Uses the same encoder as a save, so a cleared record has the same bytes as a saved
        // default entry.
        append(bytes, RankEntry{});
    }
    return bytes;
}

}  // namespace qelvo
