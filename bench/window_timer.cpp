// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Starts a program and times, from the moment it is started, when its top-level window is
// mapped and when the window first gets drawn into, as the X server sees it:
//   window_timer <program> [arguments...]
// prints "pid=<pid> mapped_ms=<ms> painted_ms=<ms>" and leaves the program running, so the
// caller can go on measuring it. Polling tools cannot time this: they look a few times a
// second, while the events come within milliseconds.

#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <poll.h>
#include <unistd.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <unordered_set>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int TimeoutMs = 30'000;

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template <typename T>
using XcbReply = std::unique_ptr<T, FreeDeleter>;

[[noreturn]] void die(const char* message)
{
    std::fprintf(stderr, "window_timer: %s\n", message);
    std::exit(2);
}

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The Damage extension's first event code, after checking the server speaks it.
uint8_t initDamage(xcb_connection_t* connection)
{
    const xcb_query_extension_reply_t* extension =
        xcb_get_extension_data(connection, &xcb_damage_id);
    if (extension == nullptr || extension->present == 0) {
        die("the X server has no Damage extension");
    }
    XcbReply<xcb_damage_query_version_reply_t> version(xcb_damage_query_version_reply(
        connection,
        xcb_damage_query_version(connection, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION),
        nullptr));
    if (!version) {
        die("cannot initialise the Damage extension");
    }
    return extension->first_event;
}

pid_t launch(char* argv[])
{
    const pid_t pid = fork();
    if (pid < 0) {
        die("fork failed");
    }
    if (pid == 0) {
        // The program's own output must not mix with the result line, nor hold the caller's
        // pipe open once the result is read.
        dup2(STDERR_FILENO, STDOUT_FILENO);
        execvp(argv[0], argv);
        std::perror("window_timer: exec");
        _exit(127);
    }
    return pid;
}

// Waits for the next event, or returns null when none came in time.
XcbReply<xcb_generic_event_t> nextEvent(xcb_connection_t* connection, Clock::time_point start)
{
    for (;;) {
        if (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            return XcbReply<xcb_generic_event_t>(event);
        }
        if (xcb_connection_has_error(connection) != 0) {
            die("lost the X connection");
        }
        const int left = TimeoutMs - static_cast<int>(millisecondsSince(start));
        if (left <= 0) {
            return nullptr;
        }
        pollfd fd{xcb_get_file_descriptor(connection), POLLIN, 0};
        poll(&fd, 1, left);
    }
}

}  // namespace

int main(int argc, char* argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: window_timer <program> [arguments...]\n");
        return 2;
    }
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection) != 0) {
        die("cannot connect to the X display");
    }
    const uint8_t damageNotify = initDamage(connection) + XCB_DAMAGE_NOTIFY;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const uint32_t rootEvents = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    // Checked, so that the selection is in force before the program starts.
    if (XcbReply<xcb_generic_error_t> error{
            xcb_request_check(connection, xcb_change_window_attributes_checked(
                                              connection, root, XCB_CW_EVENT_MASK, &rootEvents))}) {
        die("cannot watch the root window");
    }

    const Clock::time_point start = Clock::now();
    const pid_t pid = launch(argv + 1);

    // Every new top-level gets a damage watch as soon as it exists, before it can be drawn on;
    // the program's window is the first one mapped. Raw rectangles: a report for every drawing.
    std::unordered_set<xcb_window_t> watched;
    std::optional<xcb_window_t> mainWindow;
    double mappedMs = 0;
    while (XcbReply<xcb_generic_event_t> event = nextEvent(connection, start)) {
        const uint8_t type = event->response_type & 0x7f;
        if (type == XCB_CREATE_NOTIFY) {
            const auto* created = reinterpret_cast<const xcb_create_notify_event_t*>(event.get());
            // Windows that take no drawing refuse a damage watch; the error event is ignored.
            xcb_damage_create(connection, xcb_generate_id(connection), created->window,
                              XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
            xcb_flush(connection);
            watched.insert(created->window);
        } else if (type == XCB_MAP_NOTIFY && !mainWindow) {
            const auto* mapped = reinterpret_cast<const xcb_map_notify_event_t*>(event.get());
            if (watched.contains(mapped->window) && mapped->override_redirect == 0) {
                mappedMs = millisecondsSince(start);
                mainWindow = mapped->window;
            }
        } else if (type == damageNotify && mainWindow) {
            const auto* damage = reinterpret_cast<const xcb_damage_notify_event_t*>(event.get());
            if (damage->drawable == *mainWindow) {
                std::printf("pid=%d mapped_ms=%.1f painted_ms=%.1f\n", static_cast<int>(pid),
                            mappedMs, millisecondsSince(start));
                xcb_disconnect(connection);
                return 0;
            }
        }
    }
    std::fprintf(stderr, "window_timer: no window %s within %d ms\n",
                 mainWindow ? "painted" : "mapped", TimeoutMs);
    return 1;
}
