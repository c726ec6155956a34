#!/usr/bin/env bash
# Builds the Debian package of the build with CPack and checks its control fields and contents.
#   check_deb_package.sh <build dir> <app id> <version>
set -euo pipefail
build=$1 app_id=$2 version=$3

fail() { echo "FAIL: $*" >&2; exit 1; }

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
"${CPACK:-cpack}" --config "$build/CPackConfig.cmake" -G DEB -B "$out" >"$out/cpack.log" 2>&1 \
  || { cat "$out/cpack.log" >&2; fail "cpack failed"; }
debs=("$out"/*.deb)
[ -f "${debs[0]}" ] || fail "cpack made no .deb"
deb=${debs[0]}
dpkg-deb -I "$deb"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = qelvo ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)', not $version"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"

# What the program links (found by dpkg-shlibdeps) and what it only loads or reads at run time:
# the xcb platform plugin, the Japanese face, Qt's own Japanese dialog texts, the bell sound.
depends=$(field Depends)
for package in libqt6widgets6 libcanberra0 qt6-qpa-plugins fonts-ipafont-gothic \
               qt6-translations-l10n sound-theme-freedesktop; do
  grep -Eq "(^|, )$package( |,|$)" <<<"$depends" || fail "Depends lacks $package: $depends"
done

contents=$(dpkg-deb -c "$deb" | awk '{print $NF}')
for path in ./usr/bin/qelvo \
            "./usr/share/applications/$app_id.desktop" \
            "./usr/share/metainfo/$app_id.metainfo.xml" \
            "./usr/share/icons/hicolor/48x48/apps/$app_id.png" \
            "./usr/share/icons/hicolor/scalable/apps/$app_id.svg"; do
  grep -qxF "$path" <<<"$contents" || fail "the package lacks $path"
done
