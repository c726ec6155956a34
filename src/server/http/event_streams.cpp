// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "server/http/event_streams.h"

#include <chrono>
#include <utility>

namespace qelvo::server {
namespace {

constexpr auto HeartbeatPeriod = std::chrono::seconds(25);
constexpr auto WriteDeadline = std::chrono::seconds(30);
// What the kernel may hold for a stream that is not read: enough for several whole states, so
// that a slow reader is not left megabytes of old states behind (the kernel's own sizing
// would let it grow to 4 MiB) and only the newest one waits here.
constexpr int SendBufferBytes = 32 * 1024;

}  // namespace

EventStream::Text EventStream::eventText(const ClassEvent& event)
{
    return std::make_shared<const std::string>("id: " + std::to_string(event.version) +
                                               "\ndata: " + event.state + "\n\n");
}

EventStream::EventStream(beast::tcp_stream&& stream, EventStreams& streams, std::string code)
    : stream_(std::move(stream)),
      streams_(streams),
      code_(std::move(code)),
      heartbeat_(stream_.get_executor())
{
}

void EventStream::start(const std::string& header, const ClassEvent& first)
{
    // Writes are tried at once and only wait for the socket when it is full.
    beast::error_code ignored;
    stream_.socket().non_blocking(true, ignored);
    stream_.socket().set_option(net::socket_base::send_buffer_size(SendBufferBytes), ignored);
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
    std::erase_if(pending_, [](const Pending& waiting) { return waiting.isEvent; });
    queue(text, true);
}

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
    while (!isWriting_ && !pending_.empty() && !closed_) {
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
    stream_.expires_after(WriteDeadline);
    net::async_write(stream_, net::buffer(*writing_) + from,
                     [self = shared_from_this()](beast::error_code error, std::size_t) {
                         self->isWriting_ = false;
                         if (error) {
                             self->close();
                             return;
                         }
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
    if (closed_) {
        return;
    }
    closed_ = true;
    pending_.clear();
    heartbeat_.cancel();
    beast::error_code ignored;
    stream_.socket().shutdown(tcp::socket::shutdown_both, ignored);
    stream_.socket().close(ignored);
    streams_.remove(this);
}

void EventStreams::add(const std::shared_ptr<EventStream>& stream)
{
    byClass_[stream->code()].emplace(stream.get(), stream);
    ++count_;
}

void EventStreams::remove(EventStream* stream)
{
    const auto found = byClass_.find(stream->code());
    if (found == byClass_.end()) {
        return;
    }
    // The map may hold the last owner: keep the stream alive until this call returns.
    const auto entry = found->second.find(stream);
    if (entry == found->second.end()) {
        return;
    }
    const std::shared_ptr<EventStream> keep = entry->second;
    found->second.erase(entry);
    --count_;
    if (found->second.empty()) {
        byClass_.erase(found);
    }
}

void EventStreams::publish(const ClassEvent& event)
{
    const auto found = byClass_.find(event.code);
    if (found == byClass_.end()) {
        return;
    }
    std::vector<std::shared_ptr<EventStream>> streams;
    streams.reserve(found->second.size());
    for (const auto& [pointer, stream] : found->second) {
        streams.push_back(stream);
    }
    const EventStream::Text text = event.closed ? nullptr : EventStream::eventText(event);
    for (const std::shared_ptr<EventStream>& stream : streams) {
        if (event.closed) {
            stream->close();
        } else {
            stream->send(event.version, text);
        }
    }
}

void EventStreams::closeAll()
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

std::vector<std::string> EventStreams::watchedClasses() const
{
    std::vector<std::string> codes;
    for (const auto& [code, ofClass] : byClass_) {
        codes.push_back(code);
    }
    return codes;
}

}  // namespace qelvo::server
