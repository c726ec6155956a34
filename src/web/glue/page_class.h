// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The class-list client's services in the browser: the page's fetch as its transport, the
// page's IndexedDB behind its outbox, a timer and a random source of the page. The rules (what
// is sent when, what a refusal means) are the client's; this file only converts and routes.
//
// Each request to the page is answered later, from its event loop, through the module's
// classAnswered(id, answer): never inside the call that asked.

#include "classlist/class_client.h"
#include "classlist/outbox.h"
#include "classlist/transport.h"
#include "game/clock_random_source.h"
#include "game/services.h"
#include "web/glue/page_requests.h"

#include <emscripten/val.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qelvo::web {

// host.classFetch(id, {method, path, headers: [[name, value]], body}) -> answered(id, {status,
// headers: [[name, value]], body}), or answered(id, null) when the server was not reached.
class PageClassTransport : public classlist::ClassTransport {
public:
    explicit PageClassTransport(emscripten::val host);

    void send(const classlist::HttpRequest& request,
              std::function<void(const classlist::TransportAnswer&)> answered) override;
    // An unknown or already answered id is ignored.
    void answered(int id, const emscripten::val& answer);

private:
    PageRequests requests_;
};

// The page's answer as the client reads it: anything but {status: integer, body: string} is a
// server not reached.
classlist::TransportAnswer transportAnswerFrom(const emscripten::val& answer);

// The entries in memory, each change written through to the page: host.outboxAdd(entry),
// host.outboxRemove(classCode, id), host.outboxRemoveClass(classCode), entry being
// {classCode, id, format, score, name}. The page's storage may fail: the entries of this visit
// are still here and sent.
class PageOutbox : public classlist::Outbox {
public:
    explicit PageOutbox(emscripten::val host);

    std::vector<classlist::WaitingResult> entries() const override { return entries_; }
    void add(const classlist::WaitingResult& entry) override;
    void remove(std::string_view classCode, std::string_view id) override;
    void removeClass(std::string_view classCode) override;

    // What the page's storage held at the start of the visit, in the order added; not written
    // back. Entries that are not results a client made are left out.
    void restore(const emscripten::val& stored);

private:
    emscripten::val host_;
    std::vector<classlist::WaitingResult> entries_;
};

emscripten::val outboxEntryOf(const classlist::WaitingResult& entry);
std::optional<classlist::WaitingResult> waitingResultFrom(const emscripten::val& entry);

// host.startClassTimer(periodMs), host.stopClassTimer(): the wall clock's, apart from the
// game's countdown.
class PageClassTimer : public Timer {
public:
    explicit PageClassTimer(emscripten::val host) : host_(std::move(host)) {}
    void start(int periodMs) override { host_.call<void>("startClassTimer", periodMs); }
    void stop() override { host_.call<void>("stopClassTimer"); }

private:
    emscripten::val host_;
};

// host.secureRandom() -> a number in [0, 1) from the browser's cryptographic generator. A
// result's id must differ between the devices of a class, and two of them may start the page in
// the same millisecond, where a generator seeded from the clock would give both the same ids.
class PageSecureRandom : public RandomSource {
public:
    explicit PageSecureRandom(emscripten::val host) : host_(std::move(host)) {}
    double next() override;

private:
    emscripten::val host_;
    ClockRandomSource fallback_;
};

}  // namespace qelvo::web
