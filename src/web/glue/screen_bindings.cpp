// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The page's windows through the screen layer: what the page reads of the tables to bind the
// elements the build wrote, each window's state after an event, the events themselves, and the
// page's host object behind the game's timer and beep, the message boxes and the side windows.
// The rules are the screens'; this file only converts and routes.

#include "game/clock_random_source.h"
#include "game/quiz_game.h"
#include "game/services.h"
#include "ranking/name_filter.h"
#include "screens/class_ranking_store.h"
#include "screens/help_screen.h"
#include "screens/main_screen.h"
#include "screens/messages.h"
#include "screens/name_box_rule.h"
#include "screens/ranking_screen.h"
#include "screens/side_window_policy.h"
#include "screens/storage_messages.h"
#include "screens/window_table.h"
#include "shared/json_text.h"
#include "shared/run_values.h"
#include "shared/utf8.h"
#include "web/glue/page_classroom.h"
#include "web/glue/page_ranking_files.h"
#include "web/glue/page_ranking_store.h"
#include "web/glue/table_terms.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace qelvo::web {
namespace {

using emscripten::val;

// ---- the tables as the page reads them ----

// What the page reads of a control's row: the build wrote its element, box and look into the
// page (src/web/prerender); the kind, the lines and the exponent it needs to apply the state,
// the box and the raising to check that element against its row.
std::string controlOf(const WindowTable& window, const Element& element)
{
    const ControlRow& row = *element.row;
    JsonArray lineStarts;
    for (const int start : row.lineStarts) {
        lineStarts.raw(std::to_string(start));
    }
    return JsonObject()
        .text("name", element.name)
        .text("kind", controlKindName(row.kind))
        .raw("box", JsonObject()
                        .number("left", element.box.left)
                        .number("top", element.box.top)
                        .number("width", element.box.width)
                        .number("height", element.box.height)
                        .str())
        .raw("lineStarts", lineStarts.str())
        .flag("raised", row.isExponent)
        .text("exponent", exponentElementOf(window, element))
        .text("accessibleName", row.spoken)
        .str();
}

// `main` marks the window whose closing ends the program and which carries the menus.
std::string windowOf(const WindowTable& window, bool main)
{
    JsonArray controls;
    for (const Element& element : elements(window)) {
        controls.raw(controlOf(window, element));
    }
    return JsonObject()
        .text("id", window.name)
        .flag("main", main)
        .text("caption", window.caption)
        .raw("captionFit", captionFitJson())
        .raw("controls", controls.str())
        .str();
}

// The objects that JSON text stands for, made by the browser's own decoder and parser straight
// from the module's memory. Building them a property at a time, each string copied out by the
// runtime's byte loops, took most of the page's start and of every refresh.
val parsedJson(const std::string& json)
{
    const val bytes(emscripten::typed_memory_view(
        json.size(), reinterpret_cast<const unsigned char*>(json.data())));
    static const val decoder = val::global("TextDecoder").new_();
    return val::global("JSON").call<val>("parse", decoder.call<val>("decode", bytes));
}

// windows() -> the main, help and ranking windows, in that order.
val windowsBinding()
{
    JsonArray windows;
    for (const WindowTable* table :
         {&mainWindowTable(), &helpWindowTable(), &rankingWindowTable()}) {
        windows.raw(windowOf(*table, table == &mainWindowTable()));
    }
    return parsedJson(windows.str());
}

// notices() -> {key: {title, text}}: what the page tells of the browser's storage at the moments
// only it sees.
val noticesBinding()
{
    JsonObject notices;
    for (const NamedMessage* notice : storage_messages::PageNotices) {
        notices.raw(notice->key,
                    JsonObject().text("title", notice->title).text("text", notice->text).str());
    }
    return parsedJson(notices.str());
}

val stateOf(const ScreenState& screen)
{
    JsonArray elements;
    for (const ElementState& state : screen.elements) {
        elements.raw(JsonObject()
                         .text("name", state.name)
                         .text("caption", state.caption)
                         .flag("shown", state.shown)
                         .flag("enabled", state.enabled)
                         .flag("underline", state.underline)
                         .flag("checked", state.checked)
                         .number("exponentAfter", state.exponentAfter.value_or(-1))
                         .text("spoken", state.spoken)
                         .text("description", state.description)
                         .str());
    }
    return parsedJson(JsonObject()
                          .text("focus", screen.focus)
                          .number("focusMoves", screen.focusMoves)
                          .text("announcement", screen.announcement)
                          .number("announcements", screen.announcements)
                          .text("windowTitle", screen.windowTitle)
                          .raw("elements", elements.str())
                          .str());
}

// ---- the page's host object behind the screens' services ----

const std::string MainWindowId = mainWindowTable().name;
const std::string HelpWindowId = helpWindowTable().name;
const std::string RankingWindowId = rankingWindowTable().name;

class HostTimer : public Timer {
public:
    explicit HostTimer(val host) : host_(std::move(host)) {}
    void start(int periodMs) override { host_.call<void>("startTimer", periodMs); }
    void stop() override { host_.call<void>("stopTimer"); }

private:
    val host_;
};

class HostBeeper : public Beeper {
public:
    explicit HostBeeper(val host) : host_(std::move(host)) {}
    void beep() override { host_.call<void>("beep"); }

private:
    val host_;
};

// A box is shown by the page and answered later through answered(id, ok).
class HostMessages : public Messages {
public:
    explicit HostMessages(val host) : host_(std::move(host)) {}

    void show(const Message& message, Answered answered) override
    {
        const int id = nextId_++;
        waiting_[id] = std::move(answered);
        val box = val::object();
        box.set("id", id);
        box.set("title", message.title);
        box.set("text", message.text);
        box.set("kind", std::string(message.kind == Message::Kind::Confirm ? "confirm" : "inform"));
        host_.call<void>("message", box);
    }

    // An unknown or already answered id is ignored: each box is answered once.
    void answer(int id, bool ok)
    {
        const auto waiting = waiting_.find(id);
        if (waiting == waiting_.end()) {
            return;
        }
        Answered answered = std::move(waiting->second);
        waiting_.erase(waiting);
        if (answered) {
            answered(ok);
        }
    }

private:
    val host_;
    int nextId_ = 1;
    std::map<int, Answered> waiting_;
};

// The side windows as elements of the page: the help window is one element shown and hidden, a
// ranking screen is made for each opening. When they open and close is the policy's.
class PageSideWindows : public SideWindowHost {
public:
    // `rankingClosed` is told when a ranking screen closes of itself.
    PageSideWindows(val host, RunValues& run, RankingStore& store, Messages& messages,
                    std::function<void()> rankingClosed)
        : host_(std::move(host)),
          run_(run),
          store_(store),
          messages_(messages),
          rankingClosed_(std::move(rankingClosed))
    {
    }

    // The help element is built with the page.
    void makeHelpWindow() override {}
    void showHelpWindow() override { host_.call<void>("showWindow", HelpWindowId, false); }
    void hideHelpWindow() override { host_.call<void>("hideWindow", HelpWindowId); }

    // The page redraws after every answer it forwards, so the screen needs no change callback.
    void openRankingWindow(const RankingView& view, bool modal) override
    {
        ranking_ = std::make_unique<RankingScreen>(run_, view, store_, messages_, [this] {
            host_.call<void>("hideWindow", RankingWindowId);
            rankingClosed_();
        });
        host_.call<void>("showWindow", RankingWindowId, modal);
    }

    void raiseRankingWindow() override { host_.call<void>("showWindow", RankingWindowId, false); }

    void discardRankingWindow() override
    {
        if (rankingOpen()) {
            ranking_->discard();
            host_.call<void>("hideWindow", RankingWindowId);
        }
    }

    // Null while the ranking window is closed.
    RankingScreen* ranking() const { return rankingOpen() ? ranking_.get() : nullptr; }

private:
    bool rankingOpen() const { return ranking_ && ranking_->isOpen(); }

    val host_;
    RunValues& run_;
    RankingStore& store_;
    Messages& messages_;
    std::function<void()> rankingClosed_;
    // A screen closes from inside one of its own calls, so it is kept until the next opening
    // replaces it.
    std::unique_ptr<RankingScreen> ranking_;
};

// One visit of the page: the game and its three screens, made by start(host).
class PageSession {
public:
    explicit PageSession(const val& host)
        : host_(host),
          timer_(host),
          beeper_(host),
          messages_(host),
          store_(host),
          files_(host),
          classroom_(host, messages_, [this] { classListChanged(); }),
          classStore_(store_, classroom_.client()),
          sideWindows_(host, run_, classStore_, messages_, [this] { policy_.rankingClosed(); }),
          policy_(sideWindows_),
          game_(random_, timer_, beeper_),
          main_(game_, messages_, policy_, &files_, [this] { quit(); }),
          help_([this] { backFromHelp(); })
    {
        main_.setClassMenu(&classroom_.menu());
        host_.call<void>("showWindow", MainWindowId, false);
    }

    void click(const std::string& window, const std::string& element)
    {
        if (window == MainWindowId) {
            main_.click(element);
        } else if (window == HelpWindowId) {
            help_.click(element);
        } else if (RankingScreen* ranking = rankingIn(window)) {
            ranking->click(element);
        }
    }

    FilteredName textChanged(const std::string& window, const std::string& element,
                             const std::string& text, std::size_t cursor)
    {
        FilteredName kept = nameBox_.edited(text, cursor);
        if (RankingScreen* ranking = rankingIn(window)) {
            ranking->textChanged(element, kept.text);
        }
        return kept;
    }

    // Text an input method is still converting: the row follows it, nothing is filtered or
    // stored until it is committed.
    void composing(const std::string& window, const std::string& element, const std::string& text)
    {
        if (RankingScreen* ranking = rankingIn(window)) {
            ranking->composing(element, text);
        }
    }

    void enter(const std::string& window, const std::string& element)
    {
        if (RankingScreen* ranking = rankingIn(window)) {
            ranking->enter(element);
        }
    }

    // A window's own close control.
    void closed(const std::string& window)
    {
        if (window == MainWindowId) {
            quit();
        } else if (window == HelpWindowId) {
            sideWindows_.hideHelpWindow();
        } else if (RankingScreen* ranking = rankingIn(window)) {
            ranking->closed();
        }
    }

    bool arrowKey(Arrow arrow, const std::string& focused)
    {
        return main_.arrowKey(arrow, focused);
    }

    void tick() { main_.tick(); }
    void answered(int message, bool ok) { messages_.answer(message, ok); }
    void rankingAnswered(int request, const val& answer) { store_.answered(request, answer); }
    void rankingFileAnswered(int request, const val& answer) { files_.answered(request, answer); }
    PageClassroom& classroom() { return classroom_; }

    val state(const std::string& window) const
    {
        if (window == MainWindowId) {
            return stateOf(main_.state());
        }
        if (window == HelpWindowId) {
            return stateOf(help_.state());
        }
        if (const RankingScreen* ranking = sideWindows_.ranking();
            ranking != nullptr && window == RankingWindowId) {
            return stateOf(ranking->state());
        }
        return stateOf({});
    }

private:
    RankingScreen* rankingIn(const std::string& window)
    {
        return window == RankingWindowId ? sideWindows_.ranking() : nullptr;
    }

    // The program ends: every window closes, nothing is saved.
    void quit()
    {
        main_.closed();
        host_.call<void>("hideWindow", MainWindowId);
    }

    // A ranking window only viewed shows the class's new list at once.
    void classListChanged()
    {
        if (RankingScreen* ranking = sideWindows_.ranking()) {
            ranking->listChanged();
        }
    }

    void backFromHelp()
    {
        host_.call<void>("showWindow", MainWindowId, false);
        sideWindows_.hideHelpWindow();
    }

    val host_;
    HostTimer timer_;
    HostBeeper beeper_;
    NameBoxRule nameBox_{beeper_};
    ClockRandomSource random_;
    HostMessages messages_;
    PageRankingStore store_;
    PageRankingFiles files_;
    // Before the windows, which it outlives: the main screen holds its menu, the ranking
    // window its store.
    PageClassroom classroom_;
    ClassRankingStore classStore_;
    RunValues run_;
    PageSideWindows sideWindows_;
    SideWindowPolicy policy_;
    QuizGame game_;
    MainScreen main_;
    HelpScreen help_;
};

std::unique_ptr<PageSession> session;

// start(host): the program's start, once per page; the main window shows.
void startBinding(const val& host)
{
    session.reset();
    session = std::make_unique<PageSession>(host);
}

// Every event before start() is ignored: there is no window yet to receive it.
void clickBinding(const std::string& window, const std::string& element)
{
    if (session) {
        session->click(window, element);
    }
}

// The byte in UTF-8 `text` where the UTF-16 index `units` (an input's caret) stands; an index
// inside a surrogate pair counts as after it.
std::size_t byteOffsetOf(std::string_view text, std::size_t units)
{
    std::size_t bytes = 0;
    while (bytes < text.size() && units > 0) {
        const auto lead = static_cast<unsigned char>(text[bytes]);
        const std::size_t length = utf8::lengthFromLead(lead);
        units -= std::min<std::size_t>(units, length == 4 ? 2 : 1);
        bytes = std::min(text.size(), bytes + length);
    }
    return bytes;
}

// The UTF-16 index of the byte offset `bytes` in UTF-8 `text`.
std::size_t utf16IndexOf(std::string_view text, std::size_t bytes)
{
    std::size_t units = 0;
    for (std::size_t at = 0; at < std::min(bytes, text.size()); ++at) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if (!utf8::isContinuation(byte)) {
            units += byte >= 0xF0 ? 2 : 1;
        }
    }
    return units;
}

// textChanged(window, element, text, caret) -> {text, caret}: what the box must hold and where
// its caret goes, the caret in UTF-16 units as the input counts it. The text comes as UTF-16
// units: embind's own UTF-8 conversion pairs a lone surrogate with the unit after it.
val textChangedBinding(const std::string& window, const std::string& element,
                       const std::u16string& typed, int caret)
{
    const std::string text = utf8::fromUtf16(typed);
    const std::size_t cursor = byteOffsetOf(text, static_cast<std::size_t>(std::max(caret, 0)));
    const FilteredName kept = session ? session->textChanged(window, element, text, cursor)
                                      : FilteredName{text, cursor, false};
    val result = val::object();
    result.set("text", kept.text);
    result.set("caret", utf16IndexOf(kept.text, kept.cursor));
    return result;
}

void composingBinding(const std::string& window, const std::string& element,
                      const std::u16string& text)
{
    if (session) {
        session->composing(window, element, utf8::fromUtf16(text));
    }
}

void enterBinding(const std::string& window, const std::string& element)
{
    if (session) {
        session->enter(window, element);
    }
}

void closedBinding(const std::string& window)
{
    if (session) {
        session->closed(window);
    }
}

void tickBinding()
{
    if (session) {
        session->tick();
    }
}

void answeredBinding(int message, bool ok)
{
    if (session) {
        session->answered(message, ok);
    }
}

void rankingAnsweredBinding(int request, const val& answer)
{
    if (session) {
        session->rankingAnswered(request, answer);
    }
}

void rankingFileAnsweredBinding(int request, const val& answer)
{
    if (session) {
        session->rankingFileAnswered(request, answer);
    }
}

// ---- the class: what the page hands the class-list client ----

// classRestore(pageAddress, storedEntries, rememberedCode): once, at the start, before
// anything is sent.
void classRestoreBinding(const std::string& pageAddress, const val& storedEntries,
                         const std::string& rememberedCode)
{
    if (session) {
        session->classroom().restore(pageAddress, storedEntries, rememberedCode);
    }
}

// classJoin(code): the code of the page's ?class=CODE.
void classJoinBinding(const std::string& code)
{
    if (session) {
        session->classroom().join(code);
    }
}

void classCheckBinding()
{
    if (session) {
        session->classroom().checkClass();
    }
}

void classAnsweredBinding(int request, const val& answer)
{
    if (session) {
        session->classroom().answered(request, answer);
    }
}

// A text prompt answered: its text, or null when cancelled.
void textAnsweredBinding(int request, const val& answer)
{
    if (session) {
        session->classroom().textAnswered(request, answer);
    }
}

void classRetryDueBinding()
{
    if (session) {
        session->classroom().retryDue();
    }
}

// The data of one event of the joined class's stream.
void classStateBinding(const std::string& stateJson)
{
    if (session) {
        session->classroom().takeState(stateJson);
    }
}

// The network is back, or the class's stream opened again.
void classSendWaitingBinding()
{
    if (session) {
        session->classroom().sendWaiting();
    }
}

// The arrow of a DOM key name ("ArrowLeft"...); other keys are none.
std::optional<Arrow> arrowOfKey(std::string_view key)
{
    static constexpr std::array<std::pair<std::string_view, Arrow>, 4> Arrows = {{
        {"ArrowLeft", Arrow::Left},
        {"ArrowRight", Arrow::Right},
        {"ArrowUp", Arrow::Up},
        {"ArrowDown", Arrow::Down},
    }};
    for (const auto& [name, arrow] : Arrows) {
        if (key == name) {
            return arrow;
        }
    }
    return std::nullopt;
}

// arrowKey(key, focused) -> whether the main window used the key pressed on the element
// `focused`: the page then keeps the browser from scrolling or moving on.
bool arrowKeyBinding(const std::string& key, const std::string& focused)
{
    const std::optional<Arrow> arrow = arrowOfKey(key);
    return session && arrow && session->arrowKey(*arrow, focused);
}

val stateBinding(const std::string& window)
{
    return session ? session->state(window) : stateOf({});
}

}  // namespace

EMSCRIPTEN_BINDINGS(qelvo_screens)
{
    emscripten::function("windows", &windowsBinding);
    emscripten::function("notices", &noticesBinding);
    emscripten::function("state", &stateBinding);
    emscripten::function("start", &startBinding);
    emscripten::function("click", &clickBinding);
    emscripten::function("textChanged", &textChangedBinding);
    emscripten::function("enter", &enterBinding);
    emscripten::function("closed", &closedBinding);
    emscripten::function("tick", &tickBinding);
    emscripten::function("arrowKey", &arrowKeyBinding);
    emscripten::function("answered", &answeredBinding);
    emscripten::function("composing", &composingBinding);
    emscripten::function("rankingAnswered", &rankingAnsweredBinding);
    emscripten::function("rankingFileAnswered", &rankingFileAnsweredBinding);
    emscripten::function("classRestore", &classRestoreBinding);
    emscripten::function("classJoin", &classJoinBinding);
    emscripten::function("classCheck", &classCheckBinding);
    emscripten::function("classAnswered", &classAnsweredBinding);
    emscripten::function("classRetryDue", &classRetryDueBinding);
    emscripten::function("textAnswered", &textAnsweredBinding);
    emscripten::function("classState", &classStateBinding);
    emscripten::function("classSendWaiting", &classSendWaitingBinding);
}

}  // namespace qelvo::web
