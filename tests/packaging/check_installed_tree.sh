#!/usr/bin/env bash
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

# The menu entry launches the installed program and shows an icon that the theme really has.
entry() { sed -n "s/^$1=//p" "$desktop"; }
[ "$(entry Exec)" = qelvo ] || fail "Exec is '$(entry Exec)', not the installed program qelvo"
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

# The same validators a distribution runs, on the installed tree as a whole.
desktop-file-validate "$desktop"
appstreamcli validate-tree --no-net "$prefix"
