// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The rate limits by client address, the answers when the store fails, group commit and the
// command line.

#include "server/api/class_api.h"
#include "server/core/commit_queue.h"
#include "server/core/rate_limits.h"
#include "server/core/server_options.h"
#include "server_fixture.h"

#include <gtest/gtest.h>

#include <future>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace qelvo::server::test {
namespace {

namespace api = class_api;

// A body that cannot be read gives the code of a default CreatedClass instead of throwing, so a
// failed creation shows up later, in the status of the calls that use the code.
std::string createdCode(const Handled& created)
{
    return api::readCreatedClass(created.answer.body).value_or(api::CreatedClass{}).code;
}

TEST(RateLimits, TenClassesAMinuteForOneAddress)
{
    // The fixture's clock moves only through advance, so all ten creations fall in the same
    // instant and the eleventh is refused however slowly the test runs.
    ServiceFixture f("limit-create");
    for (int i = 0; i < 10; ++i) {
        ASSERT_EQ(f.call("POST", "/api/classes", R"({"name": "A"})").answer.status, 201) << i;
    }
    const Handled refused = f.call("POST", "/api/classes", R"({"name": "A"})");
    EXPECT_EQ(refused.answer.status, 429);
    // Asserted rather than expected, because the lines below dereference the optional.
    ASSERT_TRUE(refused.answer.retryAfter);
    EXPECT_GE(*refused.answer.retryAfter, 1);
    EXPECT_LE(*refused.answer.retryAfter, 60);
    // Another address is another client.
    EXPECT_EQ(f.call("POST", "/api/classes", R"({"name": "A"})", "", "127.0.0.2").answer.status,
              201);
    // Waiting exactly as long as the answer said must be enough. A retryAfter rounded down would
    // leave the next creation refused.
    f.clock.advance(*refused.answer.retryAfter);
    EXPECT_EQ(f.call("POST", "/api/classes", R"({"name": "A"})").answer.status, 201);
}

TEST(RateLimits, WrongCodesCostAndRightOnesDoNot)
{
    ServiceFixture f("limit-codes");
    const std::string known = createdCode(f.call("POST", "/api/classes", R"({"name": "A"})"));
    const std::string unreached = createdCode(f.call("POST", "/api/classes", R"({"name": "B"})"));
    const std::string guesser = "127.0.0.5";
    // Fifty reads are more than the twenty wrong codes allowed below, so if right codes cost
    // anything, either this loop or the next would meet a 429 too early.
    for (int i = 0; i < 50; ++i) {
        ASSERT_EQ(f.call("GET", "/api/classes/" + known, "", "", guesser).answer.status, 200);
    }
    // The remainder keeps each code at six characters: i = 3 and i = 13 both ask for ZZZZZ3. Each
    // wrong code thus comes twice, and the repeat has to cost as much as the first time.
    for (int i = 0; i < 20; ++i) {
        ASSERT_EQ(f.call("GET", "/api/classes/ZZZZZ" + std::to_string(i % 10), "", "", guesser)
                      .answer.status,
                  404)
            << i;
    }
    const Handled refused = f.call("GET", "/api/classes/ZZZZZZ", "", "", guesser);
    EXPECT_EQ(refused.answer.status, 429);
    EXPECT_TRUE(refused.answer.retryAfter);
    // The class it is in goes on; any other code, known or not, answers alike.
    EXPECT_EQ(f.call("GET", "/api/classes/" + known, "", "", guesser).answer.status, 200);
    EXPECT_EQ(f.call("GET", "/api/classes/" + unreached, "", "", guesser).answer.status, 429);
    // Same code, same instant, another address: the 429 before it came from the guesser's own
    // count and not from the class.
    EXPECT_EQ(f.call("GET", "/api/classes/" + unreached, "", "", "127.0.0.6").answer.status, 200);
    // The tries come back gradually: three seconds must already make room for one more, without
    // waiting out a full minute.
    f.clock.advance(3);
    EXPECT_EQ(f.call("GET", "/api/classes/" + unreached, "", "", guesser).answer.status, 200);
}

TEST(RateLimits, ResultsFiftyASecondWithBurstsOfTwoHundred)
{
    ServiceFixture f("limit-results");
    const std::string code = createdCode(f.call("POST", "/api/classes", R"({"name": "A"})"));
    // The number goes into the id, so different numbers make different results and none is taken
    // for a repeat of an earlier one.
    const auto post = [&](int i) {
        return f.call("POST", "/api/classes/" + code + "/results",
                      api::toJson(api::NewResult{"burst-id-" + std::to_string(i), 0, 1, ""}));
    };
    for (int i = 0; i < 200; ++i) {
        ASSERT_EQ(post(i).answer.status, 200) << i;
    }
    const Handled refused = post(200);
    EXPECT_EQ(refused.answer.status, 429);
    // Comparing the optional itself with 1 also fails when no wait was given, so no separate check
    // is needed.
    EXPECT_EQ(refused.answer.retryAfter, 1);
    f.clock.advance(1);
    // The refused id was not used up: it places now, as a new result.
    for (int i = 200; i < 250; ++i) {
        ASSERT_EQ(post(i).answer.status, 200) << i;
    }
    // One second gives back 50 posts, not the whole burst of 200: numbers 200 to 249 pass and the
    // next is refused at the same instant.
    EXPECT_EQ(post(250).answer.status, 429);
}

// Many addresses within minutes, as the devices of a whole district: the quiet ones are
// forgotten as more come, the active ones keep their counts, and the memory stays bounded.
TEST(RateLimits, QuietAddressesAreForgottenAndActiveOnesKeepTheirCounts)
{
    // The limits are used directly, without service or store, which keeps some sixty thousand
    // calls quick and lets the test read the number of remembered clients.
    HandClock clock;
    RateLimits limits(clock);
    const auto address = [](int round, int n) {
        return "10." + std::to_string(round) + "." + std::to_string(n / 250) + "." +
               std::to_string(n % 250);
    };
    constexpr int Addresses = 10000;
    for (int round = 0; round < 5; ++round) {
        const std::string busy = "192.168.0." + std::to_string(round);
        // Spends the whole burst of the busy address. If it were forgotten while the others
        // arrive, it would start again with a full allowance and the post after the loop would be
        // let through.
        for (int i = 0; i < 200; ++i) {
            ASSERT_FALSE(limits.takeResultPost(busy)) << round << " " << i;
        }
        for (int n = 0; n < Addresses; ++n) {
            ASSERT_FALSE(limits.takeResultPost(address(round, n))) << round << " " << n;
        }
        // Looked over while this round's addresses came, and still counted.
        EXPECT_TRUE(limits.takeResultPost(busy)) << round;
        // Room for this round's 10001 clients and as many from the round before. If nothing were
        // forgotten, the third round would already reach 30003, above the limit of 20002.
        EXPECT_LE(limits.rememberedClients(), 2u * (Addresses + 1)) << round;
        // Makes this round's addresses quiet for three minutes before the next round begins. The
        // next round uses a new busy address, so none of these is heard from again.
        clock.advance(3 * 60);
    }
    // The last round's addresses, quiet for three minutes now, go as the next ones come.
    for (int n = 0; n < Addresses; ++n) {
        // Round 9 was not used above, so each of these addresses is a new client and none renews
        // an old one.
        ASSERT_FALSE(limits.takeResultPost(address(9, n)));
    }
    // Leaves room for the 10000 new addresses and one more, so practically the whole last round
    // has to be gone.
    EXPECT_LE(limits.rememberedClients(), static_cast<std::size_t>(Addresses + 1));
}

// A store whose writes fail, as on a full disk, from a given call on.
class FailingStore : public SqliteStore {
public:
    using SqliteStore::SqliteStore;
    // The tests change these flags only between calls of ask, which waits for its answer, so none
    // of their requests is unanswered when a flag changes.
    bool failWrites = false;
    bool failCommit = false;

    void addAnswer(const std::string& code, const std::string& id,
                   const RecordedAnswer& answer) override
    {
        // The real write comes first and the throw after it, so the open transaction already holds
        // the answer and has to be undone. Throwing first would leave less for the test to catch.
        SqliteStore::addAnswer(code, id, answer);
        if (failWrites) {
            throw StoreError("database or disk is full");
        }
    }
    void commit() override
    {
        // Throws before the real commit, so everything written since the transaction began is
        // still uncommitted when the caller learns of the failure.
        if (failCommit) {
            throw StoreError("disk I/O error");
        }
        SqliteStore::commit();
    }
};

// Sends requests through a real commit queue, where ServiceFixture begins and commits by itself.
// The store is an SQLite file whatever QELVO_TEST_POSTGRES says. The file name is fixed and the
// file is deleted on construction, so two of these must not be alive at once in one process.
struct FailingFixture {
    FailingFixture()
        : store(freshDatabase("failing")),
          limits(clock),
          service(store, limits, clock, secrets, 30 * Day),
          queue(store, service)
    {
        // Done in the body, since ask needs the finished queue. It is an ordinary request, so the
        // flags of the store must still be off here.
        code = createdCode(ask({"POST", "/api/classes", "", "127.0.0.1", "", R"({"name":"A"})"}));
    }

    // Turns the queue's callback into a blocking call. The promise is a local captured by
    // reference, which works because get holds this frame until the callback has set the value; a
    // callback that never came would hang the test.
    Handled ask(ApiRequest request)
    {
        std::promise<Handled> answered;
        queue.submit(std::move(request), [&answered](Handled h) { answered.set_value(h); });
        return answered.get_future().get();
    }

    Handled post(const std::string& id, int score)
    {
        return ask({"POST", "/api/classes/" + code + "/results", "", "127.0.0.1", "",
                    api::toJson(api::NewResult{id, 0, score, "A"})});
    }

    // The order of these members matters, as they are built from top to bottom: clock, secrets and
    // store must exist before the limits and the service that are given them. The queue comes
    // after the service, so it is destroyed before the service and the store.
    HandClock clock;
    ScriptedSecrets secrets;
    FailingStore store;
    RateLimits limits;
    ClassService service;
    CommitQueue queue;
    std::string code;
};

TEST(StoreFailure, AFailedWriteAnswers503AndKeepsNothingOfTheRequest)
{
    FailingFixture f;
    ASSERT_EQ(f.post("before-full", 30).answer.status, 200);
    f.store.failWrites = true;
    // The score of 40 is above the 30 already stored, which is why the retry below expects rank 1.
    const Handled refused = f.post("while-full", 40);
    EXPECT_EQ(refused.answer.status, 503);
    // A placement that was undone must not be announced to anyone following the class.
    EXPECT_TRUE(refused.events.empty());
    f.store.failWrites = false;
    // Neither the placement nor the id stayed: the retry places as new.
    EXPECT_EQ(f.post("while-full", 40).answer.body, api::toJson(api::PlacedResult{1}));
}

// Here the service handles the request without an error and the failure comes at the commit. A 503
// therefore shows that the answer was held back until the outcome of the commit was known.
TEST(StoreFailure, AFailedFlushAnswers503ToEveryRequestItHeld)
{
    FailingFixture f;
    f.store.failCommit = true;
    EXPECT_EQ(f.post("unflushed", 40).answer.status, 503);
    f.store.failCommit = false;
    // The retry has the same id but a lower score on purpose. Had the 40 survived the failed
    // commit, 30 could not be first, nor could it stand at the top of the stored table.
    EXPECT_EQ(f.post("unflushed", 30).answer.body, api::toJson(api::PlacedResult{1}));
    const std::optional<StoredClass> stored = f.store.findClass(f.code);
    EXPECT_EQ(stored->table[0].score, 30);
}

TEST(GroupCommit, RequestsArrivingTogetherAllLandAndEachIsAnsweredOnce)
{
    FailingFixture f;
    std::vector<std::future<Handled>> answers;
    // Sized once before the loop, because the callbacks keep a reference to the vector and its
    // promises must stay in place. A second answer to the same request would make set_value throw.
    std::vector<std::promise<Handled>> promises(40);
    for (int i = 0; i < 40; ++i) {
        // The future is taken before the request is submitted, since the callback may run as soon
        // as the queue has it.
        answers.push_back(promises[static_cast<std::size_t>(i)].get_future());
        f.queue.submit(
            ApiRequest{
                "POST", "/api/classes/" + f.code + "/results", "", "127.0.0.1", "",
                api::toJson(api::NewResult{"student-" + std::to_string(i), i % 2, 10 + i, "S"})},
            [&promises, i](Handled h) { promises[static_cast<std::size_t>(i)].set_value(h); });
    }
    // Waiting for all the answers first means the queue has no unanswered request when the test
    // reads the store directly.
    for (auto& answer : answers) {
        EXPECT_EQ(answer.get().answer.status, 200);
    }
    const std::optional<StoredClass> stored = f.store.findClass(f.code);
    // The table holds the five places of format 0 and then the five of format 1. Even numbers play
    // format 0 and score 10 + i, so the best is i = 38 with 48; odd ones play format 1, where i =
    // 39 gives 49 at index 5.
    EXPECT_EQ(stored->table[0].score, 48);
    EXPECT_EQ(stored->table[5].score, 49);
}

// The status counts only where runs is false; rows that run carry a 0 that is not compared.
struct OptionsCase {
    std::vector<std::string> args;
    bool runs;
    int status;
};

TEST(ServerOptions, ReadsEveryOptionAndRefusesTheRest)
{
    const auto parsed =
        parseServerOptions({"--listen", "0.0.0.0", "--port", "0", "--data", "d", "--class-days",
                            "0.25", "--trust-proxy", "--site", "s"});
    const ServerOptions* options = std::get_if<ServerOptions>(&parsed);
    // The pointer is null when the parser answered with PrintAndExit, so the test must stop here
    // before using it.
    ASSERT_TRUE(options);
    EXPECT_EQ(options->listen, "0.0.0.0");
    EXPECT_EQ(options->port, 0);
    EXPECT_EQ(options->data, "d");
    EXPECT_DOUBLE_EQ(options->classDays, 0.25);
    EXPECT_TRUE(options->trustProxy);
    EXPECT_EQ(options->site, std::filesystem::path("s"));

    // Status 0 is for text that was asked for, 2 for a command line that was refused. Some rows
    // catch lax parsing: 80x would pass as 80 if reading stopped at the first letter, and nan
    // would slip past a plain check for zero or less, since comparisons with it are false.
    const OptionsCase cases[] = {
        {{}, true, 0},
        {{"--help"}, false, 0},
        {{"--version"}, false, 0},
        {{"--port", "65536"}, false, 2},
        {{"--port", "80x"}, false, 2},
        {{"--class-days", "0"}, false, 2},
        {{"--class-days", "-1"}, false, 2},
        {{"--class-days", "nan"}, false, 2},
        {{"--data"}, false, 2},
        {{"--frobnicate"}, false, 2},
        {{"--database", "sqlite:/srv/classes.sqlite3"}, true, 0},
        {{"--database", "postgresql://qelvo@db/qelvo"}, true, 0},
        {{"--database", "postgres://db/qelvo"}, true, 0},
        {{"--database", "sqlite:"}, false, 2},
        {{"--database", "mysql://db/qelvo"}, false, 2},
        {{"--database", "/srv/classes.sqlite3"}, false, 2},
        {{"--database"}, false, 2},
    };
    for (const OptionsCase& c : cases) {
        const auto result = parseServerOptions(c.args);
        EXPECT_EQ(std::holds_alternative<ServerOptions>(result), c.runs);
        if (const auto* print = std::get_if<PrintAndExit>(&result)) {
            EXPECT_EQ(print->status, c.status);
        }
    }
    const std::string help = serverHelpText();
    // Written by hand, so an option added to the parser has to be added here as well to be looked
    // for in the help.
    for (const char* option : {"--listen", "--port", "--data", "--database", "--class-days",
                               "--trust-proxy", "--site", "--help", "--version"}) {
        EXPECT_NE(help.find(option), std::string::npos) << option;
    }
}

TEST(ServerOptions, ChooseTheDatabase)
{
    struct Case {
        std::vector<std::string> args;
        bool isPostgres;
        std::string postgresAddress;
        std::filesystem::path sqliteFile;
    };
    // The data folder matters only while no database is named: then classes.sqlite3 is placed in
    // it. A path after sqlite: is taken as it stands, not below the folder, and a PostgreSQL
    // address is kept whole with its scheme.
    const Case cases[] = {
        {{}, false, "", "./classes.sqlite3"},
        {{"--data", "/var/lib/q"}, false, "", "/var/lib/q/classes.sqlite3"},
        {{"--data", "d", "--database", "sqlite:other.db"}, false, "", "other.db"},
        {{"--data", "d", "--database", "postgresql://db/q"}, true, "postgresql://db/q", ""},
    };
    for (const Case& c : cases) {
        const auto parsed = parseServerOptions(c.args);
        // Throws if the arguments were refused, so a wrong row fails the test rather than
        // comparing defaults.
        const DatabaseChoice chosen = databaseOf(std::get<ServerOptions>(parsed));
        EXPECT_EQ(chosen.isPostgres, c.isPostgres);
        EXPECT_EQ(chosen.postgresAddress, c.postgresAddress);
        EXPECT_EQ(chosen.sqliteFile, c.sqliteFile);
    }
}

TEST(ApiBodies, ReadBackWhatTheyWrite)
{
    const api::NewResult result{"device-game-1", 1, 37, "山田"};
    EXPECT_EQ(api::readNewResult(api::toJson(result)), result);
    EXPECT_EQ(api::readNewClass(api::toJson(api::NewClass{"3年2組"}))->name, "3年2組");
    const api::CreatedClass created{"AB12CD", "key", "name"};
    EXPECT_EQ(api::readCreatedClass(api::toJson(created)), created);
    api::ClassState state{"3年2組", {}};
    // Filling the first place of the second list shows that neither the lists nor the places
    // change order on the way.
    state.lists[1][0] = {"Aki", 50};
    EXPECT_EQ(api::readClassState(api::toJson(state)), state);
    // A null rank is a proper answer and reads as a default PlacedResult, while 6 is refused
    // because a list has five places.
    EXPECT_EQ(api::readPlacedResult(R"({"rank": null})"), api::PlacedResult{});
    EXPECT_EQ(api::readPlacedResult(R"({"rank": 6})"), std::nullopt);
    // Not UTF-8 is not JSON.
    EXPECT_EQ(api::readNewClass("{\"name\": \"\xff\"}"), std::nullopt);
}

// A result's body as the server reads it: JSON's own forms are read, anything else is refused,
// and a field given twice counts once, with its last value.
TEST(ApiBodies, ReadAResultStrictly)
{
    const std::string id = R"("id": "device-game-1")";
    // Several refused bodies would give a plausible result if read loosely. 18446744073709551636
    // is 2 to the power 64 plus 20 and would wrap to 20, and 2e1 is 20 as well. With the score
    // given twice in place of the name there are four members, so counting them would not reveal
    // that the name is missing.
    const struct {
        const char* what;
        std::string body;
        std::optional<api::NewResult> read;
    } cases[] = {
        {"spaced and escaped",
         "\xEF\xBB\xBF { " + id + R"(, "format": 1, "score": 37, "name": "\u5c71\u7530" } )",
         api::NewResult{"device-game-1", 1, 37, "山田"}},
        {"minus zero", "{" + id + R"(, "format": -0, "score": 0, "name": ""})",
         api::NewResult{"device-game-1", 0, 0, ""}},
        {"a score given twice",
         "{" + id + R"(, "format": 1, "score": 10, "name": "", "score": 20})",
         api::NewResult{"device-game-1", 1, 20, ""}},
        {"a score given twice in place of the name",
         "{" + id + R"(, "format": 1, "score": 10, "score": 20})", std::nullopt},
        {"a score in an exponent", "{" + id + R"(, "format": 1, "score": 2e1, "name": ""})",
         std::nullopt},
        {"a score beyond 64 bits",
         "{" + id + R"(, "format": 1, "score": 18446744073709551636, "name": ""})", std::nullopt},
        {"a score with a leading zero", "{" + id + R"(, "format": 1, "score": 020, "name": ""})",
         std::nullopt},
        {"a format as null", "{" + id + R"(, "format": null, "score": 20, "name": ""})",
         std::nullopt},
        {"text after the body", "{" + id + R"(, "format": 1, "score": 20, "name": ""} {})",
         std::nullopt},
        {"a NUL after the body",
         "{" + id + R"(, "format": 1, "score": 20, "name": ""})" + std::string(1, '\0'),
         std::nullopt},
        {"a name with a lone surrogate",
         "{" + id + R"(, "format": 1, "score": 20, "name": "\ud800"})", std::nullopt},
        {"an id with an escape",
         R"({"id": "device\u002fgame", "format": 1, "score": 20, "name": ""})", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(api::readNewResult(c.body), c.read) << c.what;
    }
}

// What a client refuses of the server's answers: a shape, a type or a range no server writes.
TEST(ApiBodies, AClientRefusesBrokenAnswers)
{
    // Builds a list of five places. The format and the last score are passed as JSON text, not as
    // numbers, so that a case can put in 0.0, false or a quoted "0".
    const auto list = [](const std::string& format, const std::string& lastScore) {
        const std::string place = R"({"name": "", "score": 0})";
        return R"({"format": )" + format + R"(, "best": [)" + place + "," + place + "," + place +
               "," + place + R"(, {"name": "", "score": )" + lastScore + "}]}";
    };
    const auto state = [](const std::string& first, const std::string& second) {
        return R"({"name": "A", "lists": [)" + first + ", " + second + "]}";
    };
    // The unbroken form must be read first; otherwise the refusals below could come from a mistake
    // in the builders.
    EXPECT_TRUE(api::readClassState(state(list("0", "0"), list("1", "0"))));
    // Each case spoils one thing. The first swaps the formats, which must come as 0 and then 1,
    // and the last has one list instead of two. A score of 51 is just above the 50 that is read
    // back in an earlier test.
    for (const std::string& broken :
         {state(list("1", "0"), list("0", "0")), state(list("0.0", "0"), list("1", "0")),
          state(list("false", "0"), list("1", "0")), state(list("0", "51"), list("1", "0")),
          state(list("0", "-1"), list("1", "0")), state(list("0", "\"0\""), list("1", "0")),
          state(list("0", "0"), list("1", "0")) + "x",
          R"({"name": "A", "lists": [)" + list("0", "0") + "]}"}) {
        EXPECT_EQ(api::readClassState(broken), std::nullopt) << broken;
    }
    // Ranks start at 1 and must be written as whole numbers, so 1.0 is refused despite its equal
    // value. A missing rank is refused too, unlike one given as null.
    for (const char* broken : {R"({"rank": 0})", R"({"rank": 1.0})", R"({"rank": "1"})",
                               R"({"rank": false})", R"({"rank": [1]})", R"({"place": 1})"}) {
        EXPECT_EQ(api::readPlacedResult(broken), std::nullopt) << broken;
    }
    // The code has six characters, as a real one would, but it is a number and not a string.
    EXPECT_EQ(api::readCreatedClass(R"({"code": 123456, "teacherKey": "k", "name": "A"})"),
              std::nullopt);
}

}  // namespace
}  // namespace qelvo::server::test
