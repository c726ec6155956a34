// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "classlist/class_client.h"
#include "client_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace qelvo::classlist {
namespace {

namespace api = class_api;
using test::answerOf;
using test::ClientFixture;
using test::NetworkFailure;

// Each list has five slots, and the ones left unset keep an empty name and score 0. The first list
// gets two entries and the second one, so tests can tell the lists apart and also meet empty
// slots.
api::ClassState someState()
{
    api::ClassState state{"3年2組", {}};
    state.lists[0][0] = {"さくら", 48};
    state.lists[0][1] = {"ken", 40};
    state.lists[1][0] = {"ゆい", 35};
    return state;
}

// Keeps the outbox's own order, so comparing two of these lists checks the sending order as well
// as which results are there.
std::vector<std::string> idsIn(const test::MemoryOutbox& outbox)
{
    std::vector<std::string> ids;
    for (const WaitingResult& entry : outbox.stored) {
        ids.push_back(entry.result.id);
    }
    return ids;
}

// A row's words as its test's name.
template <typename Row>
std::string caseName(const ::testing::TestParamInfo<Row>& row)
{
    std::string name = row.param.what;
    // GoogleTest accepts only letters, digits and underscores in a parameter's name, so "a
    // portal's page" becomes "a_portal_s_page". Two rows of one suite must not end up with the
    // same name. The lambda takes unsigned char because isalnum is undefined for negative values.
    std::replace_if(
        name.begin(), name.end(), [](unsigned char c) { return !std::isalnum(c); }, '_');
    return name;
}

// ---- joining ----

struct JoinCase {
    const char* what;
    const char* typed;
    // False when the typed code is turned down on the device; the row's answer is then never used.
    bool reachesServer;
    TransportAnswer answer;
    // Empty when the join must leave the client outside a class.
    std::optional<std::string> joinedCode;
    std::vector<ClassNotice> notices;
};

class JoinTest : public ::testing::TestWithParam<JoinCase> {};

TEST_P(JoinTest, AsksTheServerForTheCodeAsReadAndJoinsOnlyAClassItKnows)
{
    const JoinCase& row = GetParam();
    ClientFixture f;
    // Typed text is normalised before it is used: "ab1loO" becomes AB1100, with letters raised to
    // capitals, l read as 1 and both o and O as 0. That is why a single path fits every row that
    // reaches the server.
    f.client->join(row.typed);
    if (row.reachesServer) {
        ASSERT_EQ(f.transport.sent.size(), 1u);
        EXPECT_EQ(f.transport.sent[0].method, "GET");
        EXPECT_EQ(f.transport.sent[0].path, "/api/classes/AB1100");
        f.transport.answer(row.answer);
    } else {
        // An unreadable code must be stopped before a request is built, since the code becomes
        // part of the path.
        EXPECT_TRUE(f.transport.sent.empty());
    }
    EXPECT_EQ(f.client->classCode(), row.joinedCode);
    EXPECT_EQ(f.events.notices, row.notices);
    if (row.joinedCode) {
        ASSERT_EQ(f.events.shown.size(), 1u);
        EXPECT_EQ(f.events.shown[0], someState());
        EXPECT_EQ(f.client->state(), someState());
    } else {
        // After a failed join nothing may be shown and no state kept, whether the failure came
        // from the device, the network or the server.
        EXPECT_TRUE(f.events.shown.empty());
        EXPECT_FALSE(f.client->state());
    }
}

// Only a 404 means that the class does not exist. No answer, a 503 and a 200 whose body is not a
// class state all give JoinFailed, so the user is not told that a good code is wrong. "AB11U0" and
// "A/../b" both have six characters, so their length alone would not turn them down.
INSTANTIATE_TEST_SUITE_P(
    Answers, JoinTest,
    ::testing::Values(
        JoinCase{"known", "ab1loO", true, answerOf(200, api::toJson(someState())), "AB1100", {}},
        JoinCase{"unknown",
                 "AB1100",
                 true,
                 answerOf(404, api::errorJson("no such class")),
                 std::nullopt,
                 {ClassNotice::NoSuchClass}},
        JoinCase{
            "offline", "AB1100", true, NetworkFailure, std::nullopt, {ClassNotice::JoinFailed}},
        JoinCase{"server down",
                 "AB1100",
                 true,
                 answerOf(503, api::errorJson("busy")),
                 std::nullopt,
                 {ClassNotice::JoinFailed}},
        JoinCase{"a portal's page",
                 "AB1100",
                 true,
                 answerOf(200, "<html>log in</html>"),
                 std::nullopt,
                 {ClassNotice::JoinFailed}},
        JoinCase{"too short", "AB110", false, {}, std::nullopt, {ClassNotice::CodeUnreadable}},
        JoinCase{"not in the alphabet",
                 "AB11U0",
                 false,
                 {},
                 std::nullopt,
                 {ClassNotice::CodeUnreadable}},
        JoinCase{
            "a path inside", "A/../b", false, {}, std::nullopt, {ClassNotice::CodeUnreadable}}),
    caseName<JoinCase>);

TEST(ClassState, TheEventStreamsStatesAreShownOnlyWhileInAClass)
{
    ClientFixture f;
    // A well-formed state that arrives before joining must be dropped, not kept for later.
    f.client->takeState(api::toJson(someState()));
    EXPECT_TRUE(f.events.shown.empty());

    f.joined();
    f.client->takeState(api::toJson(someState()));
    // This one has a name but no lists. It must neither reach the screen nor replace the good
    // state taken just before it, hence one shown state and an unchanged state().
    f.client->takeState("{\"name\": \"3年2組\"}");
    ASSERT_EQ(f.events.shown.size(), 1u);
    EXPECT_EQ(f.client->state(), someState());
}

TEST(ClassState, AStateWithAScoreNoGameGivesIsNoState)
{
    for (int score : {-1, 51, 70000}) {
        // A fresh copy for each score, changed only in the last slot of the second list, which is
        // otherwise empty. The whole state is rejected for one bad score, even in a slot without a
        // name.
        api::ClassState state = someState();
        state.lists[1][4].score = score;
        EXPECT_FALSE(api::readClassState(api::toJson(state))) << score;
    }
}

TEST(ClassState, TheBestFiveLandInTheSlotsTheRankingWindowReads)
{
    const RankTable table = classRankTable(someState());
    // The lists lie one after the other, five slots each, so list 1 place 0 lands at 1 * 5 + 0 =
    // 5. Slots past the known entries, and those from 10 on that belong to neither list, stay
    // empty with score 0.
    EXPECT_EQ(table[0], (RankEntry{"さくら", 48}));
    EXPECT_EQ(table[1], (RankEntry{"ken", 40}));
    EXPECT_EQ(table[4], (RankEntry{"", 0}));
    EXPECT_EQ(table[5], (RankEntry{"ゆい", 35}));
    EXPECT_EQ(table[10], (RankEntry{"", 0}));
}

// ---- posting ----

TEST(PostResult, SavesInTheOutboxFirstThenSendsTheBodyWithAFreshId)
{
    ClientFixture f;
    f.joined();
    f.client->postResult(1, 42, "たろう");

    // No answer has been given yet, so the entry must already be stored while the request is still
    // on its way.
    ASSERT_EQ(f.outbox.stored.size(), 1u);
    // A copy, because the stored entry is erased once its answer arrives and the id is still
    // needed below.
    const WaitingResult saved = f.outbox.stored.at(0);
    EXPECT_EQ(saved.classCode, "ABC123");
    EXPECT_EQ(saved.result.id.size(), ResultIdLength);
    // No character outside this set may appear: letters, digits, hyphen and underscore.
    EXPECT_EQ(saved.result.id.find_first_not_of(
                  "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
              std::string::npos);

    ASSERT_EQ(f.transport.sent.size(), 1u);
    const HttpRequest& sent = f.transport.sent[0];
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.path, "/api/classes/ABC123/results");
    EXPECT_EQ(headerValue(sent.headers, "content-type"), "application/json");
    // What the server reads back is what was saved.
    EXPECT_EQ(api::readNewResult(sent.body), (api::NewResult{saved.result.id, 1, 42, "たろう"}));

    // The second result waits behind the first. The answer then removes the first, so the one
    // entry left is the second, and its id must differ from the first's.
    f.client->postResult(1, 30, "たろう");
    f.transport.answer(answerOf(200, R"({"rank": 1})"));
    ASSERT_EQ(f.outbox.stored.size(), 1u);
    EXPECT_NE(f.outbox.stored[0].result.id, saved.result.id);
}

TEST(PostResult, NothingIsSavedOutsideAClass)
{
    ClientFixture f;
    f.client->postResult(0, 40, "たろう");
    EXPECT_TRUE(f.outbox.stored.empty());
    EXPECT_TRUE(f.transport.sent.empty());
}

// One answer to a posted result and all that must follow from it. placed and rank are separate
// because a result can be accepted without reaching the list: it is then reported as placed with
// an empty rank.
struct PostCase {
    const char* what;
    TransportAnswer answer;
    bool keptInOutbox;
    std::optional<int> retryMs;  // the pause started, if any
    std::vector<ClassNotice> notices;
    bool placed;
    std::optional<int> rank;
    bool stillInClass;
};

class PostAnswerTest : public ::testing::TestWithParam<PostCase> {};

TEST_P(PostAnswerTest, KeepsDropsOrRetriesAsTheAnswerSays)
{
    const PostCase& row = GetParam();
    ClientFixture f;
    f.joined();
    f.client->postResult(0, 40, "たろう");
    // Copied before the answer, which may erase the entry; the placed event is compared with it
    // later.
    const WaitingResult saved = f.outbox.stored.at(0);
    f.transport.answer(row.answer);

    EXPECT_EQ(f.outbox.stored.size(), row.keptInOutbox ? 1u : 0u);
    EXPECT_EQ(f.events.notices, row.notices);
    if (row.retryMs) {
        EXPECT_TRUE(f.timer.running);
        // Comparing the whole list of calls also shows that the timer was started just once.
        EXPECT_EQ(f.timer.calls, std::vector<int>{*row.retryMs});
    } else {
        EXPECT_FALSE(f.timer.running);
    }
    if (row.placed) {
        ASSERT_EQ(f.events.placed.size(), 1u);
        EXPECT_EQ(f.events.placed[0].first, saved);
        EXPECT_EQ(f.events.placed[0].second, row.rank);
    } else {
        EXPECT_TRUE(f.events.placed.empty());
    }
    EXPECT_EQ(f.client->classCode().has_value(), row.stillInClass);
    // Leaving is reported exactly once when the class is gone, and not at all otherwise.
    EXPECT_EQ(f.events.left, row.stillInClass ? 0 : 1);
    EXPECT_EQ(f.transport.sent.size(), 1u) << "nothing is sent before the pause is over";
}

// Seven seconds, expected as a pause of 7000 ms. The name is in small letters here and capitalised
// in a later test, so the lookup must not depend on case.
const std::vector<Header> RetryAfter7{{"retry-after", "7"}};

// The answers fall into three groups. A 200 with a readable rank, a 400, a 413 and a 404 are
// final, so the result leaves the outbox. A 408, a 429, the 5xx answers and a lost connection are
// temporary, so it stays and a pause starts. A 200 that cannot be read counts as temporary too: a
// portal's page does not prove that the server got the result, and dropping it would lose a score.
INSTANTIATE_TEST_SUITE_P(
    Answers, PostAnswerTest,
    ::testing::Values(
        PostCase{"placed", answerOf(200, R"({"rank": 3})"), false, {}, {}, true, 3, true},
        PostCase{
            "placed nowhere", answerOf(200, R"({"rank": null})"), false, {}, {}, true, {}, true},
        PostCase{"refused body",
                 answerOf(400, api::errorJson("bad")),
                 false,
                 {},
                 {ClassNotice::ResultRefused},
                 false,
                 {},
                 true},
        PostCase{"too large",
                 answerOf(413, api::errorJson("large")),
                 false,
                 {},
                 {ClassNotice::ResultRefused},
                 false,
                 {},
                 true},
        PostCase{"class gone",
                 answerOf(404, api::errorJson("no such class")),
                 false,
                 {},
                 {ClassNotice::ClassGone},
                 false,
                 {},
                 false},
        PostCase{"too many",
                 answerOf(429, api::errorJson("slow down"), RetryAfter7),
                 true,
                 7000,
                 {ClassNotice::WillSendLater},
                 false,
                 {},
                 true},
        PostCase{"too many without a pause named",
                 answerOf(429, api::errorJson("slow")),
                 true,
                 FirstRetryMs,
                 {ClassNotice::WillSendLater},
                 false,
                 {},
                 true},
        PostCase{"disk full",
                 answerOf(503, api::errorJson("try later")),
                 true,
                 FirstRetryMs,
                 {ClassNotice::WillSendLater},
                 false,
                 {},
                 true},
        PostCase{"server error",
                 answerOf(500, ""),
                 true,
                 FirstRetryMs,
                 {ClassNotice::WillSendLater},
                 false,
                 {},
                 true},
        PostCase{"a proxy's timeout",
                 answerOf(408, ""),
                 true,
                 FirstRetryMs,
                 {ClassNotice::WillSendLater},
                 false,
                 {},
                 true},
        PostCase{"offline",
                 NetworkFailure,
                 true,
                 FirstRetryMs,
                 {ClassNotice::WillSendLater},
                 false,
                 {},
                 true},
        PostCase{"a portal's page",
                 answerOf(200, "<html>log in</html>"),
                 true,
                 FirstRetryMs,
                 {ClassNotice::WillSendLater},
                 false,
                 {},
                 true}),
    caseName<PostCase>);

TEST(PostResult, RetriesResendTheSameIdAndBodyWithPausesDoublingToAMinute)
{
    ClientFixture f;
    f.joined();
    f.client->postResult(0, 40, "たろう");
    const HttpRequest first = f.transport.sent.at(0);

    // A lost answer is a failure to the device, though the server may have kept the result.
    const std::vector<int> pauses{2000, 4000, 8000, 16000, 32000, 60000, 60000};
    for (int pause : pauses) {
        f.transport.answer(NetworkFailure);
        ASSERT_EQ(f.timer.calls.back(), pause);
        // Stands in for the timer running out. The resend must equal the first request in full, id
        // included, so that a server which did keep the result can recognise the repeat.
        f.client->retryDue();
        EXPECT_FALSE(f.timer.running);
        EXPECT_EQ(f.transport.sent.back(), first);
    }
    // Seven failures, each followed by a resend, plus the first sending make eight requests.
    EXPECT_EQ(f.transport.sent.size(), pauses.size() + 1);
    EXPECT_EQ(f.events.notices, std::vector<ClassNotice>{ClassNotice::WillSendLater})
        << "told once, not at every retry";

    f.transport.answer(answerOf(200, R"({"rank": 1})"));
    EXPECT_TRUE(f.outbox.stored.empty());

    // A success starts the pauses again from the first.
    f.client->postResult(0, 30, "たろう");
    f.transport.answer(answerOf(502, ""));
    EXPECT_EQ(f.timer.calls.back(), FirstRetryMs);
}

TEST(PostResult, RetryAfterIsReadAsSecondsAndBounded)
{
    // A named pause may exceed the minute that limits the doubling: 120 seconds gives 120000 ms.
    // The twenty-digit value is too large for 64 bits and must end at the upper bound rather than
    // wrap. A date, a sign or a trailing unit is not read as seconds, so the usual first pause
    // applies.
    const std::vector<std::pair<std::string, int>> cases{
        {"0", 0},
        {"120", 120000},
        {"99999999999999999999", LongestRetryAfterMs},
        {"36000", LongestRetryAfterMs},
        {"Wed, 21 Oct 2026 07:28:00 GMT", FirstRetryMs},
        {"-5", FirstRetryMs},
        {"5s", FirstRetryMs}};
    for (const auto& [value, pause] : cases) {
        ClientFixture f;
        f.joined();
        f.client->postResult(0, 40, "たろう");
        f.transport.answer(answerOf(429, api::errorJson("slow"), {{"Retry-After", value}}));
        EXPECT_EQ(f.timer.calls, std::vector<int>{pause}) << value;
    }
}

TEST(PostResult, ResultsGoOneAtATimeInTheOrderSavedAndEachIsToldOnce)
{
    ClientFixture f;
    f.joined();
    f.client->postResult(0, 40, "いち");
    f.client->postResult(1, 30, "に");
    EXPECT_EQ(f.transport.pending.size(), 1u);
    EXPECT_EQ(f.events.notices, std::vector<ClassNotice>{ClassNotice::WillSendLater})
        << "the second waits behind the first";

    f.transport.answer(NetworkFailure);
    // Posted during the pause, so it is saved and announced as waiting but not sent; the pause
    // holds for new results too.
    f.client->postResult(0, 20, "さん");
    EXPECT_EQ(f.events.notices.size(), 3u) << "the first's failure and the third's wait";
    EXPECT_TRUE(f.transport.pending.empty());

    const std::vector<std::string> saved = idsIn(f.outbox);
    std::vector<std::string> sentIds;
    // Only the first sending needs the timer. After that each answer starts the next request,
    // which is why the loop can run until nothing is pending.
    f.client->retryDue();
    while (!f.transport.pending.empty()) {
        // The id is read before answering, because the answer takes this request off the pending
        // list.
        sentIds.push_back(api::readNewResult(f.transport.pending.front().request.body)->id);
        EXPECT_EQ(f.transport.pending.size(), 1u);
        f.transport.answer(answerOf(200, R"({"rank": null})"));
    }
    EXPECT_EQ(sentIds, saved);
    EXPECT_TRUE(f.outbox.stored.empty());
    EXPECT_EQ(f.events.notices.size(), 3u);
}

TEST(PostResult, ARefusalOrAClosedClassDoesNotHoldUpTheResultsBehind)
{
    ClientFixture f;
    f.joined();
    // Put straight into the outbox, as if left from a class joined earlier. Being the oldest entry
    // it goes first, under its own class code and not the joined one.
    f.outbox.add({"ZZZ999", {"olderclassresult", 0, 10, "まえ"}});
    f.client->postResult(0, 40, "いち");
    f.client->postResult(0, 35, "に");
    EXPECT_EQ(f.transport.sent.at(0).path, "/api/classes/ZZZ999/results");

    f.transport.answer(answerOf(404, api::errorJson("no such class")));
    EXPECT_TRUE(f.client->classCode()) << "another class's end is not the joined one's";
    EXPECT_EQ(f.transport.sent.at(1).path, "/api/classes/ABC123/results");
    // A refusal drops just this result and the next goes out at once, without a pause or a call to
    // retryDue.
    f.transport.answer(answerOf(400, api::errorJson("bad")));
    EXPECT_EQ(f.transport.pending.size(), 1u);
    f.transport.answer(answerOf(200, R"({"rank": 1})"));
    EXPECT_TRUE(f.outbox.stored.empty());
}

TEST(PostResult, SendWaitingCutsThePauseShortWhenTheNetworkIsBack)
{
    ClientFixture f;
    f.joined();
    f.client->postResult(0, 40, "たろう");
    f.transport.answer(NetworkFailure);
    f.client->sendWaiting();
    // The pause must be cancelled along with the resend, or the timer would later fire for a
    // request already made.
    EXPECT_FALSE(f.timer.running);
    EXPECT_EQ(f.transport.sent.size(), 2u);
    // With a request on its way the call does nothing; a second copy of the same result must not
    // go out.
    f.client->sendWaiting();
    EXPECT_EQ(f.transport.sent.size(), 2u) << "one at a time";
}

// ---- restarts and leaving ----

TEST(Outbox, SurvivesARestartAndIsSentByTheNextClientWithTheSameIds)
{
    ClientFixture f;
    f.joined();
    f.client->postResult(0, 40, "いち");
    f.client->postResult(1, 33, "に");
    const std::vector<std::string> saved = idsIn(f.outbox);
    const HttpRequest firstSent = f.transport.sent.at(0);
    EXPECT_EQ(f.events.notices, std::vector<ClassNotice>{ClassNotice::WillSendLater});

    // Cleared so that the check further down sees only what the second client reports.
    f.events.notices.clear();
    f.restart();
    // The first client's answer arrives after it is gone: nothing happens.
    f.transport.answer(answerOf(200, R"({"rank": 1})"));
    // Both entries are still there: the late answer must not erase a result through a client that
    // no longer exists.
    EXPECT_EQ(idsIn(f.outbox), saved);

    f.client->sendWaiting();
    ASSERT_EQ(f.transport.pending.size(), 1u);
    EXPECT_EQ(f.transport.pending.front().request, firstSent);
    f.transport.answer(answerOf(503, ""));
    EXPECT_TRUE(f.events.notices.empty()) << "told in the run that saved them";
    // The retry sends the first result, and its success sends the second, so two answers empty the
    // outbox.
    f.client->retryDue();
    f.transport.answer(answerOf(200, R"({"rank": 1})"));
    f.transport.answer(answerOf(200, R"({"rank": 2})"));
    EXPECT_TRUE(f.outbox.stored.empty());
    // Two events for three successful answers, as the one meant for the first client is not
    // reported.
    ASSERT_EQ(f.events.placed.size(), 2u);
    EXPECT_EQ(f.events.placed[1].second, 2);
}

TEST(Outbox, ARestartDuringAPauseStopsTheOldTimer)
{
    ClientFixture f;
    f.joined();
    f.client->postResult(0, 40, "いち");
    f.transport.answer(NetworkFailure);
    // Destroying the client has to stop the timer, which would otherwise fire for an object that
    // is gone.
    f.client.reset();
    EXPECT_FALSE(f.timer.running);
}

TEST(Leave, DropsTheClassesWaitingResultsAndIgnoresAnAnswerOnTheWay)
{
    ClientFixture f;
    f.joined();
    // Saved before the joined class's result, so this is the request on its way when the class is
    // left.
    f.outbox.add({"ZZZ999", {"otherclassresult", 0, 10, "まえ"}});
    f.client->postResult(0, 40, "いち");
    f.client->leave();
    EXPECT_FALSE(f.client->classCode());
    EXPECT_FALSE(f.client->state());
    EXPECT_EQ(f.events.left, 1);
    // Only the left class's entries are dropped. Results of other classes stay and are still
    // delivered, even while the client is in no class.
    EXPECT_EQ(idsIn(f.outbox), std::vector<std::string>{"otherclassresult"});

    f.transport.answer(NetworkFailure);  // the other class's, sent first
    f.client->retryDue();
    f.transport.answer(answerOf(200, R"({"rank": 4})"));
    EXPECT_TRUE(f.outbox.stored.empty());
    f.client->postResult(0, 40, "いち");
    EXPECT_TRUE(f.outbox.stored.empty()) << "not in a class";
}

TEST(Leave, AClosedClassIsLeftWithItsWaitingResults)
{
    ClientFixture f;
    f.joined();
    f.client->postResult(0, 40, "いち");
    f.client->postResult(0, 30, "に");
    // The answer concerns the first result alone, but the second belongs to the same class and can
    // no longer be delivered, so it goes too without being sent. The user hears ClassGone once,
    // not once for each result.
    f.transport.answer(answerOf(404, api::errorJson("no such class")));
    EXPECT_TRUE(f.outbox.stored.empty());
    EXPECT_TRUE(f.transport.pending.empty());
    EXPECT_FALSE(f.client->classCode());
    EXPECT_EQ(f.events.notices,
              (std::vector<ClassNotice>{ClassNotice::WillSendLater, ClassNotice::ClassGone}));
}

TEST(Texts, EveryNoticeHasItsOwnWords)
{
    std::vector<std::string_view> texts;
    // Listed by hand, so a new notice is checked only once it is added here.
    for (ClassNotice notice :
         {ClassNotice::CodeUnreadable, ClassNotice::NoSuchClass, ClassNotice::JoinFailed,
          ClassNotice::ClassGone, ClassNotice::WillSendLater, ClassNotice::ResultRefused}) {
        EXPECT_FALSE(noticeText(notice).empty());
        texts.push_back(noticeText(notice));
    }
    // std::unique compares neighbours only, so equal texts must first be brought together by
    // sorting. It returns the end exactly when no two are equal.
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(std::unique(texts.begin(), texts.end()), texts.end());
}

}  // namespace
}  // namespace qelvo::classlist
