// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The projector view's screen model for the page: the page hands it what the class's event
// stream and the teacher's requests brought and draws the JSON it returns. Conversion only;
// the rules are ProjectorScreen's.

#include "screens/projector_screen.h"
#include "screens/projector_texts.h"
#include "server/api/class_api.h"
#include "shared/json_text.h"

#include <emscripten/bind.h>

#include <optional>
#include <string>

namespace qelvo::web {
namespace {

namespace texts = projector_texts;

// The match is exact and case-sensitive: "clear" gives ClearLists, "Clear" gives nullopt, which
// ask() turns into an empty text without troubling the screen.
std::optional<TeacherControl> controlNamed(const std::string& name)
{
    if (name == "clear")
        return TeacherControl::ClearLists;
    if (name == "remove")
        return TeacherControl::RemoveEntry;
    if (name == "close")
        return TeacherControl::CloseClass;
    return std::nullopt;
}

// These words are what the page receives as `link`, so changing one changes the page's contract.
// Two differ from their enumerators: NoSuchClass is sent as "unknown" and CodeUnreadable as
// "unreadable". The switch has no default, which lets a compiler warn when a new link state lacks
// a word; the final return serves only a value outside the cases.
const char* linkName(ProjectorLink link)
{
    switch (link) {
    case ProjectorLink::Connecting:
        return "connecting";
    case ProjectorLink::Live:
        return "live";
    case ProjectorLink::Lost:
        return "lost";
    case ProjectorLink::NoSuchClass:
        return "unknown";
    case ProjectorLink::Closed:
        return "closed";
    case ProjectorLink::CodeUnreadable:
        return "unreadable";
    }
    return "";
}

std::string listJson(const ProjectorList& list)
{
    JsonArray rows;
    for (const ProjectorRow& row : list.rows) {
        // Each row is already serialized, so it is added raw rather than as quoted text. Rank and
        // score travel as text, in the form the screen model gave them.
        rows.raw(JsonObject()
                     .text("rank", row.rank)
                     .text("name", row.name)
                     .text("score", row.score)
                     .flag("filled", row.filled)
                     .flag("removable", row.removable)
                     .text("removeLabel", row.removeLabel)
                     .str());
    }
    return JsonObject().text("heading", list.heading).raw("rows", rows.str()).str();
}

// The whole view is serialized at each call and nothing is kept between calls, so the page needs
// to call view() again after an event to see its effect.
std::string viewJson(const ProjectorView& view)
{
    JsonArray lists;
    for (const ProjectorList& list : view.lists) {
        lists.raw(listJson(list));
    }
    return JsonObject()
        .text("link", linkName(view.link))
        .text("status", view.status)
        .flag("boardShown", view.boardShown)
        .flag("controlsShown", view.controlsShown)
        .text("code", view.code)
        .text("joinAddress", view.joinAddress)
        .text("qrPath", view.qrPath)
        .text("className", view.className)
        .raw("lists", lists.str())
        .str();
}

// The fixed texts of the view, by the role the page gives each.
std::string projectorTextsBinding()
{
    return JsonObject()
        .text("title", texts::PageTitle)
        .text("codeLabel", texts::CodeLabel)
        .text("joinHint", texts::JoinHint)
        .text("qrDescription", texts::QrDescription)
        .text("rankHeading", texts::RankHeading)
        .text("nameHeading", texts::NameHeading)
        .text("scoreHeading", texts::ScoreHeading)
        .text("clear", texts::ClearCaption)
        .text("close", texts::CloseCaption)
        .text("remove", texts::RemoveCaption)
        .text("confirmTitle", texts::ConfirmTitle)
        .str();
}

bool isTeacherKeyBinding(const std::string& key)
{
    return isTeacherKey(key);
}

// One projector page's state, held in screen_. Strings, numbers and flags are all that cross to
// the page: a missing value becomes "" and larger results become JSON. A teacher's action runs
// ask(), confirmed(), then answered() with the status of the request; confirmed() takes no
// argument, so the control it confirms is the one screen_ remembers.
class ProjectorSession {
public:
    ProjectorSession(const std::string& pageAddress, const std::string& typedCode)
        : screen_(pageAddress, typedCode)
    {
    }

    std::string code() const { return screen_.code().value_or(""); }
    std::string classPath() const { return screen_.classPath(); }
    std::string eventsPath() const { return screen_.eventsPath(); }
    void teacherKnown(bool known) { screen_.teacherKnown(known); }
    void lost() { screen_.lost(); }
    void notFound() { screen_.notFound(); }
    std::string view() const { return viewJson(screen_.view()); }

    // An event's data, or a GET's body; anything but the server's answer counts as a break.
    void stateArrived(const std::string& body)
    {
        // A body that does not read as a class state takes the same path as a dropped connection,
        // so the page can pass on whatever it received without checking it first.
        if (const auto state = class_api::readClassState(body)) {
            screen_.stateArrived(*state);
        } else {
            screen_.lost();
        }
    }

    // The confirmation's text, or "" when that control does nothing now.
    std::string ask(const std::string& control, int format, int rank)
    {
        const auto known = controlNamed(control);
        // Two cases give "": a control name not known here, and a known control for which the
        // screen has nothing to confirm. For ask("remove", 0, 3) the name becomes RemoveEntry, and
        // 0 and 3 go to the screen unchanged.
        return known ? screen_.ask(*known, format, rank).value_or("") : "";
    }

    // {"request": {"method", "path"} or null, "notice"}
    std::string confirmed()
    {
        // Nothing is sent from here: the page gets the method and path and makes the request
        // itself. Without a request the literal null is inserted raw, so the page reads a JSON
        // null rather than the word in quotes; the notice is included either way.
        const TeacherStep step = screen_.confirmed();
        const std::string request = step.request ? JsonObject()
                                                       .text("method", step.request->method)
                                                       .text("path", step.request->path)
                                                       .str()
                                                 : "null";
        return JsonObject().raw("request", request).text("notice", step.notice).str();
    }

    std::string answered(int status) { return screen_.answered(status).value_or(""); }

private:
    ProjectorScreen screen_;
};

}  // namespace

// Registration runs when the module starts, before the page can call it. The quoted names are the
// page's interface and are independent of the C++ ones: the page constructs "ProjectorScreen" and
// gets a ProjectorSession. Such an object lives in the module's memory until the page calls
// delete() on it.
EMSCRIPTEN_BINDINGS(qelvo_projector)
{
    emscripten::function("projectorTexts", &projectorTextsBinding);
    emscripten::function("isTeacherKey", &isTeacherKeyBinding);
    emscripten::class_<ProjectorSession>("ProjectorScreen")
        .constructor<const std::string&, const std::string&>()
        .function("code", &ProjectorSession::code)
        .function("classPath", &ProjectorSession::classPath)
        .function("eventsPath", &ProjectorSession::eventsPath)
        .function("teacherKnown", &ProjectorSession::teacherKnown)
        .function("stateArrived", &ProjectorSession::stateArrived)
        .function("lost", &ProjectorSession::lost)
        .function("notFound", &ProjectorSession::notFound)
        .function("view", &ProjectorSession::view)
        .function("ask", &ProjectorSession::ask)
        .function("confirmed", &ProjectorSession::confirmed)
        .function("answered", &ProjectorSession::answered);
}

}  // namespace qelvo::web
