// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The desktop in a class, against the real class server: joined by its address, a game's
// named result saved into the class, the outbox across a server stop and a restart of the
// program, and the class closed by its teacher.

#include "classlist/class_texts.h"
#include "support/class_server.h"
#include "support/forms_support.h"
#include "support/game_rig.h"
#include "support/ranking_support.h"
#include "support/widgets.h"
#include "ui/child_windows.h"
#include "ui/class/class_files.h"
#include "ui/class/desktop_class.h"
#include "ui/main_window.h"
#include "ui/ranking_window.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

#include <memory>
#include <optional>
#include <vector>

namespace qelvo::test {
namespace {

// Runs the desktop program against a class server of its own and checks both ends: labels, menu
// state and files on the program's side, rankings and replies over HTTP on the server's. A Program
// joins through DesktopClass::start or the menu, posts results by a game or directly, and gets
// news of the class over its event stream. Server and program run independently, so what depends
// on both is polled for up to 20 seconds. The folders and the rig belong to the fixture and
// outlive each Program, which lets a test start the program again over the same files.
constexpr int WaitMs = 20'000;

// The program as main() builds it, over a folder of its own files that outlives it.
struct Program {
    // Keeps references to the rig and to file, which is asked for its path anew on each call, so
    // both must outlive the Program.
    Program(GameRig& rig, const TempRankFile& file, const QString& folder)
        : windows(
              rig.run, rig.messages, [&file] { return std::optional(file.path()); }, rig.beeper),
          form(rig.game, rig.timer, rig.messages, windows)
    {
        windows.setMainWindow(&form);
        // Addresses to open are noted in opened instead of reaching a browser. The callback holds
        // this, so a Program must stay where it was built.
        desktop =
            std::make_unique<DesktopClass>(form, windows, rig.messages, folder,
                                           [this](const QUrl& url) { opened.push_back(url); });
        form.show();
    }
    ~Program()
    {
        // The class goes before the windows it was given, as in main().
        desktop.reset();
        form.close();
    }
    bool leaveEnabled() const { return named<QAction>(form, "classLeave")->isEnabled(); }

    ChildWindows windows;
    MainWindow form;
    std::unique_ptr<DesktopClass> desktop;
    std::vector<QUrl> opened;
};

class ClassWindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid() && serverData.isValid());
        server = std::make_unique<ClassServer>(serverData.path());
        ASSERT_TRUE(server->site().isValid());
        made = makeClass(*server, QStringLiteral("3年2組"));
    }

    QString joinAddress() const { return server->site().toString() + "?class=" + made.code; }
    // Holds what was shown since the test began, by any Program on this rig; comparing the whole
    // list also catches a notice shown twice.
    std::vector<QString> told() const
    {
        std::vector<QString> texts;
        for (const ShownMessage& message : rig.messages.shown) {
            texts.push_back(message.text);
        }
        return texts;
    }
    static QString noticeText(classlist::ClassNotice notice)
    {
        return QString::fromUtf8(classlist::noticeText(notice));
    }
    // The code alone is not enough: a restarted program has it at once from its file, while the
    // state shows that the server has answered.
    bool joinedTo(const Program& program, const QString& code) const
    {
        return program.desktop->client().classCode() == code.toStdString() &&
               program.desktop->client().state().has_value();
    }
    QString outboxFile() const { return QDir(folder.path()).filePath(OutboxFileName); }

    QTemporaryDir folder;
    QTemporaryDir serverData;
    // Declared after serverData, so the server is gone before its folder is deleted.
    std::unique_ptr<ClassServer> server;
    MadeClass made;
    GameRig rig;
    TempRankFile file;
};

TEST_F(ClassWindowTest, JoinedByItsAddressAGameByClicksIsSavedIntoTheClassAndTheDevice)
{
    Program program(rig, file, folder.path());
    EXPECT_FALSE(program.leaveEnabled());
    program.desktop->start(joinAddress().toStdString());
    ASSERT_TRUE(QTest::qWaitFor([&] { return joinedTo(program, made.code); }, WaitMs));
    EXPECT_TRUE(program.leaveEnabled());
    EXPECT_TRUE(QTest::qWaitFor([&] { return program.desktop->stream().isConnected(); }, WaitMs));

    const int answers[5][2] = {{2, 3}, {-4, 1}, {3, 5}, {2, 6}, {1, -9}};
    for (const auto& pair : answers) {
        // Queued before Command1 starts the game, so the five questions and their right answers
        // are known.
        rig.random.addQuestion(0, pair[0], pair[1]);
    }
    QTest::mouseClick(named<QWidget>(program.form, "Command1"), Qt::LeftButton);
    const auto clickAnswer = [&](int value) {
        // Buttons show a blank where a minus would stand: 3 is " 3" and -4 is "-4".
        const QString caption = (value < 0 ? "-" : " ") + QString::number(std::abs(value));
        QPushButton* button = shownAnswerButton(program.form, caption);
        ASSERT_NE(button, nullptr) << "no answer button shows " << caption.toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
    };
    // The fifth question is held back: its last click opens the result window, which is modal and
    // would keep the click from returning.
    for (int q = 0; q < 4; ++q) {
        clickAnswer(answers[q][0]);
        clickAnswer(answers[q][1]);
    }
    actInModal(
        [&] {
            settle(program.windows.rankFileJobs());
            RankingWindow* result = findWindow<RankingWindow>();
            ASSERT_NE(result, nullptr);
            EXPECT_EQ(result->windowTitle(), QStringLiteral("成績一覧 － 3年2組"));
            EXPECT_EQ(named<QLabel>(*result, "Label1")->text(), QStringLiteral("成績一覧"));
            EXPECT_FALSE(named<QPushButton>(*result, "Command2")->isEnabled());
            QTest::keyClicks(named<QLineEdit>(*result, "Text1"), "Mio");
            QTest::keyClick(named<QLineEdit>(*result, "Text1"), Qt::Key_Return);
            settle(program.windows.rankFileJobs());
        },
        [&] {
            clickAnswer(answers[4][0]);
            clickAnswer(answers[4][1]);
        });

    // Five right answers at 10 points each, as no timer tick is fired here, make 50.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return bestFive(*server, made.code, 0).front() == QStringLiteral("Mio:50"); },
        WaitMs));
    EXPECT_EQ(file.record(1), rankRecord("Mio", 50)) << "the device's own list as before";

    // The list, viewed, follows the class: another device's result shows as it lands.
    QTest::mouseClick(named<QWidget>(program.form, "tokutenyo"), Qt::LeftButton);
    settle(program.windows.rankFileJobs());
    RankingWindow* list = findWindow<RankingWindow>();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            settle(program.windows.rankFileJobs());
            return named<QLabel>(*list, "namae_0")->text() == QStringLiteral("Mio");
        },
        WaitMs));
    EXPECT_EQ(list->windowTitle(), QStringLiteral("成績一覧 － 3年2組"));
    // Sent straight to the server, as another device would. With 45 points Ren comes below Mio's
    // 50, so the name belongs in the second row, namae_1.
    const HttpReply posted =
        httpRequest("POST", server->site().resolved(QUrl("api/classes/" + made.code + "/results")),
                    R"({"id": "other-device-01", "format": 0, "score": 45, "name": "Ren"})");
    ASSERT_EQ(posted.status, 200);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            settle(program.windows.rankFileJobs());
            return named<QLabel>(*list, "namae_1")->text() == QStringLiteral("Ren");
        },
        WaitMs));
    list->close();
}

TEST_F(ClassWindowTest, AResultWaitsThroughAServerStopAndAProgramRestartAndIsSentOnce)
{
    {
        Program program(rig, file, folder.path());
        program.desktop->start(joinAddress().toStdString());
        ASSERT_TRUE(QTest::qWaitFor([&] { return joinedTo(program, made.code); }, WaitMs));

        server->kill();
        // Posted without a game. The server is already down, so the result has to go to the outbox
        // and the player be told once.
        program.desktop->client().postResult(0, 30, "Aoi");
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return told() == std::vector{noticeText(classlist::ClassNotice::WillSendLater)};
            },
            WaitMs));
        // Read by a second FileOutbox, so this sees the file and not the running program's memory.
        EXPECT_EQ(FileOutbox(outboxFile()).entries().size(), 1u) << "kept on disk";

        server->startAgain();
        ASSERT_TRUE(server->isRunning());
        // No call asks for another try; the program has to notice the server's return by itself.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return bestFive(*server, made.code, 0).front() == QStringLiteral("Aoi:30"); },
            WaitMs));
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return FileOutbox(outboxFile()).entries().empty(); }, WaitMs));

        // Another, while the server is down, and the program ends before it could be sent.
        server->kill();
        program.desktop->client().postResult(0, 20, "Sora");
        // No wait here: the result must be in the file when postResult returns, as the program
        // ends next. Aoi's entry is gone, so Sora's is the only one.
        EXPECT_EQ(FileOutbox(outboxFile()).entries().size(), 1u);
    }
    // Started only after the first Program is destroyed, so just the second one can deliver Sora's
    // result.
    server->startAgain();

    // Started again over the same files, without --class: the class goes on, the result is sent.
    Program again(rig, file, folder.path());
    again.desktop->start(std::nullopt);
    // Checked without waiting: the code comes from the file, not from the server.
    EXPECT_EQ(again.desktop->client().classCode(), made.code.toStdString());
    EXPECT_TRUE(again.leaveEnabled());
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return bestFive(*server, made.code, 0)[1] == QStringLiteral("Sora:20"); }, WaitMs));
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return again.desktop->client().state().has_value(); }, WaitMs))
        << "the event stream brings the class's state";
    // A result counted twice would fill one of the empty places, shown as ":0".
    EXPECT_EQ(bestFive(*server, made.code, 0),
              (std::vector<QString>{"Aoi:30", "Sora:20", ":0", ":0", ":0"}))
        << "each result once";
}

TEST_F(ClassWindowTest, AClassClosedByItsTeacherIsToldAndLeft)
{
    Program program(rig, file, folder.path());
    program.desktop->start(joinAddress().toStdString());
    ASSERT_TRUE(QTest::qWaitFor([&] { return joinedTo(program, made.code); }, WaitMs));
    // The stream has to be up before the class is deleted, so that the program is listening when
    // the news goes out.
    ASSERT_TRUE(QTest::qWaitFor([&] { return program.desktop->stream().isConnected(); }, WaitMs));

    const HttpReply closed =
        httpRequest("DELETE", server->site().resolved(QUrl("api/classes/" + made.code)), {},
                    {{"Authorization", "Bearer " + made.teacherKey.toUtf8()}});
    ASSERT_EQ(closed.status, 204);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !program.desktop->client().classCode(); }, WaitMs));
    EXPECT_EQ(told(), std::vector{noticeText(classlist::ClassNotice::ClassGone)});
    EXPECT_FALSE(program.leaveEnabled());
    const RememberedClass remembered =
        readRememberedClass(QDir(folder.path()).filePath(ClassFileName));
    EXPECT_EQ(remembered.site, server->site().toString().toStdString()) << "the server stays known";
    EXPECT_FALSE(remembered.code);
}

// The dialog a class menu item opened, answered with `text` (nothing: cancelled).
void answerPrompt(const QString& expectedLabel, const std::optional<QString>& text)
{
    QInputDialog* prompt = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            prompt = findWindow<QInputDialog>();
            return prompt != nullptr && prompt->isVisible();
        },
        WaitMs));
    EXPECT_EQ(prompt->labelText(), expectedLabel);
    if (text) {
        prompt->setTextValue(*text);
        prompt->accept();
    } else {
        prompt->reject();
    }
    QApplication::processEvents();
    // processEvents leaves deferred deletions alone. Run here, they remove a prompt marked for
    // deletion, so the next search cannot find it again.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(ClassWindowTest, TheMenuCreatesAClassOnTheServerAskedForAndOpensItsProjectorView)
{
    Program program(rig, file, folder.path());
    program.desktop->start(std::nullopt);
    // Returns while the prompt is open; otherwise answerPrompt would never be reached.
    named<QAction>(program.form, "classCreate")->trigger();
    answerPrompt(
        QStringLiteral(
            "クラスのサーバーのアドレスを入れて下さい。\n（例：http://192.168.1.10:8090/）"),
        server->site().toString());
    answerPrompt(QStringLiteral("クラスの名前を入れて下さい。\n（例：3年2組）"),
                 QStringLiteral("3年3組"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !program.opened.empty(); }, WaitMs));

    const QUrl projector = program.opened.front();
    EXPECT_EQ(projector.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment), server->site());
    const QString code = QUrlQuery(projector).queryItemValue(QStringLiteral("class"));
    EXPECT_EQ(QUrlQuery(projector).queryItemValue(QStringLiteral("view")), "projector");
    // The key travels in the fragment, which HTTP clients do not send to the server, while class
    // and view are in the query.
    EXPECT_TRUE(projector.fragment().startsWith(QStringLiteral("teacher=")));
    const HttpReply created =
        httpRequest("GET", server->site().resolved(QUrl("api/classes/" + code)));
    EXPECT_EQ(created.json().value("name").toString(), QStringLiteral("3年3組"));
    // mid(8) cuts off the eight characters of "teacher=". The clear request carries the rest as
    // its key, and a 204 shows that the server takes it.
    const HttpReply cleared =
        httpRequest("POST", server->site().resolved(QUrl("api/classes/" + code + "/clear")), {},
                    {{"Authorization", "Bearer " + projector.fragment().mid(8).toUtf8()}});
    EXPECT_EQ(cleared.status, 204) << "the key opened is the teacher's";
    EXPECT_FALSE(program.desktop->client().classCode()) << "creating does not join";

    // Joining now asks for the address or the code: the server is known.
    named<QAction>(program.form, "classJoin")->trigger();
    // Typed in lower case, while joinedTo compares with the code as the server gave it, so the
    // program has to bring it into that form.
    answerPrompt(QStringLiteral("プロジェクターに出ているアドレスを入れて下さい。\nサーバーが同じな"
                                "ら、コードだけでもかまいません。"),
                 code.toLower());
    EXPECT_TRUE(QTest::qWaitFor([&] { return joinedTo(program, code); }, WaitMs));
}

}  // namespace
}  // namespace qelvo::test
