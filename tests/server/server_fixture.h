// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// A class service over a fresh SQLite file, a clock moved by hand and scripted random bytes;
// each call runs in its own transaction, as the commit queue runs it.

#include "server/core/class_service.h"
#include "server/core/sqlite_store.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstddef>
#include <deque>
#include <filesystem>
#include <string>

namespace qelvo::server::test {

class HandClock : public Clock {
public:
    double now() const override { return now_; }
    void advance(double seconds) { now_ += seconds; }

private:
    double now_ = 1'800'000'000;
};

// Counts up from a seed, unless bytes were queued to be given first.
class ScriptedSecrets : public SecretSource {
public:
    void fill(std::span<unsigned char> bytes) override
    {
        for (unsigned char& byte : bytes) {
            if (!queued_.empty()) {
                byte = queued_.front();
                queued_.pop_front();
            } else {
                byte = static_cast<unsigned char>(next_++ * 37U + 11U);
            }
        }
    }
    void queue(std::initializer_list<unsigned char> bytes) { queued_.insert(queued_.end(), bytes); }

private:
    std::deque<unsigned char> queued_;
    unsigned next_ = 0;
};

inline std::filesystem::path freshDatabase(const std::string& name)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("qelvo-server-test-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / (name + ".sqlite3");
    for (const char* suffix : {"", "-wal", "-shm"}) {
        std::filesystem::remove(file.string() + suffix);
    }
    return file;
}

inline constexpr double Day = 86400;

struct ServiceFixture {
    explicit ServiceFixture(const std::string& name, double lifetime = 30 * Day)
        : file(freshDatabase(name)),
          store(file),
          limits(clock),
          service(store, limits, clock, secrets, lifetime)
    {
    }

    Handled call(const std::string& method, const std::string& path, const std::string& body = {},
                 const std::string& authorization = {}, const std::string& client = "127.0.0.1")
    {
        store.begin();
        Handled handled = service.handle(
            {method, path, authorization, client, "http://school.example:8090", body});
        store.commit();
        return handled;
    }

    std::filesystem::path file;
    HandClock clock;
    ScriptedSecrets secrets;
    SqliteStore store;
    RateLimits limits;
    ClassService service;
};

}  // namespace qelvo::server::test
