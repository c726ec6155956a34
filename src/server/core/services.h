// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What the class service is handed from the world: the time and the random bytes of its codes
// and keys, so that tests can script both.

#include <span>

namespace qelvo::server {

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since the epoch: a class's last visit outlives the process.
    virtual double now() const = 0;
};

class SecretSource {
public:
    virtual ~SecretSource() = default;
    // Fills `bytes` with bytes no one can guess.
    virtual void fill(std::span<unsigned char> bytes) = 0;
};

class SystemClock : public Clock {
public:
    double now() const override;
};

// The kernel's random bytes (getrandom).
class SystemSecrets : public SecretSource {
public:
    void fill(std::span<unsigned char> bytes) override;
};

}  // namespace qelvo::server
