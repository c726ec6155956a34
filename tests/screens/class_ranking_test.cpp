// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "classlist/client_fixture.h"
#include "screens/class_ranking_store.h"
#include "screens/ranking_screen.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qelvo {
namespace {

namespace api = class_api;
using classlist::test::answerOf;

// The device's own store, answered by the test.
class OwnStore : public RankingStore {
public:
    // Each call is parked, so nothing is answered until the test invokes the stored callback
    // itself. The vectors keep call order: loads[1] is the second load asked for, and the size of
    // loads tells how many were started.
    void load(Loaded done) override { loads.push_back(std::move(done)); }
    void save(SaveRequest request, Saved done) override
    {
        requests.push_back(std::move(request));
        saves.push_back(std::move(done));
    }
    void clear(Cleared done) override { clears.push_back(std::move(done)); }

    std::vector<Loaded> loads;
    std::vector<SaveRequest> requests;
    std::vector<Saved> saves;
    std::vector<Cleared> clears;
};

// Nothing is answered on its own: a test sees a question in shown and may call pending. A newer
// question replaces the held callback, so an earlier one can then no longer be answered.
class HeldMessages : public Messages {
public:
    void show(const Message& message, Answered answered) override
    {
        shown.push_back(message);
        pending = std::move(answered);
    }
    std::vector<Message> shown;
    Answered pending;
};

// The device's own best five of format 0: 30 down to 10, named "own0".. .
LoadedList ownList()
{
    // The scores fall by 5 a row: 30, 25, 20, 15, 10. Tests rely on these numbers to know where a
    // new score lands. The cast to int16_t is needed because braces refuse a narrowing from int.
    LoadedList list{.table = {}, .read = true, .canSave = true};
    for (int row = 0; row < BestFiveSize; ++row) {
        list.table[static_cast<std::size_t>(row)] =
            RankEntry{"own" + std::to_string(row), static_cast<std::int16_t>(30 - 5 * row)};
    }
    return list;
}

// The class's: 48, 40, 35 in format 0, one result in format 1.
api::ClassState classState(std::string name = "3年2組")
{
    // Places not assigned here keep their default entry, which the screen shows as a blank name.
    api::ClassState state{std::move(name), {}};
    state.lists[0][0] = {"さくら", 48};
    state.lists[0][1] = {"ken", 40};
    state.lists[0][2] = {"ゆい", 35};
    state.lists[1][0] = {"りく", 20};
    return state;
}

// Joined has a code and a state, Resumed only a code, so the two tell apart what the screen takes
// from each.
enum class Class { None, Joined, Resumed };

struct RankingFixture {
    explicit RankingFixture(Class inClass)
    {
        if (inClass == Class::Joined) {
            client.joined("AB1100");
            client.client->takeState(api::toJson(classState()));
        } else if (inClass == Class::Resumed) {
            client.client->resume("AB1100");
        }
        // Joining or resuming may itself send requests. They are dropped so that a test counts
        // only what the screen causes.
        client.transport.sent.clear();
    }

    std::unique_ptr<RankingScreen> open(const RankingView& view)
    {
        // The constructor must already have asked the store for a list, since the answer below
        // goes to the last held load. The callback captures this fixture, so the fixture has to
        // outlive the screen.
        auto screen =
            std::make_unique<RankingScreen>(run, view, store, messages, [this] { ++closes; });
        // The device's list is answered at once, even in a class. What the screen then shows is
        // decided by ClassRankingStore, which sits between it and this store.
        own.loads.back()(ownList());
        return screen;
    }
    std::string caption(const RankingScreen& screen, const std::string& name) const
    {
        // The result of find is used unchecked, so the name must be that of a control the screen
        // has.
        return find(screen.state(), name)->caption;
    }
    std::vector<std::string> names(const RankingScreen& screen) const
    {
        std::vector<std::string> all;
        for (int row = 0; row < BestFiveSize; ++row) {
            all.push_back(caption(screen, "namae_" + std::to_string(row)));
        }
        return all;
    }

    classlist::test::ClientFixture client;
    OwnStore own;
    // Refers to own and client, which must therefore stay declared above it: members are built in
    // that order and destroyed in reverse.
    ClassRankingStore store{own, *client.client};
    RunValues run;
    HeldMessages messages;
    int closes = 0;
};

struct ViewCase {
    const char* what;
    Class inClass;
    std::vector<std::string> names;
    std::string title;
    bool canClear;
};

TEST(ClassRanking, AJoinedDeviceViewsItsClassesBestFiveUnderTheClassesName)
{
    const std::vector<ViewCase> cases = {
        {"in no class", Class::None, {"own0", "own1", "own2", "own3", "own4"}, "", true},
        {"in a class",
         Class::Joined,
         {"さくら", "ken", "ゆい", "", ""},
         "成績一覧 － 3年2組",
         false},
        {"back in a class whose state has not come",
         Class::Resumed,
         {"", "", "", "", ""},
         "成績一覧 － AB1100",
         false},
    };
    for (const ViewCase& row : cases) {
        SCOPED_TRACE(row.what);
        RankingFixture f(row.inClass);
        // Personal bests come from the run and not from a list, so 44 must show in all three
        // cases, even with an empty class list.
        f.run.PersonalBest[0] = {44, 12, 0};
        auto screen = f.open({0, 0, true});
        EXPECT_EQ(f.names(*screen), row.names);
        EXPECT_EQ(screen->state().windowTitle, row.title);
        EXPECT_EQ(f.caption(*screen, "Label1"), "成績一覧") << "the heading stays";
        EXPECT_EQ(find(screen->state(), "jikan1_0")->caption, "44") << "her own bests";
        EXPECT_EQ(find(screen->state(), "Command2")->enabled, row.canClear);

        // Out of a class the click only raises a question, which is left unanswered here, so even
        // then nothing is cleared. In a class the disabled button must not even ask.
        screen->click("Command2");
        EXPECT_EQ(f.messages.shown.size(), row.canClear ? 1u : 0u);
        EXPECT_TRUE(f.own.clears.empty());
        EXPECT_TRUE(f.client.transport.sent.empty()) << "the class is never cleared";
    }
}

TEST(ClassRanking, ANamedResultIsSavedOnTheDeviceAndPostedToTheClass)
{
    RankingFixture f(Class::Joined);
    f.run.PersonalBest[0] = {38, 0, 0};
    auto screen = f.open({0, 38, false});
    // Placed against the class's list (third, under 40), not the device's (first).
    EXPECT_EQ(f.names(*screen),
              (std::vector<std::string>{"さくら", "ken", "ここです！", "ゆい", ""}));
    screen->textChanged("Text1", "みな");
    screen->enter("Text1");

    // Both the save and the post are made on entering the name, before the device's store has
    // answered.
    ASSERT_EQ(f.own.requests, (std::vector<SaveRequest>{{0, 38, "みな"}}));
    ASSERT_EQ(f.client.transport.sent.size(), 1u);
    EXPECT_EQ(f.client.transport.sent[0].path, "/api/classes/AB1100/results");
    const std::optional<api::NewResult> posted =
        api::readNewResult(f.client.transport.sent[0].body);
    ASSERT_TRUE(posted);
    EXPECT_EQ(posted->format, 0);
    EXPECT_EQ(posted->score, 38);
    EXPECT_EQ(posted->name, "みな");
    EXPECT_EQ(f.client.outbox.stored.size(), 1u) << "kept until the class answers";

    EXPECT_EQ(f.closes, 0);
    // The window waits for the device's save alone: the class's request is still unanswered when
    // this closes it.
    f.own.saves[0](SaveOutcome::Saved);
    EXPECT_EQ(f.closes, 1);
}

struct EnteredCase {
    const char* what;
    std::int16_t score;
    std::vector<std::string> names;
    std::string title;
};

// The class's five are 48 down to 30: a 27 enters only the device's (30, 25, ...), a 5 neither.
TEST(ClassRanking, AResultThatEntersOnlyTheDevicesBestFiveIsEnteredThere)
{
    // Worked through: 31 beats the first 30, so d moves to fifth and e drops out. 27 is under both
    // 30s, so the device's list is shown instead, as 30, 27, 25, 20, 15, with an empty title. 5 is
    // also under the device's last, 10, and the class's list stays as it was.
    const std::vector<EnteredCase> cases = {
        {"enters the class's",
         31,
         {"さくら", "ken", "ゆい", "ここです！", "d"},
         "成績一覧 － 3年2組"},
        {"enters only the device's", 27, {"own0", "ここです！", "own1", "own2", "own3"}, ""},
        {"enters neither", 5, {"さくら", "ken", "ゆい", "d", "e"}, "成績一覧 － 3年2組"},
    };
    for (const EnteredCase& row : cases) {
        SCOPED_TRACE(row.what);
        // Starts outside a class and joins by hand, because the fixture's own joined state has
        // only three results and any score would enter it.
        RankingFixture f(Class::None);
        api::ClassState full = classState();
        full.lists[0][3] = {"d", 30};
        full.lists[0][4] = {"e", 30};
        f.client.joined("AB1100");
        f.client.client->takeState(api::toJson(full));
        f.client.transport.sent.clear();

        auto screen = f.open({0, row.score, false});
        EXPECT_EQ(f.names(*screen), row.names);
        EXPECT_EQ(screen->state().windowTitle, row.title);
    }
}

TEST(ClassRanking, OutOfAClassAResultGoesOnlyToTheDevice)
{
    RankingFixture f(Class::None);
    // 22 would be third on the device's list, between 25 and 20. No text is typed first, and the
    // result is saved all the same.
    auto screen = f.open({0, 22, false});
    screen->enter("Text1");
    EXPECT_EQ(f.own.requests.size(), 1u);
    EXPECT_TRUE(f.client.transport.sent.empty());
    EXPECT_TRUE(f.client.outbox.stored.empty());
}

TEST(ClassRanking, AViewedListFollowsTheClassAndAGamesListKeepsWhatWasPlaced)
{
    RankingFixture f(Class::Joined);
    auto viewed = f.open({0, 0, true});

    api::ClassState next = classState();
    next.lists[0][0] = {"はると", 50};
    f.client.client->takeState(api::toJson(next));
    viewed->listChanged();
    // Load 0 came from open and load 1 from the first change. This one must be remembered, not
    // started or lost, so load 2 appears only once load 1 is answered.
    viewed->listChanged();  // a second change while the first load runs
    ASSERT_EQ(f.own.loads.size(), 2u) << "one load at a time";
    f.own.loads[1](ownList());
    EXPECT_EQ(f.names(*viewed)[0], "はると");
    ASSERT_EQ(f.own.loads.size(), 3u) << "the change meanwhile is loaded after";
    f.own.loads[2](ownList());

    // The class ends while the list is viewed: the device's own list comes back.
    f.client.transport.sent.clear();
    // Posted only to have a request that the 404 can answer; that answer is what ends the class.
    f.client.client->postResult(0, 10, "x");
    f.client.transport.answer(answerOf(404, api::errorJson("gone")));
    viewed->listChanged();
    f.own.loads.back()(ownList());
    EXPECT_EQ(f.names(*viewed)[0], "own0");
    EXPECT_EQ(viewed->state().windowTitle, "");
    EXPECT_TRUE(find(viewed->state(), "Command2")->enabled);

    RankingFixture g(Class::Joined);
    auto game = g.open({0, 38, false});
    // With 50 at the top of the new state, a reload would put はると first, so equal names prove the
    // placed list was left alone.
    const std::vector<std::string> placed = g.names(*game);
    g.client.client->takeState(api::toJson(next));
    game->listChanged();
    EXPECT_EQ(g.own.loads.size(), 1u) << "no load during name entry";
    EXPECT_EQ(g.names(*game), placed);
}

TEST(ClassRanking, ALoadAnsweredAfterTheWindowClosedActsOnNothing)
{
    RankingFixture f(Class::Joined);
    auto viewed = f.open({0, 0, true});
    // Leaves a load running when the window closes. Its answer arrives while the screen object
    // still exists, and must not close the window a second time.
    viewed->listChanged();
    viewed->click("Command1");
    EXPECT_EQ(f.closes, 1);
    f.own.loads.back()(ownList());
    viewed.reset();
    EXPECT_EQ(f.closes, 1);
}

}  // namespace
}  // namespace qelvo
