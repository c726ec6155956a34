// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The lines of a text/event-stream as they arrive in pieces: each blank line ends an event,
// whose `data` lines are joined by newlines; comments (the heartbeats) and fields other than
// `data` and `id` are skipped.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qelvo {

// A class's state is a few hundred bytes: an event larger than this is no server's, and is
// dropped whole rather than kept growing.
inline constexpr std::size_t LargestStreamEvent = 256 * 1024;

struct StreamEvent {
    std::string data;
    std::optional<std::string> id;

    friend bool operator==(const StreamEvent&, const StreamEvent&) = default;
};

class EventStreamParser {
public:
    // The bytes that came; the events they complete, in order.
    std::vector<StreamEvent> feed(std::string_view bytes);
    // A new connection starts with no half-read line or event.
    void reset();

private:
    void takeLine(std::string_view line, std::vector<StreamEvent>& events);

    std::string partialLine_;
    std::string data_;
    bool hasData_ = false;
    std::optional<std::string> id_;
    bool lastWasCarriageReturn_ = false;
    bool tooLarge_ = false;  // the event being read is dropped at its end
};

}  // namespace qelvo
