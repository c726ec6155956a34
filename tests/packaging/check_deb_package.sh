#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Qelvo developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package of the build with CPack, checks its control fields and contents and
# runs lintian on it: no error and no warning may remain.
#   check_deb_package.sh <build dir> <app id> <version>
set -euo pipefail
build=$1 app_id=$2 version=$3

fail() { echo "FAIL: $*" >&2; exit 1; }

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
# The maintainer is whoever builds the package; this one is a test's, at a reserved domain.
export DEBFULLNAME="Qelvo package check" DEBEMAIL=package-check@qelvo.invalid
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

[ "$(field Section)" = education ] || fail "Section is '$(field Section)'"

# Depends: what the program links (found by dpkg-shlibdeps) and what it cannot start or be read
# without: the xcb platform plugin and the Japanese face. Recommends: what it does well without
# (English standard buttons, the platform's bell or silence, XWayland).
has() { grep -Eq "(^|, )$2( |,|$)" <<<"$1"; }
depends=$(field Depends) recommends=$(field Recommends)
for package in libqt6widgets6 qt6-qpa-plugins fonts-ipafont-gothic; do
  has "$depends" "$package" || fail "Depends lacks $package: $depends"
done
for package in qt6-translations-l10n libcanberra0 sound-theme-freedesktop qt6-wayland; do
  has "$recommends" "$package" || fail "Recommends lacks $package: $recommends"
  ! has "$depends" "$package" || fail "Depends names the optional $package: $depends"
done

contents=$(dpkg-deb -c "$deb" | awk '{print $NF}')
for path in ./usr/bin/qelvo \
            "./usr/share/applications/$app_id.desktop" \
            "./usr/share/metainfo/$app_id.metainfo.xml" \
            "./usr/share/icons/hicolor/48x48/apps/$app_id.png" \
            "./usr/share/icons/hicolor/scalable/apps/$app_id.svg" \
            ./usr/share/man/man6/qelvo.6.gz \
            ./usr/share/doc/qelvo/copyright \
            ./usr/share/doc/qelvo/changelog.gz; do
  grep -qxF "$path" <<<"$contents" || fail "the package lacks $path"
done

# What a distribution's reviewer runs first. Informational tags (hardening of a debug build)
# do not fail it.
lintian --allow-root --fail-on error,warning --info "$deb" || fail "lintian reports errors or warnings"
echo "lintian: no errors, no warnings"
