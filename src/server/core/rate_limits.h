// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// How often one client address may create classes, try codes and post results. Kept in memory
// only, by address, and forgotten once a client has been quiet for a while: no address is
// ever written anywhere.
//
// Codes: each unknown code an address tries costs one of its 20 a minute; a known code costs
// nothing. An address that has used them up is refused every code it has not reached lately,
// known or not, so that the answers tell a guesser nothing; the classes it is already in go on.

#include "server/core/services.h"

#include <cstddef>
#include <map>
#include <optional>
#include <string>

namespace qelvo::server {

// Whole seconds until the next request of that kind is let through.
using RetryAfter = std::optional<int>;

class RateLimits {
public:
    explicit RateLimits(const Clock& clock);

    // Each counts the request when it is let through and answers nothing then.
    RetryAfter takeClassCreation(const std::string& client);
    RetryAfter takeResultPost(const std::string& client);

    // Whether `client` may ask for `code` at all, before knowing whether the code exists.
    RetryAfter checkCode(const std::string& client, const std::string& code);
    void countUnknownCode(const std::string& client);
    void countReachedCode(const std::string& client, const std::string& code);

    // How many addresses are held in memory now.
    std::size_t rememberedClients() const { return clients_.size(); }

private:
public:
    struct Bucket {
        double tokens = -1;  // below 0: not yet used, so full
        double updated = 0;
    };

private:
    struct Client {
        Bucket creations;
        Bucket unknownCodes;
        Bucket results;
        std::map<std::string, double> reachedCodes;  // code → last time
        double lastSeen = 0;
    };

    Client& client(const std::string& address);
    void forgetQuietClients();

    const Clock& clock_;
    std::map<std::string, Client> clients_;
    std::size_t sweepAt_;
};

}  // namespace qelvo::server
