// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The ranking window when its save cannot reach the ranking file: the result goes to the
// per-user file, or the player is told that it was not kept.

#include "fakes/game_services.h"
#include "ranking/rank_list.h"
#include "support/call_log.h"
#include "support/fake_message_boxes.h"
#include "support/forms_support.h"
#include "support/ranking_support.h"
#include "support/widgets.h"
#include "ui/message_boxes.h"
#include "ui/ranking_window.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>
#include <functional>

namespace qelvo::test {
namespace {

const QString FailedTitle = QStringLiteral("成績一覧");
const QString FailedText =
    QStringLiteral("成績一覧を保存できませんでした。\n今回の名前と時間は記録されていません。");

QByteArray recordOf(const std::filesystem::path& path, int n)
{
    QFile file(QString::fromStdString(path.string()));
    return file.open(QIODevice::ReadOnly) ? file.readAll().mid(12 * (n - 1), 12) : QByteArray();
}

class RankingWindowSaveTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(userData.isValid());
        file.write(scoreRecords({30, 20, 10, 0, 0}));
    }

    std::filesystem::path userFile() const
    {
        return std::filesystem::path(userData.path().toStdString()) / "qelvo" / "86725.rnk";
    }

    // Types the name and presses Enter after the ranking file's folder was removed with the
    // window open (a memory stick pulled), so the save cannot make the file there again;
    // `answer` acts on the message that the Enter opens, when there is one to answer.
    void saveAfterTheFileVanished(MessageBoxes& answering, const std::filesystem::path& fallback,
                                  const std::function<void()>& answer = {})
    {
        const auto opened = openRankingWindow(run, RankingView{0, 25, false}, answering,
                                              RankFilePlace(file.path(), fallback), jobs, bell);
        RankingWindow& form = *opened;
        auto* nameBox = named<QLineEdit>(form, QStringLiteral("Text1"));
        ASSERT_TRUE(nameBox->isVisible());
        std::filesystem::remove_all(file.path().parent_path());
        QTest::keyClicks(nameBox, QStringLiteral("Kim"));
        const auto enter = [this, nameBox] {
            QTest::keyClick(nameBox, Qt::Key_Return);
            settle(jobs);
        };
        if (answer) {
            actInModal(answer, enter);
        } else {
            enter();
        }
        EXPECT_FALSE(form.isVisible());
    }

    RankFileJobs jobs;
    RunValues run;
    CountingBeeper bell;
    CallLog log;
    FakeMessageBoxes boxes{log};
    TempRankFile file;
    QTemporaryDir userData;
};

TEST_F(RankingWindowSaveTest, SaveThatFailsBesideTheProgramEndsInThePerUserFileAndSaysSo)
{
    saveAfterTheFileVanished(boxes, userFile());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].kind, ShownMessage::Kind::Inform);
    EXPECT_EQ(boxes.shown[0].title, FailedTitle);
    EXPECT_EQ(boxes.shown[0].text,
              QString::fromUtf8(SavedInUserFolderText.data(), SavedInUserFolderText.size()));
    ASSERT_EQ(std::filesystem::file_size(userFile()), 900u);
    EXPECT_EQ(recordOf(userFile(), 1), rankRecord("Kim", 25));
}

TEST_F(RankingWindowSaveTest, SaveThatReachesNoFileTellsThePlayer)
{
    // Nothing can be made below a regular file, so the per-user file cannot be written either.
    const std::filesystem::path blocked =
        std::filesystem::path(userData.path().toStdString()) / "f";
    ASSERT_TRUE(QFile(QString::fromStdString(blocked.string())).open(QIODevice::WriteOnly));
    for (const std::filesystem::path& fallback : {blocked / "86725.rnk", std::filesystem::path()}) {
        SCOPED_TRACE(fallback);
        boxes.shown.clear();
        std::filesystem::create_directories(file.path().parent_path());
        file.write(scoreRecords({30, 20, 10, 0, 0}));
        saveAfterTheFileVanished(boxes, fallback);
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].kind, ShownMessage::Kind::Inform);
        EXPECT_EQ(boxes.shown[0].title, FailedTitle);
        EXPECT_EQ(boxes.shown[0].text, FailedText);
    }
}

TEST_F(RankingWindowSaveTest, RealMessageWarnsWithOneOkButton)
{
    QtMessageBoxes realBoxes;
    saveAfterTheFileVanished(realBoxes, {}, [] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->windowTitle(), FailedTitle);
        EXPECT_EQ(box->text(), FailedText);
        EXPECT_EQ(box->icon(), QMessageBox::Warning);
        EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
        QTest::keyClick(box, Qt::Key_Return);
    });
}

}  // namespace
}  // namespace qelvo::test
