// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "server/core/qr_svg.h"

#include <qrencode.h>

#include <memory>

namespace qelvo::server {
namespace {

// Turns a text into a QR code with libqrencode and draws it as SVG text. The library's matrix is
// walked row by row, and each dark module adds one unit square to a single path over a white
// background. The QR object is freed when the function returns.
constexpr int QuietZone = 4;

struct QrCodeFree {
    void operator()(QRcode* code) const { QRcode_free(code); }
};

}  // namespace

std::optional<std::string> qrCodeSvg(std::string_view text)
{
    // The library needs a terminated string, which a string_view does not promise.
    const std::string input(text);
    const std::unique_ptr<QRcode, QrCodeFree> code(
        QRcode_encodeString8bit(input.c_str(), 0, QR_ECLEVEL_M));
    if (!code) {
        return std::nullopt;
    }
    const int width = code->width;
    // The border counts on both sides: a code 21 modules wide gives a side of 29.
    const std::string side = std::to_string(width + 2 * QuietZone);
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " + side + " " +
                      side + "\" shape-rendering=\"crispEdges\">";
    svg += "<rect width=\"100%\" height=\"100%\" fill=\"#fff\"/><path fill=\"#000\" d=\"";
    for (int y = 0; y < width; ++y) {
        for (int x = 0; x < width; ++x) {
            // The lowest bit of each module is whether it is dark.
            if (code->data[y * width + x] & 1U) {
                svg += "M" + std::to_string(x + QuietZone) + " " + std::to_string(y + QuietZone) +
                       "h1v1h-1z";
            }
        }
    }
    svg += "\"/></svg>";
    return svg;
}

}  // namespace qelvo::server
