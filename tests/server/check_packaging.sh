#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Qelvo developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Parses the server's systemd units, the school's and the district's template (systemd-analyze
# verify, which needs no running systemd), and their nginx examples (nginx -t in a scratch
# prefix, with a certificate made for the check; skipped, and said so, where nginx is not
# installed).
#   tests/server/check_packaging.sh <qelvo-server> <source folder>
set -euo pipefail
server=$1
packaging=$2/packaging/server
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# A unit as written, but starting the server just built: verify checks that it exists.
verify_unit() { # <unit file> <name to verify it as>
  sed "s|/usr/local/bin/qelvo-server|$server|" "$1" >"$scratch/$2"
  # verify only warns of a key it does not know, and answers 0 all the same.
  if ! systemd-analyze verify "$scratch/$2" 2>"$scratch/verify.log" || [ -s "$scratch/verify.log" ]; then
    cat "$scratch/verify.log" >&2
    exit 1
  fi
  grep -q '^DynamicUser=yes$' "$scratch/$2"
  echo "systemd unit $2: parsed"
}
verify_unit "$packaging/qelvo-server.service" qelvo-server.service
# The template's instance is its port; its environment file is read only when it starts.
verify_unit "$packaging/qelvo-server@.service" qelvo-server@8091.service
# shellcheck disable=SC2016 # the unit's own variable, expanded by systemd
grep -q -- '--port %i --database ${QELVO_DATABASE}' "$packaging/qelvo-server@.service"

nginx=$(command -v nginx || true)
if [ -z "$nginx" ]; then
  echo "nginx is not installed: its examples were not parsed"
  exit 0
fi
# <site file> <its name>: parsed with a certificate for that name.
check_site() {
  openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj "/CN=$2" \
    -keyout "$scratch/key.pem" -out "$scratch/cert.pem" 2>/dev/null
  sed -e "s|/etc/ssl/certs/$2.pem|$scratch/cert.pem|" \
    -e "s|/etc/ssl/private/$2.key|$scratch/key.pem|" "$1" >"$scratch/site.conf"
  cat >"$scratch/nginx.conf" <<CONF
pid $scratch/nginx.pid;
error_log $scratch/error.log;
events {}
http {
    access_log off;
    client_body_temp_path $scratch/body;
    proxy_temp_path $scratch/proxy;
    fastcgi_temp_path $scratch/fastcgi;
    uwsgi_temp_path $scratch/uwsgi;
    scgi_temp_path $scratch/scgi;
    include $scratch/site.conf;
}
CONF
  "$nginx" -t -q -p "$scratch" -c "$scratch/nginx.conf"
  echo "nginx example $(basename "$1"): parsed"
}
check_site "$packaging/qelvo-server.nginx.conf" qelvo.school.example
check_site "$packaging/qelvo-district.nginx.conf" qelvo.district.example
