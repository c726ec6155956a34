// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The file image as bytes in and table out, and the page's rules over the stored bytes: what it
// reads, merges, clears and accepts from an upload. The same rules run in the browser.

#include "ranking/rank_image.h"
#include "ranking/ranking_bytes.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace qelvo {
namespace {

using test::Bytes;

// A file of all 75 records whose first scores are `scores`, named "A".."K" in slot order.
Bytes fileWithScores(const std::vector<int>& scores)
{
    RankTable table;
    for (std::size_t slot = 0; slot < scores.size(); ++slot) {
        table[slot] = RankEntry{std::string(1, static_cast<char>('A' + slot)),
                                static_cast<std::int16_t>(scores[slot])};
    }
    return encodeRankTable(table);
}

Bytes recordOf(const Bytes& file, std::size_t slot)
{
    return Bytes(file.begin() + static_cast<std::ptrdiff_t>(slot * RecordSize),
                 file.begin() + static_cast<std::ptrdiff_t>((slot + 1) * RecordSize));
}

TEST(RankImage, ATableReadsBackFromItsBytesInSlotsZeroToTen)
{
    RankTable table;
    table[0] = {"ALICE     ", 30};
    table[10] = {"K         ", 7};
    table[11] = {"LATER     ", 9};  // only ever written
    const FileBytes bytes = encodeRankTable(table);
    ASSERT_EQ(bytes.size(), RankFileSize);
    const RecordBytes later = encodeRecord(table[11]);
    EXPECT_EQ(recordOf(bytes, 11), Bytes(later.begin(), later.end()));
    const RankTable read = decodeRankTable(bytes);
    EXPECT_EQ(read[0], table[0]);
    EXPECT_EQ(read[1], (RankEntry{"          ", 0})) << "a blank name reads as its ten blanks";
    EXPECT_EQ(read[10], table[10]);
    EXPECT_EQ(read[11], RankEntry{});
}

// A record cut in half by the end of the bytes is blank, as is every record past it.
TEST(RankImage, RecordsPastTheEndOrCutShortAreBlank)
{
    const Bytes full = fileWithScores({30, 25, 20});
    struct Case {
        std::size_t size;
        int recordsRead;
    };
    for (const Case c : {Case{0, 0}, Case{11, 0}, Case{12, 1}, Case{35, 2}, Case{36, 3}}) {
        const RankTable table = decodeRankTable(std::span(full).first(c.size));
        for (int slot = 0; slot < 3; ++slot) {
            const bool read = slot < c.recordsRead;
            EXPECT_EQ(table[static_cast<std::size_t>(slot)].score, read ? 30 - 5 * slot : 0)
                << c.size << " bytes, slot " << slot;
        }
    }
}

TEST(RankImage, BlankRecordsAreBlankNamesAndZero)
{
    const FileBytes blank = blankRecords(2);
    ASSERT_EQ(blank.size(), 2 * RecordSize);
    const RankTable read = decodeRankTable(blank);
    EXPECT_EQ(read[0], (RankEntry{"          ", 0}));
    EXPECT_EQ(read[1], (RankEntry{"          ", 0}));
    EXPECT_EQ(read[2], RankEntry{});
}

TEST(RankingBytes, AResultIsPlacedIntoWhatIsStoredAndTheBytesPastTheRecordsStay)
{
    Bytes stored = fileWithScores({30, 20});
    stored.push_back(0xAB);  // a longer file keeps its tail, as the desktop's save keeps it
    const FileBytes merged = mergeResult(stored, 0, 25, "NEW");
    ASSERT_EQ(merged.size(), RankFileSize + 1);
    EXPECT_EQ(merged.back(), 0xAB);
    const RankTable table = decodeRankTable(merged);
    EXPECT_EQ(table[0], (RankEntry{"A         ", 30}));
    EXPECT_EQ(table[1], (RankEntry{"NEW       ", 25}));
    EXPECT_EQ(table[2], (RankEntry{"B         ", 20}));
}

// Results kept while no save worked go in first, as the per-user file's do on the desktop: each
// by the placement rule against what is stored now, then the new result above any equal score.
TEST(RankingBytes, WaitingResultsArePlacedBeforeTheNewOne)
{
    const Bytes stored = fileWithScores({30, 20, 10, 0, 0, 40});
    RankTable waiting{};
    waiting[0] = {"W1", 25};
    waiting[1] = {"W2", 20};
    waiting[5] = {"W3", 35};  // format 1's list
    const FileBytes merged = mergeResult(stored, 0, 20, "NEW", encodeRankTable(waiting));
    const RankTable table = decodeRankTable(merged);
    const std::vector<RankEntry> format0(table.begin(), table.begin() + 5);
    EXPECT_EQ(format0, (std::vector<RankEntry>{{"A         ", 30},
                                               {"W1        ", 25},
                                               {"NEW       ", 20},
                                               {"W2        ", 20},
                                               {"B         ", 20}}));
    EXPECT_EQ(table[5], (RankEntry{"F         ", 40}));
    EXPECT_EQ(table[6], (RankEntry{"W3        ", 35}));
    EXPECT_EQ(mergeResult(stored, 0, 20, "NEW", encodeRankTable(RankTable{})),
              mergeResult(stored, 0, 20, "NEW"))
        << "nothing waiting changes nothing";
}

TEST(RankingBytes, OnlyTheBytesASaveWritesAreAWholeStoredImage)
{
    const Bytes whole = fileWithScores({30});
    const struct {
        const char* what;
        Bytes bytes;
        bool isWhole;
    } cases[] = {
        {"a saved file", whole, true},
        {"one byte short", Bytes(whole.begin(), whole.end() - 1), false},
        {"one byte long",
         [&] {
             Bytes b = whole;
             b.push_back(0);
             return b;
         }(),
         false},
        {"one record", Bytes(whole.begin(), whole.begin() + RecordSize), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isWholeFileImage(c.bytes), c.isWhole) << c.what;
    }
}

// What places nothing still writes all 75 records, from whatever was stored.
TEST(RankingBytes, WhatPlacesNothingWritesTheStoredListWhole)
{
    const Bytes whole = fileWithScores({30});
    const Bytes cut(whole.begin(), whole.begin() + 18);
    struct Case {
        QuestionFormat format;
        int score;
    };
    for (const Case c : {Case{0, 0}, Case{0, -3}, Case{0, 40000}, Case{15, 10}, Case{-1, 10}}) {
        const FileBytes merged = mergeResult(cut, c.format, c.score, "X");
        EXPECT_EQ(merged, whole) << c.format << " " << c.score;
    }
}

TEST(RankingBytes, ClearingBlanksRecordsOneToElevenAndKeepsEveryOtherByte)
{
    const Bytes full = fileWithScores(std::vector<int>(75, 7));
    const FileBytes cleared = clearedList(full);
    ASSERT_EQ(cleared.size(), full.size());
    EXPECT_EQ(Bytes(cleared.begin(), cleared.begin() + 11 * RecordSize), blankRecords(11));
    EXPECT_EQ(Bytes(cleared.begin() + 11 * RecordSize, cleared.end()),
              Bytes(full.begin() + 11 * RecordSize, full.end()));

    EXPECT_TRUE(clearedList({}).empty()) << "nothing stored stays nothing";
    EXPECT_EQ(clearedList(Bytes(30, 0x41)), blankRecords(11)) << "a short file grows to 11";
}

TEST(RankingBytes, OnlyTheSeventyFiveRecordsAGameCanWriteAreARankingFile)
{
    struct Case {
        const char* what;
        Bytes bytes;
        bool valid;
    };
    Bytes tooHigh = fileWithScores({50});
    tooHigh[RecordSize * 74 + 10] = 51;  // the last record's score
    const std::vector<Case> cases = {
        {"blank records", blankRecords(75), true},
        {"the highest score a game gives", fileWithScores({50, 50}), true},
        {"a score above it", fileWithScores({51}), false},
        {"in the last record", tooHigh, false},
        {"a negative score", fileWithScores({-1}), false},
        {"one byte short", Bytes(RankFileSize - 1, 0x20), false},
        {"one byte over", Bytes(RankFileSize + 1, 0x20), false},
        {"nothing", {}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isRankingFile(c.bytes), c.valid) << c.what;
    }
}

}  // namespace
}  // namespace qelvo
