// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The class server's requests and answers, without sockets: what each call of the API does to
// the store, what it answers and which class changed. Runs on the store's one thread, inside
// the transaction the commit queue opens; an answer is sent only once that is flushed.

#include "server/core/class_store.h"
#include "server/core/rate_limits.h"
#include "server/core/services.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qelvo::server {

struct ApiRequest {
    std::string method;         // "GET", "POST", ...
    std::string path;           // without the query
    std::string authorization;  // the Authorization header, or empty
    std::string client;         // the address the rate limits count by
    std::string siteOrigin;     // "http://host:port", where the join link leads
    std::string body;
};

struct ApiAnswer {
    int status = 200;
    std::string contentType = "application/json";
    std::string body;
    std::optional<int> retryAfter;  // seconds, with a 429
    std::string allow;              // the methods, with a 405
    std::string fileName;           // offered as a download, when not empty
};

// A class's state after a change, as its event streams send it; `closed` when it is gone.
struct ClassEvent {
    std::string code;
    std::int64_t version = 0;
    std::string state;  // the JSON of GET /api/classes/{code}
    bool closed = false;
};

struct Handled {
    ApiAnswer answer;
    std::vector<ClassEvent> events;  // to send once the transaction is flushed
    // For an event stream: the class's state, its first event.
    std::optional<ClassEvent> stream;
};

// An event as one instance announces it to the others through the store, and back.
std::string eventMessage(const ClassEvent& event);
std::optional<ClassEvent> readEventMessage(std::string_view message);

class ClassService {
public:
    // Classes last visited more than `classLifetime` seconds ago are gone.
    ClassService(ClassStore& store, RateLimits& limits, const Clock& clock, SecretSource& secrets,
                 double classLifetime);

    Handled handle(const ApiRequest& request);

    // Deletes the classes whose lifetime has run out.
    std::vector<ClassEvent> expireClasses();
    // Counts an open event stream as a visit of its class.
    void visitClasses(const std::vector<std::string>& codes);
    // The classes' state as their streams are sent it (a closed event for one that is gone):
    // for streams that may have missed changes made through another instance. Nothing when
    // the store could not be read.
    std::optional<std::vector<ClassEvent>> currentEvents(const std::vector<std::string>& codes);

private:
    Handled route(const ApiRequest& request);
    Handled createClass(const ApiRequest& request);
    Handled postResult(const ApiRequest& request, StoredClass& found);
    Handled clearLists(StoredClass& found);
    Handled removeEntry(StoredClass& found, const std::string& format, const std::string& rank);
    Handled closeClass(const StoredClass& found);

    std::optional<StoredClass> liveClass(const std::string& code);
    std::string newClassCode();
    void visit(const StoredClass& found);
    ClassEvent changed(StoredClass& found);

    ClassStore& store_;
    RateLimits& limits_;
    const Clock& clock_;
    SecretSource& secrets_;
    double classLifetime_;
};

}  // namespace qelvo::server
