// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/caption/draw.h"

#include "ui/caption/outline_mask.h"
#include "ui/focus_mark.h"

#include <QEvent>
#include <QGlyphRun>
#include <QPainter>
#include <QPainterPathStroker>
#include <QPen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStylePainter>

#include <algorithm>
#include <cmath>

namespace qelvo {

namespace {

// Room for a box that is not given: an auto-sized label measured before it is sized.
constexpr QSize UnboundedBox(100000, 100000);

// Whether the painter maps to its device by a uniform scale and a translation only.
bool scalesUniformly(const QTransform& device)
{
    return device.type() <= QTransform::TxScale && qFuzzyCompare(device.m11(), device.m22()) &&
           device.m11() > 0;
}

// Makes the painter draw in the device's own pixels, from `origin` (device pixels) on.
void drawInDevicePixels(QPainter& painter, QPointF origin)
{
    const QTransform toDevice = painter.worldTransform().inverted() * painter.deviceTransform();
    painter.setWorldTransform(QTransform::fromTranslate(origin.x(), origin.y()) *
                              toDevice.inverted());
}

// An underline as Qt draws one under text: a solid line of the face's thickness in whole pixels,
// below the baseline by the face's underline position rounded up but inside its descent, from
// the run's first glyph to the end of its last. QPainter::drawGlyphRun would draw it too, but
// where the glyphs come from its cache it moves the line by the painter's translation twice,
// away from the caption.
void drawUnderline(QPainter& painter, const QGlyphRun& run)
{
    const QList<quint32> glyphs = run.glyphIndexes();
    const QList<QPointF> positions = run.positions();
    if (glyphs.isEmpty() || positions.size() != glyphs.size()) {
        return;
    }
    const QRawFont raw = run.rawFont();
    const qreal thickness = std::max<qreal>(std::round(raw.lineThickness()), 1);
    qreal below = std::ceil(raw.underlinePosition()) + thickness / 2;
    if (raw.underlinePosition() <= raw.descent()) {
        below = std::min(below, raw.descent() - thickness / 2);
    }
    const qreal left = positions.first().x();
    const qreal right =
        positions.last().x() + raw.advancesForGlyphIndexes(QList<quint32>{glyphs.last()})[0].x();
    const qreal y = positions.first().y() + below;
    QPen pen = painter.pen();
    pen.setStyle(Qt::SolidLine);
    pen.setWidthF(thickness);
    pen.setCapStyle(Qt::FlatCap);
    painter.save();
    painter.setPen(pen);
    painter.drawLine(QLineF(std::floor(left), y, std::floor(right), y));
    painter.restore();
}

// A run drawn from the glyph cache, with its underline drawn apart.
void drawRun(QPainter& painter, QGlyphRun run)
{
    const bool underline = run.underline();
    run.setUnderline(false);
    painter.drawGlyphRun(QPointF(), run);
    if (underline) {
        drawUnderline(painter, run);
    }
}

// Qt draws glyphs whose em is larger than this on the device from their outlines, at every
// paint, rather than from its glyph cache.
constexpr qreal LargestCachedGlyph = 64;

// A glyph run as it is drawn on a device that scales uniformly, in device pixels from the
// caption's origin: its own face at the device's size, any other (for a character its own lacks)
// at the caption's size, scaled by the painter as Qt scales it.
struct DeviceRun {
    QGlyphRun run;
    qreal painterScale = 1;

    bool drawnFromOutlines() const
    {
        return run.rawFont().pixelSize() * painterScale > LargestCachedGlyph;
    }
};

QList<DeviceRun> deviceRuns(const CaptionLayout& layout, qreal ratio)
{
    const QRawFont own = rawFontOf(layout.font(), layout.em());
    QList<DeviceRun> runs;
    for (QGlyphRun run : layout.glyphRuns()) {
        if (ratio == 1 || run.rawFont() != own) {
            runs.append({run, ratio});
            continue;
        }
        run.setRawFont(rawFontOf(layout.font(), layout.em() * ratio));
        QList<QPointF> positions = run.positions();
        for (QPointF& position : positions) {
            position *= ratio;
        }
        run.setPositions(positions);
        runs.append({run, 1});
    }
    return runs;
}

// Glyphs from Qt's glyph cache, made at the device's resolution: Qt's synthetic bold is made for
// the size of the glyphs it renders, so it is as heavy on a scaled screen as on a plain one.
void drawFromGlyphCache(QPainter& painter, const CaptionLayout& layout)
{
    const QTransform device = painter.deviceTransform();
    if (!scalesUniformly(device)) {
        painter.translate(layout.offset());
        for (const QGlyphRun& run : layout.glyphRuns()) {
            drawRun(painter, run);
        }
        return;
    }
    drawInDevicePixels(painter, device.map(layout.offset()));
    for (const DeviceRun& run : deviceRuns(layout, device.m11())) {
        painter.save();
        painter.scale(run.painterScale, run.painterScale);
        drawRun(painter, run.run);
        painter.restore();
    }
}

// Whether Qt would fill every glyph of the caption from its outlines at each paint, where a mask
// made once serves as well: glyphs larger on the device than its glyph cache holds, without an
// underline (drawn apart, from the glyph cache's metrics).
bool drawnByQtFromOutlines(const CaptionLayout& layout, const QTransform& device)
{
    if (layout.fromOutlines() || !scalesUniformly(device) || layout.font().underline()) {
        return false;
    }
    const QList<DeviceRun> runs = deviceRuns(layout, device.m11());
    return !runs.isEmpty() && std::all_of(runs.begin(), runs.end(), [](const DeviceRun& run) {
        return run.drawnFromOutlines();
    });
}

// The glyphs Qt would fill from their outlines, as a mask of their coverage, with `origin` the
// caption's origin in the mask's pixels: the same outlines, from the same font engines.
QImage renderLargeGlyphs(const CaptionLayout& layout, qreal ratio, QPointF origin, QSize size)
{
    QPainterPath outline;
    outline.setFillRule(Qt::WindingFill);
    for (const DeviceRun& run : deviceRuns(layout, ratio)) {
        const QRawFont raw = run.run.rawFont();
        const QList<quint32> glyphs = run.run.glyphIndexes();
        const QList<QPointF> positions = run.run.positions();
        const QTransform scale = QTransform::fromScale(run.painterScale, run.painterScale);
        for (qsizetype i = 0; i < glyphs.size(); ++i) {
            outline.addPath(scale.map(raw.pathForGlyph(glyphs[i]).translated(positions[i])));
        }
    }
    if (std::optional<QImage> mask = coverageMask(outline, {1, 1, 1, origin}, size)) {
        return *std::move(mask);
    }
    QImage mask(size, QImage::Format_Alpha8);
    mask.fill(0);
    QPainter painter(&mask);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(origin);
    painter.fillPath(outline, Qt::black);
    return mask;
}

// The closed contours of a path, each a path of its own.
QList<QPainterPath> contoursOf(const QPainterPath& path)
{
    QList<QPainterPath> contours;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element element = path.elementAt(i);
        if (element.isMoveTo()) {
            contours.append(QPainterPath(element));
        } else if (contours.isEmpty()) {
            return {};  // a path always starts with a move; anything else is not an outline
        } else if (element.isLineTo()) {
            contours.last().lineTo(element);
        } else if (element.isCurveTo() && i + 2 < path.elementCount()) {
            contours.last().cubicTo(element, path.elementAt(i + 1), path.elementAt(i + 2));
            i += 2;
        }
    }
    return contours;
}

// Twice the signed area of a contour's control polygon: its sign is the contour's direction.
qreal orientation(const QPainterPath& contour)
{
    qreal area = 0;
    const int count = contour.elementCount();
    for (int i = 0; i < count; ++i) {
        const QPointF from = contour.elementAt(i);
        const QPointF to = contour.elementAt((i + 1) % count);
        area += from.x() * to.y() - to.x() * from.y();
    }
    return area;
}

qreal boxArea(const QPainterPath& path)
{
    const QRectF box = path.boundingRect();
    return box.width() * box.height();
}

// The outlines filled and stroked with round joins `width` wide, as one path filled once. The
// stroke of a closed contour has two sides; with the fill under it only the side away from the
// ink shows: the outer for a glyph's outer contours, the inner for its counters. Filling those
// alone draws the same shape at a fraction of the rasteriser's work on the whole stroke, whose
// two sides and round joins overlap. Empty where a contour's stroke is not two sides.
QPainterPath emboldened(const QPainterPath& outline, qreal width)
{
    const QList<QPainterPath> contours = contoursOf(outline);
    // Outer contours run one way and counters the other; the largest contour is an outer one.
    qreal outerOrientation = 0;
    for (const QPainterPath& contour : contours) {
        const qreal turn = orientation(contour);
        if (std::abs(turn) > std::abs(outerOrientation)) {
            outerOrientation = turn;
        }
    }
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    QPainterPath bold;
    bold.setFillRule(Qt::WindingFill);
    for (const QPainterPath& contour : contours) {
        const QList<QPainterPath> sides = contoursOf(stroker.createStroke(contour));
        if (sides.size() != 2) {
            return {};
        }
        const bool counter = (orientation(contour) > 0) != (outerOrientation > 0);
        const bool firstIsLarger = boxArea(sides[0]) >= boxArea(sides[1]);
        bold.addPath(sides[counter == firstIsLarger ? 1 : 0]);
    }
    return bold;
}

// The caption's outlines filled (and stroked where that makes it bold), antialiased, as a mask of
// their coverage, with `placement` mapping box coordinates to the mask's pixels. FreeType fills
// what it can take; Qt's own rasteriser the rest: a device that does not scale uniformly, an
// outline of more points than FreeType holds, a contour whose stroke is not two sides.
QImage renderOutlines(const CaptionLayout& layout, const QTransform& placement, QSize size)
{
    const QPainterPath outline = layout.outline();
    const bool stroked = layout.boldStroke() > 0;
    const QPainterPath filled = stroked ? emboldened(outline, layout.boldStroke()) : outline;
    std::optional<QImage> mask;
    if (!filled.isEmpty() && scalesUniformly(placement)) {
        mask = coverageMask(filled,
                            {placement.m11(), layout.horizontalScale(), layout.verticalScale(),
                             placement.map(layout.offset())},
                            size);
    }
    const bool drawn = mask.has_value();
    if (drawn && layout.underlines().isEmpty()) {
        return *std::move(mask);
    }
    if (!drawn) {
        mask = QImage(size, QImage::Format_Alpha8);
        mask->fill(0);
    }
    const QColor colour = Qt::black;  // only the coverage is kept
    QPainter painter(&*mask);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setTransform(placement);
    painter.translate(layout.offset());
    painter.scale(layout.horizontalScale(), layout.verticalScale());
    if (!drawn && !filled.isEmpty()) {
        painter.fillPath(filled, colour);
    } else if (!drawn) {
        painter.fillPath(outline, colour);
        painter.strokePath(
            outline, QPen(colour, layout.boldStroke(), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    }
    for (const QRectF& underline : layout.underlines()) {
        painter.fillRect(underline, colour);
    }
    painter.end();
    return *std::move(mask);
}

// What the caption's outlines cover, in box coordinates, with a pixel to spare for antialiasing.
QRectF outlineBounds(const CaptionLayout& layout)
{
    QRectF bounds = layout.inkRect();
    for (const QRectF& underline : layout.underlines()) {
        bounds |= QRectF(layout.offset().x() + underline.x() * layout.horizontalScale(),
                         layout.offset().y() + underline.y() * layout.verticalScale(),
                         underline.width() * layout.horizontalScale(),
                         underline.height() * layout.verticalScale());
    }
    constexpr qreal Spare = 2;
    return bounds.adjusted(-Spare, -Spare, Spare, Spare);
}

// The mask drawn in `colour`: its bytes read as indexes into a table of that colour at every
// coverage, so the mask is neither copied nor kept once per colour.
QImage tinted(const QImage& mask, const QColor& colour)
{
    QImage image(mask.constBits(), mask.width(), mask.height(), mask.bytesPerLine(),
                 QImage::Format_Indexed8);
    QList<QRgb> table(256);
    const QRgb rgb = colour.rgb();
    for (int coverage = 0; coverage < 256; ++coverage) {
        table[coverage] =
            qRgba(qRed(rgb), qGreen(rgb), qBlue(rgb), coverage * colour.alpha() / 255);
    }
    image.setColorTable(table);
    return image;
}

}  // namespace

CachedCaption::Entry& CachedCaption::entry(Key key) const
{
    const auto found = std::find_if(entries_.begin(), entries_.end(),
                                    [&](const Entry& entry) { return entry.key == key; });
    if (found != entries_.end()) {
        std::rotate(entries_.begin(), found, found + 1);
        return entries_.front();
    }
    if (entries_.size() == KeptCaptions) {
        entries_.pop_back();
    }
    auto layout = std::make_unique<CaptionLayout>(key.text, key.font, Qt::Alignment(key.alignment),
                                                  key.wrap, QSizeF(key.box));
    entries_.insert(entries_.begin(), Entry{std::move(key), std::move(layout), {}});
    return entries_.front();
}

const CaptionLayout& CachedCaption::get(const QString& text, const QFont& font,
                                        Qt::Alignment alignment, bool wrap, QSize box) const
{
    return *entry({text, font, static_cast<int>(alignment), wrap, box}).layout;
}

void CachedCaption::draw(QPainter& painter, const CaptionLayout& layout, const QColor& colour) const
{
    const auto found = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& entry) {
        return entry.layout.get() == &layout;
    });
    if (found == entries_.end() || layout.text().isEmpty()) {
        return;
    }
    Entry& cached = *found;
    painter.save();
    const QTransform device = painter.deviceTransform();
    const bool largeGlyphs = drawnByQtFromOutlines(layout, device);
    if (!layout.fromOutlines() && !largeGlyphs) {
        drawFromGlyphCache(painter, layout);
        painter.restore();
        return;
    }
    const QRect pixels = device.mapRect(outlineBounds(layout)).toAlignedRect();
    const QTransform placement = device * QTransform::fromTranslate(-pixels.left(), -pixels.top());
    Rendering& rendering = cached.rendering;
    if (rendering.mask.isNull() || rendering.placement != placement) {
        rendering = {largeGlyphs ? renderLargeGlyphs(layout, device.m11(),
                                                     placement.map(layout.offset()), pixels.size())
                                 : renderOutlines(layout, placement, pixels.size()),
                     placement};
    }
    drawInDevicePixels(painter, pixels.topLeft());
    painter.drawImage(QPoint(0, 0), tinted(rendering.mask, colour));
    painter.restore();
}

CaptionLabel::CaptionLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {}

void CaptionLabel::setCaption(const QString& text, std::optional<int> exponentAfter)
{
    if (text == this->text() && exponentAfter == exponentAfter_) {
        return;
    }
    exponentAfter_ = exponentAfter;
    setText(text);
    captionChanged();
}

void CaptionLabel::setSizedToText(bool sized)
{
    sizedToText_ = sized;
    captionChanged();
}

void CaptionLabel::setExponent(CaptionLabel* exponent, std::optional<int> after)
{
    exponent_ = exponent;
    exponentAfter_ = after;
    placeExponent();
}

// A label sized to its caption is drawn with the layout it was sized by: measured from the top
// left in a box without bounds, which in a box of its own size any alignment puts there too.
const CaptionLayout& CaptionLabel::captionLayout() const
{
    if (sizedToText_) {
        return caption_.get(text(), font(), Qt::AlignLeft | Qt::AlignTop, false, UnboundedBox);
    }
    return caption_.get(text(), font(), alignment(), wordWrap(), contentsRect().size());
}

QSize CaptionLabel::sizeHint() const
{
    if (!sizedToText_) {
        return QLabel::sizeHint();
    }
    const QSizeF natural = captionLayout().naturalSize();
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
    caption_.draw(painter, captionLayout(), palette().color(foregroundRole()));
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

// The exponent's ink starts just after the ink of its character, keeping its top.
void CaptionLabel::placeExponent()
{
    if (exponent_ == nullptr || !exponentAfter_) {
        return;
    }
    const int after = *exponentAfter_;
    const CaptionLayout& layout = captionLayout();
    const QRectF letter = layout.characterInk(after);
    const QRectF digit = exponent_->captionLayout().inkRect();
    if (letter.isEmpty() || digit.isEmpty()) {
        return;
    }
    // A pixel or so of background between the letter's ink and the exponent's, as the layout
    // shows; less where the next glyph comes close, so the exponent never touches it.
    constexpr qreal Gap = 1.5;
    constexpr qreal LeastGap = 0.5;
    qreal left = letter.right() + Gap;
    for (int next = after + 1; next < text().size(); ++next) {
        const QRectF glyph = layout.characterInk(next);
        if (!glyph.isEmpty()) {
            left = std::max(letter.right() + LeastGap,
                            std::min(left, glyph.left() - LeastGap - digit.width()));
            break;
        }
    }
    const QPoint origin = mapTo(parentWidget(), contentsRect().topLeft());
    const qreal exponentLeft = origin.x() + left - digit.left() - exponent_->contentsRect().left();
    exponent_->move(static_cast<int>(std::lround(exponentLeft)), exponent_->y());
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
    if (hasFocus()) {
        drawFocusMark(painter, rect());
    }
    const QRect area = captionArea();
    painter.translate(area.topLeft());
    if (isDown() || isChecked()) {
        painter.translate(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this),
                          style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this));
    }
    caption_.draw(painter, captionLayout(), option.palette.color(QPalette::ButtonText));
}

}  // namespace qelvo
