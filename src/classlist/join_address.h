// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The addresses a person types or a QR code holds: a class server's site, and a class's join
// address "<site>/?class=CODE".

#include <optional>
#include <string>
#include <string_view>

namespace qelvo::classlist {

// A server's site as "http://host[:port]/path/", always ending in "/" (a site may live under a
// sub-path behind a proxy); "http://" is assumed when no scheme is typed. Nothing for anything
// that is not an http or https address of a host.
std::optional<std::string> readServerAddress(std::string_view typed);

struct JoinAddress {
    std::string site;  // as readServerAddress gives it
    std::string code;  // as readClassCode gives it

    friend bool operator==(const JoinAddress&, const JoinAddress&) = default;
};

// A join address: a site with a `class` query parameter holding a class's code.
std::optional<JoinAddress> readJoinAddress(std::string_view typed);

// The address a teacher's browser opens after creating a class: its projector view, with the
// teacher's key in the fragment, which a browser never sends to the server.
std::string projectorAddress(std::string_view site, std::string_view code,
                             std::string_view teacherKey);

}  // namespace qelvo::classlist
