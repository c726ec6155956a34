// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Event streams that open while their class changes: what is published between the read of
// a stream's first state and its registration still reaches it. Real loopback sockets, read
// by the test with a time limit.

#include "server/http/event_streams.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <string>
#include <vector>

#include <poll.h>

namespace qelvo::server::test {
namespace {

constexpr const char* Code = "ABC123";
constexpr const char* Header = "HTTP/1.1 200 OK\r\n\r\n";
constexpr int ReadLimitMs = 5000;

// A connected loopback pair: the server's end goes to the streams, the client's is read here.
struct Connection {
    net::io_context io;
    tcp::socket client{io};
    tcp::socket server{io};

    Connection()
    {
        tcp::acceptor acceptor(io, {net::ip::address_v4::loopback(), 0});
        client.connect(acceptor.local_endpoint());
        server = acceptor.accept();
    }

    // The ids of the events read, until `count` came ("end" when the stream ended).
    std::vector<std::string> read(std::size_t count)
    {
        std::vector<std::string> ids;
        std::string text;
        std::array<char, 4096> chunk{};
        while (ids.size() < count) {
            // A missing event fails the test rather than hanging it.
            pollfd readable{client.native_handle(), POLLIN, 0};
            if (poll(&readable, 1, ReadLimitMs) <= 0) {
                break;
            }
            beast::error_code error;
            const std::size_t got = client.read_some(net::buffer(chunk), error);
            if (error == net::error::eof) {
                ids.push_back("end");
                break;
            }
            if (error) {
                break;
            }
            text.append(chunk.data(), got);
            std::size_t line = 0;
            while ((line = text.find('\n')) != std::string::npos) {
                if (text.starts_with("id: ")) {
                    ids.push_back(text.substr(4, line - 4));
                }
                text.erase(0, line + 1);
            }
        }
        return ids;
    }
};

ClassEvent state(std::int64_t version)
{
    return {Code, version, "{}", false};
}

ClassEvent end()
{
    return {Code, 0, {}, true};
}

struct OpeningCase {
    const char* name;
    std::vector<ClassEvent> publishedBeforeOpening;
    std::vector<ClassEvent> publishedAfter;
    std::vector<std::string> read;
};

TEST(EventStreams, WhatIsPublishedWhileAStreamOpensReachesIt)
{
    const std::vector<OpeningCase> cases = {
        {"a newer state", {state(4)}, {}, {"3", "4"}},
        {"several, the newest only", {state(4), state(6), state(5)}, {}, {"3", "6"}},
        {"the class closed", {end()}, {}, {"3", "end"}},
        {"an older state is not sent", {state(2)}, {state(5)}, {"3", "5"}},
        {"the state it starts with is not sent twice", {state(3)}, {state(4)}, {"3", "4"}},
    };
    for (const OpeningCase& opening : cases) {
        SCOPED_TRACE(opening.name);
        EventStreams streams(1);
        Connection connection;
        streams.awaitStream(Code);
        for (const ClassEvent& event : opening.publishedBeforeOpening) {
            streams.publish(event);
        }
        streams.open(std::move(connection.server), Header, state(3));
        for (const ClassEvent& event : opening.publishedAfter) {
            streams.publish(event);
        }
        EXPECT_EQ(connection.read(opening.read.size()), opening.read);
    }
}

TEST(EventStreams, EachOfSeveralAwaitedStreamsGetsTheStateItMissed)
{
    EventStreams streams(2);
    Connection first;
    Connection second;
    streams.awaitStream(Code);
    streams.awaitStream(Code);
    streams.publish(state(4));
    streams.open(std::move(first.server), Header, state(3));
    streams.open(std::move(second.server), Header, state(3));
    EXPECT_EQ(first.read(2), (std::vector<std::string>{"3", "4"}));
    EXPECT_EQ(second.read(2), (std::vector<std::string>{"3", "4"}));
}

TEST(EventStreams, AStreamNotOpenedAfterAllLeavesNothingKept)
{
    EventStreams streams(1);
    streams.awaitStream(Code);
    streams.publish(state(4));
    streams.cancelAwaited(Code);
    // Awaited again by a later request: what was kept for the first is gone with it.
    streams.awaitStream(Code);
    Connection connection;
    streams.open(std::move(connection.server), Header, state(3));
    streams.publish(state(5));
    EXPECT_EQ(connection.read(2), (std::vector<std::string>{"3", "5"}));
}

}  // namespace
}  // namespace qelvo::server::test
