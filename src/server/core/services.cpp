// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "server/core/services.h"

#include <sys/random.h>

#include <cerrno>
#include <chrono>
#include <system_error>

namespace qelvo::server {

// Supplies the real time and randomness behind the two interfaces. The time is the system's wall
// clock in seconds with a fraction, so it can jump when that clock is set.
double SystemClock::now() const
{
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration<double>(sinceEpoch).count();
}

void SystemSecrets::fill(std::span<unsigned char> bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        // getrandom may give fewer bytes than asked, so the loop goes on from where it stopped.
        const ssize_t got = getrandom(bytes.data() + done, bytes.size() - done, 0);
        if (got < 0) {
            // A signal came before any byte did; asking again is enough.
            if (errno == EINTR) {
                continue;
            }
            throw std::system_error(errno, std::generic_category(), "getrandom");
        }
        done += static_cast<std::size_t>(got);
    }
}

}  // namespace qelvo::server
