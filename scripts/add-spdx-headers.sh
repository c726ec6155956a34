#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Qelvo developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Gives every tracked source, script and build file that has none the project's two-line
# copyright and licence header, in the file's own comment syntax; files that cannot hold a
# comment get a .license file beside them. Files that already name a licence are left alone,
# so the script can be run again after every merge. Binary and generated files are covered by
# .reuse/dep5 instead. Then run `reuse lint`.
#   scripts/add-spdx-headers.sh
set -euo pipefail
cd "$(dirname "$0")/.."

# Spelt in two pieces so that REUSE does not read these lines as this script's own header.
readonly spdx=SPDX
readonly copyright="$spdx-FileCopyrightText: 2026 Qelvo developers"
readonly licence="$spdx-License-Identifier: GPL-3.0-or-later"
readonly metadata_licence="$spdx-License-Identifier: CC0-1.0"

# The comment that opens and the one that closes a header line for this file, or nothing when
# the file is covered by .reuse/dep5 or is a licence text.
comment_of() {
  case $1 in
    LICENSES/* | .reuse/* | *.license | *.png | *.svg | *.rnk | fuzz/corpus/* \
      | docs/benchmarks.md | packaging/debian/*)
      return 1 ;;
    *.cpp | *.h | *.hpp | *.cc) echo '// ' ;;
    *.md | *.xml) echo '<!-- | -->' ;;
    *.[1-9]) echo '.\" ' ;;
    *.json) echo 'license-file' ;;
    *.sh | *.py | *.cmake | *.cmake.in | *CMakeLists.txt | *.gitignore | *.clang-format | *.yml \
      | *.yaml | *.desktop | *.supp)
      echo '# ' ;;
    *)
      if head -n 1 "$1" | grep -q '^#!'; then echo '# '; else echo 'unknown'; fi ;;
  esac
}

# The metadata that software centres copy is CC0-1.0, as its metainfo says.
licence_of() {
  case $1 in
    *.metainfo.xml | *.desktop) echo "$metadata_licence" ;;
    *) echo "$licence" ;;
  esac
}

# Line after which the header goes: after a #! line or an XML declaration, else at the top.
header_line() {
  local first
  first=$(head -n 1 "$1")
  case $first in
    '#!'* | '<?xml'*) echo 1 ;;
    *) echo 0 ;;
  esac
}

add_header() {
  local file=$1 open=$2 close=$3 id=$4 after tmp
  after=$(header_line "$file")
  tmp=$(mktemp)
  {
    head -n "$after" "$file"
    printf '%s%s%s\n%s%s%s\n' "$open" "$copyright" "$close" "$open" "$id" "$close"
    # Markdown and C++ read better with a blank line between the header and what follows.
    case $open in '// ' | '<!-- ') [ "$after" -eq 1 ] || echo ;; esac
    tail -n +"$((after + 1))" "$file"
  } >"$tmp"
  cat "$tmp" >"$file"  # keeps the file's mode (executable scripts stay executable)
  rm -f "$tmp"
  echo "header: $file"
}

unknown=0
while IFS= read -r file; do
  [ -f "$file" ] || continue
  style=$(comment_of "$file") || continue
  id=$(licence_of "$file")
  case $style in
    license-file)
      [ -f "$file.license" ] || { printf '%s\n%s\n' "$copyright" "$id" >"$file.license"
                                  echo "license file: $file.license"; } ;;
    unknown)
      grep -q "$spdx-License-Identifier" "$file" || {
        echo "no comment syntax known for $file: add its header by hand" >&2; unknown=1; } ;;
    *)
      head -n 12 "$file" | grep -q "$spdx-License-Identifier" && continue
      close=
      [[ $style != *'|'* ]] || close=${style#*|}
      add_header "$file" "${style%%|*}" "$close" "$id" ;;
  esac
done < <(git ls-files)
exit "$unknown"
