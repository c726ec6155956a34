// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Group commit: the requests that arrive while one transaction is being flushed wait, and then
// all run in the next transaction, on the queue's own thread, which alone touches the store.
// Each one's reply is called only after its transaction is on disk; when the flush fails,
// every request of that transaction is answered 503 and none of its changes happened.
//
// Within a transaction the requests run in the order of their classes' codes (those of one class
// in the order they came), and work that touches several classes runs in a transaction of its
// own: every instance on a shared database then takes its classes' locks in the same order,
// so that two transactions never wait for each other.

#include "server/core/class_service.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace qelvo::server {

class CommitQueue {
public:
    using Work = std::function<Handled(ClassService&)>;
    // Called on the queue's thread; hands the answer on to where it is sent from.
    using Reply = std::function<void(Handled)>;

    CommitQueue(ClassStore& store, ClassService& service);
    ~CommitQueue();
    CommitQueue(const CommitQueue&) = delete;
    CommitQueue& operator=(const CommitQueue&) = delete;

    // May be called from any thread. Work that touches several classes takes them in the order
    // of their codes.
    void submit(Work work, Reply reply);
    void submit(ApiRequest request, Reply reply);
    // Runs what is queued, then ends the thread; later submissions are answered 503.
    void stop();

private:
    struct Job {
        Work work;
        Reply reply;
        std::string classCode;  // of a request; empty for one that creates a class
        std::string resultId;   // of a result posted, as far as its body reads
        bool alone = false;     // work over several classes, in a transaction of its own
    };

    void enqueue(Job job);

    void run();
    void runBatch(std::deque<Job>& batch);
    void expectBatch(const std::deque<Job>& batch);

    ClassStore& store_;
    ClassService& service_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> waiting_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace qelvo::server
