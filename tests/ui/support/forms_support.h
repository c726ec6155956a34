// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// A ranking file in a temporary folder, written and read as raw records, and a way to act
// on a modal window once it has opened.

#include <QByteArray>
#include <QTemporaryDir>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string_view>
#include <vector>

namespace qelvo::test {

// One record as the file holds it: `cp932Name` padded with blanks to 10 bytes, then the score
// as a little-endian 16-bit integer.
QByteArray rankRecord(std::string_view cp932Name, std::int16_t score);

// Records 1..n with blank names and these scores, for example the best five of a format.
QByteArray scoreRecords(const std::vector<std::int16_t>& scores);

class TempRankFile {
public:
    TempRankFile();

    std::filesystem::path path() const;
    void write(const QByteArray& bytes) const;
    // Empty when the file does not exist.
    QByteArray bytes() const;
    // Record n (from 1), or empty when the file is shorter.
    QByteArray record(int n) const;

private:
    QTemporaryDir dir_;
};

// Calls `opening`, which opens a modal window without blocking, then runs `act` on the open
// window; afterwards control returns to the event loop, as it would in the program, and what was
// left for deletion goes. The window is closed with a failure if `act` leaves it
// open.
void actInModal(const std::function<void()>& act, const std::function<void()>& opening);

}  // namespace qelvo::test
