// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "server/core/postgres_rate_limits.h"

#include "server/core/class_store.h"
#include "server/core/postgres_store.h"

#include <libpq-fe.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <array>
#include <charconv>
#include <cstring>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace qelvo::server {
namespace {

constexpr std::size_t SecretBytes = 32;
// How often the rows of quiet clients are deleted.
constexpr double ForgetPeriod = Minute;
constexpr double ReachedRewriteAge = Minute;
// Writes of one count tried, each after a read, before it is let through uncounted.
constexpr int CountAttempts = 8;

std::string hex(std::span<const unsigned char> bytes)
{
    static constexpr char Digits[] = "0123456789abcdef";
    std::string text;
    for (const unsigned char byte : bytes) {
        text += Digits[byte >> 4U];
        text += Digits[byte & 0xFU];
    }
    return text;
}

std::string numberText(double number)
{
    std::array<char, 32> text{};
    const auto end = std::to_chars(text.data(), text.data() + text.size(), number).ptr;
    return {text.data(), end};
}

double numberOf(const char* text)
{
    double number = 0;
    std::from_chars(text, text + std::strlen(text), number);
    return number;
}

}  // namespace

// Statements on the limits' connection: each its own transaction until begin(); a transaction
// begun and not committed is rolled back. A failed statement throws StoreError. One with
// parameters is prepared on its first use on a connection, so that the database plans it once.
class PostgresRateLimits::Statements {
public:
    Statements(pg_conn* connection, Prepared& prepared)
        : connection_(connection), prepared_(prepared)
    {
    }
    ~Statements()
    {
        if (open_) {
            PQclear(PQexec(connection_, "ROLLBACK"));
        }
    }
    Statements(const Statements&) = delete;
    Statements& operator=(const Statements&) = delete;

    void begin() { beginWith("SELECT 1"); }
    // Begins a transaction and runs `sql` (without parameters) in it, in one round trip.
    std::optional<std::vector<std::string>> beginWith(const std::string& sql)
    {
        open_ = true;
        return run(("BEGIN; " + sql).c_str(), {});
    }

    // The first row's values, if a row came.
    std::optional<std::vector<std::string>> run(const char* sql,
                                                const std::vector<std::string>& parameters)
    {
        std::vector<const char*> values;
        for (const std::string& parameter : parameters) {
            values.push_back(parameter.c_str());
        }
        // Without parameters, several statements in one text: one round trip for them all.
        pg_result* result = values.empty() ? PQexec(connection_, sql) : execute(sql, values);
        const ExecStatusType status = PQresultStatus(result);
        std::optional<std::vector<std::string>> row;
        if (status == PGRES_TUPLES_OK && PQntuples(result) > 0) {
            row.emplace();
            for (int column = 0; column < PQnfields(result); ++column) {
                row->emplace_back(PQgetvalue(result, 0, column));
            }
        }
        PQclear(result);
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
            throw StoreError(std::string("PostgreSQL: ") + PQerrorMessage(connection_));
        }
        return row;
    }
    // Whether the statement changed a row.
    bool changed(const char* sql, const std::vector<std::string>& parameters)
    {
        std::vector<const char*> values;
        for (const std::string& parameter : parameters) {
            values.push_back(parameter.c_str());
        }
        pg_result* result = execute(sql, values);
        const bool succeeded = PQresultStatus(result) == PGRES_COMMAND_OK;
        const bool one = succeeded && std::string_view(PQcmdTuples(result)) == "1";
        PQclear(result);
        if (!succeeded) {
            throw StoreError(std::string("PostgreSQL: ") + PQerrorMessage(connection_));
        }
        return one;
    }
    void commit() { commitAfter("SELECT 1"); }
    // Runs `sql` (without parameters) and then commits, in one round trip.
    void commitAfter(const std::string& sql)
    {
        run((sql + "; COMMIT").c_str(), {});
        open_ = false;
    }
    std::string literal(const std::string& text) const
    {
        char* quoted = PQescapeLiteral(connection_, text.data(), text.size());
        if (!quoted) {
            throw StoreError(std::string("PostgreSQL: ") + PQerrorMessage(connection_));
        }
        std::string kept(quoted);
        PQfreemem(quoted);
        return kept;
    }

private:
    pg_result* execute(const char* sql, const std::vector<const char*>& values)
    {
        const int count = static_cast<int>(values.size());
        auto known = prepared_.find(sql);
        if (known == prepared_.end()) {
            const std::string name = "limits_" + std::to_string(prepared_.size());
            pg_result* made = PQprepare(connection_, name.c_str(), sql, count, nullptr);
            const bool ready = PQresultStatus(made) == PGRES_COMMAND_OK;
            PQclear(made);
            if (!ready) {
                // Sent as it is, to fail with the database's own words.
                return PQexecParams(connection_, sql, count, nullptr, values.data(), nullptr,
                                    nullptr, 0);
            }
            known = prepared_.emplace(sql, name).first;
        }
        return PQexecPrepared(connection_, known->second.c_str(), count, values.data(), nullptr,
                              nullptr, 0);
    }

    pg_conn* connection_;
    Prepared& prepared_;
    bool open_ = false;
};

PostgresRateLimits::PostgresRateLimits(const Clock& clock, SecretSource& secrets,
                                       std::string address)
    : RateLimits(clock), clock_(clock), secrets_(secrets), address_(std::move(address))
{
    if (!connected()) {
        const std::string words = PQerrorMessage(connection_);
        PQfinish(connection_);
        connection_ = nullptr;
        throw StoreError("cannot keep the rate limits in PostgreSQL: " + words);
    }
}

PostgresRateLimits::~PostgresRateLimits()
{
    PQfinish(connection_);
}

bool PostgresRateLimits::connected()
{
    if (connection_ && PQstatus(connection_) == CONNECTION_OK) {
        return true;
    }
    PQfinish(connection_);
    prepared_.clear();
    connection_ = connectToPostgres(address_);
    if (PQstatus(connection_) != CONNECTION_OK) {
        return false;
    }
    try {
        // Counts need not outlive a crash: no flush is waited for.
        PQclear(PQexec(connection_, "SET synchronous_commit = off"));
        // Every instance hashes with the same key: the first to start makes it.
        std::array<unsigned char, SecretBytes> bytes{};
        secrets_.fill(bytes);
        Statements made(connection_, prepared_);
        made.begin();
        made.run("INSERT INTO rate_secret (id, secret) VALUES (1, $1) ON CONFLICT DO NOTHING",
                 {hex(bytes)});
        secret_ = made.run("SELECT secret FROM rate_secret", {})
                      .value_or(std::vector<std::string>{""})[0];
        made.commit();
    } catch (const StoreError&) {
        return false;
    }
    return !secret_.empty();
}

std::string PostgresRateLimits::keyOf(const std::string& client) const
{
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned size = 0;
    HMAC(EVP_sha256(), secret_.data(), static_cast<int>(secret_.size()),
         reinterpret_cast<const unsigned char*>(client.data()), client.size(), digest.data(),
         &size);
    return hex(std::span(digest.data(), size));
}

RetryAfter PostgresRateLimits::take(const std::string& client, const char* kind, const Rate& rate)
{
    const double now = clock_.now();
    std::optional<ReadResults> alreadyRead = std::exchange(lastResults_, std::nullopt);
    if (!alreadyRead || alreadyRead->client != client || std::string_view(kind) != "result") {
        alreadyRead.reset();
    }
    try {
        if (!connected()) {
            return std::nullopt;
        }
        forgetQuietClients();
        const std::string key = keyOf(client);
        // Another instance may count the same client between the read and the write: then
        // the write finds another bucket, and the count is worked out again from that one.
        for (int attempt = 0; attempt < CountAttempts; ++attempt) {
            const std::optional<StoredBucket> read =
                alreadyRead ? std::exchange(alreadyRead, std::nullopt)->bucket
                            : readBucket(key, kind);
            Bucket bucket;
            if (read) {
                bucket = {numberOf(read->tokens.c_str()), numberOf(read->updated.c_str())};
            }
            const RetryAfter wait = takeToken(bucket, rate, now);
            if (writeBucket(key, kind, read, bucket)) {
                return wait;
            }
        }
    } catch (const StoreError&) {
    }
    // Counted by too many at once, or not reachable: the store answers it then.
    return std::nullopt;
}

std::optional<PostgresRateLimits::StoredBucket> PostgresRateLimits::readBucket(
    const std::string& key, const char* kind)
{
    const auto row =
        Statements(connection_, prepared_)
            .run("SELECT tokens, updated FROM rate_buckets WHERE client = $1 AND kind = $2",
                 {key, kind});
    if (!row) {
        return std::nullopt;
    }
    return StoredBucket{(*row)[0], (*row)[1]};
}

bool PostgresRateLimits::writeBucket(const std::string& key, const char* kind,
                                     const std::optional<StoredBucket>& read, const Bucket& bucket)
{
    const std::string tokens = numberText(bucket.tokens);
    const std::string updated = numberText(bucket.updated);
    if (read) {
        return Statements(connection_, prepared_)
            .changed(
                "UPDATE rate_buckets SET tokens = $3, updated = $4 WHERE client = $1 AND kind = $2 "
                "AND tokens = $5 AND updated = $6",
                {key, kind, tokens, updated, read->tokens, read->updated});
    }
    return Statements(connection_, prepared_)
        .changed(
            "INSERT INTO rate_buckets (client, kind, tokens, updated) VALUES ($1, $2, $3, $4) "
            "ON CONFLICT (client, kind) DO NOTHING",
            {key, kind, tokens, updated});
}

RetryAfter PostgresRateLimits::takeClassCreation(const std::string& client)
{
    return take(client, "create", ClassCreations);
}

RetryAfter PostgresRateLimits::takeResultPost(const std::string& client)
{
    return take(client, "result", ResultPosts);
}

void PostgresRateLimits::countUnknownCode(const std::string& client)
{
    take(client, "code", UnknownCodes);
}

RetryAfter PostgresRateLimits::checkCode(const std::string& client, const std::string& code)
{
    const double now = clock_.now();
    try {
        if (!connected()) {
            return std::nullopt;
        }
        const std::string key = keyOf(client);
        Statements reading(connection_, prepared_);
        const auto row = reading.run(
            "SELECT b.tokens, b.updated, r.at, p.tokens, p.updated "
            "FROM (SELECT $1::text AS client) c "
            "LEFT JOIN rate_buckets b ON b.client = c.client AND b.kind = 'code' "
            "LEFT JOIN rate_reached r ON r.client = c.client AND r.code = $2 "
            "LEFT JOIN rate_buckets p ON p.client = c.client AND p.kind = 'result'",
            {key, code});
        lastResults_ = ReadResults{client, std::nullopt};
        if (row && !(*row)[3].empty()) {
            lastResults_->bucket = StoredBucket{(*row)[3], (*row)[4]};
        }
        Bucket bucket;
        if (row && !(*row)[0].empty()) {
            bucket = {numberOf((*row)[0].c_str()), numberOf((*row)[1].c_str())};
        }
        const bool wasReached = row && !(*row)[2].empty();
        lastReached_ = {client, code, wasReached ? numberOf((*row)[2].c_str()) : 0};
        const double tokens = tokensNow(bucket, UnknownCodes, now);
        if (tokens >= 1) {
            return std::nullopt;
        }
        if (wasReached && now - lastReached_.at <= ReachedCodeMemory) {
            return std::nullopt;
        }
        return secondsUntilOne(tokens, UnknownCodes);
    } catch (const StoreError&) {
        return std::nullopt;
    }
}

void PostgresRateLimits::countReachedCode(const std::string& client, const std::string& code)
{
    // The check just before read when it was last written: a minute more or less of the ten
    // it is remembered is not worth a round trip on every request.
    if (lastReached_.client == client && lastReached_.code == code &&
        clock_.now() - lastReached_.at < ReachedRewriteAge) {
        return;
    }
    try {
        if (!connected()) {
            return;
        }
        Statements(connection_, prepared_)
            .run(
                "INSERT INTO rate_reached (client, code, at) VALUES ($1, $2, $3) "
                "ON CONFLICT (client, code) DO UPDATE SET at = excluded.at",
                {keyOf(client), code, numberText(clock_.now())});
    } catch (const StoreError&) {
        // Not remembered: the client may be counted as a guesser a little sooner.
    }
}

void PostgresRateLimits::forgetQuietClients()
{
    const double now = clock_.now();
    if (now - forgotAt_ < ForgetPeriod) {
        return;
    }
    forgotAt_ = now;
    Statements forgetting(connection_, prepared_);
    forgetting.begin();
    forgetting.run("DELETE FROM rate_buckets WHERE updated < $1",
                   {numberText(now - QuietClientAge)});
    forgetting.run("DELETE FROM rate_reached WHERE at < $1", {numberText(now - ReachedCodeMemory)});
    forgetting.commit();
}

}  // namespace qelvo::server
