// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The help window against its drawn layout, and its back button.

#include "screens/help_table.h"
#include "support/pixels.h"
#include "ui/caption/draw.h"
#include "ui/help_window.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <cmath>
#include <vector>

namespace qelvo {
namespace {

using test::pixelRect;
using test::pixels;

// The help window's controls as drawn: position and size in twips, font, colours.
struct HelpControl {
    const char* name;
    int left, top, width, height;
    double points;  // 0: the window's font
    bool bold;
    const char* back;
    const char* text;  // nullptr: not set
};

const HelpControl HelpControls[] = {
    {"Label2", 360, 120, 5550, 1095, 18, true, "#00ffff", "#ff0000"},
    {"Label3", 360, 1320, 5535, 1455, 14.25, false, "#00ff00", "#000000"},
    {"Label4", 360, 2880, 5535, 1695, 14.25, false, "#00ff00", "#000000"},
    {"Label6", 360, 4680, 5535, 1695, 14.25, false, "#00ff00", nullptr},
};

QLabel* label(const QWidget& form, const char* name)
{
    auto* found = form.findChild<QLabel*>(QString::fromUtf8(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

TEST(HelpWindowLayout, WindowCaptionColourAndClientSize)
{
    HelpWindow form(nullptr);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("ミルカド(Qelvo)"));
    EXPECT_EQ(form.palette().color(QPalette::Window).name(), "#0000ff");
    EXPECT_EQ(form.size(), QSize(pixels(6090), pixels(7035)));
}

TEST(HelpWindowLayout, TextLabelsMatchTheirTable)
{
    HelpWindow form(nullptr);
    for (const HelpControl& row : HelpControls) {
        SCOPED_TRACE(row.name);
        const QLabel* l = label(form, row.name);
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->geometry(), pixelRect(row.left, row.top, row.width, row.height));
        EXPECT_EQ(l->font().family(),
                  QStringLiteral("IPAPGothic"));  // stands in for ＭＳ Ｐゴシック
        EXPECT_DOUBLE_EQ(l->font().pointSizeF(), row.points);
        EXPECT_EQ(l->font().bold(), row.bold);
        EXPECT_TRUE(l->autoFillBackground());
        EXPECT_EQ(l->palette().color(QPalette::Window).name(), row.back);
        if (row.text != nullptr) {
            EXPECT_EQ(l->palette().color(QPalette::WindowText).name(), row.text);
        }
        EXPECT_TRUE(l->wordWrap());
        // The wrapped text must fit its label, or its last lines would be cut off. Six lines of
        // 14.25 points take 114 pixels in labels drawn 113 high: one blank pixel row is lost.
        EXPECT_LE(l->heightForWidth(l->width()), l->height() + 1);
    }
}

TEST(HelpWindowLayout, TextsAreExactlyTheGameDescription)
{
    HelpWindow form(nullptr);
    const std::pair<const char*, const char*> texts[] = {
        {"Label2", "　 中学校３年生の「因数分解」を楽しくマスターするゲーム感覚の学習ソフトです。"},
        {"Label3",
         "　 「スタート」ボタンをクリックすると，  ｘ  ＋３ｘ－１８のような問題が表示されます。  "
         " そこで，（ｘ＋ａ）（ｘ＋ｂ）にあてはまるａ，ｂの値をクリックします。正解かどうかは，上"
         "のリストに○×で表示されます。５問解いたら終わりです。"},
        {"Label4",
         "　 問題が表示されたら，１０→９→８・・・と点数が下がっていきます。速く正解すると得点は"
         "高いです。５問解いたあと，得点の一覧表が表示されます。Ｂｅｓｔ５に入ると，名前が登録で"
         "きます。その後，「スタート」ボタンをクリックすると再開されます。"},
        {"Label6",
         "  出題形式は，（ｘ＋ａ）（ｘ＋ｂ）と，すべて【（ｘ＋ａ）（ｘ－ａ），（ｘ＋ａ）（ｘ＋ａ）"
         "も】の場合があります。すべての場合も，同じように問題もａ，ｂの値も表示されます。      "
         "これは，どの場合も（ｘ＋ａ）（ｘ＋ｂ）と同様に考えればいいことに気づかせる意味もありま"
         "す。"},
        {"Label7", "２"},
    };
    for (const auto& [name, text] : texts) {
        SCOPED_TRACE(name);
        ASSERT_NE(label(form, name), nullptr);
        EXPECT_EQ(label(form, name)->text(), QString::fromUtf8(text));
    }
}

// The page draws the help paragraphs in the lines their table gives: the lines this window
// breaks them into in the face it draws. A line begins where the text goes back to the left.
TEST(HelpWindowLayout, ParagraphsBreakWhereTheirTableSays)
{
    HelpWindow form(nullptr);
    for (const ControlRow* row : help_table::Controls) {
        if (row->lineStarts.empty()) {
            continue;
        }
        SCOPED_TRACE(row->name);
        const auto* paragraph = form.findChild<CaptionLabel*>(QString::fromUtf8(row->name));
        ASSERT_NE(paragraph, nullptr);
        const CaptionLayout& layout = paragraph->captionLayout();
        std::vector<int> starts;
        qreal previousLeft = -1;
        for (int i = 0; i < layout.text().size(); ++i) {
            const QRectF ink = layout.characterInk(i);
            if (ink.isEmpty()) {
                continue;  // a blank
            }
            if (ink.left() < previousLeft) {
                starts.push_back(i);
            }
            previousLeft = ink.left();
        }
        EXPECT_EQ(starts, std::vector<int>(row->lineStarts.begin(), row->lineStarts.end()));
    }
}

TEST(HelpWindowLayout, ExponentLabelSitsAboveTheExampleText)
{
    HelpWindow form(nullptr);
    const QLabel* exponent = label(form, "Label7");
    ASSERT_NE(exponent, nullptr);
    // Its top as drawn; its left just after the example's "ｘ" in the face drawn, which
    // typography_test.cpp checks from the pixels.
    EXPECT_EQ(exponent->y(), pixels(1320));
    // Sized to "２" in the window's 9-point font: about 8 x 12 pixels.
    EXPECT_NEAR(exponent->width(), pixels(120), 4);
    EXPECT_NEAR(exponent->height(), pixels(180), 4);
    EXPECT_EQ(exponent->palette().color(QPalette::Window).name(), "#00ff00");
    EXPECT_EQ(form.childAt(exponent->geometry().center()), exponent);
}

TEST(HelpWindowLayout, BackButton)
{
    HelpWindow form(nullptr);
    const auto* back = form.findChild<QPushButton*>(QStringLiteral("Command1"));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->text(), QStringLiteral("戻る"));
    EXPECT_EQ(back->geometry(), pixelRect(4680, 6480, 1095, 540));
    EXPECT_DOUBLE_EQ(back->font().pointSizeF(), 12);
}

TEST(HelpWindowTest, OpensAtItsStoredPlace)
{
    HelpWindow form(nullptr);
    form.showHelp();
    EXPECT_EQ(form.pos(), QPoint(pixels(3735), pixels(1065)));
}

TEST(HelpWindowTest, BackRaisesTheMainWindowAndHidesHelpWhichReopensWhereItWas)
{
    QWidget mainWindow;
    mainWindow.show();
    HelpWindow form(&mainWindow);
    form.showHelp();
    form.move(40, 30);  // the player moved it
    QTest::mouseClick(form.findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(mainWindow.isVisible());
    form.showHelp();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.pos(), QPoint(40, 30));
}

}  // namespace
}  // namespace qelvo
