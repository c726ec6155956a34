// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Hears the changes other instances announce (LISTEN on the store's channel), on a thread and
// a connection of its own. Once it listens, and each time it listens again after losing its
// connection (tried every second), `reconnected` tells that announcements may have been missed.

#include "server/core/class_service.h"

#include <atomic>
#include <functional>
#include <string>
#include <thread>

struct pg_conn;

namespace qelvo::server {

class PostgresListener {
public:
    using Heard = std::function<void(ClassEvent)>;
    using Reconnected = std::function<void()>;

    // Both are called on the listener's thread.
    PostgresListener(std::string address, Heard heard, Reconnected reconnected);
    ~PostgresListener();
    PostgresListener(const PostgresListener&) = delete;
    PostgresListener& operator=(const PostgresListener&) = delete;

private:
    void run();
    // Listens until the connection is lost or the listener stops.
    void listenOn(pg_conn* connection);
    bool pause(int milliseconds);

    std::string address_;
    Heard heard_;
    Reconnected reconnected_;
    std::atomic<bool> stopping_ = false;
    std::thread thread_;
};

}  // namespace qelvo::server
