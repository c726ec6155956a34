#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Qelvo developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package as a user gets it: installed by dpkg with only its Depends (the packages
# it recommends removed), its manual page read with man, and a whole game played and saved by
# keyboard from /usr/bin/qelvo: on Wayland without libcanberra (a silent bell that says so
# once), then, without the Wayland plugin either, on X11 as root and as an ordinary user. Each
# keeps the ranking file in their own data folder; nothing may be written into /usr/bin.
#
# All of it happens in a private mount namespace whose /usr, /etc and /var are overlays of the
# real ones, so the machine's own packages stay as they are. That needs root; others skip.
#   check_installed_deb.sh <build dir> <end-to-end folder>
set -euo pipefail

readonly rank_file=86725.rnk
readonly optional_packages=(qt6-translations-l10n libcanberra0 sound-theme-freedesktop)
readonly wayland_package=qt6-wayland

fail() { echo "FAIL: $*" >&2; exit 1; }

if [ "${1:-}" != --inside ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "SKIP: installing the package into a private overlay of /usr needs root"
    exit 77
  fi
  build=$1 e2e=$2
  work=$(mktemp -d -p /tmp qelvo-deb.XXXXXX)
  chmod 755 "$work"
  trap 'rm -rf "$work"' EXIT
  export DEBFULLNAME="Qelvo package check" DEBEMAIL=package-check@qelvo.invalid
  "${CPACK:-cpack}" --config "$build/CPackConfig.cmake" -G DEB -B "$work/package" \
    >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log" >&2; fail "cpack failed"; }
  debs=("$work"/package/*.deb)
  [ -f "${debs[0]}" ] || fail "cpack made no .deb"
  # The ordinary user runs the end-to-end driver, and the checkout may lie in a folder only root
  # can read (/root, a home of mode 0700): the user gets a readable copy.
  cp -R "$e2e" "$work/e2e"
  chmod -R a+rX "$work/e2e"
  e2e=$work/e2e
  unshare --mount --propagation private "$0" --inside "$work" "${debs[0]}" "$e2e"
  exit $?
fi

# From here on inside the private mount namespace.
work=$2 deb=$3 e2e=$4

for dir in /usr /etc /var; do
  mkdir -p "$work/overlay$dir/upper" "$work/overlay$dir/work"
  mount -t overlay overlay \
    -o "lowerdir=$dir,upperdir=$work/overlay$dir/upper,workdir=$work/overlay$dir/work" "$dir"
  # Nothing below may touch the real system: stop unless the overlay is really there.
  [ "$(findmnt -n -o FSTYPE --mountpoint "$dir")" = overlay ] || fail "no overlay on $dir"
done
written_to_usr=$work/overlay/usr/upper

# remove <package...>: removes those that are installed, their files with them.
removed=()
remove() {
  local package present=()
  for package in "$@"; do
    if dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
      present+=("$package")
    fi
  done
  [ "${#present[@]}" -gt 0 ] || return 0
  dpkg --remove --force-depends --no-triggers "${present[@]}" >>"$work/remove.log" 2>&1 \
    || { cat "$work/remove.log" >&2; fail "could not remove ${present[*]}"; }
  removed+=("${present[@]}")
}

# Only the Depends, and for now the Wayland plugin: the rest of what the package recommends goes.
remove "${optional_packages[@]}"
[ ! -e /usr/share/qt6/translations/qtbase_ja.qm ] || fail "Qt's Japanese texts are still there"
# dpkg refuses the package when one of its Depends is missing.
dpkg --install --no-triggers "$deb" >"$work/install.log" 2>&1 \
  || { cat "$work/install.log" >&2; fail "dpkg could not install the package"; }
[ -x /usr/bin/qelvo ] || fail "/usr/bin/qelvo is not installed"

manual=$(MANWIDTH=80 LC_ALL=C.UTF-8 man --warnings qelvo 2>"$work/man.err") \
  || fail "man qelvo failed: $(cat "$work/man.err")"
[ ! -s "$work/man.err" ] || fail "man qelvo warns: $(cat "$work/man.err")"
grep -q '^NAME' <<<"$manual" || fail "man qelvo shows no manual page"

# play_as <user> <platform>: a whole keyboard game, saved under a name, by /usr/bin/qelvo run
# as <user> on xcb or wayland, with a fresh home.
play_as() {
  local user=$1 platform=$2 home=$work/home-$1-$2 as_user=()
  mkdir -p "$home"
  if [ "$user" != root ]; then
    chown "$user:" "$home"
    as_user=(setpriv --reuid="$user" --regid="$(id -g "$user")" --clear-groups --)
  fi
  local expected=$home/.local/share/qelvo/$rank_file
  # A killed program reports no leaks, and the suppression list may be unreadable to the user.
  env -u XDG_DATA_HOME -u XDG_CONFIG_HOME -u XDG_RUNTIME_DIR -u LSAN_OPTIONS \
    HOME="$home" ASAN_OPTIONS=detect_leaks=0 PYTHONDONTWRITEBYTECODE=1 \
    QELVO_E2E_PLATFORM="$platform" QELVO_E2E_IN_PLACE=1 QELVO_E2E_RANK_FILE="$expected" \
    "${as_user[@]}" "$e2e/run_e2e.sh" /usr/bin/qelvo "$e2e/keyboard_only.py" \
    || fail "the keyboard game as $user on $platform failed"
  [ "$(stat -c %s "$expected")" = 900 ] || fail "no saved ranking at $expected as $user"
  [ "$(stat -c %U "$expected")" = "$user" ] || fail "$expected is not $user's"
  local stray
  stray=$(find "$written_to_usr" "$work" -name "$rank_file" ! -path "$work/home-*" 2>/dev/null)
  [ -z "$stray" ] || fail "a ranking file outside the data folder as $user: $stray"
  echo "as $user on $platform: the game saved its ranking in $expected"
}

# The bell rings through libcanberra on Wayland only; run_e2e.sh fails on a repeated message.
play_as root wayland
remove "$wayland_package"
play_as root xcb
play_as nobody xcb
[ ! -e "/usr/bin/$rank_file" ] || fail "a ranking file in /usr/bin"
echo "installed with only its Depends (${removed[*]:-nothing} removed); man qelvo reads"
