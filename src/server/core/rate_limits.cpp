// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "server/core/rate_limits.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace qelvo::server {
namespace {

// Limits clients with token buckets that are refilled lazily: a bucket is brought up to date from
// the time elapsed when it is next looked at. The public calls go through client(), which finds or
// creates the address's record, stamps it and now and then drops the quiet ones. Trying a code
// takes two steps: checkCode() only looks, and countUnknownCode() or countReachedCode() records
// the outcome.
constexpr std::size_t ReachedCodesPerClient = 256;
constexpr std::size_t ClientsBeforeForgetting = 10000;

}  // namespace

double tokensNow(Bucket& bucket, const Rate& rate, double now)
{
    if (bucket.tokens < 0) {
        bucket = {rate.burst, now};
    }
    // A clock set back gives no tokens, and takes none either.
    const double elapsed = std::max(0.0, now - bucket.updated);
    // At 20 tokens a minute, a bucket left at 0.5 three seconds ago holds 1.5 now.
    bucket.tokens = std::min(rate.burst, bucket.tokens + elapsed * rate.perSecond);
    bucket.updated = now;
    return bucket.tokens;
}

int secondsUntilOne(double tokens, const Rate& rate)
{
    // Rounded up, so that the wait ends with a whole token there: at 20 a minute, 0.5 tokens need
    // 1.5 seconds, answered as 2.
    return std::max(1, static_cast<int>(std::ceil((1 - tokens) / rate.perSecond)));
}

RetryAfter takeToken(Bucket& bucket, const Rate& rate, double now)
{
    const double tokens = tokensNow(bucket, rate, now);
    if (tokens >= 1) {
        // Only a whole token is taken, so the count stays at 0 or above; below 0 would mean an
        // unused bucket and fill it again.
        bucket.tokens -= 1;
        return std::nullopt;
    }
    return secondsUntilOne(tokens, rate);
}

RateLimits::RateLimits(const Clock& clock) : clock_(clock), sweepAt_(ClientsBeforeForgetting) {}

RateLimits::Client& RateLimits::client(const std::string& address)
{
    // The sweep comes before the lookup, so it cannot drop the record whose reference is returned.
    if (clients_.size() >= sweepAt_) {
        forgetQuietClients();
        // When most are still active, the next look waits until there are twice as many: one
        // walk over every client on each request would make each request cost them all.
        sweepAt_ = std::max(ClientsBeforeForgetting, 2 * clients_.size());
    }
    Client& found = clients_[address];
    found.lastSeen = clock_.now();
    return found;
}

void RateLimits::forgetQuietClients()
{
    const double now = clock_.now();
    std::erase_if(clients_, [now](const auto& entry) {
        return now - entry.second.lastSeen > QuietClientAge;
    });
}

RetryAfter RateLimits::takeClassCreation(const std::string& client)
{
    return takeToken(this->client(client).creations, ClassCreations, clock_.now());
}

RetryAfter RateLimits::takeResultPost(const std::string& client)
{
    return takeToken(this->client(client).results, ResultPosts, clock_.now());
}

RetryAfter RateLimits::checkCode(const std::string& client, const std::string& code)
{
    Client& found = this->client(client);
    const double tokens = tokensNow(found.unknownCodes, UnknownCodes, clock_.now());
    if (tokens >= 1) {
        return std::nullopt;
    }
    // Out of tokens: only a code this address reached within ReachedCodeMemory still passes.
    const auto reached = found.reachedCodes.find(code);
    if (reached != found.reachedCodes.end() &&
        clock_.now() - reached->second <= ReachedCodeMemory) {
        return std::nullopt;
    }
    return secondsUntilOne(tokens, UnknownCodes);
}

void RateLimits::countUnknownCode(const std::string& client)
{
    takeToken(this->client(client).unknownCodes, UnknownCodes, clock_.now());
}

void RateLimits::countReachedCode(const std::string& client, const std::string& code)
{
    auto& codes = this->client(client).reachedCodes;
    codes[code] = clock_.now();
    // One call adds at most one code, so dropping the one with the earliest time is enough to keep
    // the limit.
    if (codes.size() > ReachedCodesPerClient) {
        codes.erase(std::min_element(codes.begin(), codes.end(), [](const auto& a, const auto& b) {
            return a.second < b.second;
        }));
    }
}

}  // namespace qelvo::server
