// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// A class-list client over a transport the test answers by hand, an outbox in memory that
// outlives the client (as the page's storage outlives a reload), and a timer the test fires.

#include "classlist/class_client.h"
#include "fakes/game_services.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <utility>
#include <vector>

namespace qelvo::classlist::test {

class ScriptedTransport : public ClassTransport {
public:
    struct Pending {
        HttpRequest request;
        std::function<void(const TransportAnswer&)> answered;
    };

    void send(const HttpRequest& request,
              std::function<void(const TransportAnswer&)> answered) override
    {
        sent.push_back(request);
        pending.push_back({request, std::move(answered)});
    }

    // Answers the oldest request still open.
    void answer(const TransportAnswer& answer)
    {
        ASSERT_FALSE(pending.empty()) << "no request is waiting for an answer";
        Pending first = std::move(pending.front());
        pending.pop_front();
        first.answered(answer);
    }

    std::vector<HttpRequest> sent;
    std::deque<Pending> pending;
};

class MemoryOutbox : public Outbox {
public:
    std::vector<WaitingResult> entries() const override { return stored; }
    void add(const WaitingResult& entry) override { stored.push_back(entry); }
    void remove(std::string_view classCode, std::string_view id) override
    {
        std::erase_if(stored, [&](const WaitingResult& entry) {
            return entry.classCode == classCode && entry.result.id == id;
        });
    }
    void removeClass(std::string_view classCode) override
    {
        std::erase_if(stored,
                      [&](const WaitingResult& entry) { return entry.classCode == classCode; });
    }

    std::vector<WaitingResult> stored;
};

class RecordedEvents : public ClassEvents {
public:
    void classShown(const class_api::ClassState& state) override { shown.push_back(state); }
    void classLeft() override { ++left; }
    void told(ClassNotice notice) override { notices.push_back(notice); }
    void resultPlaced(const WaitingResult& result, std::optional<int> rank) override
    {
        placed.emplace_back(result, rank);
    }

    std::vector<class_api::ClassState> shown;
    int left = 0;
    std::vector<ClassNotice> notices;
    std::vector<std::pair<WaitingResult, std::optional<int>>> placed;
};

// Draws that never run out: the ids differ from result to result.
class CountingRandom : public RandomSource {
public:
    double next() override
    {
        draw_ = (draw_ * 37 + 11) % 64;
        return (draw_ + 0.5) / 64;
    }

private:
    int draw_ = 0;
};

inline HttpAnswer answerOf(int status, std::string body, std::vector<Header> headers = {})
{
    return {status, std::move(headers), std::move(body)};
}

inline const TransportAnswer NetworkFailure = std::nullopt;

struct ClientFixture {
    ScriptedTransport transport;
    MemoryOutbox outbox;
    qelvo::test::FakeTimer timer;
    CountingRandom random;
    RecordedEvents events;
    std::unique_ptr<ClassListClient> client = makeClient();

    std::unique_ptr<ClassListClient> makeClient()
    {
        return std::make_unique<ClassListClient>(transport, outbox, timer, random, events);
    }

    // The same device started again: a new client over the outbox's stored entries.
    void restart()
    {
        client = makeClient();
        client->resume("ABC123");
    }

    void joined(std::string_view code = "ABC123")
    {
        client->join(code);
        transport.answer(answerOf(200, class_api::toJson(class_api::ClassState{"3年2組", {}})));
        transport.sent.clear();
        events.shown.clear();
    }
};

}  // namespace qelvo::classlist::test
