// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "web/glue/page_requests.h"

#include <utility>

namespace qelvo::web {
namespace {

// Ids count on across every requester of the module, so that an answer meant for one that is
// gone (a restarted page session) never reaches a new one.
int nextRequestId = 1;

}  // namespace

PageRequests::PageRequests(emscripten::val host) : host_(std::move(host)) {}

// Registered before the host is asked, so that even a page answering at once finds it.
void PageRequests::ask(const char* request, const emscripten::val& detail, Done done)
{
    const int id = nextRequestId++;
    waiting_[id] = std::move(done);
    host_.call<void>(request, id, detail);
}

void PageRequests::answered(int id, const emscripten::val& answer)
{
    const auto waiting = waiting_.find(id);
    if (waiting == waiting_.end()) {
        return;
    }
    Done done = std::move(waiting->second);
    waiting_.erase(waiting);
    done(answer);
}

}  // namespace qelvo::web
