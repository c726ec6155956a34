// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The page's class: the class-list client over the page's services, the class menu's flows
// with the page's prompts, and what the page is told of it. The page keeps the joined class's
// event stream open and remembers the class across a reload; it learns which class that is
// through host.classJoined(code) and host.classLeft(), called whenever the joined class changes.

#include "classlist/class_client.h"
#include "screens/class_menu.h"
#include "screens/messages.h"
#include "screens/text_prompts.h"
#include "web/glue/page_class.h"
#include "web/glue/page_requests.h"

#include <emscripten/val.h>

#include <functional>
#include <optional>
#include <string>

namespace qelvo::web {

// host.askText(id, {title, prompt, initial}) -> answered(id, text), or answered(id, null) when
// the person cancelled.
class PageTextPrompts : public TextPrompts {
public:
    explicit PageTextPrompts(emscripten::val host) : requests_(std::move(host)) {}
    void ask(const TextPrompt& prompt, Answered answered) override;
    void answered(int id, const emscripten::val& answer) { requests_.answered(id, answer); }

private:
    PageRequests requests_;
};

// The page reaches only the server of its own site; a class made here opens its projector view
// through host.classCreated({code, teacherKey, name}).
class PageClassHost : public ClassHost {
public:
    explicit PageClassHost(emscripten::val host) : host_(std::move(host)) {}
    bool knowsServer() const override { return true; }
    bool canChangeServer() const override { return false; }
    bool useServer(const std::string& site) override { return site == ownSite_; }
    void classCreated(const class_api::CreatedClass& created) override;

    // The page's own site, as readServerAddress gives it.
    void setOwnSite(std::string site) { ownSite_ = std::move(site); }

private:
    emscripten::val host_;
    std::string ownSite_;
};

class PageClassroom : private classlist::ClassEvents {
public:
    // `listChanged` is told at every new state of the joined class and when the device left it.
    PageClassroom(emscripten::val host, Messages& messages, std::function<void()> listChanged);

    classlist::ClassListClient& client() { return client_; }
    ClassMenu& menu() { return menu_; }

    // At the start of a visit, before anything is sent: the page's own address, the outbox's
    // stored entries, then the class the page remembers (empty for none), resumed.
    void restore(const std::string& pageAddress, const emscripten::val& storedEntries,
                 const std::string& rememberedCode);
    // The code of the page's ?class=CODE.
    void join(const std::string& code);
    // The server refused the joined class's event stream, which does not say why: asked
    // whether the class is still there, the client is told when it is not.
    void checkClass();

    // The page's answers and events.
    void answered(int request, const emscripten::val& answer);
    void textAnswered(int request, const emscripten::val& answer);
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
    std::function<void()> listChanged_;
    PageClassTransport transport_;
    PageOutbox outbox_;
    PageClassTimer timer_;
    PageSecureRandom random_;
    classlist::ClassListClient client_;
    PageTextPrompts prompts_;
    PageClassHost classHost_;
    ClassMenu menu_;
    std::optional<std::string> reported_;
};

}  // namespace qelvo::web
