// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// A class service over a fresh store, a clock moved by hand and scripted random bytes; each call
// runs in its own transaction, as the commit queue runs it. The store is an SQLite file, or the
// PostgreSQL database at QELVO_TEST_POSTGRES (emptied for each fixture) when that is set.

#include "server/core/class_service.h"
#include "server/core/postgres_store.h"
#include "server/core/sqlite_store.h"

#include <gtest/gtest.h>

#include <libpq-fe.h>
#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <memory>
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

inline std::filesystem::path databaseFile(const std::string& name)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("qelvo-server-test-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    return folder / (name + ".sqlite3");
}

inline std::filesystem::path freshDatabase(const std::string& name)
{
    const std::filesystem::path file = databaseFile(name);
    for (const char* suffix : {"", "-wal", "-shm"}) {
        std::filesystem::remove(file.string() + suffix);
    }
    return file;
}

inline const char* testPostgres()
{
    return std::getenv("QELVO_TEST_POSTGRES");
}

inline void emptyPostgres(const std::string& address)
{
    PGconn* connection = connectToPostgres(address);
    PGresult* result = PQexec(connection, "DROP SCHEMA public CASCADE; CREATE SCHEMA public");
    const bool emptied = PQresultStatus(result) == PGRES_COMMAND_OK;
    PQclear(result);
    PQfinish(connection);
    if (!emptied) {
        throw StoreError("cannot empty the test database");
    }
}

// The store of the test `name`: made empty, or opened again as it was left.
inline std::unique_ptr<ClassStore> testStore(const std::string& name, bool fresh = true)
{
    if (const char* postgres = testPostgres()) {
        if (fresh) {
            emptyPostgres(postgres);
        }
        return std::make_unique<PostgresStore>(postgres);
    }
    return std::make_unique<SqliteStore>(fresh ? freshDatabase(name) : databaseFile(name));
}

inline constexpr double Day = 86400;

struct ServiceFixture {
    explicit ServiceFixture(const std::string& name, double lifetime = 30 * Day)
        : opened(testStore(name)),
          store(*opened),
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

    std::unique_ptr<ClassStore> opened;
    ClassStore& store;
    HandClock clock;
    ScriptedSecrets secrets;
    RateLimits limits;
    ClassService service;
};

}  // namespace qelvo::server::test
