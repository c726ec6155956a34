// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "server/http/class_server.h"

#include "server/api/class_api.h"
#include "server/content_security_policy.h"

#include <chrono>
#include <iostream>
#include <optional>
#include <string_view>
#include <utility>

namespace qelvo::server {
namespace {

using Request = http::request<http::string_body>;

// Accepts connections and runs each as a session that reads a request, answers it and reads the
// next while the connection is kept alive. Paths under /api/ go to the commit queue, whose reply
// is posted back to the I/O context before the session uses its socket again; other paths are
// answered from the static site. A granted event stream takes the socket out of its session and
// hands it to the event streams. Two timers give the queue regular work: expiring classes and
// marking the watched ones as visited.
constexpr auto ReadDeadline = std::chrono::seconds(15);
// Covers refusals and the bodiless answers to HEAD as well.
constexpr auto AnswerDeadline = std::chrono::seconds(30);
// A page's files are larger than answers and may go to a slow tablet.
constexpr auto FileDeadline = std::chrono::seconds(120);
constexpr auto DrainDeadline = std::chrono::seconds(2);
// In bytes; a longer header is answered with 431 in onRead().
constexpr std::size_t HeaderLimit = 8192;
// How long accepting rests after an error before it is tried again.
constexpr auto AcceptPause = std::chrono::milliseconds(100);
constexpr auto VisitPeriod = std::chrono::seconds(60);

// For answers built as Beast messages. An event stream's header is written by hand in
// openEventStream(), so a header added here does not reach it.
template <typename Message>
void addCommonHeaders(Message& message)
{
    message.set(http::field::server, "qelvo-server");
    message.set("Content-Security-Policy", contentSecurityPolicy());
    message.set("X-Content-Type-Options", "nosniff");
    message.set("Referrer-Policy", "no-referrer");
}

http::response<http::string_body> jsonAnswer(const ApiAnswer& answer, unsigned version,
                                             bool keepAlive)
{
    http::response<http::string_body> response{static_cast<http::status>(answer.status), version};
    addCommonHeaders(response);
    response.set(http::field::cache_control, "no-store");
    // A 204 answer has no content, so the type and the body are left out even if the answer holds
    // them.
    if (answer.status != 204) {
        response.set(http::field::content_type, answer.contentType);
        response.body() = answer.body;
    }
    if (answer.retryAfter) {
        response.set(http::field::retry_after, std::to_string(*answer.retryAfter));
    }
    if (!answer.allow.empty()) {
        response.set(http::field::allow, answer.allow);
    }
    if (!answer.fileName.empty()) {
        response.set(http::field::content_disposition,
                     "attachment; filename=\"" + answer.fileName + "\"");
    }
    response.keep_alive(keepAlive);
    // Comes last because it works out Content-Length from the body as it stands now.
    response.prepare_payload();
    return response;
}

// Wraps the words in the API's own error JSON, so a client reads a refusal made here like one made
// by the API. The members left empty make jsonAnswer() add no Retry-After, Allow or
// Content-Disposition.
ApiAnswer refusal(int status, std::string_view words)
{
    return {status, "application/json", class_api::errorJson(words), {}, {}, {}};
}

std::string clientAddress(const tcp::socket& socket)
{
    beast::error_code error;
    const tcp::endpoint remote = socket.remote_endpoint(error);
    // The peer may be gone already; the address is then empty.
    if (error) {
        return {};
    }
    net::ip::address address = remote.address();
    // An IPv4 client that reaches an IPv6 listener appears as a mapped IPv6 address. It is turned
    // back into plain IPv4, so that one client has one spelling.
    if (address.is_v6() && address.to_v6().is_v4_mapped()) {
        address = net::ip::make_address_v4(net::ip::v4_mapped, address.to_v6());
    }
    return address.to_string();
}

// The last address of X-Forwarded-For: the one the trusted proxy itself saw.
std::optional<std::string> forwardedClient(std::string_view header)
{
    // Without a comma the whole header is the one address. From "a, b" the part after the comma is
    // " b", and the loops below trim it to "b", as make_address takes no spaces.
    const std::size_t comma = header.rfind(',');
    std::string_view last = comma == std::string_view::npos ? header : header.substr(comma + 1);
    while (!last.empty() && last.front() == ' ') {
        last.remove_prefix(1);
    }
    while (!last.empty() && last.back() == ' ') {
        last.remove_suffix(1);
    }
    beast::error_code error;
    const net::ip::address address = net::ip::make_address(std::string(last), error);
    // Text that is not an address, such as "unknown", gives nothing, and the caller keeps the
    // address of the socket.
    if (error) {
        return std::nullopt;
    }
    return address.to_string();
}

// Looks at the characters only, not at their order: letters, digits and the signs of host:port and
// of a bracketed IPv6 address pass. Slashes, spaces, quotes and '@' do not, so the text cannot add
// a path or a user name to the origin built from it.
bool isHostName(std::string_view host)
{
    if (host.empty() || host.size() > 255) {
        return false;
    }
    for (const char c : host) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '.' || c == '-' || c == ':' || c == '[' ||
                           c == ']';
        if (!plain) {
            return false;
        }
    }
    return true;
}

std::string pathOf(std::string_view target)
{
    // Without a question mark find() gives npos and substr() keeps the whole target; "/a?b=1"
    // gives "/a".
    return std::string(target.substr(0, target.find('?')));
}

// The class whose event stream a request asks for, as its streams are keyed; empty for any
// other request.
std::string streamCodeOf(const ApiRequest& request)
{
    constexpr std::string_view Prefix = "/api/classes/";
    constexpr std::string_view Suffix = "/events";
    const std::string_view path = request.path;
    // The size check keeps prefix and suffix from sharing a slash: "/api/classes/events" begins
    // and ends as asked, but has 19 characters where the two together need 13 + 7 = 20. The
    // subtraction below would wrap around for it.
    if (request.method != "GET" || !path.starts_with(Prefix) || !path.ends_with(Suffix) ||
        path.size() < Prefix.size() + Suffix.size()) {
        return {};
    }
    const std::string_view code =
        path.substr(Prefix.size(), path.size() - Prefix.size() - Suffix.size());
    // A code that cannot be read gives the empty string, so askApi() awaits no stream for it.
    return class_api::readClassCode(code).value_or("");
}

// Every asynchronous handler holds a shared_ptr to its session, which therefore lives until a
// handler returns without starting another operation. One request is in hand at a time, because
// the next read starts only after the answer is written; that is why the request's version,
// keep-alive and awaited class can be plain members.
class HttpSession : public std::enable_shared_from_this<HttpSession> {
public:
    HttpSession(tcp::socket&& socket, const ServerContext& context)
        : stream_(std::move(socket)), context_(context)
    {
    }

    // Kept apart from the constructor because shared_from_this() needs a shared_ptr to own the
    // session already.
    void start() { read(); }

private:
    void read()
    {
        // A parser takes one message only, so each request gets a new one. The buffer stays, as it
        // may already hold the first bytes of the next request.
        parser_.emplace();
        parser_->header_limit(HeaderLimit);
        parser_->body_limit(class_api::MaxBodyBytes);
        // One deadline for the whole request, and so also for the idle time before it on a kept
        // connection.
        stream_.expires_after(ReadDeadline);
        http::async_read(stream_, buffer_, *parser_,
                         [self = shared_from_this()](beast::error_code error, std::size_t) {
                             self->onRead(error);
                         });
    }

    void onRead(beast::error_code error)
    {
        // After a limit or a parse error the rest of the request is still unread and the start of
        // the next one is unknown, so these answers end the connection.
        if (error == http::error::body_limit) {
            sendAndClose(refusal(413, "the body is larger than 4096 bytes"));
            return;
        }
        if (error == http::error::header_limit) {
            sendAndClose(refusal(431, "the request's header is too large"));
            return;
        }
        // The client has left, was silent for too long, or the read was cancelled: there is no
        // request to answer.
        if (error == http::error::end_of_stream || error == beast::error::timeout ||
            error == net::error::operation_aborted) {
            closeSocket();
            return;
        }
        if (error) {
            sendAndClose(refusal(400, "this is not an HTTP request the server can read"));
            return;
        }
        Request request = parser_->release();
        if (request.target().starts_with("/api/")) {
            askApi(std::move(request));
        } else {
            sendFile(request);
        }
    }

    ApiRequest apiRequest(const Request& request) const
    {
        std::string client = clientAddress(stream_.socket());
        // A client can write this header itself, so it counts only behind a proxy. A value that
        // does not parse leaves the address of the socket in place.
        if (context_.trustProxy) {
            if (const auto forwarded = request.find("X-Forwarded-For");
                forwarded != request.end()) {
                client = forwardedClient(forwarded->value()).value_or(client);
            }
        }
        return ApiRequest{std::string(request.method_string()),
                          pathOf(request.target()),
                          std::string(request[http::field::authorization]),
                          std::move(client),
                          siteOrigin(request),
                          request.body()};
    }

    // Where the join link of a QR code leads: the address the client itself used.
    std::string siteOrigin(const Request& request) const
    {
        std::string scheme = "http";
        // Behind a proxy that ends TLS this socket sees plain HTTP, so the scheme has to come from
        // the header. Any value but "https" leaves "http".
        if (context_.trustProxy && request["X-Forwarded-Proto"] == "https") {
            scheme = "https";
        }
        std::string host(request[http::field::host]);
        // A missing or odd Host header is replaced by the local address of this connection.
        if (!isHostName(host)) {
            beast::error_code error;
            host = stream_.socket().local_endpoint(error).address().to_string();
        }
        return scheme + "://" + host;
    }

    void askApi(Request request)
    {
        // Kept as members because the request itself is gone when the answer comes.
        version_ = request.version();
        keepAlive_ = request.keep_alive();
        ApiRequest asked = apiRequest(request);
        // Before the state the stream starts with is read, so that nothing published
        // between that read and the stream's start is lost to it.
        awaitedStream_ = streamCodeOf(asked);
        if (!awaitedStream_.empty()) {
            context_.streams.awaitStream(awaitedStream_);
        }
        // The reply may come on another thread; posting it brings it back to the I/O context,
        // where the socket and the members are used. The captured pointer keeps the session alive
        // while the request waits in the queue.
        context_.queue.submit(std::move(asked), [self = shared_from_this()](Handled handled) {
            net::post(self->context_.io, [self, handled = std::move(handled)]() mutable {
                self->onAnswered(std::move(handled));
            });
        });
    }

    // The answer goes before the events: with thousands of streams open, writing them all
    // takes longer than the answer, which need not wait for it.
    void onAnswered(Handled handled)
    {
        // Emptied at once, so that the next request on this connection starts without an awaited
        // class whichever branch runs.
        const std::string awaited = std::exchange(awaitedStream_, {});
        // Each awaitStream() must be matched by one open() or one cancelAwaited(). An unmatched
        // one would leave an entry behind that goes on collecting the class's newest state.
        if (handled.stream && handled.answer.status == 200) {
            // Opening takes the stream off the awaited ones.
            openEventStream(*handled.stream);
        } else {
            if (!awaited.empty()) {
                context_.streams.cancelAwaited(awaited);
            }
            send(jsonAnswer(handled.answer, version_, keepAlive_), AnswerDeadline);
        }
        for (const ClassEvent& event : handled.events) {
            context_.streams.publish(event);
        }
    }

    // The header names no length, so the end of the connection marks the end of the stream. No
    // read is started afterwards: the socket is no longer the session's, and the session ends with
    // its last handler.
    void openEventStream(const ClassEvent& first)
    {
        std::string header =
            "HTTP/1.1 200 OK\r\n"
            "Content-Type: text/event-stream\r\n"
            "Cache-Control: no-store\r\n"
            // Tells a reverse proxy not to hold the events back.
            "X-Accel-Buffering: no\r\n"
            "X-Content-Type-Options: nosniff\r\n"
            "Connection: close\r\n"
            "Content-Security-Policy: " +
            std::string(contentSecurityPolicy()) + "\r\n\r\n";
        // The session's deadline comes off before the socket leaves it; the stream sets its own.
        stream_.expires_never();
        context_.streams.open(stream_.release_socket(), header, first);
    }

    void sendFile(const Request& request)
    {
        const bool head = request.method() == http::verb::head;
        if (request.method() != http::verb::get && !head) {
            ApiAnswer answer = refusal(405, "the page's files are only read");
            // HTTP wants a 405 answer to name the methods that are allowed.
            answer.allow = "GET, HEAD";
            send(jsonAnswer(answer, request.version(), request.keep_alive()), AnswerDeadline);
            return;
        }
        const std::optional<SiteFile> file =
            context_.site.find(pathOf(request.target()), request[http::field::accept_encoding]);
        if (!file) {
            send(jsonAnswer(refusal(404, "no such file"), request.version(), request.keep_alive()),
                 AnswerDeadline);
            return;
        }
        http::file_body::value_type body;
        beast::error_code error;
        body.open(file->path.c_str(), beast::file_mode::scan, error);
        // The lookup may have found a file that is gone or cannot be opened by now; that is
        // answered like an unknown path.
        if (error) {
            send(jsonAnswer(refusal(404, "no such file"), request.version(), request.keep_alive()),
                 AnswerDeadline);
            return;
        }
        http::response<http::file_body> response{http::status::ok, request.version()};
        addCommonHeaders(response);
        response.set(http::field::content_type, file->contentType);
        response.set(http::field::cache_control, "no-cache");
        // One path can be answered in different encodings, so a cache has to keep them apart by
        // what the client accepts.
        response.set(http::field::vary, "Accept-Encoding");
        if (!file->contentEncoding.empty()) {
            response.set(http::field::content_encoding, file->contentEncoding);
        }
        response.keep_alive(request.keep_alive());
        // The length is taken from the opened file, so HEAD states the size GET would send while
        // no content is read.
        if (head) {
            http::response<http::empty_body> headers{response.base()};
            headers.content_length(body.size());
            send(std::move(headers), AnswerDeadline);
            return;
        }
        response.body() = std::move(body);
        response.prepare_payload();
        send(std::move(response), FileDeadline);
    }

    // The generator owns the response until it is written, so the caller need not keep it. What
    // follows depends on the result: an error closes, a kept connection reads its next request,
    // and any other is drained first.
    template <typename Response>
    void send(Response&& response, std::chrono::seconds deadline)
    {
        // Read now, because the response is moved away below.
        const bool keepAlive = response.keep_alive();
        stream_.expires_after(deadline);
        beast::async_write(
            stream_, http::message_generator(std::forward<Response>(response)),
            [self = shared_from_this(), keepAlive](beast::error_code error, std::size_t) {
                if (error) {
                    self->closeSocket();
                } else if (keepAlive) {
                    self->read();
                } else {
                    self->drainAndClose();
                }
            });
    }

    void sendAndClose(const ApiAnswer& answer)
    {
        // 11 is Beast's number for HTTP/1.1; the version of a request that failed to parse may not
        // be known.
        send(jsonAnswer(answer, 11, false), AnswerDeadline);
    }

    // Closing with unread bytes would reset the connection and could lose the answer just
    // sent; so the sending side is shut first and what the client still sends is read away.
    void drainAndClose()
    {
        beast::error_code ignored;
        stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
        stream_.expires_after(DrainDeadline);
        stream_.async_read_some(net::buffer(drain_),
                                [self = shared_from_this()](beast::error_code error, std::size_t) {
                                    // The client's end of stream and the deadline both arrive as
                                    // errors and close the socket. Until then each round drops up
                                    // to 4096 bytes and reads again.
                                    if (error) {
                                        self->closeSocket();
                                    } else {
                                        self->drainAndClose();
                                    }
                                });
    }

    void closeSocket()
    {
        beast::error_code ignored;
        stream_.socket().shutdown(tcp::socket::shutdown_both, ignored);
        stream_.close();
    }

    beast::tcp_stream stream_;
    // Refers to the server's own copy, so the server must outlive its sessions.
    const ServerContext& context_;
    // The class of the event stream asked for, until it is answered.
    std::string awaitedStream_;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
    unsigned version_ = 11;
    bool keepAlive_ = true;
    std::array<char, 4096> drain_{};
};

}  // namespace

std::string_view contentSecurityPolicy()
{
    return generated::ContentSecurityPolicy;
}

// Binding and listening happen here, so localEndpoint() can name the port before start(), also
// when port 0 let the system choose one. Connections are not taken up until start().
ClassServer::ClassServer(ServerContext context, const tcp::endpoint& endpoint)
    : context_(context),
      acceptor_(context.io),
      sweep_(context.io),
      visits_(context.io),
      acceptPause_(context.io)
{
    acceptor_.open(endpoint.protocol());
    // Has to be set before bind() to have an effect on it.
    acceptor_.set_option(net::socket_base::reuse_address(true));
    acceptor_.bind(endpoint);
    acceptor_.listen(net::socket_base::max_listen_connections);
}

tcp::endpoint ClassServer::localEndpoint() const
{
    return acceptor_.local_endpoint();
}

void ClassServer::start()
{
    accept();
    sweepLater();
    visitWatchedLater();
}

// Closing and cancelling make the waiting handlers run with an error, on which they return without
// starting their next round. The I/O context must still run for that to happen.
void ClassServer::stop()
{
    beast::error_code ignored;
    acceptor_.close(ignored);
    sweep_.cancel();
    visits_.cancel();
    acceptPause_.cancel();
    context_.streams.closeAll();
}

// The handlers here and in the two timer loops hold a plain pointer to the server, which must
// therefore outlive them.
void ClassServer::accept()
{
    acceptor_.async_accept(context_.io, [this](beast::error_code error, tcp::socket socket) {
        if (error == net::error::operation_aborted) {
            return;
        }
        if (error) {
            // Out of file descriptors, most likely: wait for some to
            // close rather than spin.
            std::cerr << "qelvo-server: accept: " << error.message() << "\n";
            acceptPause_.expires_after(AcceptPause);
            acceptPause_.async_wait([this](beast::error_code waited) {
                if (!waited) {
                    accept();
                }
            });
            return;
        }
        // The handler of the first read owns the session from here on. The next accept is started
        // right away, so a slow client does not hold up the others.
        std::make_shared<HttpSession>(std::move(socket), context_)->start();
        accept();
    });
}

void ClassServer::sweepLater()
{
    // The setting is a double and may hold fractions: 0.5 becomes 500 milliseconds.
    sweep_.expires_after(std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(context_.sweepSeconds)));
    sweep_.async_wait([this](beast::error_code error) {
        if (error) {
            return;
        }
        // The first function works on the service, and the second gets what it returned. Its
        // events are posted to the I/O context and published there, like those of a request.
        context_.queue.submit(
            [](ClassService& service) {
                Handled handled;
                handled.events = service.expireClasses();
                return handled;
            },
            [this](Handled handled) {
                net::post(context_.io, [this, events = std::move(handled.events)] {
                    for (const ClassEvent& event : events) {
                        context_.streams.publish(event);
                    }
                });
            });
        // Set again without waiting for the queue, so the time the sweep itself takes does not
        // delay the next one.
        sweepLater();
    });
}

// Marks the classes with an open stream as visited, even when no client sends a request for them.
void ClassServer::visitWatchedLater()
{
    visits_.expires_after(VisitPeriod);
    visits_.async_wait([this](beast::error_code error) {
        if (error) {
            return;
        }
        // The codes are collected now and travel with the job as its own copy. The visits give no
        // events, so the reply is dropped.
        context_.queue.submit(
            [codes = context_.streams.watchedClasses()](ClassService& service) {
                service.visitClasses(codes);
                return Handled{};
            },
            [](Handled) {});
        visitWatchedLater();
    });
}

}  // namespace qelvo::server
