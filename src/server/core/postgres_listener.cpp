// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "server/core/postgres_listener.h"

#include "server/core/postgres_store.h"

#include <libpq-fe.h>
#include <poll.h>

#include <chrono>
#include <utility>

namespace qelvo::server {
namespace {

// How soon a stopping listener notices, and how often a lost connection is tried again.
constexpr int PollMilliseconds = 200;
constexpr int ReconnectMilliseconds = 1000;

// A false return leaves the connection open: run() closes it either way and tries again after the
// pause.
bool listens(pg_conn* connection)
{
    if (PQstatus(connection) != CONNECTION_OK) {
        return false;
    }
    pg_result* result = PQexec(connection, (std::string("LISTEN ") + ClassChannel).c_str());
    const bool listening = PQresultStatus(result) == PGRES_COMMAND_OK;
    PQclear(result);
    return listening;
}

}  // namespace

// The thread starts last, as thread_ is declared after the members that run() reads.
PostgresListener::PostgresListener(std::string address, Heard heard, Reconnected reconnected)
    : address_(std::move(address)),
      heard_(std::move(heard)),
      reconnected_(std::move(reconnected)),
      thread_([this] { run(); })
{
}

// Waits for a callback or connection attempt in progress, so it must not run on the listener's own
// thread.
PostgresListener::~PostgresListener()
{
    stopping_ = true;
    thread_.join();
}

void PostgresListener::run()
{
    while (!stopping_) {
        pg_conn* connection = connectToPostgres(address_);
        // LISTEN takes effect before reconnected_() is called, so a change announced during that
        // catch-up waits on this connection instead of being lost.
        if (listens(connection)) {
            // What was announced while no one listened is read from the store instead.
            reconnected_();
            listenOn(connection);
        }
        PQfinish(connection);
        if (!pause(ReconnectMilliseconds)) {
            return;
        }
    }
}

void PostgresListener::listenOn(pg_conn* connection)
{
    while (!stopping_) {
        pollfd watched{PQsocket(connection), POLLIN, 0};
        // A timeout returns 0 and goes on to a read that finds nothing; an interrupted poll only
        // checks stopping_ again.
        if (poll(&watched, 1, PollMilliseconds) < 0) {
            continue;
        }
        if (PQconsumeInput(connection) == 0 || PQstatus(connection) != CONNECTION_OK) {
            return;
        }
        // One read can bring several notices. All are taken now, because poll() watches the socket
        // and not what libpq has already buffered.
        while (PGnotify* notice = PQnotifies(connection)) {
            if (std::optional<ClassEvent> event = readEventMessage(notice->extra)) {
                heard_(std::move(*event));
            }
            PQfreemem(notice);
        }
    }
}

bool PostgresListener::pause(int milliseconds)
{
    // With 1000 ms this is five sleeps of 200 ms, with stopping_ checked before each.
    for (int waited = 0; waited < milliseconds && !stopping_; waited += PollMilliseconds) {
        std::this_thread::sleep_for(std::chrono::milliseconds(PollMilliseconds));
    }
    return !stopping_;
}

}  // namespace qelvo::server
