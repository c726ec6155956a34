// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/caption/measure.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <QScreen>
#include <QTextLayout>
#include <QTextLine>
#include <QTextOption>

#include <algorithm>
#include <cmath>

namespace qelvo {

namespace {

// The figures of the fitting, shared with the page. Bold of a face without bold drawn from
// StrokedBoldFromPixels up (the countdown's figure) is made by a stroke, as FreeType's synthetic
// bold widens stems: Qt's emboldened outlines, a tenth of an em wider, would fill the figure's
// counters, and Qt makes no synthetic bold in an engine loaded for that size or larger.
using caption_fit::LineStepStep;
using caption_fit::NarrowestScale;
using caption_fit::ParagraphScaleStep;
using caption_fit::ScaleRounding;
using caption_fit::StrokedBoldFromPixels;
using caption_fit::StrokePerEm;
using caption_fit::TightestLineStep;
// The size of the first engine of each face; every other size is copied from it.
constexpr qreal FirstEnginePointSize = 9;
// Glyph outlines are read once, at this size, and their ink scaled: unhinted outlines scale
// linearly, and so does Qt's synthetic bold.
constexpr qreal InkReferencePixels = 256;

// A face as the caches know it. Compared per glyph run and per caption, so it is a plain value
// rather than a string made each time.
struct FaceKey {
    QString family;
    QString style;
    int weight = 0;
    int slant = 0;
    bool operator==(const FaceKey&) const = default;
};

size_t qHash(const FaceKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.family, key.style, key.weight, key.slant);
}

FaceKey faceKey(const QFont& font)
{
    return {font.family(), {}, font.bold() ? 1 : 0, font.italic() ? 1 : 0};
}

FaceKey faceKey(const QRawFont& raw)
{
    return {raw.familyName(), raw.styleName(), raw.weight(), static_cast<int>(raw.style())};
}

struct SizedFace {
    FaceKey face;
    qreal pixelSize = 0;
    bool operator==(const SizedFace&) const = default;
};

size_t qHash(const SizedFace& key, size_t seed = 0)
{
    return qHashMulti(seed, key.face, key.pixelSize);
}

bool faceHasBold(const QFont& font)
{
    static QHash<QString, bool> known;
    const QString family = font.family();
    const auto found = known.constFind(family);
    if (found != known.constEnd()) {
        return *found;
    }
    const QStringList styles = QFontDatabase::styles(family);
    const bool bold = std::any_of(styles.begin(), styles.end(), [&](const QString& style) {
        return QFontDatabase::weight(family, style) >= QFont::DemiBold;
    });
    known.insert(family, bold);
    return bold;
}

// The ink boxes of one face's glyphs, each read once from its outline at the reference size and
// scaled to the size asked for.
class FaceInk {
public:
    explicit FaceInk(const QRawFont& raw) : reference_(raw)
    {
        reference_.setPixelSize(InkReferencePixels);
    }

    QRectF box(quint32 glyph, qreal pixelSize)
    {
        auto found = boxes_.constFind(glyph);
        if (found == boxes_.constEnd()) {
            found = boxes_.insert(glyph, reference_.pathForGlyph(glyph).boundingRect());
        }
        const qreal factor = pixelSize / InkReferencePixels;
        const QRectF& box = *found;
        return {box.x() * factor, box.y() * factor, box.width() * factor, box.height() * factor};
    }

private:
    QRawFont reference_;
    QHash<quint32, QRectF> boxes_;
};

FaceInk& inkOf(const QRawFont& raw)
{
    static QHash<FaceKey, FaceInk> faces;
    const FaceKey key = faceKey(raw);
    auto found = faces.find(key);
    if (found == faces.end()) {
        found = faces.insert(key, FaceInk(raw));
    }
    return *found;
}

// The distance to move [low, high] by so it lies inside [from, to], when it can.
qreal shiftInside(qreal low, qreal high, qreal from, qreal to)
{
    if (low < from) {
        return from - low;
    }
    if (high > to) {
        return std::max(to - high, from - low);
    }
    return 0;
}

}  // namespace

qreal emOf(const QFont& font)
{
    if (font.pixelSize() > 0) {
        return font.pixelSize();
    }
    const QScreen* screen = QGuiApplication::primaryScreen();
    const qreal dpi = screen != nullptr ? std::round(screen->logicalDotsPerInchY()) : 96;
    // As the font database rounds it.
    return std::floor(font.pointSizeF() * dpi / 72 * 100 + 0.5) / 100;
}

namespace {

// The fonts whose engines Qt loads for its own drawing and the captions of their face share.
QHash<FaceKey, QFont>& sharedEngineFonts()
{
    static QHash<FaceKey, QFont> fonts;
    return fonts;
}

// The font the first engine of `font`'s face is loaded for.
QFont firstEngineFont(const QFont& font)
{
    const auto shared = sharedEngineFonts().constFind(faceKey(font));
    if (shared != sharedEngineFonts().constEnd()) {
        return *shared;
    }
    QFont small = font;
    small.setPointSizeF(FirstEnginePointSize);
    small.setUnderline(false);
    return small;
}

}  // namespace

void shareFontEngine(const QFont& font)
{
    if (emOf(font) >= StrokedBoldFromPixels) {
        return;  // its engine would have no synthetic bold to hand on
    }
    sharedEngineFonts().insert(faceKey(font), font);
}

QRawFont rawFontOf(const QFont& font, qreal pixelSize)
{
    static QHash<FaceKey, QRawFont> firsts;
    static QHash<SizedFace, QRawFont> sized;
    const FaceKey face = faceKey(font);
    const SizedFace key{face, pixelSize};
    const auto found = sized.constFind(key);
    if (found != sized.constEnd()) {
        return *found;
    }
    auto first = firsts.find(face);
    if (first == firsts.end()) {
        first = firsts.insert(face, QRawFont::fromFont(firstEngineFont(font)));
    }
    QRawFont raw = *first;
    raw.setPixelSize(pixelSize);
    sized.insert(key, raw);
    return raw;
}

CaptionLayout::CaptionLayout(const QString& text, const QFont& font, Qt::Alignment alignment,
                             bool wrap, QSizeF box)
    : text_(text), font_(font), alignment_(alignment), wrap_(wrap), box_(box)
{
    if (text_.isEmpty()) {
        return;  // nothing to draw: not even a font engine is needed
    }
    em_ = emOf(font);
    if (font.bold() && em_ >= StrokedBoldFromPixels && !faceHasBold(font)) {
        stroke_ = em_ * StrokePerEm;
    }
    fromOutlines_ = stroke_ > 0;
    if (wrap_ || !shapeInOneFace()) {
        paragraph_ = std::make_unique<QTextLayout>(text_, font_);
    }
    layOut(1, em_, 1);
    if (fits()) {
        return;
    }
    // Drawn from its outlines, a caption's ink is where it was measured to the fraction of a
    // pixel, so it can come closer to the edges; and it scales without new glyphs.
    fromOutlines_ = true;
    layOut(1, em_, 1);
    if (fits()) {
        return;
    }
    const QSizeF room(box_.width() - 2 * margin(), box_.height() - 2 * margin());
    if (!wrap_) {
        // One line narrows in proportion; a line taller than its box (brackets reach below the
        // face's descent) is flattened just as much as it must be.
        const auto fraction = [](qreal available, qreal needed) {
            return std::clamp(std::floor(available / needed / ScaleRounding) * ScaleRounding,
                              NarrowestScale, 1.0);
        };
        layOut(fraction(room.width(), ink_.width()), em_, fraction(room.height(), ink_.height()));
        return;
    }
    // A paragraph a little too tall first closes up its lines: far less visible than narrowing
    // it until it takes a line fewer.
    for (qreal step = em_ * (1 - LineStepStep); step >= em_ * TightestLineStep;
         step -= em_ * LineStepStep) {
        layOut(1, step, 1);
        if (fits()) {
            return;
        }
    }
    // Narrower lines take more words each, so a paragraph is tried at one scale after another.
    for (qreal scale = 1 - ParagraphScaleStep; scale >= NarrowestScale;
         scale -= ParagraphScaleStep) {
        layOut(scale, em_, 1);
        if (fits()) {
            return;
        }
    }
}

CaptionLayout::~CaptionLayout() = default;

// One line whose every character the face has is shaped from the face's advances alone, as Qt
// lays it out (the face has no kerning); anything else goes to QTextLayout, which also finds
// another face for a character this one lacks.
bool CaptionLayout::shapeInOneFace()
{
    QFont face = font_;
    if (stroke_ > 0) {
        face.setBold(false);  // the stroke makes it bold
    }
    const QRawFont raw = rawFontOf(face, em_);
    // The character each glyph draws: one glyph per code point.
    QList<int> characters;
    characters.reserve(text_.size());
    for (qsizetype i = 0; i < text_.size(); ++i) {
        const QChar unit = text_[i];
        if (unit.unicode() < 0x20 || unit.isLowSurrogate()) {
            return false;  // a control character or a broken pair: left to QTextLayout
        }
        characters.append(static_cast<int>(i));
        if (unit.isHighSurrogate()) {
            if (i + 1 == text_.size() || !text_[i + 1].isLowSurrogate()) {
                return false;
            }
            ++i;
        }
    }
    QList<quint32> glyphs(text_.size());
    int glyphCount = static_cast<int>(glyphs.size());
    if (!raw.glyphIndexesForChars(text_.constData(), static_cast<int>(text_.size()), glyphs.data(),
                                  &glyphCount) ||
        glyphCount != characters.size()) {
        return false;
    }
    glyphs.resize(glyphCount);
    if (glyphs.contains(0u)) {
        return false;  // a character the face lacks
    }
    const QList<QPointF> advances = raw.advancesForGlyphIndexes(glyphs);
    QList<QPointF> positions;
    positions.reserve(glyphs.size());
    Line line;
    line.ascent = raw.ascent();
    line.height = std::ceil(raw.ascent() + raw.descent());
    qreal x = 0;
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
        positions.append(QPointF(x, line.ascent));
        x += advances[i].x();
        // Trailing blanks take no width, as in Qt's lines (an ideographic blank does).
        if (text_[characters[i]] != u' ') {
            line.naturalWidth = x;
        }
    }
    QGlyphRun run;
    run.setRawFont(raw);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    run.setUnderline(font_.underline());
    runs_ = {run};
    characterOfGlyph_ = characters;
    lines_ = {line};
    return true;
}

void CaptionLayout::breakIntoLines(qreal lineWidth, qreal lineStep)
{
    paragraph_ = std::make_unique<QTextLayout>(text_, font_);
    QTextOption option(alignment_ & Qt::AlignHorizontal_Mask);
    option.setWrapMode(wrap_ ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    paragraph_->setTextOption(option);
    qreal top = 0;
    lines_.clear();
    paragraph_->beginLayout();
    for (QTextLine line = paragraph_->createLine(); line.isValid();
         line = paragraph_->createLine()) {
        if (wrap_) {
            line.setLineWidth(lineWidth);
            // Lines one em apart, as the layout was drawn; the face's line gap is shared above
            // and below each line's em.
            line.setPosition(QPointF(margin() / scale_, top - (line.height() - em_) / 2));
            top += lineStep;
        } else {
            line.setPosition(QPointF(0, 0));
        }
        lines_.append({line.x(), line.y(), line.ascent(), line.height(), line.naturalTextWidth()});
    }
    paragraph_->endLayout();
    // Glyphs of the caption's own face are drawn with its one engine (a stroked caption keeps
    // the regular outlines its stroke makes bold).
    const QRawFont own = rawFontOf(font_, em_);
    const FaceKey ownFace = faceKey(own);
    runs_ = paragraph_->glyphRuns();
    for (QGlyphRun& run : runs_) {
        if (stroke_ == 0 && faceKey(run.rawFont()) == ownFace) {
            run.setRawFont(own);
        }
    }
}

bool CaptionLayout::fits() const
{
    return ink_.width() <= box_.width() - 2 * margin() &&
           ink_.height() <= box_.height() - 2 * margin();
}

void CaptionLayout::layOut(qreal scale, qreal lineStep, qreal verticalScale)
{
    scale_ = scale;
    verticalScale_ = verticalScale;
    lineStep_ = lineStep;
    if (paragraph_) {
        breakIntoLines((box_.width() - 2 * margin()) / scale, lineStep);
    }
    const QRectF glyphs = glyphInk(0, text_.size());

    // Where the text would start as its alignment places it, then moved so its ink is inside.
    qreal x = 0;
    if (!wrap_ && !lines_.isEmpty()) {
        const qreal advance = lines_.first().naturalWidth * scale;
        if (alignment_ & Qt::AlignRight) {
            x = box_.width() - advance;
        } else if (alignment_ & Qt::AlignHCenter) {
            x = (box_.width() - advance) / 2;
        }
    }
    x += shiftInside(x + glyphs.left() * scale, x + glyphs.right() * scale, margin(),
                     box_.width() - margin());
    qreal y = 0;
    if (!wrap_ && !lines_.isEmpty() && (alignment_ & Qt::AlignVCenter)) {
        y = (box_.height() - lines_.first().height * verticalScale) / 2;
    }
    y += shiftInside(y + glyphs.top() * verticalScale, y + glyphs.bottom() * verticalScale,
                     margin(), box_.height() - margin());
    offset_ = QPointF(x, y);
    ink_ = glyphs.isNull() ? QRectF() : drawnRect(glyphs);
}

// The ink of the characters [from, to) in layout coordinates, grown by the bold stroke; a null
// rectangle where they have none.
QRectF CaptionLayout::glyphInk(qsizetype from, qsizetype to) const
{
    QRectF ink;
    const auto addRun = [&](const QGlyphRun& run, qsizetype first, qsizetype last) {
        const QRawFont raw = run.rawFont();
        FaceInk& face = inkOf(raw);
        const qreal pixelSize = raw.pixelSize();
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = first; i < last; ++i) {
            ink |= face.box(glyphs[i], pixelSize).translated(positions[i]);
        }
    };
    if (to <= from) {
        return ink;
    }
    if (paragraph_) {
        for (const QGlyphRun& run :
             paragraph_->glyphRuns(static_cast<int>(from), static_cast<int>(to - from))) {
            addRun(run, 0, run.glyphIndexes().size());
        }
    } else if (!runs_.isEmpty()) {
        const auto first =
            std::lower_bound(characterOfGlyph_.begin(), characterOfGlyph_.end(), from);
        const auto last = std::lower_bound(characterOfGlyph_.begin(), characterOfGlyph_.end(), to);
        addRun(runs_.first(), first - characterOfGlyph_.begin(), last - characterOfGlyph_.begin());
    }
    if (ink.isNull()) {
        return {};
    }
    const qreal grow = stroke_ / 2;
    return ink.adjusted(-grow, -grow, grow, grow);
}

QRectF CaptionLayout::characterInk(int index) const
{
    if (index < 0 || index >= text_.size()) {
        return {};
    }
    const QRectF glyph = glyphInk(index, index + 1);
    return glyph.isNull() ? QRectF() : drawnRect(glyph);
}

QRectF CaptionLayout::drawnRect(const QRectF& inLayout) const
{
    return {offset_.x() + inLayout.left() * scale_, offset_.y() + inLayout.top() * verticalScale_,
            inLayout.width() * scale_, inLayout.height() * verticalScale_};
}

QSizeF CaptionLayout::naturalSize() const
{
    qreal advance = 0;
    qreal height = 0;
    for (const Line& line : lines_) {
        advance = std::max(advance, line.naturalWidth * scale_);
        height = std::max(height, (line.y + line.height) * verticalScale_);
    }
    if (ink_.isEmpty()) {
        return {advance, height};
    }
    return {std::max(offset_.x() + advance, ink_.right() + margin()),
            std::max(offset_.y() + height, ink_.bottom() + margin())};
}

QPainterPath CaptionLayout::outline() const
{
    QPainterPath path;
    for (const QGlyphRun& run : runs_) {
        const QRawFont raw = run.rawFont();
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < glyphs.size(); ++i) {
            path.addPath(raw.pathForGlyph(glyphs[i]).translated(positions[i]));
        }
    }
    return path;
}

QList<QRectF> CaptionLayout::underlines() const
{
    QList<QRectF> rects;
    if (!font_.underline() || runs_.isEmpty()) {
        return rects;
    }
    const QRawFont raw = runs_.first().rawFont();
    for (const Line& line : lines_) {
        rects.append(QRectF(line.x, line.y + line.ascent + raw.underlinePosition(),
                            line.naturalWidth, raw.lineThickness()));
    }
    return rects;
}

}  // namespace qelvo
