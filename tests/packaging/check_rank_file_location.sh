#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Qelvo developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Where an installed game keeps its ranking file, shown on real installed trees under Xvfb:
#   - bin folder the player cannot write: the file is kept in ~/.local/share/qelvo and is
#     found there again, unchanged, by the next run;
#   - bin folder the player can write: the file is kept beside the program.
# Viewing the list makes no file; a save does.
# The player opens the ranking list with the score button, as a user would.
# Root ignores permission bits, so as root the program runs as "nobody"; otherwise the test
# takes the write permission off the bin folder.
#   check_rank_file_location.sh <build dir>
set -euo pipefail
build=$1

readonly rank_file=86725.rnk
readonly main_title='ミルカド（Qelvo)'
readonly list_title='ミルカド(Qelvo)'
# The score button "得点" in the main window's client area, below the menu bar.
readonly client_height=477 score_x=$((8 + 177 / 2)) score_y=$((376 + 89 / 2))

fail() { echo "FAIL: $*" >&2; exit 1; }

work=$(mktemp -d -p /tmp)
chmod 755 "$work"
app_pid='' xvfb_pid=''
cleanup() {
  [ -z "$app_pid" ] || kill "$app_pid" 2>/dev/null || true
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
  chmod -R u+w "$work" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

if [ "$(id -u)" -eq 0 ]; then
  player=(setpriv --reuid=nobody --regid=nogroup --clear-groups --)
  own_by_player() { chown -R nobody:nogroup "$@"; }
else
  player=()
  own_by_player() { :; }
fi
# Takes the player's write permission off a folder; as root, "nobody" never had it.
protect_from_player() { [ "${#player[@]}" -gt 0 ] || chmod a-w "$@"; }
as_player() { "${player[@]}" "$@"; }

start_display() {
  export XAUTHORITY=$work/xauthority
  : >"$XAUTHORITY"
  Xvfb -displayfd 3 -nolisten tcp -auth "$XAUTHORITY" -screen 0 1024x768x24 \
    3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  [ -s "$work/display" ] || { cat "$work/xvfb.log" >&2; fail "Xvfb did not start"; }
  DISPLAY=:$(cat "$work/display")
  export DISPLAY
  xauth -f "$XAUTHORITY" add "$DISPLAY" . "$(mcookie)"
  own_by_player "$XAUTHORITY"
}

# install_tree <name>: a fresh installed tree and an empty home for the player.
install_tree() {
  prefix=$work/$1/prefix home=$work/$1/home
  "${CMAKE:-cmake}" --install "$build" --prefix "$prefix" >/dev/null
  mkdir -p "$home" "$work/$1/runtime"
  chmod 700 "$work/$1/runtime"
  own_by_player "$home" "$work/$1/runtime"
}

start_game() {
  # A killed program reports no leaks, and the suppression list may be unreadable to the player.
  env -u XDG_DATA_HOME -u XDG_CONFIG_HOME -u LSAN_OPTIONS \
    HOME="$home" XDG_RUNTIME_DIR="${home%/home}/runtime" QT_QPA_PLATFORM=xcb \
    ASAN_OPTIONS=detect_leaks=0 \
    "${player[@]}" "$prefix/bin/qelvo" >"${home%/home}/game.log" 2>&1 &
  app_pid=$!
}

stop_game() {
  kill "$app_pid" 2>/dev/null || true
  wait "$app_pid" 2>/dev/null || true
  app_pid=
}

# visible_window <title>: the id of the game's mapped window with exactly this title, if any.
visible_window() {
  local id
  for id in $(xdotool search --onlyvisible --pid "$app_pid" . 2>/dev/null); do
    [ "$(xdotool getwindowname "$id")" = "$1" ] && { echo "$id"; return 0; }
  done
  return 1
}

wait_for() {  # wait_for <seconds> <command...>
  local deadline=$((SECONDS + $1)); shift
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.2
  done
}

open_ranking_list() {
  local window height
  wait_for 30 visible_window "$main_title" >/dev/null \
    || { cat "${home%/home}/game.log" >&2; fail "no main window titled $main_title"; }
  window=$(visible_window "$main_title")
  eval "$(xdotool getwindowgeometry --shell "$window")"
  # shellcheck disable=SC2153 # HEIGHT is set by the eval of xdotool's output
  height=$HEIGHT
  xdotool mousemove --window "$window" "$score_x" $((height - client_height + score_y)) click 1
  wait_for 15 visible_window "$list_title" >/dev/null \
    || fail "the score button did not open the ranking list"
}

# Every ranking file under the scratch folder, so a copy in an unexpected place shows up.
rank_files() { find "$work" -name "$rank_file" | sort; }

start_display

# An installed tree the player cannot write to.
install_tree system
protect_from_player "$prefix/bin"
if as_player touch "$prefix/bin/probe" 2>/dev/null; then
  fail "the player can write to $prefix/bin; this test shows nothing there"
fi
as_player test -x "$prefix/bin/qelvo" || fail "the player cannot run $prefix/bin/qelvo"
user_file=$home/.local/share/qelvo/$rank_file

start_game
open_ranking_list
stop_game
[ -z "$(rank_files)" ] || fail "viewing the list made a ranking file: $(rank_files)"
[ -d "${user_file%/*}" ] || fail "the per-user data folder ${user_file%/*} was not made"

# The next run must find the same file and keep what is in it: one record of a known name
# and score, as a finished game would have stored it.
printf 'PERSIST   \041\000' >"$user_file"
own_by_player "$user_file"
cp "$user_file" "$work/seeded"
start_game
open_ranking_list
stop_game
[ "$(rank_files)" = "$user_file" ] \
  || fail "the second run used another ranking file: $(rank_files)"
cmp "$work/seeded" "$user_file" || fail "the second run changed the stored ranking"

# An installed tree the player owns: the file is kept beside the program, as it always has,
# and no per-user file is made beside it.
install_tree portable
own_by_player "$prefix"
cp "$work/seeded" "$prefix/bin/$rank_file"
own_by_player "$prefix/bin/$rank_file"
start_game
open_ranking_list
stop_game
[ "$(rank_files | grep -v "^$work/system/")" = "$prefix/bin/$rank_file" ] \
  || fail "expected the ranking file beside the program only, found: $(rank_files)"
cmp "$work/seeded" "$prefix/bin/$rank_file" || fail "viewing changed the ranking beside the program"
echo "ranking file placed as expected"
