// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The open event streams (text/event-stream) of every class. Each event carries a class's
// whole state, so a stream whose client reads slowly only ever holds the newest one waiting;
// one that cannot take a write within its deadline is closed.
//
// The streams are shared out among a few threads of their own, each holding thousands on its
// own io_context: sending one change to ten thousand streams is ten thousand writes into the
// kernel, which one thread cannot make within a tenth of a second. Every stream lives on one
// thread only, so a stream's own state needs no lock.

#include "server/core/class_service.h"
#include "server/http/beast.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace qelvo::server {

class EventStreams;
class StreamThread;

class EventStream : public std::enable_shared_from_this<EventStream> {
public:
    // The text of one event, made once and shared by every stream of its class.
    using Text = std::shared_ptr<const std::string>;
    static Text eventText(const ClassEvent& event);

    EventStream(tcp::socket&& socket, StreamThread& thread, std::string code);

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
    StreamThread& thread_;
    std::string code_;
    std::deque<Pending> pending_;
    Text writing_;
    bool isWriting_ = false;
    bool closed_ = false;
    std::int64_t lastVersion_ = -1;
    net::steady_timer heartbeat_;
    std::array<char, 512> ignored_{};
};

// One thread and the streams it writes; everything but its constructor, destructor and
// post() runs on that thread.
class StreamThread {
public:
    StreamThread(EventStreams& streams, std::size_t index);
    ~StreamThread();
    StreamThread(const StreamThread&) = delete;
    StreamThread& operator=(const StreamThread&) = delete;

    net::io_context& io() { return io_; }
    void add(const std::shared_ptr<EventStream>& stream);
    void remove(EventStream* stream);
    void publish(const std::string& code, std::int64_t version, const EventStream::Text& text);
    void closeClass(const std::string& code);
    void closeAll();

private:
    EventStreams& streams_;
    std::size_t index_;
    net::io_context io_{1};
    std::optional<net::executor_work_guard<net::io_context::executor_type>> working_;
    std::unordered_map<std::string, std::unordered_map<EventStream*, std::shared_ptr<EventStream>>>
        byClass_;
    std::thread thread_;
};

class EventStreams {
public:
    explicit EventStreams(std::size_t threads = DefaultThreads);
    ~EventStreams();
    EventStreams(const EventStreams&) = delete;
    EventStreams& operator=(const EventStreams&) = delete;

    // Says that a stream of the class may open soon: called before its request reads the
    // state the stream starts with. Until open() or cancelAwaited(), the newest event
    // published for the class is kept, so that one published after that read but before the
    // stream is registered (heard from another instance meanwhile) still reaches it.
    void awaitStream(const std::string& code);
    void cancelAwaited(const std::string& code);
    // Takes over the connection of an answered request, which carries the stream from then on.
    void open(tcp::socket socket, const std::string& header, const ClassEvent& first);
    // Sends the event to every stream of its class; a closed class's streams end.
    void publish(const ClassEvent& event);
    void closeAll();
    // The classes with a stream open, so that they count as visited.
    std::vector<std::string> watchedClasses() const;
    std::size_t size() const;

private:
    static constexpr std::size_t DefaultThreads = 4;
    friend class StreamThread;
    void openStream(tcp::socket socket, const std::string& header, const ClassEvent& first);
    void keepForAwaited(const ClassEvent& event);
    void ended(const std::string& code, std::size_t thread);
    // The threads that hold a stream of the class (or are about to).
    std::vector<std::size_t> threadsOf(const std::string& code) const;

    mutable std::mutex mutex_;
    // Open streams by class and thread, counted from the moment one is handed to its thread,
    // so that no event published after that misses it.
    std::unordered_map<std::string, std::vector<std::size_t>> openByClass_;
    std::size_t count_ = 0;
    std::size_t next_ = 0;
    // Streams said to be opening, by class, with the newest event published meanwhile.
    struct Awaited {
        std::size_t count = 0;
        std::optional<ClassEvent> newest;
    };
    std::unordered_map<std::string, Awaited> awaited_;
    // Last, so that the threads end before what they report to.
    std::vector<std::unique_ptr<StreamThread>> threads_;
};

}  // namespace qelvo::server
