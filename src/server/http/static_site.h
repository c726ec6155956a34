// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The built page's files, as they lie in the site folder: `/` is index.html, a file's `.br` or
// `.gz` sibling is sent in its place when the client takes that encoding, and nothing outside
// the folder, hidden or made of odd path segments is ever read.

#include "server/http/beast.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace qelvo::server {

struct SiteFile {
    std::filesystem::path path;
    std::string contentType;
    std::string contentEncoding;  // empty: the file as it is
};

class StaticSite {
public:
    explicit StaticSite(std::optional<std::filesystem::path> root);

    // The file for a request path (without its query), given the Accept-Encoding header.
    std::optional<SiteFile> find(std::string_view path, std::string_view acceptEncoding) const;

private:
    std::optional<std::filesystem::path> root_;
};

// Whether an Accept-Encoding header takes `coding` (and does not refuse it with q=0).
bool acceptsEncoding(std::string_view acceptEncoding, std::string_view coding);

}  // namespace qelvo::server
