// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "classlist/join_address.h"

#include "server/api/class_api.h"

#include <algorithm>

namespace qelvo::classlist {
namespace {

// Turns the text of a typed or scanned address into a site and a class code, and builds the
// projector address from such parts. Reading is strict and works on views of the input:
// surrounding blanks go first, then query and fragment are cut, the scheme is settled, and host
// and path are checked before a string is built. A join address takes its site by the same route
// and its code from the query, and needs both. Failure is an empty optional.
std::string_view trimmed(std::string_view text)
{
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && isSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Only `text` is lowered, so `prefix` must be given in lower case. The size test comes first
// because std::equal reads as many characters of `text` as the prefix has.
bool startsWithNoCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char lower, char typed) {
               return lower ==
                      (typed >= 'A' && typed <= 'Z' ? static_cast<char>(typed - 'A' + 'a') : typed);
           });
}

// A host, with an optional port: letters, digits, dots, hyphens, or an IPv6 literal in [].
bool isHostAndPort(std::string_view authority)
{
    if (authority.empty() || authority.find('@') != std::string_view::npos) {
        return false;
    }
    std::string_view host = authority;
    std::string_view port;
    if (host.front() == '[') {
        const std::size_t close = host.find(']');
        if (close == std::string_view::npos || close == 1) {
            return false;
        }
        // The port keeps its colon: "[::1]:8080" gives ":8080", while "[::1]x" gives "x", which
        // the last check refuses.
        port = host.substr(close + 1);
        host = host.substr(1, close - 1);
        if (!std::all_of(host.begin(), host.end(), [](char c) {
                return c == ':' || c == '.' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') ||
                       (c >= 'A' && c <= 'F');
            })) {
            return false;
        }
    } else {
        const std::size_t colon = host.find(':');
        if (colon != std::string_view::npos) {
            port = host.substr(colon);
            host = host.substr(0, colon);
        }
        if (host.empty() || !std::all_of(host.begin(), host.end(), [](char c) {
                return c == '.' || c == '-' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') ||
                       (c >= 'A' && c <= 'Z');
            })) {
            return false;
        }
    }
    // An empty port means no colon was typed. A lone colon, as in "localhost:", leaves ":" and is
    // refused below for having no digits.
    if (port.empty()) {
        return true;
    }
    const std::string_view digits = port.substr(1);
    return port.front() == ':' && !digits.empty() && digits.size() <= 5 &&
           std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The value of the query parameter `name` in `query` (without its "?"), undecoded.
std::optional<std::string_view> queryValue(std::string_view query, std::string_view name)
{
    // Takes one "name=value" pair per round; the first match wins, and a pair without "=" is
    // passed over.
    while (!query.empty()) {
        const std::size_t amp = query.find('&');
        const std::string_view pair = query.substr(0, amp);
        const std::size_t equals = pair.find('=');
        if (equals != std::string_view::npos && pair.substr(0, equals) == name) {
            return pair.substr(equals + 1);
        }
        if (amp == std::string_view::npos) {
            break;
        }
        query.remove_prefix(amp + 1);
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> readServerAddress(std::string_view typed)
{
    std::string_view address = trimmed(typed);
    // Cut before the slash is looked for, so that "host?class=X" yields the host "host" and a
    // slash inside a query is never taken for the path.
    address = address.substr(0, address.find_first_of("?#"));
    std::string scheme = "http://";
    if (startsWithNoCase(address, "https://")) {
        scheme = "https://";
        address.remove_prefix(scheme.size());
    } else if (startsWithNoCase(address, "http://")) {
        address.remove_prefix(scheme.size());
    } else if (address.find("://") != std::string_view::npos) {
        return std::nullopt;
    }
    const std::size_t slash = address.find('/');
    const std::string_view authority = address.substr(0, slash);
    std::string_view path = slash == std::string_view::npos ? "/" : address.substr(slash);
    // The cast matters where char is signed: bytes of UTF-8 text from 0x80 up would be negative
    // there and count as blanks.
    if (!isHostAndPort(authority) || std::any_of(path.begin(), path.end(), [](char c) {
            return static_cast<unsigned char>(c) <= ' ';
        })) {
        return std::nullopt;
    }
    std::string site = scheme + std::string(authority) + std::string(path);
    if (site.back() != '/') {
        // "…/index.html" names a page of the site, not a folder.
        const std::size_t last = site.rfind('/');
        if (site.find('.', last) != std::string::npos) {
            site.erase(last + 1);
        } else {
            site += '/';
        }
    }
    return site;
}

std::optional<JoinAddress> readJoinAddress(std::string_view typed)
{
    const std::string_view address = trimmed(typed);
    const std::size_t question = address.find('?');
    if (question == std::string_view::npos) {
        return std::nullopt;
    }
    // For "h/?class=ABC#x" the length is 12 - 2 - 1 = 9, which gives "class=ABC". Without a "#"
    // the length is huge and substr stops at the end.
    const std::string_view query = address.substr(question + 1, address.find('#') - question - 1);
    const std::optional<std::string_view> value = queryValue(query, "class");
    std::optional<std::string> site = readServerAddress(address);
    std::optional<std::string> code;
    if (value) {
        code = class_api::readClassCode(*value);
    }
    if (!site || !code) {
        return std::nullopt;
    }
    return JoinAddress{std::move(*site), std::move(*code)};
}

std::string projectorAddress(std::string_view site, std::string_view code,
                             std::string_view teacherKey)
{
    // The site must already end in "/", and the parts are joined unescaped. The key stays last,
    // since everything after "#" belongs to the fragment.
    return std::string(site) + "?class=" + std::string(code) +
           "&view=projector#teacher=" + std::string(teacherKey);
}

}  // namespace qelvo::classlist
