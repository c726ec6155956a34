// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "web/glue/page_classroom.h"

#include "classlist/class_texts.h"

#include <utility>

namespace qelvo::web {

using emscripten::val;

PageClassroom::PageClassroom(val host, Messages& messages)
    : host_(host),
      messages_(messages),
      transport_(host),
      outbox_(host),
      timer_(host),
      random_(host),
      client_(transport_, outbox_, timer_, random_, *this)
{
}

void PageClassroom::restore(const val& storedEntries, const std::string& rememberedCode)
{
    outbox_.restore(storedEntries);
    if (!rememberedCode.empty()) {
        client_.resume(rememberedCode);
    }
    reportJoined();
}

void PageClassroom::join(const std::string& typedCode)
{
    client_.join(typedCode);
    reportJoined();
}

void PageClassroom::leave()
{
    client_.leave();
    reportJoined();
}

void PageClassroom::checkClass()
{
    const std::optional<std::string> code = client_.classCode();
    if (!code) {
        return;
    }
    transport_.send(
        {"GET", "/api/classes/" + *code, {}, {}},
        [this, code = *code](const classlist::TransportAnswer& answer) { checked(code, answer); });
}

// A server not reached or failing says nothing of the class: the stream is opened again later.
void PageClassroom::checked(const std::string& code, const classlist::TransportAnswer& answer)
{
    if (!answer || client_.classCode() != code) {
        return;
    }
    if (answer->status == 200) {
        client_.takeState(answer->body);
    } else if (answer->status == 404) {
        client_.leave();
        told(classlist::ClassNotice::ClassGone);
    }
}

void PageClassroom::answered(int request, const val& answer)
{
    transport_.answered(request, answer);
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
}

void PageClassroom::classLeft()
{
    reportJoined();
}

void PageClassroom::told(classlist::ClassNotice notice)
{
    messages_.show({Message::Kind::Inform, std::string(classlist::ClassMessageTitle),
                    std::string(classlist::noticeText(notice))},
                   nullptr);
}

void PageClassroom::resultPlaced(const classlist::WaitingResult&, std::optional<int>) {}

void PageClassroom::reportJoined()
{
    const std::optional<std::string>& code = client_.classCode();
    if (code == reported_) {
        return;
    }
    reported_ = code;
    if (code) {
        host_.call<void>("classJoined", *code);
    } else {
        host_.call<void>("classLeft");
    }
}

}  // namespace qelvo::web
