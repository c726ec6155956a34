// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ranking/rank_record.h"

#include "ranking/code_page.h"

#include <algorithm>
#include <cstdint>

namespace qelvo {

// The field is filled with padding first, so the copy only overwrites as many bytes as the name
// needs: a three-byte name leaves seven blanks behind it. The copy has no bound of its own and
// relies on the NameFieldSize limit given to toCp932.
std::array<unsigned char, NameFieldSize> encodeName(std::string_view name)
{
    std::array<unsigned char, NameFieldSize> field{};
    field.fill(NamePadding);
    const std::string bytes = toCp932(name, NameFieldSize);
    std::copy(bytes.begin(), bytes.end(), field.begin());
    return field;
}

std::string decodeName(std::span<const unsigned char, NameFieldSize> field)
{
    const std::string_view bytes(reinterpret_cast<const char*>(field.data()), field.size());
    return fromCp932(bytes);
}

RecordBytes encodeRecord(const RankEntry& entry)
{
    RecordBytes record{};
    const auto name = encodeName(entry.name);
    std::copy(name.begin(), name.end(), record.begin());
    // C++20 defines conversions between signed and unsigned integers as two's complement, so
    // these casts keep the bits as they are.
    const auto score = static_cast<std::uint16_t>(entry.score);
    // Low byte first: a score of 300 is 0x012C and is stored as 0x2C, 0x01.
    record[NameFieldSize] = static_cast<unsigned char>(score & 0xFF);
    record[NameFieldSize + 1] = static_cast<unsigned char>(score >> 8);
    return record;
}

RankEntry decodeRecord(std::span<const unsigned char, RecordSize> record)
{
    // The cast back to a signed type restores negative scores: bytes 0xFF, 0xFF join to 65535,
    // which becomes -1.
    const auto score =
        static_cast<std::uint16_t>(record[NameFieldSize] | record[NameFieldSize + 1] << 8);
    return {decodeName(record.first<NameFieldSize>()), static_cast<std::int16_t>(score)};
}

}  // namespace qelvo
