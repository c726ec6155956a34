// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The projector view of a class: what the room sees (the code, the join address, the class's
// best five of each format) and the teacher's controls. The page tells it what the class's
// event stream brought and what each request answered; it says what to draw, which request a
// confirmed control makes and what the teacher is told.

#include "ranking/rank_table.h"
#include "server/api/class_api.h"
#include "shared/run_values.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace qelvo {

enum class ProjectorLink {
    Connecting,      // no state yet
    Live,            // the stream brought the class's state
    Lost,            // the stream broke; the last state stays on the board
    NoSuchClass,     // the server never knew this code
    Closed,          // the class was there and is gone (closed or expired)
    CodeUnreadable,  // the address holds no class code
};

enum class TeacherControl { ClearLists, RemoveEntry, CloseClass };

struct ProjectorRow {
    std::string rank;
    std::string name;
    std::string score;  // empty for an empty place
    bool filled = false;
    bool removable = false;   // the teacher's control for this entry shows
    std::string removeLabel;  // that control's name for a screen reader, which says the place
};

struct ProjectorList {
    std::string heading;  // the format's name
    std::array<ProjectorRow, BestFiveSize> rows;
};

struct ProjectorView {
    ProjectorLink link = ProjectorLink::Connecting;
    std::string status;  // empty while live
    bool boardShown = false;
    bool controlsShown = false;
    std::string code;
    std::string joinAddress;
    std::string qrPath;
    std::string className;
    std::array<ProjectorList, UsedFormatCount> lists;
};

// A request relative to the page's own address, sent with the teacher's key.
struct TeacherRequest {
    std::string method;
    std::string path;

    friend bool operator==(const TeacherRequest&, const TeacherRequest&) = default;
};

// What a confirmed control comes to: a request to send, or (when the list moved under the
// question) a notice in its place.
struct TeacherStep {
    std::optional<TeacherRequest> request;
    std::string notice;
};

// A teacher key as the server makes them: 128 bits in base64url without padding.
bool isTeacherKey(std::string_view key);

class ProjectorScreen {
public:
    // `pageAddress` is the page's address without query or fragment; `typedCode` the class
    // code its query holds, read as a person would type it.
    ProjectorScreen(std::string_view pageAddress, std::string_view typedCode);

    // The code as the server keeps it, or nothing when the address holds none.
    const std::optional<std::string>& code() const { return code_; }
    // The class's address in the API and its event stream, relative to the page; empty
    // without a code.
    std::string classPath() const;
    std::string eventsPath() const;

    void teacherKnown(bool known) { teacher_ = known; }
    void stateArrived(const class_api::ClassState& state);
    void lost();
    // The server answered 404 for the class.
    void notFound();

    ProjectorView view() const;

    // The confirmation a teacher's control asks, naming what goes; nothing when that control is
    // not shown (no key, an empty row, the class gone). The question stays open until confirmed.
    std::optional<std::string> ask(TeacherControl control, int format = 0, int rank = 0);
    TeacherStep confirmed();
    // The status the confirmed request was answered with (0: no answer at all); what the
    // teacher must be told, or nothing.
    std::optional<std::string> answered(int status);

private:
    struct Question {
        TeacherControl control;
        int format = 0;
        int rank = 0;
        class_api::ListedResult entry;  // the entry named, for a removal
    };

    bool classMayExist() const;
    const class_api::ListedResult* entryAt(int format, int rank) const;
    std::string confirmationText(const Question& question) const;
    TeacherRequest requestFor(const Question& question) const;

    std::optional<std::string> code_;
    std::string joinAddress_;
    ProjectorLink link_;
    std::optional<class_api::ClassState> state_;
    bool teacher_ = false;
    std::optional<Question> asked_;
    std::optional<TeacherControl> sent_;
};

}  // namespace qelvo
