// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "classlist/client_fixture.h"
#include "fakes/game_services.h"
#include "screens/class_menu.h"
#include "screens/class_menu_texts.h"
#include "screens/main_screen.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qelvo {
namespace {

namespace api = class_api;
namespace texts = class_menu_texts;
using classlist::ClassNotice;
using classlist::test::answerOf;
using classlist::test::NetworkFailure;

// Prompts kept open until the test answers them.
class HeldPrompts : public TextPrompts {
public:
    // Holds its own copies of the texts, so they can be checked after ask has returned.
    struct Asked {
        std::string title;
        std::string prompt;
        std::string initial;
    };
    void ask(const TextPrompt& prompt, Answered answered) override
    {
        // Each question is added to the log, but just the latest callback is held: a second ask
        // replaces the one before it.
        asked.push_back({std::string(prompt.title), std::string(prompt.prompt), prompt.initial});
        pending = std::move(answered);
    }
    void answer(std::optional<std::string> text)
    {
        ASSERT_TRUE(pending) << "no prompt is open";
        // The callback may ask the next question at once, as the server address does before the
        // class name, and that sets pending again. So pending is emptied before the call; clearing
        // it afterwards would lose the new question. A moved-from callback need not be empty,
        // hence the explicit nullptr.
        Answered answered = std::move(pending);
        pending = nullptr;
        answered(std::move(text));
    }
    std::vector<Asked> asked;
    Answered pending;
};

// Unlike HeldPrompts it has no answer method: tests call pending themselves, and it stays set
// afterwards. A test can copy it and answer an old question late.
class HeldMessages : public Messages {
public:
    void show(const Message& message, Answered answered) override
    {
        shown.push_back(message);
        pending = std::move(answered);
    }
    std::vector<std::string> texts() const
    {
        std::vector<std::string> all;
        for (const Message& message : shown) {
            all.push_back(message.text);
        }
        return all;
    }
    std::vector<Message> shown;
    Answered pending;
};

// A front end's side: the page (a server known, its own only) or the desktop.
class RecordingHost : public ClassHost {
public:
    bool knowsServer() const override { return knows; }
    bool canChangeServer() const override { return canChange; }
    bool useServer(const std::string& site) override
    {
        // Recorded before the decision, so a refused site appears in the list too. Tests tell the
        // two apart by whether a request was sent afterwards.
        sites.push_back(site);
        if (accepts) {
            knows = true;
        }
        return accepts;
    }
    void classCreated(const api::CreatedClass& created) override { made.push_back(created); }

    // The defaults describe the page: a server is known and cannot be changed. Tests for the
    // desktop set the flags before they click.
    bool knows = true;
    bool canChange = false;
    bool accepts = true;
    std::vector<std::string> sites;
    std::vector<api::CreatedClass> made;
};

struct ClassMenuFixture {
    classlist::test::ClientFixture client;
    HeldPrompts prompts;
    HeldMessages messages;
    RecordingHost host;
    // Declared last because it is built from the members above, and so destroyed first. It is held
    // by pointer so that a test can remove the menu while a prompt or a request is still open.
    std::unique_ptr<ClassMenu> menu =
        std::make_unique<ClassMenu>(*client.client, prompts, messages, host);

    // Gives each request as method and path, such as GET /api/classes/AB1100, so that one
    // comparison covers how many were sent, their order and their target.
    std::vector<std::string> pathsSent() const
    {
        std::vector<std::string> paths;
        for (const classlist::HttpRequest& request : client.transport.sent) {
            paths.push_back(request.method + " " + request.path);
        }
        return paths;
    }
};

const api::ClassState Class32{"3年2組", {}};
const api::CreatedClass Created{"AB1100", "k3y", "3年2組"};

// ---- joining ----

enum class Front { Page, DesktopWithServer, DesktopWithout };

struct JoinCase {
    const char* what;
    Front front;
    // What the host replies when it is offered a site. It matters just for typed addresses, since
    // a bare code offers none.
    bool hostAccepts;
    // Empty when the prompt is cancelled, which is not the same as an empty text.
    std::optional<std::string> typed;
    std::string_view prompt;
    // Sites offered to the host, including one it refuses.
    std::vector<std::string> sitesUsed;
    std::vector<std::string> sent;
    std::vector<std::string> told;
};

TEST(ClassMenuJoin, TheCodeOrTheJoinAddressTypedReachesTheServerItNames)
{
    // The code is written loosely on purpose. Letters are raised to capitals, l is read as 1 and o
    // as 0, so ab1loo must be requested as AB1100. The typed code in the first case also has
    // blanks around it, which are dropped.
    const std::string address = "http://127.0.0.1:8090/?class=ab1loo";
    // The part of the address that is offered to the host: everything before the query.
    const std::string site = "http://127.0.0.1:8090/";
    const std::string unreadable(texts::AddressUnreadable);
    const std::vector<JoinCase> cases = {
        {"page, a code",
         Front::Page,
         true,
         " ab1loo ",
         texts::CodePrompt,
         {},
         {"GET /api/classes/AB1100"},
         {}},
        {"page, its own join address",
         Front::Page,
         true,
         address,
         texts::CodePrompt,
         {site},
         {"GET /api/classes/AB1100"},
         {}},
        {"page, another site's address",
         Front::Page,
         false,
         address,
         texts::CodePrompt,
         {site},
         {},
         {unreadable}},
        {"page, cancelled", Front::Page, true, std::nullopt, texts::CodePrompt, {}, {}, {}},
        {"desktop with a server, a code",
         Front::DesktopWithServer,
         true,
         "AB1100",
         texts::AddressPrompt,
         {},
         {"GET /api/classes/AB1100"},
         {}},
        {"desktop with a server, an address",
         Front::DesktopWithServer,
         true,
         address,
         texts::AddressPrompt,
         {site},
         {"GET /api/classes/AB1100"},
         {}},
        {"desktop without a server, an address",
         Front::DesktopWithout,
         true,
         address,
         texts::FirstAddressPrompt,
         {site},
         {"GET /api/classes/AB1100"},
         {}},
        {"desktop without a server, a code alone",
         Front::DesktopWithout,
         true,
         "AB1100",
         texts::FirstAddressPrompt,
         {},
         {},
         {unreadable}},
        {"desktop without a server, nonsense",
         Front::DesktopWithout,
         true,
         "ftp://x/?class=AB1100",
         texts::FirstAddressPrompt,
         {},
         {},
         {unreadable}},
    };
    for (const JoinCase& row : cases) {
        SCOPED_TRACE(row.what);
        ClassMenuFixture f;
        // Together the two flags give the three fronts: the page knows a server and cannot change
        // it, the desktop can change it, and one desktop does not know a server yet. The prompt
        // expected in each row follows from them.
        f.host.knows = row.front != Front::DesktopWithout;
        f.host.canChange = row.front != Front::Page;
        f.host.accepts = row.hostAccepts;
        ASSERT_TRUE(f.menu->click("classJoin"));
        ASSERT_EQ(f.prompts.asked.size(), 1u);
        EXPECT_EQ(f.prompts.asked[0].title, texts::JoinTitle);
        EXPECT_EQ(f.prompts.asked[0].prompt, row.prompt);
        // The requests stay unanswered here, so the messages checked below are those shown before
        // a server has replied.
        f.prompts.answer(row.typed);
        EXPECT_EQ(f.host.sites, row.sitesUsed);
        EXPECT_EQ(f.pathsSent(), row.sent);
        EXPECT_EQ(f.messages.texts(), row.told);
    }
}

TEST(ClassMenuJoin, AJoinAddressGivenAtStartJoinsWithoutAsking)
{
    ClassMenuFixture f;
    f.host.knows = false;
    f.menu->joinAddress("http://127.0.0.1:8090/?class=AB1100");
    EXPECT_TRUE(f.prompts.asked.empty());
    EXPECT_EQ(f.host.sites, std::vector<std::string>{"http://127.0.0.1:8090/"});
    // Sending the request does not make the menu joined; the server's answer with the class state
    // does.
    f.client.transport.answer(answerOf(200, api::toJson(Class32)));
    EXPECT_TRUE(f.menu->joined());

    // The host of this fixture knows a server, and a bare code is still refused: joinAddress takes
    // a full address, unlike the prompt, which accepts either.
    ClassMenuFixture bad;
    bad.menu->joinAddress("AB1100");
    EXPECT_TRUE(bad.client.transport.sent.empty());
    EXPECT_EQ(bad.messages.texts(),
              std::vector<std::string>{std::string(texts::AddressUnreadable)});
}

TEST(ClassMenuJoin, WhatTheClientTellsIsShownUnderTheClassTitle)
{
    ClassMenuFixture f;
    // Calls tell directly, without a request, so the check covers just how a notice is turned into
    // a message.
    f.menu->tell(ClassNotice::ClassGone);
    ASSERT_EQ(f.messages.shown.size(), 1u);
    EXPECT_EQ(f.messages.shown[0].kind, Message::Kind::Inform);
    EXPECT_EQ(f.messages.shown[0].title, classlist::ClassMessageTitle);
    EXPECT_EQ(f.messages.shown[0].text, classlist::noticeText(ClassNotice::ClassGone));
}

// ---- creating ----

TEST(ClassMenuCreate, TheNameTypedBecomesAClassWhoseProjectorViewTheHostOpens)
{
    ClassMenuFixture f;
    ASSERT_TRUE(f.menu->click("classCreate"));
    ASSERT_EQ(f.prompts.asked.size(), 1u);
    EXPECT_EQ(f.prompts.asked[0].title, texts::CreateTitle);
    EXPECT_EQ(f.prompts.asked[0].prompt, texts::NamePrompt);
    f.prompts.answer("  3年2組 ");
    ASSERT_EQ(f.pathsSent(), std::vector<std::string>{"POST /api/classes"});
    // The name is trimmed before it is sent, so the server receives it without the blanks typed
    // around it.
    EXPECT_EQ(api::readNewClass(f.client.transport.sent[0].body)->name, "3年2組");
    EXPECT_TRUE(f.host.made.empty()) << "before the server answered";

    f.client.transport.answer(answerOf(201, api::toJson(Created)));
    // The host gets the whole answer of the server, not just the code.
    EXPECT_EQ(f.host.made, std::vector<api::CreatedClass>{Created});
    EXPECT_TRUE(f.messages.shown.empty());
    EXPECT_FALSE(f.menu->joined()) << "creating a class does not join it";
}

struct CreateFailure {
    const char* what;
    classlist::TransportAnswer answer;
    // 400 and 429 have texts of their own. 503 and a lost connection share the general one.
    std::string_view told;
};

TEST(ClassMenuCreate, AClassNotCreatedIsToldAndItsNameOfferedAgain)
{
    const std::vector<CreateFailure> cases = {
        {"name refused", answerOf(400, api::errorJson("empty")), texts::NameRefused},
        {"too many", answerOf(429, api::errorJson("slow")), texts::TooManyCreated},
        {"server down", answerOf(503, api::errorJson("busy")), texts::CreateFailed},
        {"offline", NetworkFailure, texts::CreateFailed},
    };
    for (const CreateFailure& row : cases) {
        SCOPED_TRACE(row.what);
        ClassMenuFixture f;
        f.menu->click("classCreate");
        f.prompts.answer("3年2組");
        f.client.transport.answer(row.answer);
        EXPECT_TRUE(f.host.made.empty());
        EXPECT_EQ(f.messages.texts(), std::vector<std::string>{std::string(row.told)});

        f.menu->click("classCreate");
        ASSERT_EQ(f.prompts.asked.size(), 2u);
        // The failed name is offered as the initial text of the next prompt, so it need not be
        // typed again.
        EXPECT_EQ(f.prompts.asked[1].initial, "3年2組");
    }
}

TEST(ClassMenuCreate, NothingIsSentForACancelOrAnEmptyName)
{
    // Both inputs send nothing but are treated differently: a cancel stays silent, while blanks
    // and a tab trim to an empty name and are told as missing.
    for (const std::optional<std::string>& typed :
         {std::optional<std::string>{}, std::optional<std::string>{" \t "}}) {
        ClassMenuFixture f;
        f.menu->click("classCreate");
        f.prompts.answer(typed);
        EXPECT_TRUE(f.client.transport.sent.empty());
        EXPECT_EQ(f.messages.texts(),
                  typed ? std::vector<std::string>{std::string(texts::NameMissing)}
                        : std::vector<std::string>{});
    }
}

TEST(ClassMenuCreate, WithoutAServerItsAddressIsAskedFirst)
{
    ClassMenuFixture f;
    f.host.knows = false;
    f.host.canChange = true;
    f.menu->click("classCreate");
    ASSERT_EQ(f.prompts.asked.size(), 1u);
    EXPECT_EQ(f.prompts.asked[0].prompt, texts::ServerPrompt);
    f.prompts.answer("not an address");
    EXPECT_EQ(f.messages.texts(), std::vector<std::string>{std::string(texts::AddressUnreadable)});
    // The refused address ends the attempt, so the next click has to start again with the server
    // prompt.
    EXPECT_EQ(f.prompts.asked.size(), 1u) << "no name asked for a server not known";

    f.menu->click("classCreate");
    // A host and port are enough: the scheme and the closing slash are added before the site is
    // offered to the host.
    f.prompts.answer("192.168.1.10:8090");
    EXPECT_EQ(f.host.sites, std::vector<std::string>{"http://192.168.1.10:8090/"});
    // Counts the refused server prompt, the second server prompt and the name prompt. The last one
    // opened from within the answer to the second, without another click.
    ASSERT_EQ(f.prompts.asked.size(), 3u);
    EXPECT_EQ(f.prompts.asked[2].prompt, texts::NamePrompt);
}

// ---- leaving ----

TEST(ClassMenuLeave, LeavingIsConfirmedByNameAndOnlyTheClassAskedAboutIsLeft)
{
    ClassMenuFixture f;
    f.menu->click("classLeave");
    EXPECT_TRUE(f.messages.shown.empty()) << "no class to leave";

    f.client.joined("AB1100");
    // The class name in the question comes from this state; joined is given the code alone.
    f.client.client->takeState(api::toJson(Class32));
    f.menu->click("classLeave");
    ASSERT_EQ(f.messages.shown.size(), 1u);
    EXPECT_EQ(f.messages.shown[0].kind, Message::Kind::Confirm);
    EXPECT_EQ(f.messages.shown[0].text, "クラス「3年2組」から出ますか？");
    // Declining must leave the class as it was, so the second click below can ask the same
    // question again.
    f.messages.pending(false);
    EXPECT_TRUE(f.menu->joined());

    f.menu->click("classLeave");
    f.messages.pending(true);
    EXPECT_FALSE(f.menu->joined());
    EXPECT_EQ(f.client.events.left, 1);

    // A result that waits is named in the question: leaving drops it.
    f.client.joined("AB1100");
    f.client.client->takeState(api::toJson(Class32));
    f.client.client->postResult(0, 30, "みな");
    // The failed connection leaves the result waiting in the outbox, which is what adds the second
    // line to the question.
    f.client.transport.answer(NetworkFailure);
    f.menu->click("classLeave");
    EXPECT_EQ(
        f.messages.shown.back().text,
        "クラス「3年2組」から出ますか？\nまだクラスに送れていない成績は、送られなくなります。");
    f.messages.pending(true);
    EXPECT_TRUE(f.client.outbox.stored.empty());

    // Asked about one class, answered after joining another: the other stays.
    f.client.joined("AB1100");
    f.menu->click("classLeave");
    // Copied so that it remains the answer to the question about AB1100, whatever is shown later.
    // It must act on that class and not on the one joined when the answer arrives.
    Messages::Answered answer = f.messages.pending;
    f.client.joined("CD2200");
    answer(true);
    EXPECT_EQ(f.client.client->classCode(), "CD2200");
}

TEST(ClassMenu, AnswersAfterTheMenuIsGoneActOnNothing)
{
    ClassMenuFixture f;
    f.menu->click("classCreate");
    // The prompt still holds the menu's callback here. Calling it must neither reach the destroyed
    // menu nor send the request.
    f.menu.reset();
    f.prompts.answer("3年2組");
    EXPECT_TRUE(f.client.transport.sent.empty());

    ClassMenuFixture g;
    g.menu->click("classCreate");
    g.prompts.answer("3年2組");
    // This time the request is already on its way when the menu goes, so it is the server's answer
    // that finds no menu and must not reach the host.
    g.menu.reset();
    g.client.transport.answer(answerOf(201, api::toJson(Created)));
    EXPECT_TRUE(g.host.made.empty());
}

// ---- in the main window ----

struct MainWithClass {
    ClassMenuFixture f;
    test::ScriptedRandom random;
    test::FakeTimer timer;
    test::CountingBeeper beeper;
    QuizGame game{random, timer, beeper};
    // Separate from f.messages, which belongs to the class menu. Counting there later covers class
    // questions and none of the main window's own messages.
    HeldMessages messages;
    struct NoSides : SideWindows {
        void showHelp() override {}
        void showList(QuestionFormat) override {}
        // Reports the result window as closed at once, so a screen waiting for that is not held
        // up.
        void showResult(const RankingView&, std::function<void()> closed) override { closed(); }
        void closeAll() override {}
    } sides;
    // Built after the game, messages and side windows it is given, and therefore destroyed before
    // them.
    MainScreen screen{game, messages, sides, nullptr, [] {}};

    // Works from a fresh state on each call, so a change made by a click or an answer is seen at
    // once. The item must exist, because the result of find is used unchecked.
    bool enabled(const std::string& item) const { return find(screen.state(), item)->enabled; }
};

TEST(ClassMenuInMainWindow, ItsItemsWorkWithAMenuAndLeavingOnlyInAClass)
{
    MainWithClass m;
    for (const char* item : {"classCreate", "classJoin", "classLeave"}) {
        EXPECT_FALSE(m.enabled(item)) << item << " without a class menu";
        // Clicking a disabled item must do nothing even when there is no menu to pass the click
        // to.
        m.screen.click(item);
    }
    EXPECT_TRUE(m.f.prompts.asked.empty());

    // Hands over a plain pointer; the fixture keeps ownership of the menu.
    m.screen.setClassMenu(m.f.menu.get());
    EXPECT_TRUE(m.enabled("classCreate"));
    EXPECT_TRUE(m.enabled("classJoin"));
    EXPECT_FALSE(m.enabled("classLeave"));
    EXPECT_TRUE(m.enabled("mClass"));

    // The game takes its question from the scripted source, so one has to be ready before Command1
    // starts it. The running timer then shows that a game is on.
    m.random.addQuestion(0, 2, 3);
    m.screen.click("Command1");
    ASSERT_TRUE(m.timer.running);
    m.screen.click("classJoin");
    ASSERT_EQ(m.f.prompts.asked.size(), 1u) << "joining during a game";
    m.f.prompts.answer("AB1100");
    m.f.client.transport.answer(answerOf(200, api::toJson(Class32)));
    // The item follows the menu's joined state, which changed when the answer arrived, without
    // another call to setClassMenu.
    EXPECT_TRUE(m.enabled("classLeave"));
    EXPECT_TRUE(m.timer.running) << "the game goes on";

    m.screen.click("classLeave");
    EXPECT_EQ(m.f.messages.shown.size(), 1u);
}

TEST(ClassMenuInMainWindow, TheMenuSitsBeforeHelpAndOnlyItNeedsAClassServer)
{
    std::vector<std::string> menus;
    for (const MenuRow& menu : mainWindowTable().menus) {
        // The star marks a menu that needs the class server, so one list checks both the order of
        // the menus and that mClass alone is marked.
        menus.push_back(std::string(menu.name) + (menu.needsClassServer ? "*" : ""));
    }
    EXPECT_EQ(menus, (std::vector<std::string>{"m1", "m4", "mClass*", "m5"}));
}

}  // namespace
}  // namespace qelvo
