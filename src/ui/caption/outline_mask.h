// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Coverage masks of glyph outlines, rasterised by FreeType. Qt's raster engine antialiases paths
// with a copy of FreeType's rasteriser too, but flattens every curve into lines first and blends
// the result into the image span by span; FreeType itself takes the curves as they are and writes
// each pixel's coverage once, several times faster on the large captions drawn from outlines.

#include <QImage>
#include <QPainterPath>
#include <QPointF>
#include <QSize>

#include <optional>

namespace qelvo {

// Where an outline goes in its mask: scaled by `ratio` (the device's pixels per pixel) and by the
// caption's horizontal and vertical scales, with its origin at `origin` (mask pixels).
struct MaskPlacement {
    qreal ratio = 1;
    qreal horizontalScale = 1;
    qreal verticalScale = 1;
    QPointF origin;
};

// The coverage of `outline`, filled by its fill rule, as an Alpha8 image of `size`; nothing where
// FreeType cannot take the outline (more points than it holds).
std::optional<QImage> coverageMask(const QPainterPath& outline, const MaskPlacement& placement,
                                   QSize size);

}  // namespace qelvo
