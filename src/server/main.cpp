// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// qelvo-server: builds the real store, clock and sockets and runs them on one I/O thread, with
// the store on the commit queue's thread.

#include "server/core/class_service.h"
#include "server/core/commit_queue.h"
#include "server/core/rate_limits.h"
#include "server/core/server_options.h"
#include "server/core/services.h"
#include "server/core/sqlite_store.h"
#include "server/http/class_server.h"

#include <sys/resource.h>

#include <algorithm>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <variant>
#include <vector>

namespace {

using namespace qelvo::server;

constexpr double SecondsPerDay = 86400;

// Every open event stream is a file descriptor; the soft limit is often far below the hard one.
void raiseOpenFileLimit()
{
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
}

int run(const ServerOptions& options)
{
    raiseOpenFileLimit();
    std::filesystem::create_directories(options.data);
    SqliteStore store(options.data / "classes.sqlite3");
    const SystemClock clock;
    SystemSecrets secrets;
    RateLimits limits(clock);
    const double lifetime = options.classDays * SecondsPerDay;
    ClassService service(store, limits, clock, secrets, lifetime);
    CommitQueue queue(store, service);

    net::io_context io(1);
    EventStreams streams;
    const StaticSite site(options.site);
    const ServerContext context{
        io, queue, streams, site, options.trustProxy, std::clamp(lifetime / 10, 1.0, 3600.0)};
    ClassServer server(context, {net::ip::make_address(options.listen), options.port});
    server.start();

    net::signal_set signals(io, SIGINT, SIGTERM);
    signals.async_wait([&](beast::error_code, int) {
        server.stop();
        io.stop();
    });

    const tcp::endpoint bound = server.localEndpoint();
    std::cout << "qelvo-server: listening on http://"
              << (bound.address().is_v6() ? "[" + bound.address().to_string() + "]"
                                          : bound.address().to_string())
              << ":" << bound.port() << "/" << std::endl;
    io.run();
    queue.stop();
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    const auto parsed = parseServerOptions(args);
    if (const auto* print = std::get_if<PrintAndExit>(&parsed)) {
        (print->status == 0 ? std::cout : std::cerr) << print->text;
        return print->status;
    }
    try {
        return run(std::get<ServerOptions>(parsed));
    } catch (const std::exception& error) {
        std::cerr << "qelvo-server: " << error.what() << "\n";
        return 1;
    }
}
