// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "server/http/event_streams.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include <unistd.h>

namespace qelvo::server {
namespace {

// Keeps the open event streams and sends them each new state of their class. EventStreams spreads
// the sockets over several threads, each with its own io_context, and posts work to those with
// streams of the class; there a StreamThread finds the streams by code and each EventStream writes
// to its client. Streams are handled on their own thread without locks, while the counts and the
// awaited entries sit behind a mutex. The caller announces a stream with awaitStream() before
// reading its first state, then calls open() or cancelAwaited(), so that a state published in
// between is not lost.
constexpr auto HeartbeatPeriod = std::chrono::seconds(25);
constexpr auto WriteDeadline = std::chrono::seconds(30);
// What the kernel may hold for a stream that is not read: enough for several whole states, so
// that a slow reader is not left megabytes of old states behind (the kernel's own sizing
// would let it grow to 4 MiB) and only the newest one waits here.
constexpr int SendBufferBytes = 32 * 1024;

}  // namespace

// The state must hold no line break, since that would end the data field, and an empty line ends
// the event. The text is shared by pointer, so one copy serves many streams.
EventStream::Text EventStream::eventText(const ClassEvent& event)
{
    return std::make_shared<const std::string>("id: " + std::to_string(event.version) +
                                               "\ndata: " + event.state + "\n\n");
}

EventStream::EventStream(tcp::socket&& socket, StreamThread& thread, std::string code)
    : stream_(std::move(socket)),
      thread_(thread),
      code_(std::move(code)),
      heartbeat_(stream_.get_executor())
{
}

// The stream must be owned by a shared_ptr and added to its thread before this call: the first
// write may fail, and close() then takes the stream out of the thread's map.
void EventStream::start(const std::string& header, const ClassEvent& first)
{
    // Writes are tried at once and only wait for the socket when it is full.
    beast::error_code ignored;
    stream_.socket().non_blocking(true, ignored);
    stream_.socket().set_option(net::socket_base::send_buffer_size(SendBufferBytes), ignored);
    // Not marked as an event, so that send() does not drop the header if a state arrives while it
    // still waits.
    queue(std::make_shared<const std::string>(header), false);
    send(first.version, eventText(first));
    waitForHeartbeat();
    watchForHangUp();
}

void EventStream::send(std::int64_t version, const Text& text)
{
    // A stream that joined after the change already sent this state.
    if (version <= lastVersion_) {
        return;
    }
    lastVersion_ = version;
    // Each event carries a whole state, so older ones that still wait are dropped: with 5 being
    // written and 6 waiting, 7 replaces 6. The text being written is no longer in this list and is
    // finished.
    std::erase_if(pending_, [](const Pending& waiting) { return waiting.isEvent; });
    queue(text, true);
}

// Tries the write at once, so the stream may be closed when this returns.
void EventStream::queue(Text text, bool isEvent)
{
    if (closed_) {
        return;
    }
    pending_.push_back({std::move(text), isEvent});
    writeNext();
}

void EventStream::writeNext()
{
    // While the rest of a text is being written isWriting_ stops the loop, so two texts never mix;
    // the handler of that write comes back here.
    while (!isWriting_ && !pending_.empty() && !closed_) {
        // Held in a member because a later write refers to these bytes without owning them.
        writing_ = std::move(pending_.front().text);
        pending_.pop_front();
        if (!writeAtOnce(*writing_)) {
            return;
        }
    }
}

// Most writes fit in the socket's buffer at once: those need no timer and no handler.
// Returns whether the text went whole; otherwise the rest is written later, or the stream
// closed on an error.
bool EventStream::writeAtOnce(const std::string& text)
{
    beast::error_code error;
    const std::size_t written = stream_.socket().write_some(net::buffer(text), error);
    if (error == net::error::would_block || error == net::error::try_again ||
        (!error && written < text.size())) {
        // A full socket buffer is not a failure. If 600 of 1000 bytes went, the rest is sent from
        // 600 on; if the write would have blocked, nothing went and it starts from 0.
        writeLater(error ? 0 : written);
        return false;
    }
    if (error) {
        close();
        return false;
    }
    return true;
}

void EventStream::writeLater(std::size_t from)
{
    isWriting_ = true;
    // One deadline for all that is left of the text. A client too slow for it gets the stream
    // closed by the handler's error branch.
    stream_.expires_after(WriteDeadline);
    net::async_write(stream_, net::buffer(*writing_) + from,
                     [self = shared_from_this()](beast::error_code error, std::size_t) {
                         self->isWriting_ = false;
                         if (error) {
                             self->close();
                             return;
                         }
                         // The deadline belongs to this write; an idle stream has none.
                         self->stream_.expires_never();
                         self->writeNext();
                     });
}

void EventStream::waitForHeartbeat()
{
    heartbeat_.expires_after(HeartbeatPeriod);
    heartbeat_.async_wait([self = shared_from_this()](beast::error_code error) {
        if (error || self->closed_) {
            return;
        }
        // Text that waits or is being written already shows that the stream lives. A line that
        // starts with a colon is a comment in this format, which the client skips.
        if (!self->isWriting_ && self->pending_.empty()) {
            static const Text heartbeat = std::make_shared<const std::string>(": heartbeat\n\n");
            self->queue(heartbeat, false);
        }
        self->waitForHeartbeat();
    });
}

// The client sends nothing more; a read ends only when it hangs up.
void EventStream::watchForHangUp()
{
    stream_.socket().async_read_some(
        net::buffer(ignored_), [self = shared_from_this()](beast::error_code error, std::size_t) {
            if (error) {
                self->close();
                return;
            }
            self->watchForHangUp();
        });
}

void EventStream::close()
{
    // A failed write, a hang-up and the end of the class can each lead here; only the first has an
    // effect.
    if (closed_) {
        return;
    }
    closed_ = true;
    pending_.clear();
    // Makes the timer's handler let go of the stream now instead of at the next beat.
    heartbeat_.cancel();
    beast::error_code ignored;
    stream_.socket().shutdown(tcp::socket::shutdown_both, ignored);
    stream_.socket().close(ignored);
    // Comes last: the map's pointer may be the only one left, so no member may be used after this
    // call.
    thread_.remove(this);
}

// The work guard keeps run() from returning while there are no streams. The thread starts inside
// the initializer list, so the io_context and the guard have to be ready before it.
StreamThread::StreamThread(EventStreams& streams, std::size_t index)
    : streams_(streams),
      index_(index),
      working_(net::make_work_guard(io_)),
      thread_([this] { io_.run(); })
{
}

// Ends the streams, and the thread with the last of their handlers.
StreamThread::~StreamThread()
{
    // Posted while the guard still holds run() open. Once the guard is gone, run() returns after
    // the last handler, and join() waits for that.
    net::post(io_, [this] { closeAll(); });
    working_.reset();
    thread_.join();
}

void StreamThread::add(const std::shared_ptr<EventStream>& stream)
{
    // Keyed by the plain pointer, so that remove() can find a stream from its address alone.
    byClass_[stream->code()].emplace(stream.get(), stream);
}

void StreamThread::remove(EventStream* stream)
{
    const auto found = byClass_.find(stream->code());
    if (found == byClass_.end()) {
        return;
    }
    // The map may hold the last owner: keep the stream alive until this call returns.
    const auto entry = found->second.find(stream);
    // Already taken out: ended() must count each stream down only once.
    if (entry == found->second.end()) {
        return;
    }
    const std::shared_ptr<EventStream> keep = entry->second;
    found->second.erase(entry);
    if (found->second.empty()) {
        byClass_.erase(found);
    }
    streams_.ended(stream->code(), index_);
}

void StreamThread::publish(const std::string& code, std::int64_t version,
                           const EventStream::Text& text)
{
    const auto found = byClass_.find(code);
    if (found == byClass_.end()) {
        return;
    }
    // A write that fails closes its stream, which leaves the map: walk a copy.
    std::vector<std::shared_ptr<EventStream>> streams;
    streams.reserve(found->second.size());
    for (const auto& [pointer, stream] : found->second) {
        streams.push_back(stream);
    }
    for (const std::shared_ptr<EventStream>& stream : streams) {
        stream->send(version, text);
    }
}

void StreamThread::closeClass(const std::string& code)
{
    const auto found = byClass_.find(code);
    if (found == byClass_.end()) {
        return;
    }
    // close() erases each stream from the map, and with the last one the class's entry too, so the
    // walk needs its own copy.
    std::vector<std::shared_ptr<EventStream>> streams;
    for (const auto& [pointer, stream] : found->second) {
        streams.push_back(stream);
    }
    for (const std::shared_ptr<EventStream>& stream : streams) {
        stream->close();
    }
}

void StreamThread::closeAll()
{
    std::vector<std::shared_ptr<EventStream>> streams;
    for (const auto& [code, ofClass] : byClass_) {
        for (const auto& [pointer, stream] : ofClass) {
            streams.push_back(stream);
        }
    }
    for (const std::shared_ptr<EventStream>& stream : streams) {
        stream->close();
    }
}

EventStreams::EventStreams(std::size_t threads)
{
    // At least one thread even when 0 is asked for, as openStream() divides by their number.
    for (std::size_t i = 0; i < std::max<std::size_t>(1, threads); ++i) {
        threads_.push_back(std::make_unique<StreamThread>(*this, i));
    }
}

EventStreams::~EventStreams()
{
    // Joins the threads while the mutex and the counts still exist, because the streams that close
    // on them call ended().
    threads_.clear();
}

void EventStreams::awaitStream(const std::string& code)
{
    const std::lock_guard lock(mutex_);
    // A count, since several clients may ask for the same class at once; they share one kept
    // state.
    ++awaited_[code].count;
}

void EventStreams::cancelAwaited(const std::string& code)
{
    const std::lock_guard lock(mutex_);
    const auto found = awaited_.find(code);
    if (found != awaited_.end() && --found->second.count == 0) {
        awaited_.erase(found);
    }
}

namespace {

// Whether `event` is to be sent to a stream that has sent `shown`: a later state, or the end.
bool supersedes(const ClassEvent& event, const ClassEvent& shown)
{
    // An end counts whatever its version, and after an end no state does. With 5 shown, 6 is sent
    // and another 5 is not.
    return event.closed || (!shown.closed && event.version > shown.version);
}

}  // namespace

void EventStreams::open(tcp::socket socket, const std::string& header, const ClassEvent& first)
{
    // Copied out under the lock and published after it, as publish() locks the same mutex.
    std::optional<ClassEvent> missed;
    {
        const std::lock_guard lock(mutex_);
        const auto found = awaited_.find(first.code);
        if (found != awaited_.end()) {
            if (found->second.newest && supersedes(*found->second.newest, first)) {
                missed = found->second.newest;
            }
            if (--found->second.count == 0) {
                awaited_.erase(found);
            }
        }
    }
    openStream(std::move(socket), header, first);
    // Registered now: published after its start, on the same thread.
    if (missed) {
        // Goes to every stream of the class; those that have sent this version drop it.
        publish(*missed);
    }
}

void EventStreams::openStream(tcp::socket socket, const std::string& header,
                              const ClassEvent& first)
{
    // The streams take turns over the threads: with 4 threads, a counter of 5 gives thread 1.
    const std::size_t index = next_++ % threads_.size();
    StreamThread& thread = *threads_[index];
    beast::error_code error;
    // Asked before the release, because assign() needs the protocol and the socket no longer has
    // it afterwards.
    const tcp protocol = socket.local_endpoint(error).protocol();
    if (error) {
        return;
    }
    // A socket belongs to one io_context: the thread's own takes it over.
    const tcp::socket::native_handle_type handle = socket.release(error);
    if (error) {
        return;
    }
    {
        // Counted before the post, so a publish() that follows already finds this thread. Its work
        // is posted after the stream's start and runs after it.
        const std::lock_guard lock(mutex_);
        std::vector<std::size_t>& open = openByClass_[first.code];
        open.resize(threads_.size());
        ++open[index];
        ++count_;
    }
    net::post(thread.io(), [this, &thread, index, protocol, handle, header, first] {
        tcp::socket moved(thread.io());
        beast::error_code assigned;
        moved.assign(protocol, handle, assigned);
        // The bare handle has no owner until assign() succeeds, so on failure it is closed here
        // and the count taken back.
        if (assigned) {
            ::close(handle);
            ended(first.code, index);
            return;
        }
        auto stream = std::make_shared<EventStream>(std::move(moved), thread, first.code);
        thread.add(stream);
        stream->start(header, first);
    });
}

void EventStreams::publish(const ClassEvent& event)
{
    // Comes before the search for threads, since a class without an open stream may still have one
    // awaited.
    keepForAwaited(event);
    const std::vector<std::size_t> threads = threadsOf(event.code);
    if (threads.empty()) {
        return;
    }
    // An end has no text: it closes the streams instead of being written to them.
    const EventStream::Text text = event.closed ? nullptr : EventStream::eventText(event);
    for (const std::size_t index : threads) {
        net::post(threads_[index]->io(), [&thread = *threads_[index], code = event.code,
                                          version = event.version, closed = event.closed, text] {
            if (closed) {
                thread.closeClass(code);
            } else {
                thread.publish(code, version, text);
            }
        });
    }
}

void EventStreams::keepForAwaited(const ClassEvent& event)
{
    const std::lock_guard lock(mutex_);
    const auto found = awaited_.find(event.code);
    if (found != awaited_.end() &&
        (!found->second.newest || supersedes(event, *found->second.newest))) {
        found->second.newest = event;
    }
}

// Only posts the closing and does not wait for it.
void EventStreams::closeAll()
{
    for (const std::unique_ptr<StreamThread>& thread : threads_) {
        net::post(thread->io(), [&thread = *thread] { thread.closeAll(); });
    }
}

std::vector<std::string> EventStreams::watchedClasses() const
{
    const std::lock_guard lock(mutex_);
    std::vector<std::string> codes;
    codes.reserve(openByClass_.size());
    for (const auto& [code, open] : openByClass_) {
        codes.push_back(code);
    }
    return codes;
}

std::size_t EventStreams::size() const
{
    const std::lock_guard lock(mutex_);
    return count_;
}

std::vector<std::size_t> EventStreams::threadsOf(const std::string& code) const
{
    const std::lock_guard lock(mutex_);
    std::vector<std::size_t> threads;
    const auto found = openByClass_.find(code);
    if (found != openByClass_.end()) {
        // Counts of 0, 2 and 1 give the threads 1 and 2.
        for (std::size_t i = 0; i < found->second.size(); ++i) {
            if (found->second[i] > 0) {
                threads.push_back(i);
            }
        }
    }
    return threads;
}

void EventStreams::ended(const std::string& code, std::size_t thread)
{
    const std::lock_guard lock(mutex_);
    const auto found = openByClass_.find(code);
    if (found == openByClass_.end()) {
        return;
    }
    --found->second[thread];
    --count_;
    // The entry goes when no thread has a stream of the class left; otherwise watchedClasses()
    // would go on naming it.
    if (std::all_of(found->second.begin(), found->second.end(),
                    [](std::size_t open) { return open == 0; })) {
        openByClass_.erase(found);
    }
}

}  // namespace qelvo::server
