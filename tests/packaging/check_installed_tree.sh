#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Qelvo developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a scratch prefix and checks that the desktop integration lands where
# menus and software centres look for it, and that its parts name each other consistently.
#   check_installed_tree.sh <build dir> <app id> <version>
set -euo pipefail
build=$1 app_id=$2 version=$3

fail() { echo "FAIL: $*" >&2; exit 1; }

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
"${CMAKE:-cmake}" --install "$build" --prefix "$prefix" >/dev/null

share=$prefix/share
desktop=$share/applications/$app_id.desktop
metainfo=$share/metainfo/$app_id.metainfo.xml

[ -x "$prefix/bin/qelvo" ] || fail "bin/qelvo is not installed"
[ -f "$desktop" ] || fail "$desktop is not installed"
[ -f "$metainfo" ] || fail "$metainfo is not installed"

# The menu entry launches the installed program and shows an icon that the theme really has;
# its double-size action starts the same program at scale 2 (or the largest that fits).
group_entry() { awk -v group="[$1]" -v key="$2" '
  /^\[/ { inside = ($0 == group); next }
  inside && index($0, key "=") == 1 { print substr($0, length(key) + 2) }' "$desktop"; }
entry() { group_entry "Desktop Entry" "$1"; }
[ "$(entry Exec)" = qelvo ] || fail "Exec is '$(entry Exec)', not the installed program qelvo"
[ "$(entry Actions)" = "double-size;" ] || fail "Actions is '$(entry Actions)'"
action_exec=$(group_entry "Desktop Action double-size" Exec)
[ "$action_exec" = "qelvo --scale 2" ] || fail "the double-size action runs '$action_exec'"
[ -n "$(group_entry "Desktop Action double-size" "Name[ja]")" ] || fail "the action has no Japanese name"
icon=$(entry Icon)
[ "$icon" = "$app_id" ] || fail "Icon is '$icon', not the app id $app_id"
for size in 16 32 48 64 128 256; do
  png=$share/icons/hicolor/${size}x${size}/apps/$icon.png
  [ -f "$png" ] || fail "no ${size}x$size icon"
  file -b "$png" | grep -q "^PNG image data, $size x $size," \
    || fail "$png is not a ${size}x$size PNG: $(file -b "$png")"
done
[ -f "$share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "no scalable icon"

# The software centre finds the menu entry through the metainfo, and shows this release.
grep -qF "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" \
  || fail "the metainfo does not launch $app_id.desktop"
grep -qF "<release version=\"$version\"" "$metainfo" \
  || fail "the metainfo has no release entry for version $version"

# The manual page, as `man qelvo` finds and shows it: no formatting warnings, the sections a
# reader looks for, and where the ranking file is.
page=$prefix/share/man/man6/qelvo.6.gz
[ -f "$page" ] || fail "no manual page qelvo(6)"
gzip -t "$page" || fail "$page is not gzip data"
manual=$(MANPATH=$prefix/share/man MANWIDTH=80 LC_ALL=C.UTF-8 man --warnings 6 qelvo 2>"$prefix/man.err") \
  || fail "man qelvo failed: $(cat "$prefix/man.err")"
[ ! -s "$prefix/man.err" ] || fail "man qelvo warns: $(cat "$prefix/man.err")"
for heading in NAME SYNOPSIS DESCRIPTION FILES ENVIRONMENT; do
  grep -qx "$heading" <<<"$manual" || fail "the manual page has no $heading section"
done
grep -q '86725.rnk' <<<"$manual" || fail "the manual page does not say where the ranking file is"
grep -q -- '--scale 2' <<<"$manual" || fail "the manual page does not mention the double size"

[ -f "$share/doc/qelvo/copyright" ] || fail "no copyright file in $share/doc/qelvo"

# The same validators a distribution runs, on the installed tree as a whole.
desktop-file-validate "$desktop"
appstreamcli validate-tree --pedantic --no-net "$prefix"
