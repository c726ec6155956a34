// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Loopback load on qelvo-server, from a client that costs the server's figures as little as
// it can: Asio on a few threads, each connection living on one of them.
//
//   server_load <qelvo-server> [streams] [classes] [posts] [threads]
//   server_load --ports P1,P2,... [classes] [threads]
//
// It starts the server on a free 127.0.0.1 port with a scratch database and measures, every
// phase bounded in count and in time: the open event streams one process holds and the
// resident memory each takes; the time from a result post to its event arriving on every
// stream; and result posts from `classes` classes of 40 students saving five results each at
// once, one keep-alive connection and loopback address per student. The server is stopped by
// its PID at the end, also when a phase fails.
//
// With --ports it starts nothing and runs only the last phase against servers already listening
// on those 127.0.0.1 ports (several instances of a district, which bench/district_load.py
// starts), the students spread over them in turn as a proxy would.

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = net::ip::tcp;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// With SavesPerStudent this makes 40 × 5 = 200 posts a class, so the default five classes send
// 1000 posts.
constexpr int Students = 40;
constexpr int SavesPerStudent = 5;
// Bounds each wait of a phase on its own: opening the streams, connecting the students, and their
// saving may each take this long.
constexpr auto PhaseLimit = 60s;
// How long one post's event may take to reach the streams before the next post is sent anyway.
constexpr auto EventLimit = 10s;
constexpr auto RequestLimit = 30s;
// Connections being opened at once: more would only overflow the server's accept queue.
constexpr int OpeningAtOnce = 128;
// Where each phase's loopback addresses start (see loopbackClient).
constexpr int StreamClients = 1;
// Each start leaves room for the phase before it: second bytes 1 to 99 give the streams 99 × 250 =
// 24750 addresses before they would reach this one, and the ten from 100 to 109 give the latency
// posts 2500.
constexpr int LatencyClients = 100;
constexpr int TeacherClients = 110;
constexpr int StudentClients = 120;

double milliseconds(Clock::duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

// A loopback address of its own for the n-th client of a phase: the server's rate limits count
// each address as one device, as a classroom's devices are.
// Each phase starts at its own second byte: 127.<first + n / 250>.<1 + n % 250>.1.
net::ip::address_v4 loopbackClient(int first, int n)
{
    // For first 120 and n 399 this gives 120 + 1 = 121 and the third byte 1 + 149 = 150, so
    // 127.121.150.1. The third byte runs from 1 to 250.
    const auto second = static_cast<unsigned>(first + n / 250);
    const auto third = static_cast<unsigned>(1 + n % 250);
    return net::ip::address_v4((127u << 24) | (second << 16) | (third << 8) | 1u);
}

// ---- The server under test ----

class ServerProcess {
public:
    // Makes the scratch folder, forks the server with its output going into a pipe, and returns
    // once the port has been read from that pipe. In run() this happens before Workers makes its
    // threads, so the fork copies a process with one thread.
    explicit ServerProcess(const std::string& program)
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "qelvo-load-XXXXXX");
        // mkdtemp replaces the six X's in the string's own buffer, so the pattern holds the real
        // folder name afterwards.
        if (!mkdtemp(pattern.data())) {
            throw std::runtime_error("cannot make a scratch folder");
        }
        data_ = pattern;
        int out[2];
        if (pipe(out) != 0) {
            throw std::runtime_error("pipe failed");
        }
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            close(out[1]);
            // Port 0 lets the system choose a free port, which is why it has to be read back from
            // the server's output.
            execl(program.c_str(), program.c_str(), "--port", "0", "--data", data_.c_str(),
                  static_cast<char*>(nullptr));
            // Reached when the program could not be started. _exit leaves without running the
            // parent's exit handlers or flushing its copied output buffers a second time.
            _exit(127);
        }
        // The parent must give up its writing end: otherwise a server that dies early would not
        // show as end of file in readPort, which would wait out its whole deadline.
        close(out[1]);
        // Kept open while the server runs: a write into a closed pipe would end it.
        out_ = out[0];
        try {
            if (pid_ < 0) {
                throw std::runtime_error("fork failed");
            }
            port_ = readPort(out_);
        } catch (...) {
            // A constructor that throws gets no destructor call, so the child, the pipe and the
            // folder are cleaned up here.
            stop();
            throw;
        }
    }

    ~ServerProcess() { stop(); }

    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    unsigned short port() const { return port_; }

    // The kernel's line looks like "VmRSS:   12345 kB": six characters are cut off, and stol skips
    // the blanks and ends at the unit. Gives 0 when there is no such line, for instance after the
    // process has gone.
    long residentKib() const
    {
        std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
        std::string line;
        while (std::getline(status, line)) {
            if (line.starts_with("VmRSS:")) {
                return std::stol(line.substr(6));
            }
        }
        return 0;
    }

private:
    // The server prints "…listening on http://127.0.0.1:PORT/" once it has bound.
    unsigned short readPort(int fd)
    {
        std::string line;
        const auto deadline = Clock::now() + 30s;
        // The line may arrive in pieces, so they are collected until a newline, end of file or the
        // deadline. Polling one second at a time lets the loop look at the deadline while the
        // server is silent.
        while (line.find('\n') == std::string::npos && Clock::now() < deadline) {
            pollfd wanted{fd, POLLIN, 0};
            if (poll(&wanted, 1, 1000) <= 0) {
                continue;
            }
            char chunk[256];
            const ssize_t got = read(fd, chunk, sizeof chunk);
            if (got <= 0) {
                break;
            }
            line.append(chunk, static_cast<std::size_t>(got));
        }
        const std::size_t colon = line.rfind(':');
        if (line.find('\n') == std::string::npos || colon == std::string::npos) {
            throw std::runtime_error("the server did not say its port: " + line);
        }
        return static_cast<unsigned short>(std::stoi(line.substr(colon + 1)));
    }

    // Asks the server to end, kills it if it has not done so within 30 s, then closes the pipe and
    // removes the database folder. The folder goes last, when the server no longer writes to it. A
    // second call finds pid_ and out_ at -1 and has nothing left to end or close.
    void stop()
    {
        // The test also covers a failed fork: kill with -1 would signal every process the user may
        // signal.
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            if (!waitFor(30s)) {
                kill(pid_, SIGKILL);
                // SIGKILL cannot be ignored, so this wait may block; it also collects the child,
                // so that no zombie stays behind.
                waitpid(pid_, nullptr, 0);
            }
            pid_ = -1;
        }
        if (out_ >= 0) {
            close(out_);
            out_ = -1;
        }
        std::error_code ignored;
        std::filesystem::remove_all(data_, ignored);
    }

    bool waitFor(Clock::duration limit)
    {
        const auto deadline = Clock::now() + limit;
        while (Clock::now() < deadline) {
            // With WNOHANG waitpid returns 0 while the child runs and its PID once it has ended,
            // which also collects it. The PID may then be reused, so stop() forgets it.
            if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
                return true;
            }
            std::this_thread::sleep_for(20ms);
        }
        return false;
    }

    std::string data_;
    pid_t pid_ = -1;
    int out_ = -1;
    unsigned short port_ = 0;
};

// ---- Threads, each with its own io_context ----

class Workers {
public:
    // One io_context for each thread, with 1 as its concurrency hint. What lives on a context is
    // touched by one thread at a time and needs no lock of its own. The count must be at least 1,
    // because at() divides by it.
    explicit Workers(int count)
    {
        for (int i = 0; i < count; ++i) {
            contexts_.push_back(std::make_unique<net::io_context>(1));
        }
    }

    ~Workers() { stop(); }

    // Spreads numbered clients in turn: with 4 workers, clients 1, 5 and 9 share context 1. The
    // same number gives the same context each time, so work posted for a client reaches the thread
    // it lives on.
    net::io_context& at(std::size_t i) { return *contexts_[i % contexts_.size()]; }
    std::size_t size() const { return contexts_.size(); }

    void start()
    {
        for (auto& context : contexts_) {
            // Without a guard run() would return at once on a context that has no work yet, and
            // whatever is posted later would not be run.
            guards_.emplace_back(net::make_work_guard(*context));
            // The lambda keeps a reference to the element of contexts_; this holds because the
            // vector does not grow after the constructor.
            threads_.emplace_back([&context] { context->run(); });
        }
    }

    // Ends every thread; what is still open is dropped with its io_context later.
    void stop()
    {
        guards_.clear();
        for (auto& context : contexts_) {
            context->stop();
        }
        // Joining also makes everything the threads wrote visible to the caller, so results are
        // read without locks after stop().
        for (std::thread& thread : threads_) {
            thread.join();
        }
        threads_.clear();
        for (auto& context : contexts_) {
            // Clears the stopped state, so that the contexts could run again. Handlers still
            // queued stay there, with the objects they keep alive, until the contexts are
            // destroyed.
            context->restart();
        }
    }

private:
    std::vector<std::unique_ptr<net::io_context>> contexts_;
    std::vector<net::executor_work_guard<net::io_context::executor_type>> guards_;
    std::vector<std::thread> threads_;
};

// Waits until `done` holds or the time is up; true when it held.
template <typename Condition>
bool waitUntil(Condition done, Clock::duration limit)
{
    const auto deadline = Clock::now() + limit;
    // The condition is looked at before the time, so it is tested at least once. It runs on the
    // calling thread and should read atomics when the workers change what it looks at.
    while (!done()) {
        if (Clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// ---- One request on its own connection, for setting up ----

struct Answer {
    unsigned status = 0;
    std::string body;
};

// Makes one request and blocks until it is over, by running an io_context of its own until no work
// is left. The calls are asynchronous because a Beast stream's time limit does not apply to
// blocking ones.
Answer fetch(unsigned short port, http::verb method, const std::string& target,
             const std::string& body, net::ip::address_v4 client)
{
    net::io_context io(1);
    beast::tcp_stream stream(io);
    stream.socket().open(tcp::v4());
    // Binding before connecting sets the source address that the server sees; port 0 lets the
    // system pick the port.
    stream.socket().bind({client, 0});
    http::request<http::string_body> request{method, target, 11};
    request.set(http::field::host, "127.0.0.1");
    request.body() = body;
    request.prepare_payload();
    beast::flat_buffer buffer;
    http::response<http::string_body> response;
    // Set once, so connecting, writing and reading share the 30 s.
    stream.expires_after(RequestLimit);
    stream.async_connect({net::ip::address_v4::loopback(), port}, [&](beast::error_code error) {
        if (error) {
            return;
        }
        http::async_write(stream, request, [&](beast::error_code written, std::size_t) {
            if (!written) {
                http::async_read(stream, buffer, response, [](beast::error_code, std::size_t) {});
            }
        });
    });
    io.run();
    return {response.result_int(), response.body()};
}

// Creates a class and returns its six-character code. The name goes into the JSON as it is, so it
// must not contain quotes or backslashes.
std::string createClass(unsigned short port, const std::string& name, net::ip::address_v4 client)
{
    const Answer answer =
        fetch(port, http::verb::post, "/api/classes", R"({"name": ")" + name + "\"}", client);
    const std::size_t at = answer.body.find(R"("code":")");
    if (answer.status != 201 || at == std::string::npos) {
        throw std::runtime_error("creating a class answered " + std::to_string(answer.status));
    }
    // The key with its quotes and colon is 8 characters long: in {"code":"ABC234"} it is found at
    // 1, and the code is the six characters from 9.
    return answer.body.substr(at + 8, 6);
}

// Builds a body such as {"id": "s10007-3", "format": 1, "score": 10, "name": "S"}. The id is not
// escaped, so it must be plain text.
std::string resultBody(const std::string& id, int format, int score)
{
    return R"({"id": ")" + id + R"(", "format": )" + std::to_string(format) + R"(, "score": )" +
           std::to_string(score) + R"(, "name": "S"})";
}

// ---- Event streams ----

// An open event stream: notes the id of every event it reads and when it arrived.
class EventReader : public std::enable_shared_from_this<EventReader> {
public:
    struct Arrival {
        std::int64_t id;
        Clock::time_point at;
    };

    EventReader(net::io_context& io, std::atomic<int>& opened, std::atomic<int>& events)
        : socket_(io), opened_(opened), events_(events)
    {
    }

    // Connects, sends the request and starts the reading loop. whenOpen is called once, on the
    // reader's own thread, when the first event has come or the stream failed before it. Each
    // pending operation holds a shared pointer, so the reader lives as long as it has one.
    void open(unsigned short port, const std::string& code, net::ip::address_v4 client,
              std::function<void()> whenOpen)
    {
        whenOpen_ = std::move(whenOpen);
        request_ = "GET /api/classes/" + code + "/events HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
        beast::error_code error;
        socket_.open(tcp::v4(), error);
        socket_.bind({client, 0}, error);
        // A failed open shows here too, since binding a socket that is not open fails as well.
        if (error) {
            fail();
            return;
        }
        socket_.async_connect({net::ip::address_v4::loopback(), port},
                              [self = shared_from_this()](beast::error_code connected) {
                                  if (connected) {
                                      self->fail();
                                      return;
                                  }
                                  net::async_write(self->socket_, net::buffer(self->request_),
                                                   [self](beast::error_code written, std::size_t) {
                                                       if (written) {
                                                           self->fail();
                                                       } else {
                                                           self->read();
                                                       }
                                                   });
                              });
    }

    // Called from the main thread after the workers have stopped, when no handler can be using the
    // socket.
    void close()
    {
        beast::error_code ignored;
        socket_.close(ignored);
    }

    const std::vector<Arrival>& arrivals() const { return arrivals_; }
    bool failed() const { return failed_; }

private:
    void read()
    {
        // One read is outstanding at a time, so chunk_ is not overwritten while take() works on
        // it. The time is noted once for each read, so events that arrive together share it.
        socket_.async_read_some(net::buffer(chunk_), [self = shared_from_this()](
                                                         beast::error_code error, std::size_t got) {
            if (error) {
                self->fail();
                return;
            }
            self->take(std::string_view(self->chunk_.data(), got), Clock::now());
            self->read();
        });
    }

    // The answer's header comes first; then events, each ending with an empty line.
    void take(std::string_view bytes, Clock::time_point at)
    {
        // A header or an event may be split over several reads, so the bytes are collected and an
        // unfinished rest waits for the next call.
        unread_.append(bytes);
        if (!headerRead_) {
            const std::size_t header = unread_.find("\r\n\r\n");
            if (header == std::string::npos) {
                return;
            }
            unread_.erase(0, header + 4);
            headerRead_ = true;
        }
        std::size_t end;
        while ((end = unread_.find("\n\n")) != std::string::npos) {
            const std::string_view block(unread_.data(), end);
            // Blocks without a leading id are dropped uncounted. For "id: 42" followed by more
            // lines, up to 20 characters after the prefix are taken and stoll stops at the line's
            // end; a 64-bit id fits into that.
            if (block.starts_with("id: ")) {
                arrivals_.push_back({std::stoll(std::string(block.substr(4, 20))), at});
                // The first event marks the stream as open and is the base from which
                // reportPostToEvent counts; the later ones count as events of posts.
                if (arrivals_.size() == 1) {
                    opened_.fetch_add(1);
                    opening();
                } else {
                    events_.fetch_add(1);
                }
            }
            unread_.erase(0, end + 2);
        }
    }

    void fail()
    {
        if (!failed_) {
            failed_ = true;
            // A stream that fails before its first event must still pass its turn on, or the
            // opener would have one opening fewer under way from then on. After the first event
            // the turn has already been passed on.
            if (arrivals_.empty()) {
                opening();
            }
        }
    }

    void opening()
    {
        if (whenOpen_) {
            // The callback is emptied before it is called, so it cannot run a second time.
            std::exchange(whenOpen_, nullptr)();
        }
    }

    tcp::socket socket_;
    std::atomic<int>& opened_;
    std::atomic<int>& events_;
    std::function<void()> whenOpen_;
    std::string request_;
    std::array<char, 16384> chunk_{};
    std::string unread_;
    std::vector<Arrival> arrivals_;
    bool headerRead_ = false;
    bool failed_ = false;
};

// Opens `count` streams spread over the workers, a bounded number at a time on each.
class StreamOpener {
public:
    StreamOpener(Workers& workers, unsigned short port, std::string code, int count)
        : workers_(workers), port_(port), code_(std::move(code)), count_(count)
    {
    }

    // Starts up to 128 chains over all workers together. Each opening that ends, well or not,
    // starts the next through whenOpen, so with 2000 streams 128 are under way until the numbers
    // run out.
    void start()
    {
        for (int i = 0; i < std::min(count_, OpeningAtOnce); ++i) {
            openNext();
        }
    }

    // The vector grows under the mutex while streams are being opened, but is handed out without
    // it: use it after the workers have stopped.
    std::vector<std::shared_ptr<EventReader>>& readers() { return readers_; }
    std::atomic<int> opened{0};
    std::atomic<int> events{0};

private:
    void openNext()
    {
        int n;
        std::shared_ptr<EventReader> reader;
        {
            // The main thread and every worker whose stream has opened may come here at once; the
            // lock gives each stream its own number.
            const std::lock_guard lock(mutex_);
            if (next_ >= count_) {
                return;
            }
            n = next_++;
            reader = std::make_shared<EventReader>(workers_.at(static_cast<std::size_t>(n)), opened,
                                                   events);
            readers_.push_back(reader);
        }
        // The next stream usually lives on another worker than the one calling, so its opening is
        // posted to its own thread.
        net::post(workers_.at(static_cast<std::size_t>(n)), [this, reader, n] {
            reader->open(port_, code_, loopbackClient(StreamClients, n), [this] { openNext(); });
        });
    }

    Workers& workers_;
    unsigned short port_;
    std::string code_;
    int count_;
    std::mutex mutex_;
    int next_ = 0;
    std::vector<std::shared_ptr<EventReader>> readers_;
};

struct Percentiles {
    double p50 = 0;
    double p99 = 0;
    double worst = 0;
};

// Takes a copy because it sorts. A share picks the index share × n, rounded down and held to the
// last one: of 20 values p50 is index 10 and p99 is index 19, the worst. No values give zeros.
Percentiles percentiles(std::vector<double> values)
{
    if (values.empty()) {
        return {};
    }
    std::sort(values.begin(), values.end());
    const auto at = [&](double share) {
        return values[std::min(values.size() - 1, static_cast<std::size_t>(
                                                      share * static_cast<double>(values.size())))];
    };
    return {at(0.5), at(0.99), values.back()};
}

// Both lists have one entry for each post, at the post's index.
struct PostTimes {
    std::vector<Clock::time_point> sent;
    std::vector<double> answered;  // ms until the post's own answer
};

// Posts one result after the other, each once the last one's event reached every stream (or
// its time ran out), so that each post makes exactly one event, with the id after the last.
PostTimes postOneByOne(unsigned short port, const std::string& code, StreamOpener& streams,
                       int posts)
{
    PostTimes times;
    // The streams open now are the ones each post waits for: with 2000 open and 4000 events
    // counted before, the wait ends at 6000.
    const int open = streams.opened.load();
    for (int i = 0; i < posts; ++i) {
        const int before = streams.events.load();
        // Noted before the request is made, so the measured time includes connecting.
        times.sent.push_back(Clock::now());
        const Answer answer = fetch(port, http::verb::post, "/api/classes/" + code + "/results",
                                    resultBody("latency-" + std::to_string(100000 + i), 0, 50),
                                    loopbackClient(LatencyClients, i));
        times.answered.push_back(milliseconds(Clock::now() - times.sent.back()));
        if (answer.status != 200) {
            std::cout << "  post " << i << " answered " << answer.status << "; stopped\n";
            // The refused post leaves both lists, so that index k still means the k-th post that
            // was accepted.
            times.sent.pop_back();
            times.answered.pop_back();
            break;
        }
        waitUntil([&] { return streams.events.load() >= before + open; }, EventLimit);
    }
    return times;
}

// Read once the workers have stopped: each stream's events after its first belong to the
// posts in order of their ids.
void reportPostToEvent(const std::vector<std::shared_ptr<EventReader>>& readers,
                       const PostTimes& times)
{
    std::vector<double> every;
    std::vector<double> lastStream(times.sent.size(), 0.0);
    std::size_t expected = 0;
    for (const auto& reader : readers) {
        const auto& arrivals = reader->arrivals();
        if (arrivals.empty()) {
            continue;
        }
        expected += times.sent.size();
        for (std::size_t k = 1; k < arrivals.size(); ++k) {
            // If a stream's first event has id 7, the event with id 8 belongs to post 0 and id 9
            // to post 1. Ids outside the posts sent are passed over.
            const std::int64_t post = arrivals[k].id - arrivals.front().id - 1;
            if (post < 0 || post >= static_cast<std::int64_t>(times.sent.size())) {
                continue;
            }
            const double late =
                milliseconds(arrivals[k].at - times.sent[static_cast<std::size_t>(post)]);
            every.push_back(late);
            // Keeps the slowest stream's time for each post; a post that no stream saw stays at 0.
            lastStream[static_cast<std::size_t>(post)] =
                std::max(lastStream[static_cast<std::size_t>(post)], late);
        }
    }
    const Percentiles all = percentiles(every);
    const Percentiles last = percentiles(lastStream);
    const Percentiles own = percentiles(times.answered);
    std::printf(
        "post to event: %zu posts, %zu of %zu events read; on every stream median %.1f ms, "
        "p99 %.1f ms, worst %.1f ms\n",
        times.sent.size(), every.size(), expected, all.p50, all.p99, all.worst);
    std::printf(
        "  until the last stream had it: median %.1f ms, worst %.1f ms; the post's own "
        "answer: median %.1f ms\n",
        last.p50, last.worst, own.p50);
}

// ---- Classes saving at once ----

// One student's device: one keep-alive connection, five saves one after the other.
class Student : public std::enable_shared_from_this<Student> {
public:
    Student(net::io_context& io, std::string target, int number, std::atomic<int>& ready,
            std::atomic<int>& finished)
        : stream_(io),
          target_(std::move(target)),
          number_(number),
          ready_(ready),
          finished_(finished)
    {
    }

    // Connects and then waits; save() is posted once all devices are ready. Success adds to ready_
    // and failure to finished_, so the two together show when every attempt is over.
    void connect(unsigned short port, net::ip::address_v4 client)
    {
        beast::error_code error;
        stream_.socket().open(tcp::v4(), error);
        stream_.socket().bind({client, 0}, error);
        if (error) {
            finish();
            return;
        }
        stream_.expires_after(RequestLimit);
        stream_.async_connect({net::ip::address_v4::loopback(), port},
                              [self = shared_from_this()](beast::error_code connected) {
                                  if (connected) {
                                      self->finish();
                                      return;
                                  }
                                  self->connected_ = true;
                                  self->ready_.fetch_add(1);
                              });
    }

    // Sends one result; onAnswer calls it again until five have been answered. A device that is
    // not connected by now is finished here, and closing its socket ends a connection attempt
    // still under way.
    void save()
    {
        if (!connected_ || saves_ == SavesPerStudent) {
            finish();
            return;
        }
        request_ = {http::verb::post, target_, 11};
        request_.set(http::field::host, "127.0.0.1");
        // Student 7's fourth save (saves_ 3) has id "s10007-3", format 1 and score 10. Student
        // numbers run on over all classes, so no id comes twice in a run, and the scores stay
        // within 0 to 50.
        request_.body() =
            resultBody("s" + std::to_string(10000 + number_) + "-" + std::to_string(saves_),
                       saves_ % 2, (number_ + saves_) % 51);
        request_.prepare_payload();
        // Each answer is read into a fresh message, so nothing of the last one is left in it.
        // buffer_ is kept, since it may hold bytes already read past the last answer.
        response_ = {};
        began_ = Clock::now();
        // Renewed for each save: sending it and reading its answer share 30 s.
        stream_.expires_after(RequestLimit);
        http::async_write(
            stream_, request_, [self = shared_from_this()](beast::error_code error, std::size_t) {
                if (error) {
                    self->finish();
                    return;
                }
                http::async_read(
                    self->stream_, self->buffer_, self->response_,
                    [self](beast::error_code read, std::size_t) { self->onAnswer(read); });
            });
    }

    struct Timed {
        double ms;
        unsigned status;
    };
    const std::vector<Timed>& times() const { return times_; }
    Clock::time_point finishedAt() const { return finishedAt_; }

private:
    void onAnswer(beast::error_code error)
    {
        if (error) {
            finish();
            return;
        }
        // An answer with any status is noted and the next save follows; classesSaving sorts out
        // the 200s.
        times_.push_back({milliseconds(Clock::now() - began_), response_.result_int()});
        ++saves_;
        save();
    }

    // Takes effect once, so each student adds one to finished_ whichever way it ends, and
    // finishedAt_ keeps the first time.
    void finish()
    {
        if (!done_) {
            done_ = true;
            finishedAt_ = Clock::now();
            finished_.fetch_add(1);
            beast::error_code ignored;
            stream_.socket().close(ignored);
        }
    }

    beast::tcp_stream stream_;
    std::string target_;
    int number_;
    std::atomic<int>& ready_;
    std::atomic<int>& finished_;
    bool connected_ = false;
    bool done_ = false;
    int saves_ = 0;
    http::request<http::string_body> request_;
    http::response<http::string_body> response_;
    beast::flat_buffer buffer_;
    Clock::time_point began_;
    Clock::time_point finishedAt_;
    std::vector<Timed> times_;
};

// Creates the classes, connects every student, lets all save together and prints the rate. Classes
// and students are dealt over the ports separately: with two ports, class 0 is created on the
// first while its odd students post to the second. So a class made on one server must be known to
// all of them.
void classesSaving(const std::vector<unsigned short>& ports, int classes, std::size_t threads)
{
    const auto portFor = [&ports](std::size_t n) { return ports[n % ports.size()]; };
    std::vector<std::string> codes;
    for (int c = 0; c < classes; ++c) {
        // Appended rather than "C" + …, which GCC 12 misreads as an overlapping copy.
        std::string name = "C";
        name += std::to_string(c);
        codes.push_back(createClass(portFor(static_cast<std::size_t>(c)), name,
                                    loopbackClient(TeacherClients, c)));
    }
    Workers workers(static_cast<int>(threads));
    std::atomic<int> ready{0};
    std::atomic<int> finished{0};
    std::vector<std::shared_ptr<Student>> students;
    for (int c = 0; c < classes; ++c) {
        for (int s = 0; s < Students; ++s) {
            // Numbers the students through all classes: student 5 of class 2 is 2 × 40 + 5 = 85.
            // The number decides the worker, the port, the address and the result ids.
            const int n = c * Students + s;
            students.push_back(std::make_shared<Student>(
                workers.at(static_cast<std::size_t>(n)),
                "/api/classes/" + codes[static_cast<std::size_t>(c)] + "/results", n, ready,
                finished));
        }
    }
    workers.start();
    for (std::size_t n = 0; n < students.size(); ++n) {
        net::post(workers.at(n), [student = students[n], port = portFor(n), n] {
            student->connect(port, loopbackClient(StudentClients, static_cast<int>(n)));
        });
    }
    const int count = static_cast<int>(students.size());
    // Goes on after the limit as well; a student still connecting by then is finished by its
    // save().
    waitUntil([&] { return ready.load() + finished.load() >= count; }, PhaseLimit);
    // Every device connected; now all save at once.
    const Clock::time_point began = Clock::now();
    for (std::size_t n = 0; n < students.size(); ++n) {
        net::post(workers.at(n), [student = students[n]] { student->save(); });
    }
    const bool allDone = waitUntil([&] { return finished.load() >= count; }, PhaseLimit);
    // Must come before the students are read: their times are plain members written by the worker
    // threads.
    workers.stop();

    std::vector<double> ok;
    std::size_t answers = 0;
    Clock::time_point last = began;
    for (const auto& student : students) {
        for (const Student::Timed& timed : student->times()) {
            ++answers;
            if (timed.status == 200) {
                ok.push_back(timed.ms);
            }
        }
        // A student who did not finish still has the clock's epoch here, which the maximum
        // ignores.
        last = std::max(last, student->finishedAt());
    }
    const double seconds = std::chrono::duration<double>(last - began).count();
    const Percentiles p = percentiles(ok);
    std::printf(
        "%d classes of %d saving at once: %zu of %d posts answered 200 (%zu answers%s) in "
        "%.3f s = %.0f/s; p50 %.1f ms, p99 %.1f ms, worst %.1f ms\n",
        classes, Students, ok.size(), count * SavesPerStudent, answers,
        allDone ? "" : ", time ran out", seconds,
        static_cast<double>(ok.size()) / std::max(seconds, 1e-9), p.p50, p.p99, p.worst);
}

int intArgument(int argc, char** argv, int at, int fallback)
{
    return argc > at ? std::stoi(argv[at]) : fallback;
}

// Runs all phases against one server. The server object comes first, so it is destroyed last,
// after the clients.
void run(const std::string& program, int streamCount, int classes, int posts, std::size_t threads)
{
    ServerProcess server(program);
    const unsigned short port = server.port();
    const std::string code = createClass(port, "B", loopbackClient(TeacherClients, 200));
    // Read after the first request, so what the server sets up to answer it is not counted as the
    // streams' memory.
    const long idle = server.residentKib();
    {
        // Made before the streams, so it is destroyed after them: a socket must not outlive its
        // io_context. The block's end drops both before the next phase.
        Workers workers(static_cast<int>(threads));
        StreamOpener streams(workers, port, code, streamCount);
        workers.start();
        const Clock::time_point began = Clock::now();
        streams.start();
        // A stream that fails does not count as opened, so the wait then lasts the whole limit and
        // the phase goes on with the streams it has.
        waitUntil([&] { return streams.opened.load() >= streamCount; }, PhaseLimit);
        const double opening = std::chrono::duration<double>(Clock::now() - began).count();
        // Let the server settle what the last openings left before its memory is read.
        std::this_thread::sleep_for(500ms);
        const long held = server.residentKib();
        const int open = streams.opened.load();
        std::printf(
            "open event streams: %d of %d in %.1f s; memory %ld KiB idle, %ld KiB with "
            "them: %.2f KiB a stream\n",
            open, streamCount, opening, idle, held,
            static_cast<double>(held - idle) / std::max(1, open));
        const PostTimes times = postOneByOne(port, code, streams, posts);
        workers.stop();
        reportPostToEvent(streams.readers(), times);
        for (const auto& reader : streams.readers()) {
            reader->close();
        }
    }
    // The server sees the streams end before the next phase starts.
    std::this_thread::sleep_for(1s);
    classesSaving({port}, classes, threads);
}

// "8001,8002" as ports.
std::vector<unsigned short> portList(const std::string& text)
{
    std::vector<unsigned short> ports;
    std::size_t at = 0;
    while (at < text.size()) {
        // After the last port find gives npos, which is held to the text's length: in "8001,8002"
        // the ends are 4 and 9, and the loop stops at 10. An empty entry between commas makes stoi
        // throw.
        const std::size_t comma = std::min(text.find(',', at), text.size());
        const int port = std::stoi(text.substr(at, comma - at));
        if (port <= 0 || port > 65535) {
            throw std::invalid_argument("not a port: " + text.substr(at, comma - at));
        }
        ports.push_back(static_cast<unsigned short>(port));
        at = comma + 1;
    }
    if (ports.empty()) {
        throw std::invalid_argument("--ports needs at least one port");
    }
    return ports;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::cerr << "usage: server_load <qelvo-server> [streams] [classes] [posts] [threads]\n"
                     "       server_load --ports P1,P2,... [classes] [threads]\n";
        return 2;
    }
    try {
        if (std::string_view(argv[1]) == "--ports" && argc > 2) {
            classesSaving(portList(argv[2]), intArgument(argc, argv, 3, 10),
                          static_cast<std::size_t>(std::max(1, intArgument(argc, argv, 4, 4))));
            return 0;
        }
        run(argv[1], intArgument(argc, argv, 2, 2000), intArgument(argc, argv, 3, 5),
            intArgument(argc, argv, 4, 20),
            static_cast<std::size_t>(std::max(1, intArgument(argc, argv, 5, 4))));
    } catch (const std::exception& error) {
        // Ends up here for arguments that are not numbers as well as for a phase that failed; a
        // server that was started has been stopped by its destructor by then.
        std::cerr << "server_load: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
