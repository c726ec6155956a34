// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "screens/projector_screen.h"

#include "screens/projector_texts.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace qelvo {
namespace {

namespace texts = projector_texts;
using class_api::ClassState;

// The join address is this page's address plus the class code, while the API and QR paths stay
// relative to it.
constexpr std::string_view Site = "http://127.0.0.1:8090/";

// 3年2組 with three results in format 0 and none in format 1.
ClassState threeResults()
{
    ClassState state;
    state.name = "3年2組";
    // Format 0 has a named result, a nameless one and empty places below them, so the tests can
    // tell a missing name from a missing result.
    state.lists[0][0] = {"あおき", 40};
    state.lists[0][1] = {"", 31};
    state.lists[0][2] = {"たなか", 25};
    return state;
}

// Supplies both things the teacher's controls need, a known key and an arrived state, so a test
// can go straight to ask.
ProjectorScreen teacherScreen(const ClassState& state = threeResults())
{
    ProjectorScreen screen(Site, "7KQ2MX");
    screen.teacherKnown(true);
    screen.stateArrived(state);
    return screen;
}

TEST(ProjectorScreenAddress, TheCodeAndTheAddressesComeFromThePageAddress)
{
    struct Case {
        std::string_view page, typed;
        std::string code, join, events, qr;
    };
    const Case cases[] = {
        {Site, "7KQ2MX", "7KQ2MX", "http://127.0.0.1:8090/?class=7KQ2MX",
         "api/classes/7KQ2MX/events", "api/classes/7KQ2MX/qr.svg"},
        // Read as typed: small letters, O for 0 and I or L for 1.
        {Site, "7kq2mo", "7KQ2M0", "http://127.0.0.1:8090/?class=7KQ2M0",
         "api/classes/7KQ2M0/events", "api/classes/7KQ2M0/qr.svg"},
        {"https://school.example/games/qelvo/index.html", "ab1il0", "AB1110",
         "https://school.example/games/qelvo/?class=AB1110", "api/classes/AB1110/events",
         "api/classes/AB1110/qr.svg"},
        {"https://school.example/games/qelvo/", "AB1110", "AB1110",
         "https://school.example/games/qelvo/?class=AB1110", "api/classes/AB1110/events",
         "api/classes/AB1110/qr.svg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.page) + " " + std::string(c.typed));
        const ProjectorScreen screen(c.page, c.typed);
        // Must stop the test here, as the next line dereferences the optional.
        ASSERT_TRUE(screen.code());
        EXPECT_EQ(c.code, *screen.code());
        EXPECT_EQ("api/classes/" + c.code, screen.classPath());
        EXPECT_EQ(c.events, screen.eventsPath());
        // No state has arrived yet, so the code, the addresses and the board are all there from
        // the constructor's two arguments alone.
        const ProjectorView view = screen.view();
        EXPECT_EQ(c.code, view.code);
        EXPECT_EQ(c.join, view.joinAddress);
        EXPECT_EQ(c.qr, view.qrPath);
        EXPECT_TRUE(view.boardShown);
    }
}

TEST(ProjectorScreenAddress, AnAddressWithoutACodeSaysSoAndShowsNoBoard)
{
    // Nothing typed, one character short, one too many, six characters with unusable ones among
    // them, and a space inside, which is not skipped.
    for (const std::string_view typed : {"", "7KQ2M", "7KQ2MXX", "7KQ2U!", "7KQ 2MX"}) {
        SCOPED_TRACE(typed);
        ProjectorScreen screen(Site, typed);
        EXPECT_FALSE(screen.code());
        EXPECT_EQ("", screen.classPath());
        EXPECT_EQ("", screen.eventsPath());
        // A state that arrives anyway must not bring up the board: without a code the screen stays
        // at CodeUnreadable.
        screen.stateArrived(threeResults());
        const ProjectorView view = screen.view();
        EXPECT_EQ(ProjectorLink::CodeUnreadable, view.link);
        EXPECT_EQ(texts::CodeUnreadable, view.status);
        EXPECT_FALSE(view.boardShown);
        EXPECT_EQ("", view.joinAddress);
        EXPECT_EQ("", view.qrPath);
    }
}

TEST(ProjectorScreenLink, WhatTheStreamBroughtDecidesTheStateLine)
{
    using Step = std::function<void(ProjectorScreen&)>;
    // The three things the stream can report. The cases string them together, because the
    // resulting link depends on their order and not just on the last one.
    const Step state = [](ProjectorScreen& s) { s.stateArrived(threeResults()); };
    const Step lost = [](ProjectorScreen& s) { s.lost(); };
    const Step gone = [](ProjectorScreen& s) { s.notFound(); };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        ProjectorLink link;
        std::string_view status;
        bool boardShown;
        std::string className;
    };
    // What notFound means depends on whether a state ever arrived: before one the code was never
    // known (NoSuchClass), after one the class has ended (Closed). A loss in between does not
    // change that. Closed is final, so a later state or loss leaves it as it is, and the class's
    // name is kept for display.
    const Case cases[] = {
        {"nothing yet", {}, ProjectorLink::Connecting, texts::Connecting, true, ""},
        {"the first event", {state}, ProjectorLink::Live, "", true, "3年2組"},
        {"lost after an event keeps the board",
         {state, lost},
         ProjectorLink::Lost,
         texts::Lost,
         true,
         "3年2組"},
        {"lost before any event", {lost}, ProjectorLink::Lost, texts::Lost, true, ""},
        {"back after a loss", {state, lost, state}, ProjectorLink::Live, "", true, "3年2組"},
        {"an unknown code", {gone}, ProjectorLink::NoSuchClass, texts::NoSuchClass, false, ""},
        {"unknown after a failed first try",
         {lost, gone},
         ProjectorLink::NoSuchClass,
         texts::NoSuchClass,
         false,
         ""},
        {"a class that went",
         {state, gone},
         ProjectorLink::Closed,
         texts::ClassClosed,
         false,
         "3年2組"},
        {"gone after a loss",
         {state, lost, gone},
         ProjectorLink::Closed,
         texts::ClassClosed,
         false,
         "3年2組"},
        {"a late event of a gone class",
         {state, gone, state},
         ProjectorLink::Closed,
         texts::ClassClosed,
         false,
         "3年2組"},
        {"a loss after it went",
         {state, gone, lost},
         ProjectorLink::Closed,
         texts::ClassClosed,
         false,
         "3年2組"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProjectorScreen screen(Site, "7KQ2MX");
        for (const Step& step : c.steps) {
            step(screen);
        }
        const ProjectorView view = screen.view();
        EXPECT_EQ(c.link, view.link);
        EXPECT_EQ(c.status, view.status);
        EXPECT_EQ(c.boardShown, view.boardShown);
        EXPECT_EQ(c.className, view.className);
    }
}

TEST(ProjectorScreenBoard, BothFormatsShowFiveRowsWithEmptyPlacesEmpty)
{
    ProjectorScreen screen(Site, "7KQ2MX");
    screen.stateArrived(threeResults());
    const ProjectorView view = screen.view();
    EXPECT_EQ("(x+a)(x+b)", view.lists[0].heading);
    EXPECT_EQ("すべて", view.lists[1].heading);
    struct Row {
        std::string rank, name, score;
        bool filled;
    };
    // Empty places still show their rank. The filled flag, not the name, marks a result: second
    // place has no name but a score of 31, and counts as filled.
    const Row format0[] = {{"1", "あおき", "40", true},
                           {"2", "", "31", true},  // a result saved without a name
                           {"3", "たなか", "25", true},
                           {"4", "", "", false},
                           {"5", "", "", false}};
    // Rows are indexed from 0 but shown and labelled from 1, so index 2 is the row ranked 3.
    for (int rank = 0; rank < BestFiveSize; ++rank) {
        SCOPED_TRACE(rank + 1);
        const ProjectorRow& shown = view.lists[0].rows[rank];
        EXPECT_EQ(format0[rank].rank, shown.rank);
        EXPECT_EQ(format0[rank].name, shown.name);
        EXPECT_EQ(format0[rank].score, shown.score);
        EXPECT_EQ(format0[rank].filled, shown.filled);
        EXPECT_FALSE(shown.removable);  // no teacher here
        // The label is made for each row, empty or not removable, so it can be checked here
        // without a teacher.
        EXPECT_EQ("「(x+a)(x+b)」の" + format0[rank].rank + "位を消す", shown.removeLabel);
        const ProjectorRow& other = view.lists[1].rows[rank];
        EXPECT_EQ("「すべて」の" + std::to_string(rank + 1) + "位を消す", other.removeLabel);
        EXPECT_EQ(std::to_string(rank + 1), other.rank);
        EXPECT_FALSE(other.filled);
        EXPECT_EQ("", other.score);
    }
}

TEST(ProjectorScreenTeacher, ControlsShowOnlyWithAKeyAndAState)
{
    struct Case {
        const char* what;
        bool key;
        bool state;
        bool gone;
        bool controls;
    };
    // Neither the key nor the state is enough alone, and a class that went takes the controls away
    // again even though both were there.
    const Case cases[] = {
        {"no key", false, true, false, false},
        {"a key, no state yet", true, false, false, false},
        {"a key and a state", true, true, false, true},
        {"a key, the class gone", true, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProjectorScreen screen(Site, "7KQ2MX");
        screen.teacherKnown(c.key);
        if (c.state)
            screen.stateArrived(threeResults());
        if (c.gone)
            screen.notFound();
        const ProjectorView view = screen.view();
        EXPECT_EQ(c.controls, view.controlsShown);
        // A row is removable only if it is filled as well, so with controls shown format 0 has
        // three such rows and format 1 none.
        for (int format = 0; format < UsedFormatCount; ++format) {
            for (const ProjectorRow& row : view.lists[format].rows) {
                EXPECT_EQ(c.controls && row.filled, row.removable);
            }
        }
        // The screen refuses to ask when the controls are hidden, so hiding them is not left to
        // the front end alone.
        for (const auto control : {TeacherControl::ClearLists, TeacherControl::CloseClass}) {
            EXPECT_EQ(c.controls, screen.ask(control).has_value());
        }
        // First place of format 0 is filled whenever a state has arrived, so only the key and the
        // class's end can make this refuse.
        EXPECT_EQ(c.controls, screen.ask(TeacherControl::RemoveEntry, 0, 1).has_value());
    }
}

TEST(ProjectorScreenTeacher, EachControlNamesWhatGoesAndMakesItsRequest)
{
    struct Case {
        TeacherControl control;
        int format, rank;
        std::string question;
        TeacherRequest request;
    };
    // Ranks count from 1 both in the question and in the path: rank 2 of format 0 gives
    // results/0/2. The nameless result is asked about as （名前なし）, so the teacher still reads which
    // score goes. Clearing and closing have no place, hence their zeros.
    const Case cases[] = {
        {TeacherControl::ClearLists,
         0,
         0,
         "「(x+a)(x+b)」と「すべて」の成績を、全部消します。\nよろしいですか？",
         {"POST", "api/classes/7KQ2MX/clear"}},
        {TeacherControl::RemoveEntry,
         0,
         1,
         "「(x+a)(x+b)」の1位、あおき（40点）を消します。\nよろしいですか？",
         {"DELETE", "api/classes/7KQ2MX/results/0/1"}},
        {TeacherControl::RemoveEntry,
         0,
         2,
         "「(x+a)(x+b)」の2位、（名前なし）（31点）を消します。\nよろしいですか？",
         {"DELETE", "api/classes/7KQ2MX/results/0/2"}},
        {TeacherControl::RemoveEntry,
         1,
         5,
         "「すべて」の5位、さとう（8点）を消します。\nよろしいですか？",
         {"DELETE", "api/classes/7KQ2MX/results/1/5"}},
        {TeacherControl::CloseClass,
         0,
         0,
         "クラス「3年2組」を閉じます。\n成績はすべて消え、このコードでは入れなくなります。\nよろし"
         "いですか？",
         {"DELETE", "api/classes/7KQ2MX"}},
    };
    ClassState state = threeResults();
    // Fills all of format 1 so that rank 5, the last valid place, can be removed.
    state.lists[1] = {{{"い", 30}, {"ろ", 20}, {"は", 15}, {"に", 10}, {"さとう", 8}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.question);
        ProjectorScreen screen = teacherScreen(state);
        EXPECT_EQ(c.question, screen.ask(c.control, c.format, c.rank).value_or("<none>"));
        // A request exists only after ask has put its question and the teacher confirmed it; ask
        // by itself sends nothing.
        const TeacherStep step = screen.confirmed();
        EXPECT_EQ(c.request, step.request.value_or(TeacherRequest{}));
        EXPECT_EQ("", step.notice);
        // One confirmation, one request.
        EXPECT_FALSE(screen.confirmed().request);
    }
}

TEST(ProjectorScreenTeacher, OnlyAFilledPlaceCanBeRemoved)
{
    ProjectorScreen screen = teacherScreen();
    // The first two are empty places under the three results, and the third is in a format with
    // none. The rest are out of range: ranks run from 1 to 5 and formats from 0 to 1, and a bad
    // value must be refused before it is used as an index.
    const std::pair<int, int> places[] = {{0, 4}, {0, 5}, {1, 1}, {0, 0}, {0, 6}, {2, 1}, {-1, 1}};
    for (const auto& [format, rank] : places) {
        SCOPED_TRACE(std::to_string(format) + "/" + std::to_string(rank));
        EXPECT_FALSE(screen.ask(TeacherControl::RemoveEntry, format, rank));
        // A refused question must leave nothing waiting to be confirmed.
        EXPECT_FALSE(screen.confirmed().request);
    }
}

// A removal names an entry but the server removes a place: when a result lands above it while
// the teacher reads the question, the place holds someone else, who must stay.
TEST(ProjectorScreenTeacher, ARemovalIsNotSentWhenItsPlaceChangedMeanwhile)
{
    struct Case {
        const char* what;
        std::function<void(ClassState&)> change;
        bool sent;
    };
    // The question was about rank 3 of format 0, たなか with 25. The removal goes out only if that
    // place still holds the same name and score: pushed down, it would hold the nameless 31, and a
    // new name with the same 25 counts as a change too. Other formats do not matter.
    const Case cases[] = {
        {"nothing changed", [](ClassState&) {}, true},
        {"the other format changed",
         [](ClassState& s) {
             s.lists[1][0] = {"え", 9};
         },
         true},
        {"a better result pushed it down",
         [](ClassState& s) {
             s.lists[0] = {{{"かとう", 45}, {"あおき", 40}, {"", 31}, {"たなか", 25}, {}}};
         },
         false},
        {"the same score, another name", [](ClassState& s) { s.lists[0][2].name = "たなべ"; },
         false},
        {"cleared", [](ClassState& s) { s.lists[0] = {}; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProjectorScreen screen = teacherScreen();
        ASSERT_TRUE(screen.ask(TeacherControl::RemoveEntry, 0, 3));
        ClassState changed = threeResults();
        c.change(changed);
        // Arrives between the question and the confirmation, as it would from the stream while the
        // teacher is reading.
        screen.stateArrived(changed);
        const TeacherStep step = screen.confirmed();
        EXPECT_EQ(c.sent, step.request.has_value());
        // An unsent removal is explained to the teacher, and one that is sent gives no notice at
        // this step.
        EXPECT_EQ(c.sent ? "" : texts::ListChanged, step.notice);
    }
}

TEST(ProjectorScreenTeacher, NothingIsSentForAClassThatWentWhileAsking)
{
    ProjectorScreen screen = teacherScreen();
    ASSERT_TRUE(screen.ask(TeacherControl::ClearLists));
    // Going away drops the question already asked, so a confirmation that comes late finds nothing
    // to send.
    screen.notFound();
    EXPECT_FALSE(screen.confirmed().request);
}

TEST(ProjectorScreenTeacher, TheAnswerDecidesWhatTheTeacherIsTold)
{
    struct Case {
        TeacherControl control;
        int status;
        // Empty means the teacher is told nothing, because the link or the next state shows the
        // outcome.
        std::optional<std::string_view> notice;
        ProjectorLink link;
    };
    // A 404 depends on what was asked: for a removal the entry is gone and the class stays Live,
    // for clearing or closing the class itself is gone. A closing that succeeds sets Closed at
    // once, without waiting for the stream. A refused key leaves the link alone, and the remaining
    // statuses, 0 among them, count as not done.
    const Case cases[] = {
        {TeacherControl::ClearLists, 204, std::nullopt, ProjectorLink::Live},
        {TeacherControl::RemoveEntry, 204, std::nullopt, ProjectorLink::Live},
        {TeacherControl::CloseClass, 204, std::nullopt, ProjectorLink::Closed},
        {TeacherControl::ClearLists, 403, texts::KeyRefused, ProjectorLink::Live},
        {TeacherControl::RemoveEntry, 403, texts::KeyRefused, ProjectorLink::Live},
        {TeacherControl::CloseClass, 403, texts::KeyRefused, ProjectorLink::Live},
        {TeacherControl::RemoveEntry, 404, texts::EntryGone, ProjectorLink::Live},
        {TeacherControl::ClearLists, 404, std::nullopt, ProjectorLink::Closed},
        {TeacherControl::CloseClass, 404, std::nullopt, ProjectorLink::Closed},
        {TeacherControl::ClearLists, 0, texts::NotDone, ProjectorLink::Live},
        {TeacherControl::CloseClass, 503, texts::NotDone, ProjectorLink::Live},
        {TeacherControl::RemoveEntry, 429, texts::NotDone, ProjectorLink::Live},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.control)) + " " + std::to_string(c.status));
        ProjectorScreen screen = teacherScreen();
        // The steps have to run in this order: ask, confirmed, then answered with the status.
        // Place 1 of format 0 is filled, which the removal needs, and the other controls accept
        // the same arguments.
        ASSERT_TRUE(screen.ask(c.control, 0, 1));
        ASSERT_TRUE(screen.confirmed().request);
        EXPECT_EQ(c.notice, screen.answered(c.status));
        EXPECT_EQ(c.link, screen.view().link);
        // A second answer for the same request tells nothing.
        EXPECT_EQ(std::nullopt, screen.answered(c.status));
    }
}

TEST(ProjectorScreenTeacher, AKeyIsWhatTheServerMakes)
{
    struct Case {
        std::string_view key;
        bool accepted;
    };
    // A key has exactly 22 characters out of letters, digits, - and _. One more or one fewer is
    // refused, and so is a foreign character such as =, + or a line break at the end, which is not
    // trimmed.
    const Case cases[] = {
        {"AAAAAAAAAAAAAAAAAAAAAA", true},    {"aZ09-_aZ09-_aZ09-_aZ09", true}, {"", false},
        {"AAAAAAAAAAAAAAAAAAAAA", false},    // 21
        {"AAAAAAAAAAAAAAAAAAAAAAA", false},  // 23
        {"AAAAAAAAAAAAAAAAAAAAA=", false},   // padded
        {"AAAAAAAAAAAAAAAAAAAAA+", false},   // base64, not base64url
        {"AAAAAAAAAAAAAAAAAAAA\r\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(c.accepted, isTeacherKey(c.key));
    }
}

}  // namespace
}  // namespace qelvo
