// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// How the class-list client reaches the server: the browser's fetch in the page, Qt Network on
// the desktop, a scripted one in the tests.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qelvo::classlist {

using Header = std::pair<std::string, std::string>;

struct HttpRequest {
    std::string method;
    std::string path;  // from the server's root: /api/classes/…
    std::vector<Header> headers;
    std::string body;

    friend bool operator==(const HttpRequest&, const HttpRequest&) = default;
};

struct HttpAnswer {
    int status = 0;
    std::vector<Header> headers;
    std::string body;
};

// Nothing: the server was not reached, or its answer was cut off (offline, refused, timed out).
using TransportAnswer = std::optional<HttpAnswer>;

class ClassTransport {
public:
    virtual ~ClassTransport() = default;
    // Sends `request`; `answered` is called later, exactly once, never from inside send().
    virtual void send(const HttpRequest& request,
                      std::function<void(const TransportAnswer&)> answered) = 0;
};

// The value of `name` among `headers`, compared without regard to case as HTTP does.
std::optional<std::string> headerValue(const std::vector<Header>& headers, std::string_view name);

}  // namespace qelvo::classlist
