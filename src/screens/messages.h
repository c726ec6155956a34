// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The screens ask every question through this interface, so a front end shows it in its own
// way and a test answers it. A box does not block: the call returns while it is open (the
// game's timer ticks on), and `answered` follows once with true for OK.

#include <functional>
#include <string>

namespace qelvo {

struct Message {
    enum class Kind {
        Inform,   // exclamation icon, one OK button
        Confirm,  // question icon, OK and Cancel with Cancel the default
    };
    Kind kind = Kind::Inform;
    std::string title{};
    std::string text{};  // lines broken by a carriage return
};

class Messages {
public:
    using Answered = std::function<void(bool ok)>;

    virtual ~Messages() = default;
    virtual void show(const Message& message, Answered answered) = 0;
};

}  // namespace qelvo
