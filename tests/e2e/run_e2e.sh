#!/bin/bash
# SPDX-FileCopyrightText: 2026 Qelvo developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs one end-to-end driver against the built program, from outside, as a screen reader would:
#   [QELVO_E2E_PLATFORM=wayland] [QELVO_E2E_IN_PLACE=1 QELVO_E2E_RANK_FILE=<path>] \
#     run_e2e.sh <program> <driver.py>
# It starts a private X server (under wayland, a Wayland compositor on it, and the program is
# given no X display), a private session bus with the accessibility bus on it, copies
# the program into a fresh folder (so its ranking file starts absent, beside it), starts it and
# runs the driver. The driver ends the program through its quit button; afterwards the program
# must have exited cleanly with no sanitizer report. Everything started here is stopped on exit.
set -u

# Each test has about two minutes; the pieces get less so a hang shows as a failure, not a kill.
readonly driver_timeout=100
readonly exit_timeout=20

stop_pid() {
    [ -n "$1" ] && kill "$1" 2>/dev/null && wait "$1" 2>/dev/null
    return 0
}

start_x_server() {
    Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp 5>"$work/display" 2>"$work/xvfb.log" &
    xvfb_pid=$!
    for _ in $(seq 200); do
        [ -s "$work/display" ] && break
        sleep 0.05
    done
    if [ ! -s "$work/display" ]; then
        echo "Xvfb did not start:" >&2
        cat "$work/xvfb.log" >&2
        exit 1
    fi
    DISPLAY=":$(cat "$work/display")"
    export DISPLAY
}

# A Wayland session with no screen of its own: weston draws into a window of the private X
# server, which also feeds it the keyboard, so the driver's key presses (sent to the X server)
# reach the program as Wayland input. Weston's headless back end would have no keyboard at all.
start_compositor() {
    weston --backend=x11-backend.so --use-pixman --socket=qelvo-wayland --width=1024 \
        --height=768 --idle-time=0 >"$work/weston.log" 2>&1 &
    weston_pid=$!
    for _ in $(seq 200); do
        [ -S "$XDG_RUNTIME_DIR/qelvo-wayland" ] && break
        sleep 0.05
    done
    if [ ! -S "$XDG_RUNTIME_DIR/qelvo-wayland" ]; then
        echo "weston did not start:" >&2
        cat "$work/weston.log" >&2
        exit 1
    fi
    # Only the program talks Wayland; the accessibility registry and the driver send keys
    # through the X server.
    export QELVO_E2E_WAYLAND_DISPLAY=qelvo-wayland
}

if [ "${1:-}" != "--in-session" ]; then
    program=$1
    driver=$2
    work=$(mktemp -d "${TMPDIR:-/tmp}/qelvo-e2e.XXXXXX")
    xvfb_pid=""
    weston_pid=""
    trap 'stop_pid "$weston_pid"; stop_pid "$xvfb_pid"; rm -rf "$work"' EXIT
    export XDG_RUNTIME_DIR="$work/runtime"
    mkdir -m 700 "$XDG_RUNTIME_DIR"
    start_x_server
    export QT_QPA_PLATFORM="${QELVO_E2E_PLATFORM:-xcb}"
    [ "$QT_QPA_PLATFORM" != wayland ] || start_compositor
    # An installed program (QELVO_E2E_IN_PLACE=1) runs where it is, and the driver looks for
    # the ranking file where QELVO_E2E_RANK_FILE says.
    if [ "${QELVO_E2E_IN_PLACE:-0}" = 1 ]; then
        export QELVO_E2E_PROGRAM="$program"
    else
        mkdir "$work/app"
        cp "$program" "$work/app/"
        QELVO_E2E_PROGRAM="$work/app/$(basename "$program")"
        export QELVO_E2E_PROGRAM
        # Its own files (the class it joined, its outbox) stay in the work folder too; an
        # installed copy's runner gives it a home of its own.
        export XDG_DATA_HOME="$work/data"
    fi
    export QELVO_E2E_WORK="$work"
    export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 GSETTINGS_BACKEND=memory
    # No desktop around: the accessibility toolkit must not try a session manager or a portal.
    unset SESSION_MANAGER DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS
    dbus-run-session -- "$0" --in-session "$program" "$driver"
    exit $?
fi

# From here on inside the private session bus.
driver=$3
log="$QELVO_E2E_WORK/program.log"
launcher_pid=""
program_pid=""

stop_session() {
    stop_pid "$program_pid"
    stop_pid "$launcher_pid"
    program_pid=""
    launcher_pid=""
}
trap stop_session EXIT

/usr/libexec/at-spi-bus-launcher --launch-immediately 2>"$QELVO_E2E_WORK/bus.log" &
launcher_pid=$!

# xkbcommon copies counted, unterminated strings with strndup when it reads the X keymap; the
# strict string check of the test environment reads past them and reports an overflow there.
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:strict_string_checks=0"
# Started from another folder: the ranking file belongs beside the program, not in the
# working directory.
# Under Wayland the program gets no X display, so it cannot fall back to X11.
display=()
[ "$QT_QPA_PLATFORM" != wayland ] || display=(-u DISPLAY "WAYLAND_DISPLAY=$QELVO_E2E_WAYLAND_DISPLAY")
(cd "$QELVO_E2E_WORK" && exec env "${display[@]}" "$QELVO_E2E_PROGRAM") >"$log" 2>&1 &
program_pid=$!
export QELVO_E2E_PID=$program_pid

timeout "$driver_timeout" /usr/bin/python3 "$driver"
driver_rc=$?
[ "$driver_rc" = 124 ] && echo "driver timed out after ${driver_timeout}s" >&2

# After a passing driver the program must have quit through its own button.
status=$driver_rc
if [ "$driver_rc" = 0 ]; then
    for _ in $(seq $((exit_timeout * 10))); do
        kill -0 "$program_pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$program_pid" 2>/dev/null; then
        echo "the program was still running ${exit_timeout}s after the driver had finished" >&2
        status=1
    else
        wait "$program_pid"
        program_rc=$?
        program_pid=""
        if [ "$program_rc" != 0 ]; then
            echo "the program exited with status $program_rc" >&2
            status=1
        fi
    fi
fi
stop_session
if grep -qE 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$log"; then
    echo "sanitizer report from the program:" >&2
    status=1
fi
# A bell that cannot sound (no sound device here) says so once, not at every beep.
if grep -q '^ALSA lib' "$log" || [ "$(grep -c 'the bell cannot sound' "$log")" -gt 1 ]; then
    echo "the bell reported that it cannot sound more than once:" >&2
    status=1
fi
if [ "$status" != 0 ]; then
    echo "---- program output ----" >&2
    cat "$log" >&2
fi
exit "$status"
