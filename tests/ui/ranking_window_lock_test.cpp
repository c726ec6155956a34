// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The ranking window while another process holds the ranking file's lock: it keeps drawing and
// answering, says that it is saving, and the result ends up where the ranking library puts it.

#include "fakes/game_services.h"
#include "fakes/lock_holder.h"
#include "ranking/rank_list.h"
#include "support/call_log.h"
#include "support/fake_message_boxes.h"
#include "support/forms_support.h"
#include "support/ranking_support.h"
#include "support/widgets.h"

#include <gtest/gtest.h>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <filesystem>

namespace qelvo::test {
namespace {

using namespace std::chrono_literals;

class RankingWindowLockTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(userData.isValid());
        file.write(scoreRecords({30, 20, 10, 0, 0}));
    }

    std::filesystem::path userFile() const
    {
        return std::filesystem::path(userData.path().toStdString()) / "86725.rnk";
    }

    // Types a name for a result of 25 and presses Enter (twice) while another process holds
    // the file for `hold`; counts the ticks of a 5 ms timer until the window has closed, and
    // whether the window said it was saving meanwhile.
    void saveWhileLocked(std::chrono::milliseconds hold, std::chrono::milliseconds lockWait)
    {
        const auto form =
            openRankingWindow(run, RankingView{0, 25, false}, boxes,
                              RankFilePlace(file.path(), userFile()), jobs, bell, lockWait);
        auto* nameBox = named<QLineEdit>(*form, QStringLiteral("Text1"));
        QTest::keyClicks(nameBox, QStringLiteral("Kim"));
        const LockHolder holder(file.path(), F_WRLCK, hold);
        ASSERT_TRUE(holder.locked());

        QTimer ticker;
        ticker.setInterval(5);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            ++ticks;
            if (form->isVisible()) {
                showedSaving = showedSaving || named<QLabel>(*form, "Label6")->text() ==
                                                   QString::fromUtf8(SavingText.data());
                form->repaint();
            }
        });
        ticker.start();
        QTest::keyClick(nameBox, Qt::Key_Return);
        QTest::keyClick(nameBox, Qt::Key_Return);  // a second Enter while saving
        QElapsedTimer waited;
        waited.start();
        while (form->isVisible() && waited.elapsed() < 10'000) {
            QTest::qWait(5);
        }
        EXPECT_FALSE(form->isVisible());
    }

    RankFileJobs jobs;
    RunValues run;
    CountingBeeper bell;
    CallLog log;
    FakeMessageBoxes boxes{log};
    TempRankFile file;
    QTemporaryDir userData;
    int ticks = 0;
    bool showedSaving = false;
};

// A holder that lets go within the wait: the save waits for it, off the GUI thread, and then
// reaches the ranking file, once.
TEST_F(RankingWindowLockTest, SaveWaitsForALockLetGoWhileTheWindowKeepsAnswering)
{
    saveWhileLocked(400ms, DefaultLockWait);
    EXPECT_GE(ticks, 10) << "the timer kept firing while the save waited";
    EXPECT_TRUE(showedSaving);
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(file.record(2), rankRecord("Kim", 25));
    EXPECT_EQ(file.record(3), rankRecord("", 20));
    EXPECT_EQ(file.record(4), rankRecord("", 10));
    EXPECT_FALSE(std::filesystem::exists(userFile()));
}

// A holder that never lets go: the save gives up after the wait, keeps the result in the
// per-user file and says so; the ranking file is not written unlocked.
TEST_F(RankingWindowLockTest, SaveBehindALockNeverLetGoEndsInThePerUserFileAndSaysSo)
{
    const QByteArray before = file.bytes();
    boxes.whileShowing = [this](const ShownMessage&) { EXPECT_GE(ticks, 10); };
    saveWhileLocked(std::chrono::hours(1), 500ms);
    EXPECT_TRUE(showedSaving);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text,
              QString::fromUtf8(SavedInUserFolderText.data(), SavedInUserFolderText.size()));
    EXPECT_EQ(file.bytes(), before);
    RankFile kept(userFile());
    RankTable table;
    ASSERT_TRUE(kept.open() && kept.load(table));
    EXPECT_EQ(table[0], (RankEntry{"Kim       ", 25}));
}

}  // namespace
}  // namespace qelvo::test
