// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qelvo::server {

// `text` as a QR code (error correction M, so a smudged projector still reads it) in an SVG
// image of one path, four modules of quiet zone round it; nothing when it is too long.
std::optional<std::string> qrCodeSvg(std::string_view text);

}  // namespace qelvo::server
