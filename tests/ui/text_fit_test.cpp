// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Fitting one caption to a box: how much it is narrowed, flattened or closed up, and where its
// ink ends up. typography_test.cpp checks the windows' captions from their pixels.

#include "ui/layout.h"
#include "ui/text_fit.h"

#include <gtest/gtest.h>
#include <QFontInfo>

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

}  // namespace
}  // namespace qelvo::test
