// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The API's requests and answers without sockets: every endpoint, every refusal, placement
// against the ranking library's own merge, repeated ids, codes, keys and the expiry.

#include "ranking/name_filter.h"
#include "ranking/rank_image.h"
#include "ranking/ranking_bytes.h"
#include "ranking/result_placement.h"
#include "server/api/class_api.h"
#include "server_fixture.h"
#include "shared/json_value.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace qelvo::server::test {
namespace {

namespace api = class_api;

// Sends requests to a class service as method, path, body and authorization text, and checks the
// answer together with the events the request caused. Many tests start from a class created
// through the API itself, whose code and key the fixture keeps for later calls. Placement is
// judged by feeding the same results to the ranking library beside the service. Clock and secret
// draws belong to the fixture, so expiry and a repeated code can be staged without waiting or
// luck.
struct NewClassFixture : ServiceFixture {
    // The name also identifies the store: the reopen test hands the same one to testStore to find
    // the data again. Tests that share a name would therefore share a store.
    explicit NewClassFixture(const std::string& name, double lifetime = 30 * Day)
        : ServiceFixture(name, lifetime)
    {
        const Handled created = call("POST", "/api/classes", R"({"name": "3年2組"})");
        // EXPECT is used because GoogleTest's ASSERT macros return from the function they stand
        // in, which does not compile in a constructor.
        EXPECT_EQ(created.answer.status, 201) << created.answer.body;
        const std::optional<api::CreatedClass> read = api::readCreatedClass(created.answer.body);
        EXPECT_TRUE(read);
        code = read->code;
        // Kept in the form the authorization text needs. The scheme and its blank take 7
        // characters, which is why TeacherKey gets the bare key with substr(7).
        teacher = "Bearer " + read->teacherKey;
    }

    // The rest brings its own slash; left empty, the path is that of the class itself.
    std::string classPath(const std::string& rest = {}) const
    {
        return "/api/classes/" + code + rest;
    }

    // Returns the events along with the answer, since whether a result was announced matters as
    // much as its rank. An id is used up by the first accepted post, so tests need a new one for
    // each result they mean to place.
    Handled post(const std::string& id, int format, int score, const std::string& name)
    {
        return call("POST", classPath("/results"),
                    api::toJson(api::NewResult{id, format, score, name}));
    }

    // This is an ordinary GET and so counts as a visit that starts the class's days again; keep
    // that in mind before using it in an expiry test. A body that can't be read gives an empty
    // state, so the comparison that follows fails instead of the program.
    api::ClassState state()
    {
        const Handled shown = call("GET", classPath());
        EXPECT_EQ(shown.answer.status, 200);
        return api::readClassState(shown.answer.body).value_or(api::ClassState{});
    }

    // Unfilled places are listed with score 0, so a list with a single result of 30 reads {30, 0,
    // 0, 0, 0}.
    std::vector<int> scores(int format)
    {
        std::vector<int> listed;
        const api::ClassState shown = state();
        for (const api::ListedResult& result : shown.lists[static_cast<std::size_t>(format)]) {
            listed.push_back(result.score);
        }
        return listed;
    }

    std::string code;
    std::string teacher;
};

// The expected body is compared as text, so it is written by the same toJson as the other API
// values; nullopt stands for a result that placed nowhere.
std::string rankAnswer(std::optional<int> rank)
{
    return api::toJson(api::PlacedResult{rank});
}

// A page asks this to tell a class server from a host that answers every address with its
// index page; only a GET is that question.
TEST(ServerDetection, AnswersClassesTrueToAGetOfTheApisRoot)
{
    ServiceFixture f("detection");
    const Handled detected = f.call("GET", "/api/");
    EXPECT_EQ(detected.answer.status, 200);
    EXPECT_EQ(detected.answer.contentType, "application/json");
    // Both sides are parsed first, so blanks in the body don't matter.
    EXPECT_EQ(readJson(detected.answer.body), readJson(R"({"classes": true})"));
    // The address is known and just the method is wrong, hence 405; without its last slash the
    // address itself is unknown, hence 404.
    EXPECT_EQ(f.call("POST", "/api/", "{}").answer.status, 405);
    EXPECT_EQ(f.call("GET", "/api").answer.status, 404);
}

TEST(ClassCreation, AnswersCodeKeyAndTheFilteredName)
{
    ServiceFixture f("creation");
    const Handled created =
        f.call("POST", "/api/classes", R"({"name": "3年〜2組\u200b\u202eの皆さん、こんにちは"})");
    ASSERT_EQ(created.answer.status, 201);
    const std::optional<api::CreatedClass> read = api::readCreatedClass(created.answer.body);
    ASSERT_TRUE(read);
    // The page's filter: 〜 as ～, zero-width and bidi characters out, cut to 20 bytes of CP932.
    EXPECT_EQ(read->name, "3年～2組の皆さん、こ");
    EXPECT_EQ(read->code.size(), api::ClassCodeLength);
    EXPECT_EQ(read->code.find_first_not_of(api::ClassCodeAlphabet), std::string::npos);
    // 128 bits in base64url without padding.
    EXPECT_EQ(read->teacherKey.size(), 22U);
    EXPECT_EQ(read->teacherKey.find_first_not_of(
                  "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
              std::string::npos);
    EXPECT_TRUE(created.events.empty());
}

TEST(ClassCreation, ACodeInUseIsNeverGivenTwice)
{
    ServiceFixture f("collision");
    f.secrets.queue({1, 2, 3, 4});
    const auto first =
        api::readCreatedClass(f.call("POST", "/api/classes", R"({"name":"A"})").answer.body);
    // The same four bytes again: the code they make is taken, so the next draw is used.
    f.secrets.queue({1, 2, 3, 4});
    const auto second =
        api::readCreatedClass(f.call("POST", "/api/classes", R"({"name":"B"})").answer.body);
    ASSERT_TRUE(first && second);
    EXPECT_NE(first->code, second->code);
    EXPECT_NE(first->teacherKey, second->teacherKey);
    // Reading the first class back shows that the second creation did not overwrite it under the
    // shared draw.
    EXPECT_EQ(api::readClassState(f.call("GET", "/api/classes/" + first->code).answer.body)->name,
              "A");
}

TEST(ClassCode, IsReadLeniently)
{
    EXPECT_EQ(api::readClassCode("ab1z9x"), "AB1Z9X");
    EXPECT_EQ(api::readClassCode("O0IiLl"), "001111");
    EXPECT_EQ(api::readClassCode("ABCDEU"), std::nullopt);  // U is not in the alphabet
    EXPECT_EQ(api::readClassCode("ABCDE"), std::nullopt);
    EXPECT_EQ(api::readClassCode("ABCDEFG"), std::nullopt);
    // Six characters long, so it is the hyphen that refuses it: separators are not skipped.
    EXPECT_EQ(api::readClassCode("AB-DEF"), std::nullopt);

    NewClassFixture f("lenient");
    std::string typed = f.code;
    for (char& c : typed) {
        // Spells the code as a careless reader might: A0B1 would become aobl. Reading has to undo
        // all of it, and the request below shows that the address goes through the same lenient
        // reading.
        c = c == '0' ? 'o' : c == '1' ? 'l' : static_cast<char>(std::tolower(c));
    }
    EXPECT_EQ(f.call("GET", "/api/classes/" + typed).answer.status, 200);
}

struct Refusal {
    const char* what;
    std::string method;
    std::string path;  // "{code}" is the class's
    std::string body;
    // Sends the class's own key, so a 404 in such a row comes from the place asked for and not
    // from a lack of rights.
    bool asTeacher;
    int status;
};

void PrintTo(const Refusal& r, std::ostream* out)
{
    *out << r.what;
}

class Refusals : public testing::TestWithParam<Refusal> {};

// Each refused request answers its status with a JSON error and changes nothing: the lists,
// the version of the class and whether its result ids are used up.
TEST_P(Refusals, AnswerAnErrorAndChangeNothing)
{
    const Refusal& r = GetParam();
    NewClassFixture f("refusals");
    // Fills place 1 of format 0 and leaves place 2 empty. The rows rely on both: removal without
    // the key names a filled place, so just the key can refuse it, while removing place 2 finds
    // nothing there.
    ASSERT_EQ(f.post("kept-result", 0, 30, "Aki").answer.body, rankAnswer(1));
    const api::ClassState before = f.state();

    std::string path = r.path;
    // Replaces the 6 characters of "{code}" where a row has them; paths with a fixed code, such as
    // ZZZZZZ, go out as they stand.
    if (const std::size_t at = path.find("{code}"); at != std::string::npos) {
        path.replace(at, 6, f.code);
    }
    const Handled refused = f.call(r.method, path, r.body, r.asTeacher ? f.teacher : "");
    EXPECT_EQ(refused.answer.status, r.status) << refused.answer.body;
    const std::optional<JsonValue> error = readJson(refused.answer.body);
    // Has to stop the test here, as the next line reads through both pointers.
    ASSERT_TRUE(error && error->field("error")) << refused.answer.body;
    EXPECT_TRUE(error->field("error")->is(JsonValue::Kind::String));
    EXPECT_TRUE(refused.events.empty());
    EXPECT_EQ(f.state(), before);
    // An id the refused request carried is still free.
    EXPECT_EQ(f.post("fresh-result", 1, 20, "Ben").answer.body, rankAnswer(1));
}

const std::string Results = "/api/classes/{code}/results";
// The fields without their braces, so a row can wrap them or add to them. In braces they are a
// valid body, which leaves the address as the reason when a post to an unknown code is refused.
// The id is the one the test posts afterwards, so a refused request that had stored it would be
// noticed.
const std::string Good = R"("id": "fresh-result", "format": 1, "score": 20, "name": "Ben")";

// Several rows stand just outside a range: scores -1 and 51 for 0 to 50, ids of 7 and 65
// characters, places 0 and 6 for 1 to 5. Types are strict, so 20.0 and true are no scores. The
// tests are named Case0, Case1 and so on because GoogleTest allows no blanks in names, which the
// descriptions contain; a new row in the middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P(
    Table, Refusals,
    testing::Values(
        Refusal{"not JSON", "POST", Results, "{", false, 400},
        Refusal{"an array", "POST", Results, "[" + Good + "]", false, 400},
        Refusal{"a field more", "POST", Results, "{" + Good + R"(, "rank": 1})", false, 400},
        Refusal{"no name", "POST", Results, R"({"id": "fresh-result", "format": 1, "score": 20})",
                false, 400},
        Refusal{"score as text", "POST", Results,
                R"({"id": "fresh-result", "format": 1, "score": "20", "name": ""})", false, 400},
        Refusal{"score as a fraction", "POST", Results,
                R"({"id": "fresh-result", "format": 1, "score": 20.0, "name": ""})", false, 400},
        Refusal{"score as a boolean", "POST", Results,
                R"({"id": "fresh-result", "format": 1, "score": true, "name": ""})", false, 400},
        Refusal{"score above 50", "POST", Results,
                R"({"id": "fresh-result", "format": 1, "score": 51, "name": ""})", false, 400},
        Refusal{"score below 0", "POST", Results,
                R"({"id": "fresh-result", "format": 1, "score": -1, "name": ""})", false, 400},
        Refusal{"format 2", "POST", Results,
                R"({"id": "fresh-result", "format": 2, "score": 20, "name": ""})", false, 400},
        Refusal{"name as a number", "POST", Results,
                R"({"id": "fresh-result", "format": 1, "score": 20, "name": 7})", false, 400},
        Refusal{"id of 7 characters", "POST", Results,
                R"({"id": "fresh-r", "format": 1, "score": 20, "name": ""})", false, 400},
        Refusal{
            "id of 65 characters", "POST", Results,
            R"({"id": ")" + std::string(65, 'a') + R"(", "format": 1, "score": 20, "name": ""})",
            false, 400},
        Refusal{"id with a dot", "POST", Results,
                R"({"id": "fresh.result", "format": 1, "score": 20, "name": ""})", false, 400},
        Refusal{"class name empty", "POST", "/api/classes", R"({"name": ""})", false, 400},
        Refusal{"class name only of what the filter drops", "POST", "/api/classes",
                R"({"name": "\u200b\u0007\n"})", false, 400},
        Refusal{"class name not a string", "POST", "/api/classes", R"({"name": 3})", false, 400},
        Refusal{"class body with a field more", "POST", "/api/classes",
                R"({"name": "A", "code": "AAAAAA"})", false, 400},
        Refusal{"unknown code", "GET", "/api/classes/ZZZZZZ", "", false, 404},
        Refusal{"no code can be spelt so", "GET", "/api/classes/UUUUUU", "", false, 404},
        Refusal{"posting to an unknown code", "POST", "/api/classes/ZZZZZZ/results",
                "{" + Good + "}", false, 404},
        Refusal{"an address the API has not", "GET", "/api/classes/{code}/nothing", "", false, 404},
        Refusal{"outside the classes", "GET", "/api/other", "", false, 404},
        Refusal{"a wrong method", "PUT", "/api/classes/{code}", "", false, 405},
        Refusal{"results are not read one by one", "GET", Results, "", false, 405},
        Refusal{"clear without the key", "POST", "/api/classes/{code}/clear", "", false, 403},
        Refusal{"removal without the key", "DELETE", "/api/classes/{code}/results/0/1", "", false,
                403},
        Refusal{"closing without the key", "DELETE", "/api/classes/{code}", "", false, 403},
        Refusal{"removing an empty place", "DELETE", "/api/classes/{code}/results/0/2", "", true,
                404},
        Refusal{"removing place 6", "DELETE", "/api/classes/{code}/results/0/6", "", true, 404},
        Refusal{"removing place 0", "DELETE", "/api/classes/{code}/results/0/0", "", true, 404},
        Refusal{"removing from format 2", "DELETE", "/api/classes/{code}/results/2/1", "", true,
                404}),
    [](const auto& row) { return "Case" + std::to_string(row.index); });

TEST(TeacherKey, OnlyTheClasssOwnKeyIsTaken)
{
    NewClassFixture f("teacher");
    const Handled other = f.call("POST", "/api/classes", R"({"name": "B"})");
    const std::string otherKey =
        "Bearer " +
        api::readCreatedClass(other.answer.body).value_or(api::CreatedClass{}).teacherKey;
    ASSERT_EQ(f.post("result-one", 0, 30, "Aki").answer.status, 200);
    // In turn: a real key of another class, the right key without its scheme, the right key under
    // another scheme, the right key with a character more, and a scheme with no key. The 30 still
    // listed afterwards shows that none of them cleared anything.
    for (const std::string& wrong : {otherKey, f.teacher.substr(7), "Basic " + f.teacher.substr(7),
                                     f.teacher + "x", std::string("Bearer ")}) {
        EXPECT_EQ(f.call("POST", f.classPath("/clear"), "", wrong).answer.status, 403) << wrong;
    }
    EXPECT_EQ(f.scores(0), (std::vector<int>{30, 0, 0, 0, 0}));
}

TEST(Placement, FollowsTheRankingFilesMergeResultForResult)
{
    NewClassFixture f("placement");
    // A fixed seed repeats the same run with the same standard library, so the number printed with
    // a failure leads back to the same result.
    std::mt19937 random(2026);
    std::uniform_int_distribution<int> format(0, 1);
    // The loop coarsens this draw to steps of five: 37 becomes 30 when i is divisible by 3 and 35
    // otherwise, and 50 plus 5 is cut back to 50.
    std::uniform_int_distribution<int> score(0, 50);
    const std::vector<std::string> names = {"", "Aki", "山田〜", "たかはしゆうこ", "Zoë"};
    // Two models run beside the service. The file, carried on as bytes, gives the expected lists;
    // the mirror gives the slot, from which the expected rank is worked out. Both must start empty
    // like the new class and take each result in the same order.
    FileBytes file = encodeRankTable(RankTable{});
    RankTable mirror{};
    for (int i = 0; i < 200; ++i) {
        const int f0 = format(random);
        // Few distinct scores, so ties come often.
        const int s = std::min(50, score(random) / 10 * 10 + (i % 3 == 0 ? 0 : 5));
        // The names go round by index and not at random, so an empty one, a plain one, one with a
        // replaced character, one that is too long and one with a letter CP932 lacks each come up
        // 40 times in 200 results.
        const std::string& name = names[static_cast<std::size_t>(i) % names.size()];
        const Handled answered = f.post("result-" + std::to_string(i), f0, s, name);
        ASSERT_EQ(answered.answer.status, 200);
        // The page's name box filters what reaches its merge; the server filters it itself.
        const std::string boxed = filterName(name, name.size()).text;
        file = mergeResult(file, static_cast<QuestionFormat>(f0), s, boxed);
        const std::optional<std::int16_t> slot =
            placeNamedResult(mirror, static_cast<QuestionFormat>(f0), s, boxed);
        // A slot counts through both formats, five places each, while the answer counts within
        // one: slot 7 is 7 % 5 + 1 = 3, the third place of format 1. No slot means an answer
        // without a rank.
        EXPECT_EQ(answered.answer.body,
                  rankAnswer(slot ? std::optional<int>(*slot % 5 + 1) : std::nullopt))
            << i;
        // An event is due exactly when the result placed; one that changes no list is not
        // announced.
        EXPECT_EQ(answered.events.empty(), !slot) << i;

        // Both lists are compared after each result and not just at the end, so a failure names
        // the first one that went astray.
        const RankTable expected = decodeRankTable(file);
        const api::ClassState state = f.state();
        for (int format0 = 0; format0 < 2; ++format0) {
            for (int place = 0; place < 5; ++place) {
                const RankEntry& want = expected[static_cast<std::size_t>(5 * format0 + place)];
                const api::ListedResult& got =
                    state.lists[static_cast<std::size_t>(format0)][static_cast<std::size_t>(place)];
                EXPECT_EQ(got.score, want.score) << i;
                // The file pads its names with blanks.
                EXPECT_EQ(got.name, want.name.substr(0, want.name.find_last_not_of(' ') + 1)) << i;
            }
        }
    }
    // And the .rnk download is those bytes.
    const Handled rnk = f.call("GET", f.classPath("/86725.rnk"));
    EXPECT_EQ(rnk.answer.contentType, "application/octet-stream");
    // Equal bytes mean that order, scores and the padding of names all agree with the library's
    // file, so the check below holds for the download too.
    EXPECT_EQ(FileBytes(rnk.answer.body.begin(), rnk.answer.body.end()), file);
    EXPECT_TRUE(isRankingFile(file));
}

TEST(Placement, RanksTiesAndWhatPlacesNowhere)
{
    NewClassFixture f("ties");
    struct Step {
        int score;
        std::optional<int> rank;
    };
    // An equal score goes above the ones it ties, so a tie at the fifth place still places.
    const Step steps[] = {
        {30, 1}, {30, 1},           {20, 3}, {40, 1}, {20, 4}, {20, 4}, {10, std::nullopt},
        {20, 4}, {0, std::nullopt}, {50, 1}};
    int i = 0;
    for (const Step& step : steps) {
        // Each step needs an id of its own, or the service would repeat its first answer. After
        // the fifth step the list is 40, 30, 30, 20, 20. The next 20 goes in at place 4 and pushes
        // the last one out, 10 finds no place, and the final 50 leaves 50, 40, 30, 30, 20.
        EXPECT_EQ(f.post("tie-step-" + std::to_string(i++), 1, step.score, "P").answer.body,
                  rankAnswer(step.rank))
            << step.score;
    }
    EXPECT_EQ(f.scores(1), (std::vector<int>{50, 40, 30, 30, 20}));
    EXPECT_EQ(f.scores(0), (std::vector<int>{0, 0, 0, 0, 0}));
}

TEST(Placement, NamesGoThroughTheNameBoxFilter)
{
    NewClassFixture f("names");
    // Eight characters of two bytes come back as five, 10 bytes in all: a result's name is cut
    // shorter than a class name, which may take 20.
    f.post("name-one", 0, 30, "山田〜はなこさん");
    // Not a raw literal, so the characters themselves are in the string and toJson has to carry
    // them. The filter drops the two invisible ones and the control character, leaving "abc".
    f.post("name-two", 0, 20, "a\u202eb\u200bc\x01");
    const api::ClassState state = f.state();
    EXPECT_EQ(state.lists[0][0].name, "山田～はな");
    EXPECT_EQ(state.lists[0][1].name, "abc");
}

TEST(RepeatedId, AnswersAsTheFirstTimeAndChangesNothing)
{
    NewClassFixture f("repeats");
    ASSERT_EQ(f.post("device-1-game-1", 0, 30, "Aki").answer.body, rankAnswer(1));
    ASSERT_EQ(f.post("device-1-game-2", 0, 5, "Aki").answer.body, rankAnswer(2));
    // A retry with another body, even one that would place higher.
    const Handled again = f.post("device-1-game-2", 0, 50, "Other");
    EXPECT_EQ(again.answer.body, rankAnswer(2));
    EXPECT_TRUE(again.events.empty());
    EXPECT_EQ(f.scores(0), (std::vector<int>{30, 5, 0, 0, 0}));

    // Also after the teacher's clear, and for an id that placed nowhere.
    ASSERT_EQ(f.post("device-1-game-3", 1, 0, "Aki").answer.body, rankAnswer(std::nullopt));
    ASSERT_EQ(f.call("POST", f.classPath("/clear"), "", f.teacher).answer.status, 204);
    // The rank comes from the remembered answer, not from the list, which is empty by now and
    // stays so. The clear therefore must not forget ids, or a device's late retry would bring a
    // cleared result back.
    EXPECT_EQ(f.post("device-1-game-1", 0, 30, "Aki").answer.body, rankAnswer(1));
    // 40 would take the first place of the emptied list if the id were new.
    EXPECT_EQ(f.post("device-1-game-3", 1, 40, "Aki").answer.body, rankAnswer(std::nullopt));
    EXPECT_EQ(f.scores(0), (std::vector<int>{0, 0, 0, 0, 0}));
    EXPECT_EQ(f.scores(1), (std::vector<int>{0, 0, 0, 0, 0}));
}

TEST(RepeatedId, IsScopedToItsClass)
{
    NewClassFixture f("scoped");
    const Handled created = f.call("POST", "/api/classes", R"({"name": "B"})");
    const std::string other = api::readCreatedClass(created.answer.body)->code;
    ASSERT_EQ(f.post("same-device-id", 0, 30, "Aki").answer.body, rankAnswer(1));
    EXPECT_EQ(f.call("POST", "/api/classes/" + other + "/results",
                     api::toJson(api::NewResult{"same-device-id", 0, 10, "Aki"}))
                  .answer.body,
              rankAnswer(1));
}

TEST(TeacherCalls, ClearRemoveAndClose)
{
    NewClassFixture f("teacher-calls");
    // The id doubles as the name, so after a removal the name tells which result moved up. At 9
    // characters it fits the name limit uncut.
    for (const auto& [id, score] :
         {std::pair{"result-a1", 50}, std::pair{"result-a2", 40}, std::pair{"result-a3", 30}}) {
        f.post(id, 0, score, id);
    }
    f.post("result-b1", 1, 10, "B");
    // Taken from the stream because this is where the class's version is given; the removal's
    // event must exceed it.
    const std::int64_t before = f.call("GET", f.classPath("/events")).stream->version;

    // Places in an address count from 1, so 0/2 is the second of format 0: the 40 goes and the 30
    // moves up to index 1.
    const Handled removed = f.call("DELETE", f.classPath("/results/0/2"), "", f.teacher);
    EXPECT_EQ(removed.answer.status, 204);
    EXPECT_EQ(removed.answer.body, "");
    ASSERT_EQ(removed.events.size(), 1U);
    EXPECT_GT(removed.events[0].version, before);
    EXPECT_EQ(f.scores(0), (std::vector<int>{50, 30, 0, 0, 0}));
    EXPECT_EQ(f.state().lists[0][1].name, "result-a3");

    // Clearing empties both formats but keeps the class, its code and its name.
    EXPECT_EQ(f.call("POST", f.classPath("/clear"), "", f.teacher).answer.status, 204);
    EXPECT_EQ(f.scores(0), (std::vector<int>{0, 0, 0, 0, 0}));
    EXPECT_EQ(f.scores(1), (std::vector<int>{0, 0, 0, 0, 0}));
    EXPECT_EQ(f.state().name, "3年2組");

    const Handled closed = f.call("DELETE", f.classPath(), "", f.teacher);
    EXPECT_EQ(closed.answer.status, 204);
    // Listeners learn of the end through one last event marked as closed.
    ASSERT_EQ(closed.events.size(), 1U);
    EXPECT_TRUE(closed.events[0].closed);
    for (const std::string rest : {"", "/events", "/86725.rnk", "/qr.svg"}) {
        EXPECT_EQ(f.call("GET", f.classPath(rest)).answer.status, 404) << rest;
    }
    // This id was answered with a rank earlier; once the class is closed, even a repeat gets 404
    // and not the remembered answer.
    EXPECT_EQ(f.post("result-a1", 0, 50, "").answer.status, 404);
}

TEST(EventStream, StartsWithTheStateAndItsVersionGrows)
{
    NewClassFixture f("events");
    const Handled first = f.call("GET", f.classPath("/events"));
    ASSERT_TRUE(first.stream);
    // The stream opens with the same text a GET gives, so a page can read both in one way.
    EXPECT_EQ(first.stream->state, f.call("GET", f.classPath()).answer.body);
    const Handled placed = f.post("result-one", 0, 30, "Aki");
    ASSERT_EQ(placed.events.size(), 1U);
    // One placed result raises the version by exactly one, which lets a listener tell a newer
    // state from an older one.
    EXPECT_EQ(placed.events[0].version, first.stream->version + 1);
    EXPECT_EQ(placed.events[0].state, f.call("GET", f.classPath()).answer.body);
    EXPECT_TRUE(f.post("result-two", 0, 0, "Aki").events.empty());
}

TEST(QrCode, IsAnSvgOfTheJoinLink)
{
    NewClassFixture f("qr");
    const Handled qr = f.call("GET", f.classPath("/qr.svg"));
    EXPECT_EQ(qr.answer.status, 200);
    EXPECT_EQ(qr.answer.contentType, "image/svg+xml");
    EXPECT_TRUE(qr.answer.body.starts_with("<svg xmlns=\"http://www.w3.org/2000/svg\""));
    // Only modules are drawn: no text of the class is in the image.
    EXPECT_EQ(qr.answer.body.find("3年"), std::string::npos);
}

TEST(Expiry, AClassGoesAfterItsDaysWithoutAVisit)
{
    NewClassFixture f("expiry", 2 * Day);
    // Each GET lies 1.5 days after the visit before it, within the 2 days. The second comes 3 days
    // after the creation and would fail if visits did not count.
    f.clock.advance(1.5 * Day);
    // A visit starts its days again.
    ASSERT_EQ(f.call("GET", f.classPath()).answer.status, 200);
    f.clock.advance(1.5 * Day);
    EXPECT_EQ(f.call("GET", f.classPath()).answer.status, 200);
    EXPECT_TRUE(f.service.expireClasses().empty());

    f.clock.advance(2 * Day + 1);
    // The class is refused before expireClasses has run, so the age is checked on each request and
    // not just by the sweep. The refused request is no visit either: the sweep below still finds
    // the class expired.
    EXPECT_EQ(f.call("GET", f.classPath()).answer.status, 404);
    // The test calls the service directly here, so it opens and commits the store's transaction
    // itself around the sweep.
    f.store.begin();
    const std::vector<ClassEvent> closed = f.service.expireClasses();
    f.store.commit();
    ASSERT_EQ(closed.size(), 1U);
    EXPECT_EQ(closed[0].code, f.code);
    EXPECT_TRUE(closed[0].closed);
    EXPECT_FALSE(f.store.findClass(f.code));
}

TEST(Expiry, AnOpenEventStreamCountsAsAVisit)
{
    NewClassFixture f("stream-visits", 1 * Day);
    f.clock.advance(0.9 * Day);
    f.store.begin();
    // The class is 1.8 days old at the GET below, beyond its single day, so it answers just
    // because this call renewed it halfway. The caller lists the codes with open streams; the
    // service is not asked to know them.
    f.service.visitClasses({f.code});
    f.store.commit();
    f.clock.advance(0.9 * Day);
    EXPECT_EQ(f.call("GET", f.classPath()).answer.status, 200);
}

TEST(Store, KeepsClassesAcrossAReopen)
{
    std::string code;
    {
        // The inner block destroys the fixture, and its store with it, before the store is opened
        // a second time; the code is copied out because it goes too.
        NewClassFixture f("reopen");
        f.post("result-one", 1, 42, "Aki");
        code = f.code;
    }
    // Same name as the fixture's, and false so that what was stored there is kept.
    const std::unique_ptr<ClassStore> store = testStore("reopen", false);
    ClassStore& reopened = *store;
    const std::optional<StoredClass> found = reopened.findClass(code);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->name, "3年2組");
    // Index 5 is the first place of format 1, after the five of format 0. The name is stored
    // without the blanks that pad it in the file.
    EXPECT_EQ(found->table[5], (RankEntry{"Aki", 42}));
    // Answers are stored as well as lists, so a retry after a restart still counts as a repeat.
    EXPECT_TRUE(reopened.findAnswer(code, "result-one"));
}

// What one instance announces, another reads back whole; a message of any other shape is
// ignored rather than taken for an event.
TEST(EventMessages, ReadBackAsAnnouncedAndAnythingElseIsRefused)
{
    // The state travels as a string, not as nested JSON, and is not inspected: it may be empty or
    // hold quotes and a line break, which must survive the escaping. The second version is 2^62,
    // far beyond 32 bits.
    const ClassEvent events[] = {
        {"AB12CD", 7, api::toJson(api::ClassState{"3年2組", {}}), false},
        {"AB12CD", 4611686018427387904, "", true},
        {"", 0, "\"quoted\"\n", false},
    };
    for (const ClassEvent& event : events) {
        const std::optional<ClassEvent> read = readEventMessage(eventMessage(event));
        ASSERT_TRUE(read) << eventMessage(event);
        EXPECT_EQ(read->code, event.code);
        EXPECT_EQ(read->version, event.version);
        EXPECT_EQ(read->state, event.state);
        EXPECT_EQ(read->closed, event.closed);
    }
    // In turn: no JSON, an array, a missing field, a version as text, a fractional version, a
    // state as an object, closed as a number and a code as a number. One wrong field refuses the
    // whole message, so no event is put together from defaults.
    for (const char* message : {"", "[]", R"({"code": "A", "version": 1, "state": "{}"})",
                                R"({"code": "A", "version": "1", "state": "{}", "closed": false})",
                                R"({"code": "A", "version": 1.5, "state": "{}", "closed": false})",
                                R"({"code": "A", "version": 1, "state": {}, "closed": false})",
                                R"({"code": "A", "version": 1, "state": "{}", "closed": 0})",
                                R"({"code": 1, "version": 1, "state": "{}", "closed": false})"}) {
        EXPECT_EQ(readEventMessage(message), std::nullopt) << message;
    }
}

}  // namespace
}  // namespace qelvo::server::test
