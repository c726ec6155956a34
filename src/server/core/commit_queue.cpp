// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "server/core/commit_queue.h"

#include "server/api/class_api.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace qelvo::server {
namespace {

// Enough to share one flush among a whole school's saves, few enough to answer soon.
constexpr std::size_t MostInOneTransaction = 512;

// The class a request is about, as the store keys it: "" for one about no class yet (a new
// class locks no other).
std::string classCodeIn(std::string_view path)
{
    constexpr std::string_view Prefix = "/api/classes/";
    if (!path.starts_with(Prefix)) {
        return {};
    }
    const std::string_view rest = path.substr(Prefix.size());
    return class_api::readClassCode(rest.substr(0, rest.find('/'))).value_or("");
}

// The id a result post carries, when its body reads as one; a hint only, as the service reads
// the body again for itself.
std::string resultIdIn(const ApiRequest& request)
{
    if (request.method != "POST" || !request.path.ends_with("/results")) {
        return {};
    }
    const std::optional<class_api::NewResult> result = class_api::readNewResult(request.body);
    return result ? result->id : std::string();
}

Handled notStored()
{
    Handled handled;
    handled.answer.status = 503;
    handled.answer.body = class_api::errorJson("the server cannot store this now; try again later");
    return handled;
}

}  // namespace

CommitQueue::CommitQueue(ClassStore& store, ClassService& service)
    : store_(store), service_(service), thread_([this] { run(); })
{
}

CommitQueue::~CommitQueue()
{
    stop();
}

void CommitQueue::submit(Work work, Reply reply)
{
    enqueue({std::move(work), std::move(reply), {}, {}, true});
}

void CommitQueue::submit(ApiRequest request, Reply reply)
{
    std::string code = classCodeIn(request.path);
    std::string resultId = code.empty() ? std::string() : resultIdIn(request);
    enqueue(
        {[request = std::move(request)](ClassService& service) { return service.handle(request); },
         std::move(reply), std::move(code), std::move(resultId), false});
}

void CommitQueue::enqueue(Job job)
{
    {
        const std::lock_guard lock(mutex_);
        if (!stopping_) {
            waiting_.push_back(std::move(job));
            wake_.notify_one();
            return;
        }
    }
    job.reply(notStored());
}

void CommitQueue::stop()
{
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
        wake_.notify_one();
    }
    if (thread_.joinable()) {
        thread_.join();
    }
}

void CommitQueue::run()
{
    for (;;) {
        std::deque<Job> batch;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
            if (waiting_.empty()) {
                return;
            }
            do {
                batch.push_back(std::move(waiting_.front()));
                waiting_.pop_front();
            } while (!batch.front().alone && !waiting_.empty() && !waiting_.front().alone &&
                     batch.size() < MostInOneTransaction);
        }
        std::stable_sort(batch.begin(), batch.end(),
                         [](const Job& a, const Job& b) { return a.classCode < b.classCode; });
        runBatch(batch);
    }
}

// The batch is in the order of its codes already.
void CommitQueue::expectBatch(const std::deque<Job>& batch)
{
    std::vector<std::string> codes;
    std::vector<AnswerKey> answers;
    for (const Job& job : batch) {
        if (job.classCode.empty()) {
            continue;
        }
        if (codes.empty() || codes.back() != job.classCode) {
            codes.push_back(job.classCode);
        }
        if (!job.resultId.empty()) {
            answers.push_back({job.classCode, job.resultId});
        }
    }
    if (!codes.empty()) {
        store_.expect(codes, answers);
    }
}

void CommitQueue::runBatch(std::deque<Job>& batch)
{
    std::vector<Handled> answers;
    answers.reserve(batch.size());
    try {
        store_.begin();
        expectBatch(batch);
        for (Job& job : batch) {
            answers.push_back(job.work(service_));
        }
        store_.commit();
    } catch (const std::exception&) {
        try {
            store_.rollback();
        } catch (const StoreError&) {
            // Nothing of it was committed either way.
        }
        answers.assign(batch.size(), notStored());
    }
    for (std::size_t i = 0; i < batch.size(); ++i) {
        batch[i].reply(std::move(answers[i]));
    }
}

}  // namespace qelvo::server
