// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Requests to the page's host object that the page answers later, from its event loop, by the
// request's id: each answer reaches the request's `done` once, and an unknown or already
// answered id is ignored.

#include <emscripten/val.h>

#include <functional>
#include <map>

namespace qelvo::web {

class PageRequests {
public:
    using Done = std::function<void(const emscripten::val& answer)>;

    explicit PageRequests(emscripten::val host);

    // host[request](id, detail); without a detail, host[request](id).
    void ask(const char* request, const emscripten::val& detail, Done done);
    void answered(int id, const emscripten::val& answer);

private:
    emscripten::val host_;
    std::map<int, Done> waiting_;
};

}  // namespace qelvo::web
