// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The page's class: the class-list client over the page's services, and what the page is told
// of it. The page keeps the joined class's event stream open and remembers the class across a
// reload; it learns which class that is through host.classJoined(code) and host.classLeft(),
// called whenever the joined class changes.

#include "classlist/class_client.h"
#include "screens/messages.h"
#include "web/glue/page_class.h"

#include <emscripten/val.h>

#include <optional>
#include <string>

namespace qelvo::web {

class PageClassroom : private classlist::ClassEvents {
public:
    PageClassroom(emscripten::val host, Messages& messages);

    classlist::ClassListClient& client() { return client_; }

    // At the start of a visit, before anything is sent: the outbox's stored entries, then the
    // class the page remembers (empty for none), resumed.
    void restore(const emscripten::val& storedEntries, const std::string& rememberedCode);
    void join(const std::string& typedCode);
    void leave();
    // The server refused the joined class's event stream: asked whether the class is still
    // there, the device leaves it, told so, when it is gone.
    void checkClass();

    // The page's answers and events.
    void answered(int request, const emscripten::val& answer);
    void retryDue();
    void takeState(const std::string& stateJson);
    void sendWaiting();

private:
    void classShown(const class_api::ClassState& state) override;
    void classLeft() override;
    void told(classlist::ClassNotice notice) override;
    void resultPlaced(const classlist::WaitingResult& result, std::optional<int> rank) override;

    void checked(const std::string& code, const classlist::TransportAnswer& answer);
    void reportJoined();

    emscripten::val host_;
    Messages& messages_;
    PageClassTransport transport_;
    PageOutbox outbox_;
    PageClassTimer timer_;
    PageSecureRandom random_;
    classlist::ClassListClient client_;
    std::optional<std::string> reported_;
};

}  // namespace qelvo::web
