// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/text_fit.h"

#include <QEvent>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QPainter>
#include <QPen>
#include <QPushButton>
#include <QRawFont>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTextLine>
#include <QTextOption>

#include <algorithm>
#include <cmath>

namespace qelvo {

namespace {

// FreeType's synthetic bold widens each stem by a 24th of an em; the outline stroke matches it.
constexpr qreal EmboldenPerEm = 1.0 / 24.0;
// Wrapped captions are narrowed in steps of this much until they fit.
constexpr qreal ScaleStep = 0.01;
// A paragraph's lines may close up to this fraction of an em apart, in steps of LineStepStep.
constexpr qreal TightestLineStep = 0.94;
constexpr qreal LineStepStep = 0.005;
// Room for a box that is not given: an auto-sized label measured before it is sized.
constexpr QSize UnboundedBox(100000, 100000);

const QString LetterX = QStringLiteral("x");
const QString FullWidthX = QStringLiteral("ｘ");

qreal emOf(const QFont& font)
{
    return QFontInfo(font).pixelSize();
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

bool faceHasBold(const QFont& font)
{
    static QHash<QString, bool> known;
    const QString family = QFontInfo(font).family();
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

namespace {

// The height of one glyph's outline in ems, which synthetic bold raises by about a 24th.
qreal outlineHeightPerEm(const QFont& font)
{
    const QRawFont raw = QRawFont::fromFont(font);
    const QList<quint32> glyphs = raw.glyphIndexesForString(QStringLiteral("l"));
    if (glyphs.isEmpty() || raw.pixelSize() <= 0) {
        return 0;
    }
    return raw.pathForGlyph(glyphs.first()).boundingRect().height() / raw.pixelSize();
}

}  // namespace

// Qt's synthetic bold reaches the outlines of glyphs up to its glyph cache's size, but not those
// of larger ones, which it also draws from their outlines. Measured against the face at 12
// points, well inside the cache, in both weights (sizes the windows load anyway), so no font
// engine is loaded only to find out.
bool outlinesAreEmboldened(const QFont& font)
{
    static QHash<QString, bool> known;
    const QString key = font.key();
    const auto found = known.constFind(key);
    if (found != known.constEnd()) {
        return *found;
    }
    struct Reference {
        qreal regular = 0;
        qreal bold = 0;
    };
    static QHash<QString, Reference> references;
    QFont reference = font;
    reference.setItalic(false);
    reference.setPointSizeF(12);
    const QString referenceKey = reference.key();
    if (!references.contains(referenceKey)) {
        const qreal bold = outlineHeightPerEm(reference);
        reference.setBold(false);
        references.insert(referenceKey, {outlineHeightPerEm(reference), bold});
    }
    const Reference twelve = references.value(referenceKey);
    const bool emboldened = twelve.bold > twelve.regular &&
                            outlineHeightPerEm(font) > (twelve.regular + twelve.bold) / 2;
    known.insert(key, emboldened);
    return emboldened;
}

CaptionLayout::CaptionLayout(const QString& text, const QFont& font, Qt::Alignment alignment,
                             bool wrap, QSizeF box)
    : text_(text), font_(font), alignment_(alignment), wrap_(wrap), box_(box)
{
    if (text_.isEmpty()) {
        // Nothing to draw: not even the font's engine is needed.
        layout_ = std::make_unique<QTextLayout>();
        return;
    }
    outline_ = font.bold() && !faceHasBold(font);
    if (outline_ && !outlinesAreEmboldened(font)) {
        stroke_ = emOf(font) * EmboldenPerEm;
    }
    // Bold that Qt emboldens itself may come from its glyph cache, as regular captions do,
    // wherever it fits unscaled: far cheaper to draw than outlines.
    cacheable_ = !outline_ || stroke_ == 0;
    const qreal em = emOf(font);
    layOut(1, em, 1);
    if (fits()) {
        return;
    }
    // Drawn from its outlines, a caption's ink is where it was measured to the fraction of a
    // pixel, so it can come closer to the edges; and it scales without new glyphs.
    outline_ = true;
    cacheable_ = false;
    layOut(1, em, 1);
    if (fits()) {
        return;
    }
    const QSizeF room(box_.width() - 2 * margin(), box_.height() - 2 * margin());
    if (!wrap_) {
        // One line narrows in proportion; a line taller than its box (brackets reach below the
        // face's descent) is flattened just as much as it must be.
        const auto fraction = [](qreal available, qreal needed) {
            return std::clamp(std::floor(available / needed * 1000) / 1000, NarrowestScale, 1.0);
        };
        layOut(fraction(room.width(), ink_.width()), em, fraction(room.height(), ink_.height()));
        return;
    }
    // A paragraph a little too tall first closes up its lines: far less visible than narrowing
    // it until it takes a line fewer.
    for (qreal step = em * (1 - LineStepStep); step >= em * TightestLineStep;
         step -= em * LineStepStep) {
        layOut(1, step, 1);
        if (fits()) {
            return;
        }
    }
    // Narrower lines take more words each, so a paragraph is tried at one scale after another.
    for (qreal scale = 1 - ScaleStep; scale >= NarrowestScale; scale -= ScaleStep) {
        layOut(scale, em, 1);
        if (fits()) {
            return;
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
    layout_ = std::make_unique<QTextLayout>(text_, font_);
    QTextOption option(alignment_ & Qt::AlignHorizontal_Mask);
    option.setWrapMode(wrap_ ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    layout_->setTextOption(option);
    const qreal lineWidth = (box_.width() - 2 * margin()) / scale;
    const qreal em = emOf(font_);
    qreal top = 0;
    layout_->beginLayout();
    for (QTextLine line = layout_->createLine(); line.isValid(); line = layout_->createLine()) {
        if (wrap_) {
            line.setLineWidth(lineWidth);
            // Lines one em apart, as the layout was drawn; the face's line gap is shared above
            // and below each line's em.
            line.setPosition(QPointF(margin() / scale, top - (line.height() - em) / 2));
            top += lineStep;
        } else {
            line.setPosition(QPointF(0, 0));
        }
    }
    layout_->endLayout();

    const QPainterPath path = glyphPath(0, static_cast<int>(text_.size()));
    const qreal grow = stroke_ / 2;
    const QRectF glyphs = path.boundingRect().adjusted(-grow, -grow, grow, grow);
    // Only captions ever drawn from their outlines keep them: a window holds many captions.
    path_ = outline_ ? path : QPainterPath();

    // Where the text would start as its alignment places it, then moved so its ink is inside.
    qreal x = 0;
    if (!wrap_ && layout_->lineCount() > 0) {
        const qreal advance = layout_->lineAt(0).naturalTextWidth() * scale;
        if (alignment_ & Qt::AlignRight) {
            x = box_.width() - advance;
        } else if (alignment_ & Qt::AlignHCenter) {
            x = (box_.width() - advance) / 2;
        }
    }
    const qreal left = x + glyphs.left() * scale;
    const qreal right = x + glyphs.right() * scale;
    x += shiftInside(left, right, margin(), box_.width() - margin());
    qreal y = 0;
    if (!wrap_ && layout_->lineCount() > 0 && (alignment_ & Qt::AlignVCenter)) {
        y = (box_.height() - layout_->lineAt(0).height() * verticalScale) / 2;
    }
    y += shiftInside(y + glyphs.top() * verticalScale, y + glyphs.bottom() * verticalScale,
                     margin(), box_.height() - margin());
    offset_ = QPointF(x, y);
    ink_ = path.isEmpty() ? QRectF() : drawnRect(glyphs);
}

QPainterPath CaptionLayout::glyphPath(int from, int to) const
{
    QPainterPath path;
    if (to <= from) {
        return path;
    }
    for (const QGlyphRun& run : layout_->glyphRuns(from, to - from)) {
        const QRawFont raw = run.rawFont();
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < glyphs.size(); ++i) {
            path.addPath(raw.pathForGlyph(glyphs[i]).translated(positions[i]));
        }
    }
    return path;
}

// Qt draws glyphs up to 64 device pixels from its glyph cache, emboldened where the face has no
// bold, and larger ones from their outlines, without. It emboldens by a share of the font's own
// size, so bold drawn larger than that (on a screen Qt scales) comes out lighter: only bold
// drawn at its own size is left to the cache.
bool CaptionLayout::fromGlyphCache(const QPainter& painter) const
{
    constexpr qreal CachedGlyphLimit = 64;
    constexpr qreal Unscaled = 1.001;
    const qreal area = std::abs(painter.deviceTransform().determinant());
    const qreal em = emOf(font_);
    return area < Unscaled && em * em * area < CachedGlyphLimit * CachedGlyphLimit;
}

void CaptionLayout::draw(QPainter& painter, const QColor& colour) const
{
    if (text_.isEmpty()) {
        return;
    }
    painter.save();
    painter.translate(offset_);
    painter.scale(scale_, verticalScale_);
    if (outline_ && !(cacheable_ && fromGlyphCache(painter))) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(path_, colour);
        if (stroke_ > 0) {
            painter.strokePath(path_,
                               QPen(colour, stroke_, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        }
        if (font_.underline()) {
            const QFontMetricsF metrics(font_);
            for (int i = 0; i < layout_->lineCount(); ++i) {
                const QTextLine line = layout_->lineAt(i);
                painter.fillRect(QRectF(line.x(), line.y() + line.ascent() + metrics.underlinePos(),
                                        line.naturalTextWidth(), metrics.lineWidth()),
                                 colour);
            }
        }
    } else {
        painter.setPen(colour);
        layout_->draw(&painter, QPointF());
    }
    painter.restore();
}

QRectF CaptionLayout::characterInk(int index) const
{
    if (index < 0 || index >= text_.size()) {
        return {};
    }
    const QPainterPath glyph = glyphPath(index, index + 1);
    if (glyph.isEmpty()) {
        return {};
    }
    const qreal grow = stroke_ / 2;
    return drawnRect(glyph.boundingRect().adjusted(-grow, -grow, grow, grow));
}

QRectF CaptionLayout::drawnRect(const QRectF& inLayout) const
{
    return {offset_.x() + inLayout.left() * scale_, offset_.y() + inLayout.top() * verticalScale_,
            inLayout.width() * scale_, inLayout.height() * verticalScale_};
}

QSizeF CaptionLayout::naturalSize() const
{
    qreal advance = 0;
    qreal lines = 0;
    for (int i = 0; i < layout_->lineCount(); ++i) {
        const QTextLine line = layout_->lineAt(i);
        advance = std::max(advance, line.naturalTextWidth() * scale_);
        lines = std::max(lines, (line.y() + line.height()) * verticalScale_);
    }
    if (ink_.isEmpty()) {
        return {advance, lines};
    }
    return {std::max(offset_.x() + advance, ink_.right() + margin()),
            std::max(offset_.y() + lines, ink_.bottom() + margin())};
}

CaptionLabel::CaptionLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {}

void CaptionLabel::setCaption(const QString& text)
{
    if (text == this->text()) {
        return;
    }
    setText(text);
    captionChanged();
}

void CaptionLabel::setSizedToText(bool sized)
{
    sizedToText_ = sized;
    captionChanged();
}

void CaptionLabel::setExponent(CaptionLabel* exponent)
{
    exponent_ = exponent;
    placeExponent();
}

const CaptionLayout& CachedCaption::get(const QString& text, const QFont& font,
                                        Qt::Alignment alignment, bool wrap, QSize box) const
{
    Key key{text, font, static_cast<int>(alignment), wrap, box};
    if (!layout_ || !(key == key_)) {
        layout_ = std::make_unique<CaptionLayout>(text, font, alignment, wrap, QSizeF(box));
        key_ = std::move(key);
    }
    return *layout_;
}

const CaptionLayout& CaptionLabel::captionLayout() const
{
    return caption_.get(text(), font(), alignment(), wordWrap(), contentsRect().size());
}

QSize CaptionLabel::sizeHint() const
{
    if (!sizedToText_) {
        return QLabel::sizeHint();
    }
    // Measured from the top left: in a box of its own size, any alignment puts it there.
    const QSizeF natural =
        natural_.get(text(), font(), Qt::AlignLeft | Qt::AlignTop, false, UnboundedBox)
            .naturalSize();
    const QMargins frame = contentsMargins();
    return {static_cast<int>(std::ceil(natural.width())) + frame.left() + frame.right(),
            static_cast<int>(std::ceil(natural.height())) + frame.top() + frame.bottom()};
}

QSize CaptionLabel::minimumSizeHint() const
{
    return sizedToText_ ? sizeHint() : QLabel::minimumSizeHint();
}

// The height the wrapped caption takes when drawn at this width and fitted to the label's height.
int CaptionLabel::heightForWidth(int width) const
{
    if (!wordWrap()) {
        return QLabel::heightForWidth(width);
    }
    const CaptionLayout fitted(text(), font(), alignment(), true,
                               QSizeF(width, contentsRect().height()));
    return static_cast<int>(std::ceil(fitted.inkRect().bottom() + fitted.margin()));
}

void CaptionLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.translate(contentsRect().topLeft());
    captionLayout().draw(painter, palette().color(foregroundRole()));
}

void CaptionLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        captionChanged();
    }
}

void CaptionLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    placeExponent();
}

void CaptionLabel::captionChanged()
{
    if (sizedToText_) {
        const QPoint topLeft = pos();
        adjustSize();
        move(topLeft);
    }
    placeExponent();
    update();
}

void CaptionLabel::placeExponent()
{
    if (exponent_ != nullptr) {
        placeExponentAfterX(*exponent_, *this);
    }
}

void placeExponentAfterX(CaptionLabel& exponent, const CaptionLabel& base)
{
    const QString text = base.text();
    qsizetype x = text.indexOf(FullWidthX);
    const qsizetype half = text.indexOf(LetterX);
    if (x < 0 || (half >= 0 && half < x)) {
        x = half;
    }
    if (x < 0) {
        return;
    }
    const QRectF letter = base.captionLayout().characterInk(static_cast<int>(x));
    const QRectF digit = exponent.captionLayout().inkRect();
    if (letter.isEmpty() || digit.isEmpty()) {
        return;
    }
    // A pixel or so of background between the letter's ink and the exponent's, as the layout
    // shows; less where the next glyph comes close, so the exponent never touches it.
    constexpr qreal Gap = 1.5;
    constexpr qreal LeastGap = 0.5;
    const CaptionLayout& layout = base.captionLayout();
    qreal left = letter.right() + Gap;
    for (int next = static_cast<int>(x) + 1; next < text.size(); ++next) {
        const QRectF glyph = layout.characterInk(next);
        if (!glyph.isEmpty()) {
            left = std::max(letter.right() + LeastGap,
                            std::min(left, glyph.left() - LeastGap - digit.width()));
            break;
        }
    }
    const QPoint baseOrigin = base.mapTo(base.parentWidget(), base.contentsRect().topLeft());
    const qreal exponentLeft =
        baseOrigin.x() + left - digit.left() - exponent.contentsRect().left();
    exponent.move(static_cast<int>(std::lround(exponentLeft)), exponent.y());
}

CaptionButton::CaptionButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {}

QRect CaptionButton::captionArea() const
{
    QStyleOptionButton option;
    initStyleOption(&option);
    return style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
}

const CaptionLayout& CaptionButton::captionLayout() const
{
    return caption_.get(text(), font(), Qt::AlignCenter, false, captionArea().size());
}

// The style draws the button without its caption; the caption is drawn fitted over it.
void CaptionButton::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text.clear();
    painter.drawControl(QStyle::CE_PushButton, option);
    const QRect area = captionArea();
    painter.translate(area.topLeft());
    if (isDown() || isChecked()) {
        painter.translate(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this),
                          style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this));
    }
    captionLayout().draw(painter, option.palette.color(QPalette::ButtonText));
}

}  // namespace qelvo
