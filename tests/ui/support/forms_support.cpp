// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/forms_support.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QFile>
#include <QPointer>
#include <QWidget>

namespace qelvo::test {

QByteArray rankRecord(std::string_view cp932Name, std::int16_t score)
{
    QByteArray record(cp932Name.data(), static_cast<qsizetype>(cp932Name.size()));
    // The name must be at most 10 bytes: a longer one gets no padding and makes the record longer
    // than 12.
    record.append(10 - record.size(), ' ');
    // A negative score keeps its two's complement bits: -2 becomes 0xFFFE, stored as FE, then FF.
    const auto bits = static_cast<std::uint16_t>(score);
    record.append(static_cast<char>(bits & 0xFF));
    record.append(static_cast<char>(bits >> 8));
    return record;
}

QByteArray scoreRecords(const std::vector<std::int16_t>& scores)
{
    QByteArray records;
    for (const std::int16_t score : scores) {
        records += rankRecord("", score);
    }
    return records;
}

TempRankFile::TempRankFile()
{
    EXPECT_TRUE(dir_.isValid());
}

std::filesystem::path TempRankFile::path() const
{
    return std::filesystem::path(dir_.path().toStdString()) / "86725.rnk";
}

void TempRankFile::write(const QByteArray& bytes) const
{
    QFile file(QString::fromStdString(path().string()));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // A failed assertion leaves only write(); the calling test goes on.
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QByteArray TempRankFile::bytes() const
{
    QFile file(QString::fromStdString(path().string()));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray TempRankFile::record(int n) const
{
    // Record 2 starts at byte 12. A file that ends inside a record gives just the bytes it has.
    return bytes().mid(12 * (n - 1), 12);
}

void actInModal(const std::function<void()>& act, const std::function<void()>& opening)
{
    opening();
    // The QPointer turns null if `act` deletes the window, so the check after it never touches a
    // dead object.
    const QPointer<QWidget> opened = QApplication::activeModalWidget();
    if (opened == nullptr) {
        ADD_FAILURE() << "the modal window closed before the test could act";
        return;
    }
    act();
    if (opened && opened->isVisible()) {
        ADD_FAILURE() << "the modal window was left open";
        opened->close();
    }
    QApplication::processEvents();
    // With no event loop running, processEvents() leaves objects given to deleteLater() alive, so
    // their deletion is sent explicitly.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace qelvo::test
