// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The results a device has saved for a class and the server has not yet answered. The front
// end keeps them where a reload or a restart finds them again (IndexedDB in the page, a file
// on the desktop); a result goes in before it is first sent and leaves only when the server
// has answered for it.

#include "server/api/class_api.h"

#include <string>
#include <string_view>
#include <vector>

namespace qelvo::classlist {

struct WaitingResult {
    std::string classCode;
    class_api::NewResult result;

    friend bool operator==(const WaitingResult&, const WaitingResult&) = default;
};

class Outbox {
public:
    virtual ~Outbox() = default;
    // In the order they were added.
    virtual std::vector<WaitingResult> entries() const = 0;
    virtual void add(const WaitingResult& entry) = 0;
    // Removes the entry of that class with that id; nothing when there is none.
    virtual void remove(std::string_view classCode, std::string_view id) = 0;
    // Removes every entry of that class.
    virtual void removeClass(std::string_view classCode) = 0;
};

}  // namespace qelvo::classlist
