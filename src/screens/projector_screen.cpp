// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "screens/projector_screen.h"

#include "screens/projector_texts.h"
#include "shared/texts.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace qelvo {
namespace {

namespace texts = projector_texts;

// Turns stream events, request answers and the teacher's choices into one link state, and derives
// from it what to draw and which request to send. The stream sets the link and the last class
// state, and view() builds the whole picture afresh from them. A teacher's control passes through
// ask(), confirmed() and answered() in that order; each step takes what the one before left
// pending, so a step out of turn yields nothing. Once the link is NoSuchClass, Closed or
// CodeUnreadable, no later event changes it.
constexpr std::size_t TeacherKeyLength = 22;  // 128 bits, 6 a character

bool isBase64UrlCharacter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_';
}

// The site's own address: the page's folder, where the class's join address points as well.
std::string siteFolder(std::string_view pageAddress)
{
    // The slash is kept so that a query can follow directly: "a/b/board.html" gives "a/b/". An
    // address without a slash is used whole.
    const std::size_t slash = pageAddress.rfind('/');
    return std::string(slash == std::string_view::npos ? pageAddress
                                                       : pageAddress.substr(0, slash + 1));
}

std::string quoted(std::string_view text)
{
    return "「" + std::string(text) + "」";
}

std::string formatHeading(int format)
{
    return std::string(formatName(static_cast<QuestionFormat>(format)));
}

}  // namespace

// Checks form only, length and alphabet; a well-formed key can still be refused by the server with
// 403. 21 characters would carry just 126 bits, hence 22.
bool isTeacherKey(std::string_view key)
{
    return key.size() == TeacherKeyLength &&
           std::all_of(key.begin(), key.end(), isBase64UrlCharacter);
}

// code_ is declared before link_ in the class, so it is already set when link_ is chosen from it.
ProjectorScreen::ProjectorScreen(std::string_view pageAddress, std::string_view typedCode)
    : code_(class_api::readClassCode(typedCode)),
      link_(code_ ? ProjectorLink::Connecting : ProjectorLink::CodeUnreadable)
{
    if (code_) {
        joinAddress_ = siteFolder(pageAddress) + "?class=" + *code_;
    }
}

std::string ProjectorScreen::classPath() const
{
    return code_ ? "api/classes/" + *code_ : "";
}

std::string ProjectorScreen::eventsPath() const
{
    // Without the guard an unreadable code would give "/events" instead of an empty path.
    return code_ ? classPath() + "/events" : "";
}

void ProjectorScreen::stateArrived(const class_api::ClassState& state)
{
    if (!classMayExist()) {
        return;  // a late event of a class already told gone changes nothing
    }
    // Each event replaces the whole state, and it also brings a Lost link back to Live.
    state_ = state;
    link_ = ProjectorLink::Live;
}

void ProjectorScreen::lost()
{
    if (classMayExist()) {
        link_ = ProjectorLink::Lost;
    }
}

void ProjectorScreen::notFound()
{
    if (classMayExist()) {
        // Whether a state ever arrived tells a class that ended from a code that never worked.
        link_ = state_ ? ProjectorLink::Closed : ProjectorLink::NoSuchClass;
        // An open question falls with the class, so a late confirmation sends nothing.
        asked_.reset();
    }
}

// Lost counts as well, so a broken stream keeps the board and the teacher's controls in place.
bool ProjectorScreen::classMayExist() const
{
    return link_ == ProjectorLink::Connecting || link_ == ProjectorLink::Live ||
           link_ == ProjectorLink::Lost;
}

// Ranks count from 1 and list places from 0; a score of 0 marks an empty place. The pointer leads
// into state_, so it must not be kept across stateArrived().
const class_api::ListedResult* ProjectorScreen::entryAt(int format, int rank) const
{
    if (!state_ || format < 0 || format >= UsedFormatCount || rank < 1 || rank > BestFiveSize) {
        return nullptr;
    }
    const auto& entry =
        state_->lists[static_cast<std::size_t>(format)][static_cast<std::size_t>(rank - 1)];
    return entry.score > 0 ? &entry : nullptr;
}

ProjectorView ProjectorScreen::view() const
{
    ProjectorView view;
    view.link = link_;
    view.boardShown = classMayExist();
    view.controlsShown = teacher_ && state_ && view.boardShown;
    view.code = code_.value_or("");
    view.joinAddress = joinAddress_;
    view.qrPath = code_ ? classPath() + "/qr.svg" : "";
    view.className = state_ ? state_->name : "";
    switch (link_) {
    case ProjectorLink::Connecting:
        view.status = texts::Connecting;
        break;
    case ProjectorLink::Live:
        break;
    case ProjectorLink::Lost:
        view.status = texts::Lost;
        break;
    case ProjectorLink::NoSuchClass:
        view.status = texts::NoSuchClass;
        break;
    case ProjectorLink::Closed:
        view.status = texts::ClassClosed;
        break;
    case ProjectorLink::CodeUnreadable:
        view.status = texts::CodeUnreadable;
        break;
    }
    // Empty places get their rank and label too; their name and score stay empty and they are not
    // removable.
    for (int format = 0; format < UsedFormatCount; ++format) {
        ProjectorList& list = view.lists[static_cast<std::size_t>(format)];
        list.heading = formatHeading(format);
        for (int rank = 1; rank <= BestFiveSize; ++rank) {
            ProjectorRow& row = list.rows[static_cast<std::size_t>(rank - 1)];
            row.rank = PlainNumber(rank);
            row.removeLabel = quoted(list.heading) + "の" + row.rank + "位を消す";
            if (const auto* entry = entryAt(format, rank)) {
                row.name = entry->name;
                row.score = PlainNumber(entry->score);
                row.filled = true;
                row.removable = view.controlsShown;
            }
        }
    }
    return view;
}

std::optional<std::string> ProjectorScreen::ask(TeacherControl control, int format, int rank)
{
    // Dropped before the checks, so a refused ask never leaves an earlier question to be
    // confirmed.
    asked_.reset();
    if (!teacher_ || !state_ || !classMayExist()) {
        return std::nullopt;
    }
    Question question{control, format, rank, {}};
    if (control == TeacherControl::RemoveEntry) {
        const auto* entry = entryAt(format, rank);
        if (entry == nullptr) {
            return std::nullopt;
        }
        // A copy, since the state may be replaced before the teacher confirms, and confirmed()
        // compares the two.
        question.entry = *entry;
    }
    asked_ = question;
    return confirmationText(question);
}

std::string ProjectorScreen::confirmationText(const Question& question) const
{
    const std::string ask = "\n" + std::string(texts::AskToProceed);
    switch (question.control) {
    case TeacherControl::ClearLists:
        // Both formats are named by hand, so a further format would have to be added here.
        return quoted(formatHeading(0)) + "と" + quoted(formatHeading(1)) +
               "の成績を、全部消します。" + ask;
    case TeacherControl::RemoveEntry: {
        const std::string& name = question.entry.name;
        return quoted(formatHeading(question.format)) + "の" + PlainNumber(question.rank) + "位、" +
               (name.empty() ? std::string(texts::NamelessEntry) : name) + "（" +
               PlainNumber(question.entry.score) + "点）を消します。" + ask;
    }
    case TeacherControl::CloseClass:
        // state_ is set here because ask() refuses without it, and it is never reset afterwards.
        return "クラス" + quoted(state_->name) +
               "を閉じます。\n成績はすべて消え、このコードでは入れなくなります。" + ask;
    }
    return {};
}

TeacherRequest ProjectorScreen::requestFor(const Question& question) const
{
    switch (question.control) {
    case TeacherControl::ClearLists:
        return {"POST", classPath() + "/clear"};
    case TeacherControl::RemoveEntry:
        // The rank goes out counted from 1, as on the board: format 1, rank 3 ends in
        // "/results/1/3".
        return {"DELETE", classPath() + "/results/" + PlainNumber(question.format) + "/" +
                              PlainNumber(question.rank)};
    case TeacherControl::CloseClass:
        return {"DELETE", classPath()};
    }
    return {};
}

TeacherStep ProjectorScreen::confirmed()
{
    // Taking the question out makes a second confirmation of it do nothing.
    const std::optional<Question> question = std::exchange(asked_, std::nullopt);
    if (!question || !classMayExist()) {
        return {};
    }
    // A removal goes by place: when results moved while the teacher read the question, that
    // place now holds another entry than the one named, which must not be the one removed.
    if (question->control == TeacherControl::RemoveEntry) {
        const auto* entry = entryAt(question->format, question->rank);
        if (entry == nullptr || *entry != question->entry) {
            return {std::nullopt, std::string(texts::ListChanged)};
        }
    }
    // answered() receives only a status, whose meaning depends on which control was sent.
    sent_ = question->control;
    return {requestFor(*question), {}};
}

std::optional<std::string> ProjectorScreen::answered(int status)
{
    const std::optional<TeacherControl> control = std::exchange(sent_, std::nullopt);
    if (!control) {
        return std::nullopt;
    }
    if (status == 204) {
        if (*control == TeacherControl::CloseClass) {
            // The link turns Closed at once, without waiting for the stream to report it.
            notFound();
        }
        return std::nullopt;
    }
    if (status == 403) {
        return std::string(texts::KeyRefused);
    }
    if (status == 404) {
        // For a removal, 404 concerns the entry alone and the class stays open. For the other
        // controls it means the class is gone, which the board's status line then tells, so no
        // separate notice is returned.
        if (*control == TeacherControl::RemoveEntry) {
            return std::string(texts::EntryGone);
        }
        notFound();
        return std::nullopt;
    }
    // Any other status ends here, including 0 for no answer; the link is left as it was.
    return std::string(texts::NotDone);
}

}  // namespace qelvo
