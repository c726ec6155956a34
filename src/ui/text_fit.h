// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Captions fitted to the face actually drawn. The windows were laid out for a face that is not
// installed here; the one drawn is wider in places, has taller lines and no bold of its own.
// So a caption is measured as it will be drawn (its ink, not its advance) and, where it would
// not fit its fixed box, narrowed horizontally just enough (a line taller than its box is
// flattened as little), never cut; bold captions of a face without bold are drawn from
// outlines, stroked where Qt leaves them regular, so they stay bold at every size (Qt draws
// glyphs larger than its glyph cache from their outlines, without its synthetic bold).

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QPainterPath>
#include <QPointF>
#include <QPushButton>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QTextLayout>

#include <memory>

class QPainter;

namespace qelvo {

// Whether the face this font resolves to has a bold style of its own.
bool faceHasBold(const QFont& font);
// Whether Qt's glyph outlines of this bold font of a face without bold come out emboldened.
bool outlinesAreEmboldened(const QFont& font);

// One caption laid out to be drawn inside a box of `box` pixels at its top-left corner.
class CaptionLayout {
public:
    // Ink stays this far inside the box on every side, so antialiasing never puts it on the
    // edge pixels; glyphs drawn from Qt's glyph cache, whose positions are rounded to whole
    // pixels, keep a little more.
    static constexpr qreal OutlineMargin = 1.0;
    static constexpr qreal GlyphMargin = 1.5;
    // The widest narrowing used; a caption that needs more is drawn at this and clipped.
    static constexpr qreal NarrowestScale = 0.5;

    // `wrap` breaks the text into lines of the box's width, one em apart (a little closer where
    // that alone makes the paragraph fit).
    CaptionLayout(const QString& text, const QFont& font, Qt::Alignment alignment, bool wrap,
                  QSizeF box);

    void draw(QPainter& painter, const QColor& colour) const;

    qreal margin() const { return cacheable_ ? GlyphMargin : OutlineMargin; }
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

private:
    void layOut(qreal scale, qreal lineStep, qreal verticalScale);
    QRectF drawnRect(const QRectF& inLayout) const;
    bool fits() const;
    bool fromGlyphCache(const QPainter& painter) const;
    QPainterPath glyphPath(int from, int to) const;

    QString text_;
    QFont font_;
    Qt::Alignment alignment_;
    bool wrap_;
    QSizeF box_;
    // Drawn from the glyphs' outlines: bold of a face without bold, and captions fitted by
    // scaling, whose glyphs Qt would cache again at every scale.
    bool outline_ = false;
    // May be drawn from Qt's glyph cache where Qt would draw it so: regular captions, and bold
    // ones Qt emboldens, unscaled.
    bool cacheable_ = true;
    qreal stroke_ = 0;  // width of the outline stroke that emboldens; 0 where Qt already did
    qreal scale_ = 1;
    qreal verticalScale_ = 1;
    qreal lineStep_ = 0;
    QPointF offset_;  // where the layout's origin is drawn, after scaling
    std::unique_ptr<QTextLayout> layout_;
    QPainterPath path_;  // the glyph outlines in layout coordinates
    QRectF ink_;
};

// The layout of a widget's caption, made again when its text, font or size changes, so a
// caption set through Qt's own setText is drawn fitted as well.
class CachedCaption {
public:
    const CaptionLayout& get(const QString& text, const QFont& font, Qt::Alignment alignment,
                             bool wrap, QSize box) const;

private:
    struct Key {
        QString text;
        QFont font;
        int alignment = 0;
        bool wrap = false;
        QSize box;
        bool operator==(const Key&) const = default;
    };
    mutable std::unique_ptr<CaptionLayout> layout_;
    mutable Key key_;
};

// A label that draws its caption fitted to its fixed size. Set its text with setCaption() so an
// exponent placed on it follows; a size fixed by the layout is kept, an auto-sized label is
// sized to its caption as drawn.
class CaptionLabel : public QLabel {
    Q_OBJECT

public:
    explicit CaptionLabel(const QString& text, QWidget* parent = nullptr);

    void setCaption(const QString& text);
    // Sizes the label to its caption as drawn, keeping its top-left corner, now and whenever
    // its caption or font changes.
    void setSizedToText(bool sized);
    // Keeps `exponent` (a sibling) just after the first "ｘ" or "x" of the caption, at the top
    // it has now, whenever the caption or the face changes.
    void setExponent(CaptionLabel* exponent);

    const CaptionLayout& captionLayout() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void captionChanged();
    void placeExponent();

    CachedCaption caption_;
    CachedCaption natural_;  // unbounded, for sizing the label to its caption
    bool sizedToText_ = false;
    CaptionLabel* exponent_ = nullptr;
};

// Places `exponent` so its ink starts just after the ink of the first "ｘ" or "x" of `base`,
// keeping its top. Nothing moves when base shows no x.
void placeExponentAfterX(CaptionLabel& exponent, const CaptionLabel& base);

// A push button that draws its caption fitted to the button's label area, centred.
class CaptionButton : public QPushButton {
    Q_OBJECT

public:
    explicit CaptionButton(const QString& text, QWidget* parent = nullptr);

    const CaptionLayout& captionLayout() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRect captionArea() const;

    CachedCaption caption_;
};

}  // namespace qelvo
