// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Fitting one caption to a box: how much it is narrowed, flattened or closed up, and where its
// ink ends up. typography_test.cpp checks the windows' captions from their pixels.

#include "ui/caption/draw.h"
#include "ui/window_look.h"

#include <gtest/gtest.h>
#include <QFontInfo>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QPen>
#include <QStringList>
#include <QTextLayout>
#include <QWidget>

#include <algorithm>
#include <cstdlib>

namespace qelvo::test {
namespace {

struct FitCase {
    const char* what;
    const char* text;
    double points;
    bool bold;
    bool wrap;
    QSizeF box;
    bool narrowed, flattened;
};

// Boxes and fonts of the windows' tightest captions, and ones with room to spare.
const FitCase FitCases[] = {
    {"countdown at 120 points", "10", 120, true, false, {177, 161}, true, false},
    {"countdown's idle caption", "点", 120, true, false, {177, 161}, false, false},
    {"brackets below the descent", "(x+a)(x+b)", 13.5, false, false, {113, 17}, false, true},
    {"a short caption in a wide box", "得点", 48, false, false, {177, 89}, false, false},
    {"a name of ten bytes", "ＷＷＷＷＷ", 13.5, false, false, {129, 25}, false, false},
    {"a row number", "4", 20.25, true, false, {17, 25}, true, false},
    {"the first help text",
     "　 中学校３年生の「因数分解」を楽しくマスターするゲーム感覚の学習ソフトです。",
     18,
     true,
     true,
     {370, 73},
     false,
     false},
};

TEST(CaptionLayoutTest, NarrowsOrFlattensOnlyWhatWouldNotFitAndKeepsItsInkInside)
{
    for (const FitCase& c : FitCases) {
        SCOPED_TRACE(c.what);
        const CaptionLayout layout(QString::fromUtf8(c.text), uiFont(c.points, c.bold),
                                   Qt::AlignLeft | Qt::AlignTop, c.wrap, c.box);
        EXPECT_EQ(layout.horizontalScale() < 1, c.narrowed) << layout.horizontalScale();
        EXPECT_EQ(layout.verticalScale() < 1, c.flattened) << layout.verticalScale();
        EXPECT_GT(layout.horizontalScale(), 0.8);
        EXPECT_GT(layout.verticalScale(), 0.8);
        const QRectF inside(QPointF(1, 1), c.box - QSizeF(2, 2));
        EXPECT_TRUE(inside.contains(layout.inkRect()))
            << layout.inkRect().left() << ", " << layout.inkRect().top() << ", "
            << layout.inkRect().right() << ", " << layout.inkRect().bottom();
    }
}

TEST(CaptionLayoutTest, NarrowsJustEnoughToFit)
{
    const QFont font = uiFont(120, true);
    const CaptionLayout wide(QStringLiteral("10"), font, Qt::AlignLeft | Qt::AlignTop, false,
                             QSizeF(10000, 161));
    const CaptionLayout fitted(QStringLiteral("10"), font, Qt::AlignLeft | Qt::AlignTop, false,
                               QSizeF(177, 161));
    EXPECT_DOUBLE_EQ(wide.horizontalScale(), 1);
    EXPECT_NEAR(fitted.inkRect().width(), 177 - 2 * fitted.margin(), 0.5);
}

TEST(CaptionLayoutTest, ATallParagraphClosesUpItsLinesBeforeItIsNarrowed)
{
    // The third help text takes six lines of 19 pixels, in a label 113 pixels high.
    const QString text = QStringLiteral(
        "　 問題が表示されたら，１０→９→８・・・と点数が下がっていきます。速く正解すると得点は"
        "高いです。５問解いたあと，得点の一覧表が表示されます。Ｂｅｓｔ５に入ると，名前が登録で"
        "きます。その後，「スタート」ボタンをクリックすると再開されます。");
    const QFont font = uiFont(14.25);
    const CaptionLayout roomy(text, font, Qt::AlignLeft, true, QSizeF(369, 300));
    const CaptionLayout tight(text, font, Qt::AlignLeft, true, QSizeF(369, 113));
    EXPECT_DOUBLE_EQ(roomy.lineStep(), QFontInfo(font).pixelSize());
    EXPECT_LT(tight.lineStep(), roomy.lineStep());
    EXPECT_GE(tight.lineStep(), 0.94 * roomy.lineStep());
    EXPECT_DOUBLE_EQ(tight.horizontalScale(), 1);
}

TEST(CaptionLayoutTest, CharacterInkFollowsTheAlignment)
{
    const QFont font = uiFont(15.75, true);
    const QString text = QStringLiteral("  ｘ  + 5ｘ");
    const CaptionLayout left(text, font, Qt::AlignLeft | Qt::AlignTop, false, QSizeF(400, 25));
    const CaptionLayout right(text, font, Qt::AlignRight | Qt::AlignTop, false, QSizeF(400, 25));
    const QRectF x = left.characterInk(2);
    ASSERT_FALSE(x.isEmpty());
    EXPECT_TRUE(left.characterInk(0).isEmpty()) << "a blank has no ink";
    EXPECT_TRUE(left.characterInk(99).isEmpty());
    EXPECT_LT(x.right(), left.characterInk(5).left()) << "the x comes before the plus";
    EXPECT_NEAR(right.characterInk(2).left() - x.left(),
                right.inkRect().left() - left.inkRect().left(), 0.01);
}

// One line is shaped from the face's own advances; it must land where Qt's text layout puts it.
TEST(CaptionLayoutTest, OneLineIsShapedAsQtLaysItOut)
{
    const struct {
        const char* text;
        double points;
        bool bold;
    } cases[] = {{"  x +(a+b)x+ab=(x+a)(x+b)", 13.5, true},
                 {"  ｘ  + 5ｘ + 6  =  (x + 2)(x + 3)　", 15.75, true},
                 {"第 5問", 21.75, true},
                 {"10", 120, true},
                 {"ＷＷＷＷＷ", 13.5, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromUtf8(c.text);
        const QFont font = uiFont(c.points, c.bold);
        const CaptionLayout ours(text, font, Qt::AlignLeft | Qt::AlignTop, false,
                                 QSizeF(100000, 100000));
        QTextLayout qt(text, font);
        qt.beginLayout();
        QTextLine line = qt.createLine();
        line.setPosition(QPointF(0, 0));
        qt.endLayout();
        ASSERT_EQ(ours.glyphRuns().size(), 1);
        const QList<QGlyphRun> theirs = qt.glyphRuns();
        ASSERT_EQ(theirs.size(), 1);
        EXPECT_EQ(ours.glyphRuns().first().glyphIndexes(), theirs.first().glyphIndexes());
        const QList<QPointF> at = ours.glyphRuns().first().positions();
        const QList<QPointF> expected = theirs.first().positions();
        ASSERT_EQ(at.size(), expected.size());
        for (qsizetype i = 0; i < at.size(); ++i) {
            EXPECT_NEAR(at[i].x(), expected[i].x(), 0.01) << "glyph " << i;
            EXPECT_NEAR(at[i].y(), expected[i].y(), 0.01) << "glyph " << i;
        }
        EXPECT_GE(ours.naturalSize().width(), line.naturalTextWidth());
        EXPECT_GE(ours.naturalSize().height(), line.height());
    }
}

// The exponent stands after the character it is given, not after the first x of the caption.
TEST(CaptionLabelTest, ExponentFollowsTheCharacterItIsGiven)
{
    QWidget window;
    auto* base = new CaptionLabel(QString(), &window);
    auto* exponent = new CaptionLabel(QStringLiteral("2"), &window);
    base->setFont(uiFont(15.75, true));
    exponent->setFont(uiFont(9.75, true));
    base->setGeometry(10, 10, 400, 25);
    exponent->setGeometry(0, 10, 17, 17);
    base->setExponent(exponent);
    const QString text = QStringLiteral("  x + ｘ");
    for (const int after : {2, 6}) {
        SCOPED_TRACE(after);
        base->setCaption(text, after);
        const QRectF letter = base->captionLayout().characterInk(after);
        const qreal inkLeft = exponent->x() + exponent->captionLayout().inkRect().left();
        EXPECT_GE(inkLeft, 10 + letter.right());
        EXPECT_LE(inkLeft, 10 + letter.right() + 3);
    }
    const int placed = exponent->x();
    base->setCaption(QStringLiteral("問題の表示欄！"), std::nullopt);
    EXPECT_EQ(exponent->x(), placed) << "no index, no move";
}

TEST(CaptionLabelTest, SizedToItsTextKeepsItsTopLeftCornerAndFollowsItsCaption)
{
    CaptionLabel label(QStringLiteral("番  号"));
    label.setFont(uiFont(21.75, true));
    label.setGeometry(200, 176, 5, 5);
    label.setSizedToText(true);
    EXPECT_EQ(label.pos(), QPoint(200, 176));
    EXPECT_EQ(label.size(), label.sizeHint());
    const int width = label.width();
    label.setCaption(QStringLiteral("第 5問"));
    EXPECT_EQ(label.pos(), QPoint(200, 176));
    EXPECT_EQ(label.size(), label.sizeHint());
    EXPECT_NE(label.width(), width);
    // Its ink stays inside it, a margin from every edge.
    const QRectF inside = QRectF(label.rect()).adjusted(1, 1, -1, -1);
    EXPECT_TRUE(inside.contains(label.captionLayout().inkRect()));
}

// The label drawn in `ink` on white.
void paintOnWhite(CaptionLabel& label, const QColor& ink)
{
    QPalette palette = label.palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, ink);
    label.setPalette(palette);
    label.setAutoFillBackground(true);
}

// The largest difference in grey between two images of one size.
int worstGreyDifference(const QImage& a, const QImage& b)
{
    int worst = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            worst = std::max(worst, std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y))));
        }
    }
    return worst;
}

// A caption drawn from its outlines is kept as its coverage only: drawn again in another colour,
// its ink takes the new colour, with the same shape.
TEST(CaptionLabelTest, AKeptOutlineCaptionTakesTheColourItIsDrawnIn)
{
    CaptionLabel label(QStringLiteral("10"));
    label.setFont(uiFont(120, true));
    label.setGeometry(0, 0, 177, 161);
    ASSERT_TRUE(label.captionLayout().fromOutlines());
    const auto drawnIn = [&](const QColor& ink) {
        paintOnWhite(label, ink);
        return label.grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    const QImage red = drawnIn(Qt::red);
    const QImage blue = drawnIn(Qt::blue);
    int solid = 0;
    for (int y = 0; y < red.height(); ++y) {
        for (int x = 0; x < red.width(); ++x) {
            const QRgb r = red.pixel(x, y);
            const QRgb b = blue.pixel(x, y);
            // White less the same coverage of the other primary, pixel for pixel.
            ASSERT_EQ(qGreen(r), qGreen(b)) << x << ", " << y;
            ASSERT_EQ(qRed(r), qBlue(b)) << x << ", " << y;
            ASSERT_EQ(qBlue(r), qRed(b)) << x << ", " << y;
            solid += r == qRgb(255, 0, 0) && b == qRgb(0, 0, 255) ? 1 : 0;
        }
    }
    EXPECT_GT(solid, 1000) << "the figure is drawn solid in each colour";
}

// The countdown's figures are made bold as one path filled once; they must look as the glyphs
// filled and stroked do, every figure, pixel for pixel within 8 of 255 levels of coverage.
TEST(CaptionLabelTest, BoldFiguresLookAsTheirOutlinesFilledAndStroked)
{
    const QStringList figures = {"10", "9", "8", "7", "6", "5", "4", "3", "2", "1", "点"};
    for (const QString& figure : figures) {
        CaptionLabel label(figure);
        label.setFont(uiFont(120, true));
        label.setGeometry(0, 0, 177, 161);
        paintOnWhite(label, Qt::black);
        const CaptionLayout& layout = label.captionLayout();
        ASSERT_GT(layout.boldStroke(), 0) << qPrintable(figure);
        const QImage drawn = label.grab().toImage().convertToFormat(QImage::Format_RGB32);

        QImage expected(drawn.size(), QImage::Format_RGB32);
        expected.fill(Qt::white);
        QPainter painter(&expected);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(layout.offset());
        painter.scale(layout.horizontalScale(), layout.verticalScale());
        painter.fillPath(layout.outline(), Qt::black);
        painter.strokePath(layout.outline(), QPen(Qt::black, layout.boldStroke(), Qt::SolidLine,
                                                  Qt::RoundCap, Qt::RoundJoin));
        painter.end();
        EXPECT_LE(worstGreyDifference(drawn, expected), 8) << qPrintable(figure);
    }
}

// Glyphs larger on the screen than Qt's glyph cache holds are filled from their outlines; the
// caption keeps that filling as a mask, which must look as Qt's own filling of the same glyphs,
// at the screen's size, does.
TEST(CaptionLabelTest, GlyphsTooLargeForTheGlyphCacheLookAsQtFillsThem)
{
    constexpr qreal Ratio = 2;
    CaptionLabel label(QStringLiteral("得点"));
    label.setFont(uiFont(27.75, true));
    label.setGeometry(0, 0, 120, 60);
    paintOnWhite(label, Qt::black);
    const CaptionLayout& layout = label.captionLayout();
    ASSERT_FALSE(layout.fromOutlines());
    ASSERT_GT(layout.em() * Ratio, 64);

    const auto blank = [&] {
        QImage image(label.size() * Ratio, QImage::Format_RGB32);
        image.fill(Qt::white);
        return image;
    };
    QImage drawn = blank();
    drawn.setDevicePixelRatio(Ratio);
    {
        QPainter painter(&drawn);
        label.render(&painter);
    }
    QImage expected = blank();
    {
        QPainter painter(&expected);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(layout.offset() * Ratio);
        for (QGlyphRun run : layout.glyphRuns()) {
            run.setRawFont(rawFontOf(layout.font(), layout.em() * Ratio));
            QList<QPointF> positions = run.positions();
            for (QPointF& position : positions) {
                position *= Ratio;
            }
            run.setPositions(positions);
            painter.drawGlyphRun(QPointF(), run);
        }
    }
    int inked = 0;
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            inked += qGray(expected.pixel(x, y)) < 128 ? 1 : 0;
        }
    }
    EXPECT_GT(inked, 1000) << "Qt drew the caption";
    EXPECT_LE(worstGreyDifference(drawn, expected), 10);
}

}  // namespace
}  // namespace qelvo::test
