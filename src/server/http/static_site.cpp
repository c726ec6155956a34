// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "server/http/static_site.h"

#include <array>
#include <cctype>
#include <system_error>
#include <utility>

namespace qelvo::server {
namespace {

// Turns a request path into a regular file under the root folder, along with its content type and
// the encoding to announce. The path is checked one segment at a time before it is joined to the
// root, so a refused path never reaches the disk. Then the file must exist, and only after that is
// a compressed sibling considered. Nothing is cached, so each lookup sees the folder as it is, and
// the caller gets a path, not the contents.
struct ContentType {
    std::string_view extension;
    std::string_view type;
};

constexpr std::array ContentTypes = {
    ContentType{".html", "text/html; charset=utf-8"},
    ContentType{".js", "text/javascript; charset=utf-8"},
    ContentType{".mjs", "text/javascript; charset=utf-8"},
    ContentType{".css", "text/css; charset=utf-8"},
    ContentType{".json", "application/json"},
    ContentType{".webmanifest", "application/manifest+json"},
    ContentType{".wasm", "application/wasm"},
    ContentType{".svg", "image/svg+xml"},
    ContentType{".png", "image/png"},
    ContentType{".ico", "image/x-icon"},
    ContentType{".woff2", "font/woff2"},
    ContentType{".woff", "font/woff"},
    ContentType{".ttf", "font/ttf"},
    ContentType{".txt", "text/plain; charset=utf-8"},
};

std::string contentTypeOf(const std::filesystem::path& file)
{
    // The match is exact, case included: ".HTML" falls through to the generic type.
    const std::string extension = file.extension().string();
    for (const ContentType& known : ContentTypes) {
        if (known.extension == extension) {
            return std::string(known.type);
        }
    }
    return "application/octet-stream";
}

// Letters, digits and a few marks, never starting with a dot: no "..", no hidden files, no
// escapes to decode.
bool isPlainSegment(std::string_view segment)
{
    if (segment.empty() || segment.front() == '.') {
        return false;
    }
    for (const char c : segment) {
        // isalnum is undefined for negative values, which a plain char above 0x7F may hold.
        const auto byte = static_cast<unsigned char>(c);
        if (!std::isalnum(byte) && c != '.' && c != '-' && c != '_') {
            return false;
        }
    }
    return true;
}

std::optional<std::filesystem::path> relativePath(std::string_view path)
{
    if (path == "/") {
        return std::filesystem::path("index.html");
    }
    if (!path.starts_with('/')) {
        return std::nullopt;
    }
    std::filesystem::path relative;
    std::size_t at = 1;
    // `<=` gives a trailing slash one last, empty segment, which is refused: in "/a/" the second
    // round starts at 3, the size. "/a/b" stops after "b", with `at` at 5.
    while (at <= path.size()) {
        const std::size_t slash = std::min(path.find('/', at), path.size());
        const std::string_view segment = path.substr(at, slash - at);
        if (!isPlainSegment(segment)) {
            return std::nullopt;
        }
        relative /= std::string(segment);
        at = slash + 1;
    }
    return relative;
}

bool isRegularFile(const std::filesystem::path& file)
{
    // With an error code, a missing or unreadable path gives false instead of throwing.
    std::error_code error;
    return std::filesystem::is_regular_file(file, error);
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return text;
}

}  // namespace

// The first item naming the coding decides. For "gzip;q=0.5, br" and "gzip", the weight "0.5"
// holds a 5, so the answer is yes; "0.000" holds only zeros and dots and refuses.
bool acceptsEncoding(std::string_view acceptEncoding, std::string_view coding)
{
    while (!acceptEncoding.empty()) {
        const std::size_t comma = std::min(acceptEncoding.find(','), acceptEncoding.size());
        const std::string_view item = acceptEncoding.substr(0, comma);
        // The last item has no comma, and removing more than is left would be undefined.
        acceptEncoding.remove_prefix(std::min(comma + 1, acceptEncoding.size()));
        const std::size_t semicolon = std::min(item.find(';'), item.size());
        if (trimmed(item.substr(0, semicolon)) != coding) {
            continue;
        }
        const std::string_view parameters = trimmed(item.substr(semicolon));
        // "q=0", "q=0.0" and so on refuse the coding.
        const std::size_t q = parameters.find("q=");
        if (q == std::string_view::npos) {
            return true;
        }
        const std::string_view weight = parameters.substr(q + 2);
        return weight.find_first_not_of("0.") != std::string_view::npos && !weight.empty();
    }
    return false;
}

StaticSite::StaticSite(std::optional<std::filesystem::path> root) : root_(std::move(root)) {}

std::optional<SiteFile> StaticSite::find(std::string_view path,
                                         std::string_view acceptEncoding) const
{
    if (!root_) {
        return std::nullopt;
    }
    const std::optional<std::filesystem::path> relative = relativePath(path);
    if (!relative) {
        return std::nullopt;
    }
    const std::filesystem::path file = *root_ / *relative;
    if (!isRegularFile(file)) {
        return std::nullopt;
    }
    // The type is taken before a sibling replaces the path: app.js.br is still sent as JavaScript.
    SiteFile found{file, contentTypeOf(file), {}};
    // Brotli is tried first, whatever weights the client gave. The suffix is added to the full
    // name, so app.js leads to app.js.br.
    for (const auto& [coding, suffix] : {std::pair{"br", ".br"}, std::pair{"gzip", ".gz"}}) {
        std::filesystem::path sibling = file;
        sibling += suffix;
        if (acceptsEncoding(acceptEncoding, coding) && isRegularFile(sibling)) {
            found.path = std::move(sibling);
            found.contentEncoding = coding;
            break;
        }
    }
    return found;
}

}  // namespace qelvo::server
