#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Qelvo developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Parses the server's systemd unit (systemd-analyze verify, which needs no running systemd)
# and its nginx example (nginx -t in a scratch prefix, with a certificate made for the check;
# skipped, and said so, where nginx is not installed).
#   tests/server/check_packaging.sh <qelvo-server> <source folder>
set -euo pipefail
server=$1
packaging=$2/packaging/server
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# The unit as written, but starting the server just built: verify checks that it exists.
sed "s|/usr/local/bin/qelvo-server|$server|" "$packaging/qelvo-server.service" \
  >"$scratch/qelvo-server.service"
# verify only warns of a key it does not know, and answers 0 all the same.
if ! systemd-analyze verify "$scratch/qelvo-server.service" 2>"$scratch/verify.log" ||
  [ -s "$scratch/verify.log" ]; then
  cat "$scratch/verify.log" >&2
  exit 1
fi
grep -q '^DynamicUser=yes$' "$scratch/qelvo-server.service"
echo "systemd unit: parsed"

nginx=$(command -v nginx || true)
if [ -z "$nginx" ]; then
  echo "nginx is not installed: its example was not parsed"
  exit 0
fi
openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=qelvo.school.example \
  -keyout "$scratch/key.pem" -out "$scratch/cert.pem" 2>/dev/null
sed -e "s|/etc/ssl/certs/qelvo.school.example.pem|$scratch/cert.pem|" \
  -e "s|/etc/ssl/private/qelvo.school.example.key|$scratch/key.pem|" \
  "$packaging/qelvo-server.nginx.conf" >"$scratch/site.conf"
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
echo "nginx example: parsed"
