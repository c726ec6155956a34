// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/class/event_stream_parser.h"

namespace qelvo {

// Lines end in CR LF, LF or CR; a CR LF split between two pieces is one end.
std::vector<StreamEvent> EventStreamParser::feed(std::string_view bytes)
{
    std::vector<StreamEvent> events;
    for (const char c : bytes) {
        // The CR has already ended this line. With "data: a\r" in one piece and "\n" opening the
        // next, counting the LF too would make a blank line and end the event early.
        if (c == '\n' && lastWasCarriageReturn_) {
            lastWasCarriageReturn_ = false;
            continue;
        }
        lastWasCarriageReturn_ = c == '\r';
        if (c == '\n' || c == '\r') {
            // takeLine() reads partialLine_ through a view, so it is cleared only afterwards.
            takeLine(partialLine_, events);
            partialLine_.clear();
        } else if (partialLine_.size() + data_.size() < LargestStreamEvent) {
            partialLine_ += c;
        } else {
            // Excess bytes are lost but line ends still count, so the blank line closing the event
            // is found and clears the flag.
            tooLarge_ = true;
        }
    }
    return events;
}

void EventStreamParser::reset()
{
    partialLine_.clear();
    data_.clear();
    hasData_ = false;
    id_.reset();
    // Left set, it would swallow a line feed that opens the new connection.
    lastWasCarriageReturn_ = false;
    tooLarge_ = false;
}

void EventStreamParser::takeLine(std::string_view line, std::vector<StreamEvent>& events)
{
    if (line.empty()) {
        // hasData_ differs from a non-empty data_: a lone "data:" line still yields an event, with
        // empty data.
        if (hasData_ && !tooLarge_) {
            events.push_back({data_, id_});
        }
        data_.clear();
        hasData_ = false;
        id_.reset();
        tooLarge_ = false;
        return;
    }
    if (line.front() == ':') {
        return;
    }
    const std::size_t colon = line.find(':');
    const std::string_view field = line.substr(0, colon);
    std::string_view value = colon == std::string_view::npos ? "" : line.substr(colon + 1);
    // Just one space goes: "data:  a" gives " a".
    if (!value.empty() && value.front() == ' ') {
        value.remove_prefix(1);
    }
    if (field == "data") {
        if (hasData_) {
            data_ += '\n';
        }
        data_ += value;
        hasData_ = true;
    } else if (field == "id" && value.find('\0') == std::string_view::npos) {
        id_ = std::string(value);
    }
}

}  // namespace qelvo
