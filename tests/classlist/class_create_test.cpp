// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "classlist/class_client.h"
#include "client_fixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace qelvo::classlist {
namespace {

namespace api = class_api;
using test::answerOf;
using test::ClientFixture;
using test::NetworkFailure;

// Checks what a caller hears from createClass and what the client does when its class no longer
// exists. A request stays pending in the fixture's transport until the test answers it, so each
// test decides when, and whether, the client hears back. Created is both the body of the 201
// answers and the value expected from the callback, which ties what is serialised to what is
// parsed.
const api::CreatedClass Created{"AB1100", "k3y-_0123456789abcdefgh", "3年2組"};

// An empty `created` marks a refusal, and `problem` is compared only then; in the row that
// succeeds it is just a filler.
struct CreateCase {
    const char* what;
    TransportAnswer answer;
    std::optional<api::CreatedClass> created;
    CreateProblem problem;
};

TEST(CreateClass, PostsTheNameAsTheApiReadsItAndJoinsNothing)
{
    ClientFixture f;
    f.client->createClass("3年2組", [](const CreateAnswer&) {});
    // Stops the test here if nothing was sent, since sent[0] below needs an element.
    ASSERT_EQ(f.transport.sent.size(), 1u);
    const HttpRequest& sent = f.transport.sent[0];
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.path, "/api/classes");
    EXPECT_EQ(headerValue(sent.headers, "content-type"), "application/json");
    const std::optional<api::NewClass> body = api::readNewClass(sent.body);
    ASSERT_TRUE(body);
    EXPECT_EQ(body->name, "3年2組");

    f.transport.answer(answerOf(201, api::toJson(Created)));
    // Creating is not joining: even after a readable 201 the client has no class code and shows no
    // class.
    EXPECT_FALSE(f.client->classCode());
    EXPECT_TRUE(f.events.shown.empty());
}

TEST(CreateClass, EachAnswerGivesTheClassOrWhyNot)
{
    // Status and body must both fit: a 201 with an HTML body fails, and so does a 200 carrying a
    // perfectly readable class.
    const std::vector<CreateCase> cases = {
        {"created", answerOf(201, api::toJson(Created)), Created, CreateProblem::Failed},
        {"a 201 that is not the server's", answerOf(201, "<html></html>"), std::nullopt,
         CreateProblem::Failed},
        {"a 200 is not a new class", answerOf(200, api::toJson(Created)), std::nullopt,
         CreateProblem::Failed},
        {"no name left after the filter", answerOf(400, api::errorJson("empty name")), std::nullopt,
         CreateProblem::NameRefused},
        {"too many created", answerOf(429, api::errorJson("slow down"), {{"Retry-After", "60"}}),
         std::nullopt, CreateProblem::TooMany},
        {"server down", answerOf(503, api::errorJson("busy")), std::nullopt, CreateProblem::Failed},
        {"offline", NetworkFailure, std::nullopt, CreateProblem::Failed},
    };
    for (const CreateCase& row : cases) {
        ClientFixture f;
        std::vector<CreateAnswer> answers;
        f.client->createClass("3年2組",
                              [&](const CreateAnswer& answer) { answers.push_back(answer); });
        EXPECT_TRUE(answers.empty()) << row.what << ": answered inside the call";
        f.transport.answer(row.answer);
        ASSERT_EQ(answers.size(), 1u) << row.what;
        EXPECT_EQ(answers[0].created, row.created) << row.what;
        if (!row.created) {
            EXPECT_EQ(answers[0].problem, row.problem) << row.what;
        }
        // A refusal goes to the caller's callback alone, never also as a notice.
        EXPECT_TRUE(f.events.notices.empty()) << row.what;
    }
}

TEST(CreateClass, AnAnswerAfterTheClientIsGoneIsDropped)
{
    ClientFixture f;
    int answers = 0;
    f.client->createClass("3年2組", [&](const CreateAnswer&) { ++answers; });
    // The transport outlives the client and still holds its callback, so the answer below runs
    // that callback with the client already destroyed.
    f.client.reset();
    f.transport.answer(answerOf(201, api::toJson(Created)));
    EXPECT_EQ(answers, 0);
}

// The event stream finding no class: the device leaves it once, with what waited for it.
TEST(ClassNotFound, TheStreamsClassGoneLeavesItOnceAndDropsItsResults)
{
    ClientFixture f;
    f.client->classNotFound();
    EXPECT_TRUE(f.events.notices.empty()) << "in no class, nothing to leave";

    f.joined("AB1100");
    f.client->postResult(0, 30, "みな");
    f.client->classNotFound();
    EXPECT_FALSE(f.client->classCode());
    EXPECT_TRUE(f.outbox.stored.empty());
    EXPECT_EQ(f.events.left, 1);
    EXPECT_EQ(f.events.notices, std::vector<ClassNotice>{ClassNotice::ClassGone});
    // The device is in no class by now, so a repeat must not count as leaving again.
    f.client->classNotFound();
    EXPECT_EQ(f.events.left, 1);
}

}  // namespace
}  // namespace qelvo::classlist
