#pragma once

// A ranking file in a temporary folder, written and read as raw records, and a way to act
// inside a modal window's event loop.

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

// Runs `act` once the event loop of the next modal window has started, then calls `blocking`
// (which opens that window and returns when it has closed). A window `act` leaves open is closed
// with a failure, so a broken test cannot hang.
void actInModal(const std::function<void()>& act, const std::function<void()>& blocking);

}  // namespace qelvo::test
