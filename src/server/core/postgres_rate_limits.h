// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The rate limits shared by every instance on one PostgreSQL database, so that a client sending
// through several of them is counted once. The same buckets as in memory, kept in unlogged
// tables (never in the write-ahead log or a backup, emptied after a crash) on a connection of
// their own, each count its own short statement: no lock on them is held while a request's
// transaction waits for its flush. A count is written only over the bucket it was worked out
// from (compare and set), so that two instances counting one client at once both count; the
// check of a code reads the client's result bucket with it, so that a result post is one
// round trip for each. A client is kept under a keyed hash of its address, never
// the address, and forgotten once it has been quiet, as in memory. When the database cannot be
// reached a request is let through: the store answers it then.

#include "server/core/rate_limits.h"

#include <map>
#include <optional>
#include <string>

struct pg_conn;

namespace qelvo::server {

class PostgresRateLimits : public RateLimits {
public:
    // Connects to `address`, whose schema the store has made; throws StoreError when it cannot.
    PostgresRateLimits(const Clock& clock, SecretSource& secrets, std::string address);
    ~PostgresRateLimits() override;

    RetryAfter takeClassCreation(const std::string& client) override;
    RetryAfter takeResultPost(const std::string& client) override;
    RetryAfter checkCode(const std::string& client, const std::string& code) override;
    void countUnknownCode(const std::string& client) override;
    void countReachedCode(const std::string& client, const std::string& code) override;

private:
    class Statements;
    // The statements prepared on the connection: their names by their text.
    using Prepared = std::map<std::string, std::string>;

    bool connected();
    std::string keyOf(const std::string& client) const;
    // A bucket as read, its numbers in the text the database gave, to compare with.
    struct StoredBucket {
        std::string tokens;
        std::string updated;
    };
    RetryAfter take(const std::string& client, const char* kind, const Rate& rate);
    std::optional<StoredBucket> readBucket(const std::string& key, const char* kind);
    bool writeBucket(const std::string& key, const char* kind,
                     const std::optional<StoredBucket>& read, const Bucket& bucket);
    void forgetQuietClients();

    const Clock& clock_;
    SecretSource& secrets_;
    std::string address_;
    pg_conn* connection_ = nullptr;
    Prepared prepared_;
    std::string secret_;
    double forgotAt_ = 0;
    // What the last check read of a client's reaching a code.
    struct Reached {
        std::string client;
        std::string code;
        double at = 0;
    } lastReached_;
    // The client's result bucket, read by the last check of a code, until a post uses it.
    struct ReadResults {
        std::string client;
        std::optional<StoredBucket> bucket;
    };
    std::optional<ReadResults> lastResults_;
};

}  // namespace qelvo::server
