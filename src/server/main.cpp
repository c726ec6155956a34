// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// qelvo-server: builds the real store, clock and sockets and runs them on one I/O thread, with
// the store on the commit queue's thread; on PostgreSQL, a listener hears what other instances
// changed and hands it to this one's event streams.

#include "server/core/class_service.h"
#include "server/core/commit_queue.h"
#include "server/core/postgres_listener.h"
#include "server/core/postgres_rate_limits.h"
#include "server/core/postgres_store.h"
#include "server/core/rate_limits.h"
#include "server/core/server_options.h"
#include "server/core/services.h"
#include "server/core/sqlite_store.h"
#include "server/http/class_server.h"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace {

using namespace qelvo::server;

constexpr double SecondsPerDay = 86400;
constexpr int CatchUpAttempts = 30;
constexpr auto CatchUpPause = std::chrono::seconds(1);

// Every open event stream is a file descriptor; the soft limit is often far below the hard one.
void raiseOpenFileLimit()
{
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
}

std::unique_ptr<ClassStore> openStore(const DatabaseChoice& database)
{
    if (database.isPostgres) {
        return std::make_unique<PostgresStore>(database.postgresAddress);
    }
    if (database.sqliteFile.has_parent_path()) {
        std::filesystem::create_directories(database.sqliteFile.parent_path());
    }
    return std::make_unique<SqliteStore>(database.sqliteFile);
}

void publish(EventStreams& streams, const std::vector<ClassEvent>& events)
{
    for (const ClassEvent& event : events) {
        streams.publish(event);
    }
}

// Streams that may have missed announcements are sent their classes' state as it is now; each
// stream skips what it has already sent. A store that cannot say yet (its own connection is
// being made again) is asked again every second, for a while.
void catchUp(net::io_context& io, CommitQueue& queue, EventStreams& streams,
             int attempts = CatchUpAttempts)
{
    net::post(io, [&io, &queue, &streams, attempts] {
        queue.submit(
            [codes = streams.watchedClasses()](ClassService& service) {
                Handled handled;
                const std::optional<std::vector<ClassEvent>> events = service.currentEvents(codes);
                handled.answer.status = events ? 200 : 503;
                handled.events = events.value_or(std::vector<ClassEvent>{});
                return handled;
            },
            [&io, &queue, &streams, attempts](Handled handled) {
                net::post(io, [&io, &queue, &streams, attempts, handled = std::move(handled)] {
                    if (handled.answer.status == 200) {
                        publish(streams, handled.events);
                    } else if (attempts > 1) {
                        auto pause = std::make_shared<net::steady_timer>(io, CatchUpPause);
                        pause->async_wait(
                            [pause, &io, &queue, &streams, attempts](beast::error_code error) {
                                if (!error) {
                                    catchUp(io, queue, streams, attempts - 1);
                                }
                            });
                    }
                });
            });
    });
}

int run(const ServerOptions& options)
{
    raiseOpenFileLimit();
    const DatabaseChoice database = databaseOf(options);
    const std::unique_ptr<ClassStore> opened = openStore(database);
    ClassStore& store = *opened;
    const SystemClock clock;
    SystemSecrets secrets;
    // Instances sharing a database share their limits too.
    const std::unique_ptr<RateLimits> sharedLimits =
        database.isPostgres
            ? std::make_unique<PostgresRateLimits>(clock, secrets, database.postgresAddress)
            : std::make_unique<RateLimits>(clock);
    RateLimits& limits = *sharedLimits;
    const double lifetime = options.classDays * SecondsPerDay;
    ClassService service(store, limits, clock, secrets, lifetime);
    CommitQueue queue(store, service);

    net::io_context io(1);
    EventStreams streams;
    std::unique_ptr<PostgresListener> listener;
    if (database.isPostgres) {
        listener = std::make_unique<PostgresListener>(
            database.postgresAddress,
            [&](ClassEvent event) {
                net::post(io, [&streams, event = std::move(event)] { streams.publish(event); });
            },
            [&] { catchUp(io, queue, streams); });
    }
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
    listener.reset();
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
