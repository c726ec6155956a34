// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/caption/outline_mask.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace qelvo {

namespace {

// One library for the program's masks, all made on the GUI thread.
class FreeType {
public:
    FreeType()
    {
        if (FT_Init_FreeType(&library_) != 0) {
            library_ = nullptr;
        }
    }
    ~FreeType()
    {
        if (library_ != nullptr) {
            FT_Done_FreeType(library_);
        }
    }
    FreeType(const FreeType&) = delete;
    FreeType& operator=(const FreeType&) = delete;

    FT_Library library() const { return library_; }

    static FreeType& instance()
    {
        static FreeType freeType;
        return freeType;
    }

private:
    FT_Library library_ = nullptr;
};

// Qt's rasteriser halves a curve at most this often, until its chords are this close to it, in
// device pixels.
constexpr int MostSplits = 9;
constexpr qreal Flatness = 0.25;
// FreeType's outlines count their points and contours in shorts.
constexpr std::size_t MostPoints = std::numeric_limits<short>::max();

// An outline in FreeType's terms: 26.6 fixed-point coordinates, y up, the points of each contour
// closed implicitly.
class Outline {
public:
    // The path's contours, each point mapped by `map` into 26.6 coordinates, its curves drawn
    // as chords `flatness` close (in the path's own coordinates).
    template <typename Map>
    bool addPath(const QPainterPath& path, qreal flatness, Map map)
    {
        for (int i = 0; i < path.elementCount(); ++i) {
            const QPainterPath::Element element = path.elementAt(i);
            if (element.isMoveTo()) {
                closeContour();
                add(map(element), FT_CURVE_TAG_ON);
            } else if (contourStart_ == points_.size()) {
                return false;  // a path always starts with a move; anything else is not an outline
            } else if (element.isLineTo()) {
                add(map(element), FT_CURVE_TAG_ON);
            } else if (element.isCurveTo() && i + 2 < path.elementCount()) {
                addCubic(path.elementAt(i - 1), element, path.elementAt(i + 1),
                         path.elementAt(i + 2), flatness, map);
                i += 2;
            }
        }
        closeContour();
        return points_.size() <= MostPoints && contours_.size() <= MostPoints;
    }

    FT_Outline view(int flags)
    {
        FT_Outline outline{};
        outline.n_points = static_cast<short>(points_.size());
        outline.n_contours = static_cast<short>(contours_.size());
        outline.points = points_.data();
        outline.tags = tags_.data();
        outline.contours = contours_.data();
        outline.flags = flags;
        return outline;
    }

private:
    // A cubic curve as the chords Qt's rasteriser draws it by: halved until its control points
    // lie within `flatness` of its chord (their distances summed), at most nine times. FreeType
    // would halve it less, leaving chords up to a sixth of a pixel inside the curve's bulge.
    template <typename Map>
    void addCubic(QPointF from, QPointF control1, QPointF control2, QPointF to, qreal flatness,
                  Map map)
    {
        struct Piece {
            QPointF p1, p2, p3, p4;
            int splitsLeft;
        };
        std::array<Piece, MostSplits + 1> stack;
        int top = 0;
        stack[0] = {from, control1, control2, to, MostSplits};
        while (top >= 0) {
            Piece& piece = stack[static_cast<std::size_t>(top)];
            const QPointF chord = piece.p4 - piece.p1;
            qreal length = std::abs(chord.x()) + std::abs(chord.y());
            qreal distance = 0;
            if (length > 1) {
                const auto away = [&](QPointF control) {
                    const QPointF off = piece.p1 - control;
                    return std::abs(chord.x() * off.y() - chord.y() * off.x());
                };
                distance = away(piece.p2) + away(piece.p3);
            } else {
                const auto manhattan = [](QPointF v) { return std::abs(v.x()) + std::abs(v.y()); };
                distance = manhattan(piece.p1 - piece.p2) + manhattan(piece.p1 - piece.p3);
                length = 1;
            }
            if (distance < flatness * length || piece.splitsLeft == 0) {
                add(map(piece.p4), FT_CURVE_TAG_ON);
                --top;
                continue;
            }
            // The first half stays on top, to be drawn first; the second goes under it.
            const QPointF a = (piece.p1 + piece.p2) / 2;
            const QPointF b = (piece.p2 + piece.p3) / 2;
            const QPointF c = (piece.p3 + piece.p4) / 2;
            const QPointF d = (a + b) / 2;
            const QPointF e = (b + c) / 2;
            const QPointF middle = (d + e) / 2;
            const int splitsLeft = piece.splitsLeft - 1;
            const Piece second{middle, e, c, piece.p4, splitsLeft};
            const Piece first{piece.p1, a, d, middle, splitsLeft};
            stack[static_cast<std::size_t>(top)] = second;
            stack[static_cast<std::size_t>(++top)] = first;
        }
    }

    void add(FT_Vector point, char tag)
    {
        points_.push_back(point);
        tags_.push_back(tag);
    }

    // A contour ends where the next begins; the point that only returns to its start is left
    // out, and a lone point is no contour.
    void closeContour()
    {
        const std::size_t count = points_.size() - contourStart_;
        if (count >= 2 && tags_.back() == FT_CURVE_TAG_ON &&
            points_.back().x == points_[contourStart_].x &&
            points_.back().y == points_[contourStart_].y) {
            points_.pop_back();
            tags_.pop_back();
        }
        if (points_.size() - contourStart_ < 2) {
            points_.resize(contourStart_);
            tags_.resize(contourStart_);
        } else {
            contours_.push_back(static_cast<short>(points_.size() - 1));
        }
        contourStart_ = points_.size();
    }

    std::vector<FT_Vector> points_;
    std::vector<char> tags_;
    std::vector<short> contours_;
    std::size_t contourStart_ = 0;
};

FT_Pos fixed(qreal pixels)
{
    return static_cast<FT_Pos>(std::lround(pixels * 64));
}

}  // namespace

std::optional<QImage> coverageMask(const QPainterPath& outline, const MaskPlacement& placement,
                                   QSize size)
{
    const FT_Library library = FreeType::instance().library();
    if (library == nullptr || size.isEmpty()) {
        return std::nullopt;
    }
    // The mask's rows run down, FreeType's coordinates up from its bottom row.
    const qreal across = placement.ratio * placement.horizontalScale;
    const qreal down = placement.ratio * placement.verticalScale;
    const QPointF origin(placement.origin.x(), size.height() - placement.origin.y());
    Outline shape;
    const qreal flatness = Flatness / std::max(across, down);
    if (!shape.addPath(outline, flatness, [&](QPointF point) {
            return FT_Vector{fixed(origin.x() + point.x() * across),
                             fixed(origin.y() - point.y() * down)};
        })) {
        return std::nullopt;
    }
    QImage mask(size, QImage::Format_Alpha8);
    mask.fill(0);
    FT_Bitmap bitmap{};
    bitmap.rows = static_cast<unsigned>(mask.height());
    bitmap.width = static_cast<unsigned>(mask.width());
    bitmap.pitch = static_cast<int>(mask.bytesPerLine());
    bitmap.buffer = mask.bits();
    bitmap.num_grays = 256;
    bitmap.pixel_mode = FT_PIXEL_MODE_GRAY;
    FT_Outline drawn = shape.view(outline.fillRule() == Qt::OddEvenFill ? FT_OUTLINE_EVEN_ODD_FILL
                                                                        : FT_OUTLINE_NONE);
    if (FT_Outline_Get_Bitmap(library, &drawn, &bitmap) != 0) {
        return std::nullopt;
    }
    return mask;
}

}  // namespace qelvo
