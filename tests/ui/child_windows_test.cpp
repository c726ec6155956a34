// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// How the main window's commands open the help and ranking windows: one help window shown and
// hidden, a ranking window loaded afresh at each opening, modal for a result and modeless for
// the list, and a whole game played through the main window into the result.

#include "game/quiz_game.h"
#include "support/call_log.h"
#include "support/fake_message_boxes.h"
#include "support/forms_support.h"
#include "support/game_rig.h"
#include "support/ranking_support.h"
#include "support/widgets.h"
#include "ui/child_windows.h"
#include "ui/help_window.h"
#include "ui/main_window.h"
#include "ui/message_boxes.h"
#include "ui/qt_services.h"
#include "ui/ranking_window.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <filesystem>
#include <functional>
#include <system_error>

namespace qelvo::test {
namespace {

using testing::ElementsAre;

// How many of this process's open files are `path`.
int openHandles(const std::filesystem::path& path)
{
    const std::filesystem::path wanted = std::filesystem::canonical(path);
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        const std::filesystem::path target = std::filesystem::read_symlink(entry.path(), error);
        count += !error && target == wanted ? 1 : 0;
    }
    return count;
}

class ChildWindowsTest : public testing::Test {
protected:
    void TearDown() override
    {
        windows.closeAll();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    RankingWindow& ranking() const
    {
        RankingWindow* form = findWindow<RankingWindow>();
        if (form == nullptr) {
            throw std::runtime_error("no ranking window");
        }
        return *form;
    }

    QString rankingText(const QString& name) const
    {
        return named<QLabel>(ranking(), name)->text();
    }

    // Acts inside the modal result window once it has opened and its list has come.
    void showResult(std::int16_t score, const std::function<void()>& act)
    {
        actInModal(act, [this, score] {
            windows.showResult(RankingView{0, score, false},
                               [this] { fileWhenClosed = file.bytes(); });
            settle();
        });
    }

    void showList(QuestionFormat format)
    {
        windows.showList(format);
        settle();
    }

    // Presses Enter in the ranking window's name box and lets its save end.
    void enterName()
    {
        QTest::keyClick(named<QLineEdit>(ranking(), "Text1"), Qt::Key_Return);
        settle();
    }

    void settle() { test::settle(windows.rankFileJobs()); }

    int topLevelCount(const char* className) const
    {
        int count = 0;
        for (const QWidget* widget : QApplication::topLevelWidgets()) {
            count += widget->inherits(className) && widget->isVisible() ? 1 : 0;
        }
        return count;
    }

    RunValues run;
    CallLog log;
    FakeMessageBoxes boxes{log};
    TempRankFile file;
    // What the ranking file held when the result window said it had closed.
    std::optional<QByteArray> fileWhenClosed;
    CountingBeeper bell;
    ChildWindows windows{run, boxes, [this] { return std::optional(file.path()); }, bell};
};

// ---- the ranking window ----

TEST_F(ChildWindowsTest, ResultIsModalAndEnterSavesTheNameBeforeTheWindowSaysItClosed)
{
    file.write(scoreRecords({30, 25, 10, 5, 0}));
    showResult(20, [&] {
        EXPECT_EQ(QApplication::activeModalWidget(), &ranking());
        EXPECT_EQ(rankingText("namae_2"), "ここです！");
        EXPECT_EQ(rankingText("Label6"), " 3番です。名前を入力して下さい。");
        QTest::keyClicks(named<QLineEdit>(ranking(), "Text1"), "Ai");
        enterName();
    });
    EXPECT_EQ(file.record(3), rankRecord("Ai", 20));
    EXPECT_EQ(file.record(4), rankRecord("", 10));
    EXPECT_EQ(fileWhenClosed, file.bytes());
}

TEST_F(ChildWindowsTest, ListIsModelessOnlyRaisedWhenOpenAndLoadedAfreshAfterClosing)
{
    file.write(scoreRecords({9}));
    showList(0);
    RankingWindow* first = &ranking();
    EXPECT_TRUE(first->isVisible());
    EXPECT_FALSE(first->isModal());
    EXPECT_EQ(rankingText("jikan9"), " 0");
    EXPECT_FALSE(named<QWidget>(ranking(), "Label6")->isVisible());
    EXPECT_FALSE(named<QWidget>(ranking(), "Text1")->isVisible());

    file.write(scoreRecords({12}));
    showList(0);
    EXPECT_EQ(&ranking(), first) << "an open list is not loaded again";
    EXPECT_EQ(rankingText("jikan_0"), "9");
    EXPECT_EQ(topLevelCount("qelvo::RankingWindow"), 1);

    first->close();
    showList(0);
    EXPECT_TRUE(ranking().isVisible());
    EXPECT_EQ(rankingText("jikan_0"), "12");
    EXPECT_EQ(file.bytes(), scoreRecords({12})) << "viewing saves nothing";
}

TEST_F(ChildWindowsTest, GameEndingWhileTheListIsOpenClosesItUnsavedAndShowsTheResult)
{
    showList(0);
    QPointer<RankingWindow> list = &ranking();
    showResult(15, [&] {
        EXPECT_FALSE(list && list->isVisible());
        EXPECT_NE(&ranking(), list.data());
        EXPECT_EQ(rankingText("namae_0"), "ここです！");
        enterName();
    });
    EXPECT_EQ(file.record(1), rankRecord("", 15));
    EXPECT_EQ(topLevelCount("qelvo::RankingWindow"), 0);
}

// The game's timer still ticks while the list asks whether to clear; a game ending then closes
// the list under its open question. The answer must not clear the file the result just saved.
TEST_F(ChildWindowsTest, GameEndingWhileTheListAsksToClearLeavesTheFileAlone)
{
    showList(0);
    QPointer<RankingWindow> list = &ranking();
    boxes.confirmAnswer = true;
    boxes.whileShowing = [&](const ShownMessage&) {
        showResult(15, [&] { enterName(); });
        // Whatever was left for deletion goes now, while the question is still open.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    QTest::mouseClick(named<QWidget>(*list, "Command2"), Qt::LeftButton);
    EXPECT_EQ(file.record(1), rankRecord("", 15));
    EXPECT_EQ(topLevelCount("qelvo::RankingWindow"), 0);
}

TEST_F(ChildWindowsTest, RealQuestionClosesWithTheListWhenAGameEnds)
{
    QtMessageBoxes realBoxes;
    ChildWindows real{run, realBoxes, [this] { return std::optional(file.path()); }, bell};
    real.showList(0);
    test::settle(real.rankFileJobs());
    QPointer<RankingWindow> list = findWindow<RankingWindow>();
    actInModal(
        [&] {
            ASSERT_NE(qobject_cast<QMessageBox*>(QApplication::activeModalWidget()), nullptr);
            actInModal(
                [&] {
                    EXPECT_EQ(QApplication::activeModalWidget(), findWindow<RankingWindow>());
                    QTest::keyClick(named<QLineEdit>(*findWindow<RankingWindow>(), "Text1"),
                                    Qt::Key_Return);
                    test::settle(real.rankFileJobs());
                },
                [&] {
                    real.showResult(RankingView{0, 15, false}, {});
                    test::settle(real.rankFileJobs());
                });
            EXPECT_EQ(qobject_cast<QMessageBox*>(QApplication::activeModalWidget()), nullptr)
                << "the question went with its window";
        },
        [&] { QTest::mouseClick(named<QWidget>(*list, "Command2"), Qt::LeftButton); });
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(file.record(1), rankRecord("", 15));
    EXPECT_TRUE(list.isNull()) << "the closed list is gone once its question returned";
}

// The window holds the ranking file only while a job of its store reads or writes it, so no
// copy of the program keeps another from the file while a window stands open, and nothing is
// left open however the window is closed.
TEST_F(ChildWindowsTest, TheRankingFileIsOpenOnlyWhileItIsReadOrWritten)
{
    const struct {
        const char* how;
        std::function<void(RankingWindow&)> close;
    } cases[] = {
        {"close control", [](RankingWindow& form) { form.close(); }},
        {"back button",
         [](RankingWindow& form) {
             QTest::mouseClick(named<QWidget>(form, "Command1"), Qt::LeftButton);
         }},
        {"clear confirmed",
         [](RankingWindow& form) {
             QTest::mouseClick(named<QWidget>(form, "Command2"), Qt::LeftButton);
         }},
        {"program end", [this](RankingWindow&) { windows.closeAll(); }},
    };
    boxes.confirmAnswer = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        file.write(scoreRecords({30, 20, 10, 0, 0}));
        showList(0);
        EXPECT_EQ(rankingText("jikan_0"), "30");
        EXPECT_EQ(openHandles(file.path()), 0);
        c.close(ranking());
        settle();
        EXPECT_EQ(openHandles(file.path()), 0);
        EXPECT_EQ(topLevelCount("qelvo::RankingWindow"), 0);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A game ending while the list asks whether to clear closes the list under its question. The
// list must close only that once, and the answer that comes after it has gone must act on
// nothing.
TEST_F(ChildWindowsTest, ListClosedUnderItsQuestionClosesOnceAndItsLateAnswerActsOnNothing)
{
    showList(0);
    QPointer<RankingWindow> list = &ranking();
    int closings = 0;
    QObject::connect(list, &QDialog::finished, [&] { ++closings; });
    boxes.confirmAnswer = true;
    boxes.whileShowing = [&](const ShownMessage&) {
        showResult(15, [&] { enterName(); });
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(list.isNull()) << "the closed list goes, its question open or not";
    };
    QTest::mouseClick(named<QWidget>(*list, "Command2"), Qt::LeftButton);
    EXPECT_EQ(closings, 1);
    EXPECT_EQ(file.record(1), rankRecord("", 15));
    EXPECT_EQ(topLevelCount("qelvo::RankingWindow"), 0);
}

// Program end closes the list under its real question: the question goes with it, unanswered,
// and the result window that the end closes is followed by nothing.
TEST_F(ChildWindowsTest, ProgramEndClosesOpenQuestionsAndWindowsWithNothingFollowing)
{
    file.write(scoreRecords({3}));
    QtMessageBoxes realBoxes;
    ChildWindows real{run, realBoxes, [this] { return std::optional(file.path()); }, bell};
    real.showList(0);
    test::settle(real.rankFileJobs());
    QPointer<RankingWindow> list = findWindow<RankingWindow>();
    QTest::mouseClick(named<QWidget>(*list, "Command2"), Qt::LeftButton);
    ASSERT_NE(qobject_cast<QMessageBox*>(QApplication::activeModalWidget()), nullptr);
    real.closeAll();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the question went with its window";
    EXPECT_FALSE(list->isVisible());

    bool followed = false;
    real.showResult(RankingView{0, 2, false}, [&] { followed = true; });
    ASSERT_EQ(QApplication::activeModalWidget(), findWindow<RankingWindow>());
    real.closeAll();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_FALSE(followed);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(list.isNull());
    EXPECT_EQ(file.bytes(), scoreRecords({3}));
}

TEST_F(ChildWindowsTest, ClosingEverythingSavesNothing)
{
    file.write(scoreRecords({3}));
    windows.showHelp();
    showList(0);
    windows.closeAll();
    EXPECT_FALSE(findWindow<HelpWindow>()->isVisible());
    EXPECT_EQ(topLevelCount("qelvo::RankingWindow"), 0);
    EXPECT_EQ(file.bytes(), scoreRecords({3}));
}

// ---- the help window ----

TEST_F(ChildWindowsTest, HelpIsOneWindowThatBackHidesAndTheNextCommandShowsInPlace)
{
    QWidget mainWindow;
    windows.setMainWindow(&mainWindow);
    windows.showHelp();
    HelpWindow* help = findWindow<HelpWindow>();
    windows.showHelp();
    EXPECT_EQ(findWindow<HelpWindow>(), help);
    EXPECT_EQ(topLevelCount("qelvo::HelpWindow"), 1);

    help->move(30, 20);
    QTest::mouseClick(named<QPushButton>(*help, "Command1"), Qt::LeftButton);
    EXPECT_FALSE(help->isVisible());
    EXPECT_TRUE(mainWindow.isVisible()) << "back shows the main window";
    windows.showHelp();
    EXPECT_EQ(findWindow<HelpWindow>(), help) << "hidden, not destroyed";
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->pos(), QPoint(30, 20));

    help->close();
    EXPECT_FALSE(help->isVisible());
    windows.showHelp();
    EXPECT_TRUE(findWindow<HelpWindow>()->isVisible());
    EXPECT_EQ(topLevelCount("qelvo::HelpWindow"), 1);
}

// ---- through the main window ----

TEST(ChildWindowsWithMainWindow, FinishedGameOpensTheResultModallyThenTheRestartMessage)
{
    GameRig rig;
    TempRankFile file;
    file.write(scoreRecords({40, 30, 20, 10, 1}));
    ChildWindows windows{rig.run, rig.messages, [&] { return std::optional(file.path()); },
                         rig.beeper};
    MainWindow form(rig.game, rig.timer, rig.messages, windows);
    windows.setMainWindow(&form);
    form.show();

    const int answers[5][2] = {{2, 3}, {-4, 1}, {3, 5}, {2, 6}, {1, -9}};
    for (const auto& pair : answers) {
        rig.random.addQuestion(0, pair[0], pair[1]);
    }
    QTest::mouseClick(named<QWidget>(form, "Command1"), Qt::LeftButton);
    const auto clickAnswer = [&](int value) {
        const QString caption = (value < 0 ? "-" : " ") + QString::number(std::abs(value));
        QPushButton* button = shownAnswerButton(form, caption);
        ASSERT_NE(button, nullptr) << "no answer button shows " << caption.toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
    };
    for (int q = 0; q < 4; ++q) {
        clickAnswer(answers[q][0]);
        clickAnswer(answers[q][1]);
    }

    // The fifth answer ends the game with 50 points, which takes rank 1.
    bool shown = false;
    actInModal(
        [&] {
            settle(windows.rankFileJobs());
            RankingWindow* result = findWindow<RankingWindow>();
            ASSERT_NE(result, nullptr);
            shown = true;
            EXPECT_EQ(QApplication::activeModalWidget(), result);
            EXPECT_TRUE(rig.log.empty()) << "the restart message waits for the result window";
            EXPECT_EQ(named<QLabel>(*result, "jikan9")->text(), " 50");
            EXPECT_EQ(named<QLabel>(*result, "Label6")->text(), " 1番です。名前を入力して下さい。");
            QTest::keyClicks(named<QLineEdit>(*result, "Text1"), "Mio");
            EXPECT_EQ(named<QLabel>(*result, "namae_0")->text(), "Mio");
            QTest::keyClick(named<QLineEdit>(*result, "Text1"), Qt::Key_Return);
            settle(windows.rankFileJobs());
        },
        [&] {
            clickAnswer(answers[4][0]);
            clickAnswer(answers[4][1]);
        });

    EXPECT_TRUE(shown);
    EXPECT_THAT(rig.log, ElementsAre("message: 再スタート"));
    EXPECT_EQ(file.record(1), rankRecord("Mio", 50));
    EXPECT_EQ(file.record(2), rankRecord("", 40));
    EXPECT_EQ(file.record(5), rankRecord("", 10));
    EXPECT_EQ(rig.run.PersonalBest[0][0], 50);
}

// The menu switches the format before its message and lets the old game run on under it: a game
// that ends there was played in the old format, and its result belongs to that format's lists.
TEST(ChildWindowsWithMainWindow, GameEndingUnderTheFormatMessageIsRankedInTheFormatItWasPlayedIn)
{
    GameRig rig;
    TempRankFile file;
    file.write(scoreRecords({30, 20, 10, 5, 1, 90, 80, 70, 60, 50}));
    ChildWindows windows{rig.run, rig.messages, [&] { return std::optional(file.path()); },
                         rig.beeper};
    MainWindow form(rig.game, rig.timer, rig.messages, windows);
    windows.setMainWindow(&form);
    form.show();

    for (int q = 0; q < 5; ++q) {
        rig.random.addQuestion(0, 2, 3);
    }
    rig.random.addQuestion(1, 2, 3);  // the new game after the message
    QTest::mouseClick(named<QWidget>(form, "Command1"), Qt::LeftButton);
    for (int q = 0; q < 4; ++q) {
        QTest::mouseClick(shownAnswerButton(form, " 2"), Qt::LeftButton);
        QTest::mouseClick(shownAnswerButton(form, " 3"), Qt::LeftButton);
    }

    bool shown = false;
    bool asked = false;
    // Once, for the format message; the handler stays in place while it runs.
    rig.messages.whileShowing = [&](const ShownMessage&) {
        if (asked) {
            return;
        }
        asked = true;
        actInModal(
            [&] {
                settle(windows.rankFileJobs());
                shown = true;
                RankingWindow* result = findWindow<RankingWindow>();
                ASSERT_NE(result, nullptr);
                EXPECT_EQ(named<QLabel>(*result, "enz0")->text(), "(x+a)(x+b)");
                EXPECT_EQ(named<QLabel>(*result, "namae_0")->text(), "ここです！");
                QTest::keyClick(named<QLineEdit>(*result, "Text1"), Qt::Key_Return);
                settle(windows.rankFileJobs());
            },
            [&] { fireTicks(rig.timer, 11); });  // the fifth question times out
    };
    named<QAction>(form, "en_1")->trigger();

    EXPECT_TRUE(shown);
    EXPECT_EQ(file.bytes().left(5 * 12), scoreRecords({40, 30, 20, 10, 5}));
    EXPECT_EQ(file.bytes().mid(5 * 12, 5 * 12), scoreRecords({90, 80, 70, 60, 50}));
    EXPECT_EQ(rig.run.PersonalBest[0][0], 40);
    EXPECT_EQ(rig.run.PersonalBest[1][0], 0);
    EXPECT_EQ(rig.game.format(), 1) << "the new game runs in the chosen format";
}

// The same race through the real boxes: the result window opens modal over the open format
// message, and the new game starts only when the message is answered after it.
TEST(ChildWindowsWithMainWindow, RealFormatMessageWaitsUnderTheResultOfAGameThatEndsBeneathIt)
{
    GameRig rig;
    TempRankFile file;
    QtMessageBoxes realBoxes;
    ChildWindows windows{rig.run, realBoxes, [&] { return std::optional(file.path()); },
                         rig.beeper};
    MainWindow form(rig.game, rig.timer, realBoxes, windows);
    windows.setMainWindow(&form);
    form.show();
    rig.random.addQuestion(0, 2, 3);
    for (int q = 0; q < 5; ++q) {
        rig.random.addQuestion(1, 2, 3);  // questions 2..5 and the new game's first
    }
    QTest::mouseClick(named<QWidget>(form, "Command1"), Qt::LeftButton);

    named<QAction>(form, "en_1")->trigger();
    auto* message = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->windowModality(), Qt::ApplicationModal);
    actInModal(
        [&] {
            RankingWindow* result = findWindow<RankingWindow>();
            ASSERT_NE(result, nullptr);
            EXPECT_EQ(QApplication::activeModalWidget(), result) << "over the format message";
            EXPECT_EQ(result->windowModality(), Qt::ApplicationModal);
            EXPECT_TRUE(message->isVisible());
            EXPECT_EQ(named<QLabel>(*result, "enz0")->text(), "(x+a)(x+b)");
            EXPECT_EQ(named<QLabel>(form, "monbang")->text(), "第 5問") << "no new game yet";
            settle(windows.rankFileJobs());
            named<QPushButton>(*result, "Command1")->click();
        },
        [&] { fireTicks(rig.timer, 5 * 11); });  // every question times out

    ASSERT_EQ(QApplication::activeModalWidget(), message) << "no restart message after a time-out";
    EXPECT_EQ(named<QLabel>(form, "monbang")->text(), "第 5問");
    QTest::keyClick(message, Qt::Key_Return);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(named<QLabel>(form, "monbang")->text(), "第 1問");
    EXPECT_EQ(rig.game.format(), 1);
    EXPECT_TRUE(rig.timer.qtTimer().isActive());
}

}  // namespace
}  // namespace qelvo::test
