// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The class server on one I/O thread: a listener that accepts, one asynchronous session per
// connection with a deadline on every read and write, the API's requests handed to the commit
// queue and answered when it replies, the event streams, and the page's static files.

#include "server/core/commit_queue.h"
#include "server/http/beast.h"
#include "server/http/event_streams.h"
#include "server/http/static_site.h"

#include <memory>
#include <string>

namespace qelvo::server {

struct ServerContext {
    net::io_context& io;
    CommitQueue& queue;
    EventStreams& streams;
    const StaticSite& site;
    bool trustProxy = false;
    // How often the expiry of classes is looked at.
    double sweepSeconds = 60;
};

class ClassServer {
public:
    // Binds at once (SO_REUSEADDR, so a restart after a kill -9 binds again); throws on failure.
    ClassServer(ServerContext context, const tcp::endpoint& endpoint);

    tcp::endpoint localEndpoint() const;
    void start();
    // Stops accepting and ends the event streams; sessions end with their requests.
    void stop();

private:
    void accept();
    void sweepLater();
    void visitWatchedLater();

    ServerContext context_;
    tcp::acceptor acceptor_;
    net::steady_timer sweep_;
    net::steady_timer visits_;
    net::steady_timer acceptPause_;
};

// The Content-Security-Policy header every answer carries, from the page's own policy file.
std::string_view contentSecurityPolicy();

}  // namespace qelvo::server
