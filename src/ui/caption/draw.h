// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Widgets that draw their captions fitted to the face actually drawn (caption/measure.h measures).
// A caption that fits is drawn from Qt's glyph cache, at the screen's own resolution; one that
// had to be narrowed or flattened, or is made bold by a stroke, is drawn from its outlines once
// and kept as a mask of its coverage, tinted at each paint, for the paints that follow.

#include "ui/caption/measure.h"

#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSize>
#include <QString>
#include <QTransform>

#include <memory>
#include <optional>
#include <vector>

class QPainter;

namespace qelvo {

// The layouts of a widget's recent captions, made again when its text, font or size changes, so
// a caption set through Qt's own setText is drawn fitted as well. A few are kept, so a caption
// that comes back (the countdown's figures, a game after another) is neither measured nor
// drawn from its outlines again.
class CachedCaption {
public:
    const CaptionLayout& get(const QString& text, const QFont& font, Qt::Alignment alignment,
                             bool wrap, QSize box) const;
    // Draws a layout that get() has just given.
    void draw(QPainter& painter, const CaptionLayout& layout, const QColor& colour) const;

private:
    struct Key {
        QString text;
        QFont font;
        int alignment = 0;
        bool wrap = false;
        QSize box;
        bool operator==(const Key&) const = default;
    };
    // A caption drawn from its outlines, as the device shows it: its coverage, tinted when drawn.
    struct Rendering {
        QImage mask;
        QTransform placement;  // the device transform, less the whole pixels of its translation
    };
    struct Entry {
        Key key;
        std::unique_ptr<CaptionLayout> layout;
        Rendering rendering;
    };
    Entry& entry(Key key) const;

    static constexpr std::size_t KeptCaptions = 12;  // the countdown shows eleven
    mutable std::vector<Entry> entries_;             // the most recently used first
};

// A label that draws its caption fitted to its fixed size. A size fixed by the layout is kept,
// an auto-sized label is sized to its caption as drawn.
class CaptionLabel : public QLabel {
    Q_OBJECT

public:
    explicit CaptionLabel(const QString& text, QWidget* parent = nullptr);

    // Sets the caption and the index of the character its exponent (setExponent) stands after;
    // without one the exponent stays where it is.
    void setCaption(const QString& text, std::optional<int> exponentAfter = std::nullopt);
    // Sizes the label to its caption as drawn, keeping its top-left corner, now and whenever
    // its caption or font changes.
    void setSizedToText(bool sized);
    // Keeps `exponent` (a sibling) just after the ink of the character at `after` of the
    // caption shown now (or of the index given with the next setCaption), at the top it has,
    // whenever the caption or the face changes.
    void setExponent(CaptionLabel* exponent, std::optional<int> after = std::nullopt);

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
    bool sizedToText_ = false;
    CaptionLabel* exponent_ = nullptr;
    std::optional<int> exponentAfter_;
};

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
