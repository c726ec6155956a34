// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The side windows' policy: what a front end's host is asked for each sequence of openings and
// closings, and when the main window hears that a result window has closed.

#include "screens/side_window_policy.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace qelvo {
namespace {

// Replays a scripted row of events on a fresh policy whose host does nothing but write each
// request down as a short text, then compares the texts and a count of callback runs with what the
// row expects. No window exists, so a ranking window that closes of itself is played by the script
// calling rankingClosed. The whole lists are compared, so a request too many, one missing or two
// swapped fail a row just as a wrong one does.
class RecordingHost : public SideWindowHost {
public:
    void makeHelpWindow() override { calls.push_back("make help"); }
    void showHelpWindow() override { calls.push_back("show help"); }
    void hideHelpWindow() override { calls.push_back("hide help"); }
    void openRankingWindow(const RankingView& view, bool modal) override
    {
        // The texts are matched exactly by the rows below: format 1, score 0, viewing and not
        // modal gives "open 1 0 viewing"; format 0, score 27 and modal gives "open modal 0 27".
        calls.push_back((modal ? "open modal " : "open ") + std::to_string(view.format) + " " +
                        std::to_string(view.score) + (view.viewOnly ? " viewing" : ""));
    }
    void raiseRankingWindow() override { calls.push_back("raise ranking"); }
    void discardRankingWindow() override { calls.push_back("discard ranking"); }

    std::vector<std::string> calls;
};

enum class Event {
    Help,
    List,         // the list of format 1 for viewing
    Result,       // the result 27 of format 0
    RankingLeft,  // the ranking window closes of itself
    CloseAll,
};

struct PolicyCase {
    const char* what;
    std::vector<Event> events;
    std::vector<std::string> asked;
    int resultsClosed;  // calls of showResult's `closed`
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PolicyCase; without it a failing row is printed as raw bytes.
void PrintTo(const PolicyCase& c, std::ostream* out)
{
    *out << c.what;
}

class SideWindowPolicyTest : public ::testing::TestWithParam<PolicyCase> {};

TEST_P(SideWindowPolicyTest, AsksTheHostForWhatTheEventsCallFor)
{
    const PolicyCase& c = GetParam();
    RecordingHost host;
    SideWindowPolicy policy(host);
    // Shared by the callbacks of all results in a row, so a callback run twice shows as 2 and not
    // as a plain "was called".
    int resultsClosed = 0;
    for (const Event event : c.events) {
        switch (event) {
        case Event::Help:
            policy.showHelp();
            break;
        case Event::List:
            policy.showList(1);
            break;
        case Event::Result:
            policy.showResult(RankingView{0, 27, false}, [&resultsClosed] { ++resultsClosed; });
            break;
        case Event::RankingLeft:
            policy.rankingClosed();
            break;
        case Event::CloseAll:
            policy.closeAll();
            break;
        }
    }
    EXPECT_EQ(host.calls, c.asked);
    EXPECT_EQ(resultsClosed, c.resultsClosed);
}

using enum Event;

// In {List, Result} the discard has to come before the modal opening, and the count stays 0
// because the row ends with the result window still open. CloseAll also leaves it at 0: a window
// the policy discards is not one the player left, and a rankingClosed arriving afterwards changes
// nothing.
INSTANTIATE_TEST_SUITE_P(
    Sequences, SideWindowPolicyTest,
    ::testing::Values(
        PolicyCase{"help is made once, then only shown",
                   {Help, Help},
                   {"make help", "show help", "show help"},
                   0},
        PolicyCase{"a list open for viewing is only raised",
                   {List, List},
                   {"open 1 0 viewing", "raise ranking"},
                   0},
        PolicyCase{"a list left is made afresh at the next opening",
                   {List, RankingLeft, List},
                   {"open 1 0 viewing", "open 1 0 viewing"},
                   0},
        PolicyCase{"a result closes the list open for viewing first and blocks the program",
                   {List, Result},
                   {"open 1 0 viewing", "discard ranking", "open modal 0 27"},
                   0},
        PolicyCase{"a result window left tells the main window once",
                   {Result, RankingLeft, RankingLeft},
                   {"open modal 0 27"},
                   1},
        PolicyCase{"a list viewed after a result tells nothing when it closes",
                   {Result, RankingLeft, List, RankingLeft},
                   {"open modal 0 27", "open 1 0 viewing"},
                   1},
        PolicyCase{"program end closes everything and nothing follows",
                   {Help, Result, CloseAll, RankingLeft},
                   {"make help", "show help", "open modal 0 27", "hide help", "discard ranking"},
                   0},
        PolicyCase{"program end hides no help never made and discards no closed list",
                   {List, RankingLeft, CloseAll},
                   {"open 1 0 viewing"},
                   0}));

}  // namespace
}  // namespace qelvo
