// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The open event streams (text/event-stream) of every class, all on the one I/O thread. Each
// event carries a class's whole state, so a stream whose client reads slowly only ever holds
// the newest one waiting; one that cannot take a write within its deadline is closed.

#include "server/core/class_service.h"
#include "server/http/beast.h"

#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace qelvo::server {

class EventStreams;

class EventStream : public std::enable_shared_from_this<EventStream> {
public:
    EventStream(beast::tcp_stream&& stream, EventStreams& streams, std::string code);

    // The text of one event, made once and shared by every stream of its class.
    using Text = std::shared_ptr<const std::string>;
    static Text eventText(const ClassEvent& event);

    // Writes the answer's header and `first`, and from then on a heartbeat when it is quiet.
    void start(const std::string& header, const ClassEvent& first);
    void send(std::int64_t version, const Text& text);
    void close();
    const std::string& code() const { return code_; }

private:
    struct Pending {
        Text text;
        bool isEvent = false;
    };

    void queue(Text text, bool isEvent);
    void writeNext();
    bool writeAtOnce(const std::string& text);
    void writeLater(std::size_t from);
    void waitForHeartbeat();
    void watchForHangUp();

    beast::tcp_stream stream_;
    EventStreams& streams_;
    std::string code_;
    std::deque<Pending> pending_;
    Text writing_;
    bool isWriting_ = false;
    bool closed_ = false;
    std::int64_t lastVersion_ = -1;
    net::steady_timer heartbeat_;
    std::array<char, 512> ignored_{};
};

class EventStreams {
public:
    void add(const std::shared_ptr<EventStream>& stream);
    void remove(EventStream* stream);
    // Sends the event to every stream of its class; a closed class's streams end.
    void publish(const ClassEvent& event);
    void closeAll();
    // The classes with a stream open, so that they count as visited.
    std::vector<std::string> watchedClasses() const;
    std::size_t size() const { return count_; }

private:
    std::unordered_map<std::string, std::unordered_map<EventStream*, std::shared_ptr<EventStream>>>
        byClass_;
    std::size_t count_ = 0;
};

}  // namespace qelvo::server
