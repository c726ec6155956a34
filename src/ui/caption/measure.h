// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Measuring captions in the face actually drawn. The windows were laid out for a face that is not
// installed here; the one drawn is wider in places, has taller lines and no bold of its own. So
// a caption is measured as it will be drawn (its ink, not its advance) and, where it would not fit
// its fixed box, narrowed horizontally just enough (a line taller than its box is flattened as
// little), never cut. This file only measures; caption/draw.h draws.
//
// Every caption of one face and weight is shaped with one font engine: one size is loaded
// through the font database (a small one, or the one Qt loads anyway for a title it draws
// itself), every other size is a copy of it that shares its FreeType face
// (QRawFont::setPixelSize). The copies keep the synthetic bold Qt gives a face without bold,
// at every size and on every screen scale, where an engine loaded for a large size would have
// none.

#include "screens/caption_fit.h"

#include <QFont>
#include <QGlyphRun>
#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QRawFont>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <memory>

class QTextLayout;

namespace qelvo {

// The font's em in pixels at the logical resolution, without loading its engine.
qreal emOf(const QFont& font);

// The face, weight and slant of `font` at `pixelSize` pixels: one engine per face and weight,
// copied per size and kept.
QRawFont rawFontOf(const QFont& font, qreal pixelSize);

// Lets the captions of `font`'s face, weight and slant be shaped with the engine Qt loads for
// `font` to draw a text of its own (a group box's title), instead of loading one more through
// fontconfig. Takes effect only before that face's first caption is measured, and only where
// that engine keeps Qt's synthetic bold (below 64 pixels).
void shareFontEngine(const QFont& font);

// One caption laid out to be drawn inside a box of `box` pixels at its top-left corner.
class CaptionLayout {
public:
    // Ink stays this far inside the box on every side, so antialiasing never puts it on the
    // edge pixels; glyphs drawn from Qt's glyph cache, whose positions are rounded to whole
    // pixels, keep a little more.
    static constexpr qreal OutlineMargin = caption_fit::Margin;
    static constexpr qreal GlyphMargin = 1.5;

    // `wrap` breaks the text into lines of the box's width, one em apart (a little closer where
    // that alone makes the paragraph fit).
    CaptionLayout(const QString& text, const QFont& font, Qt::Alignment alignment, bool wrap,
                  QSizeF box);
    ~CaptionLayout();
    CaptionLayout(const CaptionLayout&) = delete;
    CaptionLayout& operator=(const CaptionLayout&) = delete;

    const QString& text() const { return text_; }
    const QFont& font() const { return font_; }
    qreal margin() const { return fromOutlines_ ? OutlineMargin : GlyphMargin; }
    // The ink of the whole caption as drawn, in box coordinates.
    QRectF inkRect() const { return ink_; }
    // The scales applied to fit the box (1: drawn as the face draws it).
    qreal horizontalScale() const { return scale_; }
    qreal verticalScale() const { return verticalScale_; }
    // How far apart the lines of a wrapped caption are, in pixels.
    qreal lineStep() const { return lineStep_; }
    // The ink of the character at `index` as drawn, in box coordinates; empty for a blank or an
    // index outside the text.
    QRectF characterInk(int index) const;
    // The size the caption takes when the box is sized to it: its advance and line height, or
    // its ink and the margins where those are larger.
    QSizeF naturalSize() const;

    // What drawing needs. The glyph runs are in layout coordinates: drawn at offset(), scaled.
    QPointF offset() const { return offset_; }
    const QList<QGlyphRun>& glyphRuns() const { return runs_; }
    // Whether the caption must be drawn from its outlines (narrowed, flattened, or bold made by
    // a stroke) rather than from Qt's glyph cache.
    bool fromOutlines() const { return fromOutlines_; }
    // The width of the stroke that makes a large caption bold; 0 for all others.
    qreal boldStroke() const { return stroke_; }
    // The outlines of every glyph, and the underline of each line where the font has one, in
    // layout coordinates.
    QPainterPath outline() const;
    QList<QRectF> underlines() const;
    QSizeF box() const { return box_; }
    qreal em() const { return em_; }

private:
    struct Line {
        qreal x = 0, y = 0, ascent = 0, height = 0, naturalWidth = 0;
    };

    bool shapeInOneFace();
    void breakIntoLines(qreal lineWidth, qreal lineStep);
    void layOut(qreal scale, qreal lineStep, qreal verticalScale);
    QRectF glyphInk(qsizetype from, qsizetype to) const;
    QRectF drawnRect(const QRectF& inLayout) const;
    bool fits() const;

    QString text_;
    QFont font_;
    Qt::Alignment alignment_;
    bool wrap_;
    QSizeF box_;
    qreal em_ = 0;
    bool fromOutlines_ = false;
    qreal stroke_ = 0;
    qreal scale_ = 1;
    qreal verticalScale_ = 1;
    qreal lineStep_ = 0;
    QPointF offset_;  // where the layout's origin is drawn, after scaling
    // The glyphs, each with the character it draws, in one list over all runs.
    QList<QGlyphRun> runs_;
    QList<int> characterOfGlyph_;
    QList<Line> lines_;
    std::unique_ptr<QTextLayout> paragraph_;  // wrapped captions only: Qt breaks the lines
    QRectF ink_;
};

}  // namespace qelvo
