// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "web/glue/page_classroom.h"

#include "classlist/join_address.h"

#include <utility>

namespace qelvo::web {

using emscripten::val;

// The callback waits in requests_ until textAnswered() brings its id back. A string, even an empty
// one, counts as an answer; null or any other type reaches the caller as nullopt.
void PageTextPrompts::ask(const TextPrompt& prompt, Answered answered)
{
    val detail = val::object();
    detail.set("title", std::string(prompt.title));
    detail.set("prompt", std::string(prompt.prompt));
    detail.set("initial", prompt.initial);
    requests_.ask("askText", detail, [answered = std::move(answered)](const val& answer) {
        if (answered) {
            answered(answer.isString() ? std::optional(answer.as<std::string>()) : std::nullopt);
        }
    });
}

void PageClassHost::classCreated(const class_api::CreatedClass& created)
{
    val shown = val::object();
    shown.set("code", created.code);
    shown.set("teacherKey", created.teacherKey);
    shown.set("name", created.name);
    host_.call<void>("classCreated", shown);
}

// Members are built in the header's declaration order, not this list's: client_ is given the four
// services and menu_ is given client_, prompts_ and classHost_, so each must stay declared after
// what it takes.
PageClassroom::PageClassroom(val host, Messages& messages, std::function<void()> listChanged)
    : host_(host),
      listChanged_(std::move(listChanged)),
      transport_(host),
      outbox_(host),
      timer_(host),
      random_(host),
      client_(transport_, outbox_, timer_, random_, *this),
      prompts_(host),
      classHost_(host),
      menu_(client_, prompts_, messages, classHost_)
{
}

void PageClassroom::restore(const std::string& pageAddress, const val& storedEntries,
                            const std::string& rememberedCode)
{
    classHost_.setOwnSite(classlist::readServerAddress(pageAddress).value_or(""));
    outbox_.restore(storedEntries);
    if (!rememberedCode.empty()) {
        client_.resume(rememberedCode);
    }
    // reported_ starts empty, so a visit that ends up with no class makes no call to the page
    // here, not even classLeft.
    reportJoined();
}

void PageClassroom::join(const std::string& code)
{
    client_.join(code);
    reportJoined();
}

void PageClassroom::checkClass()
{
    const std::optional<std::string> code = client_.classCode();
    if (!code) {
        return;
    }
    // The request shares the client's transport, so its reply also comes back through answered().
    // The code is captured by value because the joined class may change before then.
    transport_.send(
        {"GET", "/api/classes/" + *code, {}, {}},
        [this, code = *code](const classlist::TransportAnswer& answer) { checked(code, answer); });
}

// A server not reached or failing says nothing of the class: the stream is opened again later.
void PageClassroom::checked(const std::string& code, const classlist::TransportAnswer& answer)
{
    // A reply about a class joined earlier is dropped: asked for A, now in B or in none, a 404 for
    // A must not end B.
    if (!answer || client_.classCode() != code) {
        return;
    }
    if (answer->status == 200) {
        client_.takeState(answer->body);
    } else if (answer->status == 404) {
        client_.classNotFound();
    }
}

void PageClassroom::answered(int request, const val& answer)
{
    transport_.answered(request, answer);
    // The callback just run may have changed the client's class, as checked() can on a 404, so the
    // comparison comes after it.
    reportJoined();
}

void PageClassroom::textAnswered(int request, const val& answer)
{
    prompts_.answered(request, answer);
    reportJoined();
}

void PageClassroom::retryDue()
{
    client_.retryDue();
}

void PageClassroom::takeState(const std::string& stateJson)
{
    client_.takeState(stateJson);
}

void PageClassroom::sendWaiting()
{
    client_.sendWaiting();
}

void PageClassroom::classShown(const class_api::ClassState& state)
{
    val shown = val::object();
    shown.set("name", state.name);
    host_.call<void>("classShown", shown);
    if (listChanged_) {
        listChanged_();
    }
}

void PageClassroom::classLeft()
{
    reportJoined();
    if (listChanged_) {
        listChanged_();
    }
}

void PageClassroom::told(classlist::ClassNotice notice)
{
    menu_.tell(notice);
}

void PageClassroom::resultPlaced(const classlist::WaitingResult&, std::optional<int>) {}

void PageClassroom::reportJoined()
{
    const std::optional<std::string>& code = client_.classCode();
    if (code == reported_) {
        return;
    }
    // Recorded before the call, so a nested report finds nothing new. Going from A straight to B
    // makes one classJoined(B), with no classLeft between.
    reported_ = code;
    if (code) {
        host_.call<void>("classJoined", *code);
    } else {
        host_.call<void>("classLeft");
    }
}

}  // namespace qelvo::web
