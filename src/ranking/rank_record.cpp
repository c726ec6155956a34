// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ranking/rank_record.h"

#include "ranking/code_page.h"

#include <algorithm>
#include <bit>
#include <cstdint>

namespace qelvo {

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
    const auto score = std::bit_cast<std::uint16_t>(entry.score);
    record[NameFieldSize] = static_cast<unsigned char>(score & 0xFF);
    record[NameFieldSize + 1] = static_cast<unsigned char>(score >> 8);
    return record;
}

RankEntry decodeRecord(std::span<const unsigned char, RecordSize> record)
{
    const auto score =
        static_cast<std::uint16_t>(record[NameFieldSize] | record[NameFieldSize + 1] << 8);
    return {decodeName(record.first<NameFieldSize>()), std::bit_cast<std::int16_t>(score)};
}

}  // namespace qelvo
