// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/form2.h"

#include "ui/control_table.h"
#include "ui/layout.h"
#include "ui/text_fit.h"

#include <QLabel>
#include <QPushButton>

namespace qelvo {

namespace {

// Each of the first three texts opens with an ideographic space and a blank, the fourth with two
// blanks; the blanks inside text 2 leave room for the exponent label over its "ｘ".
constexpr const char* HelpText1 =
    "　 中学校３年生の「因数分解」を楽しくマスターするゲーム感覚の学習ソフトです。";
constexpr const char* HelpText2 =
    "　 「スタート」ボタンをクリックすると，  ｘ  ＋３ｘ－１８のような問題が表示されます。   "
    "そこで，（ｘ＋ａ）（ｘ＋ｂ）にあてはまるａ，ｂの値をクリックします。正解かどうかは，上のリスト"
    "に○×で表示されます。５問解いたら終わりです。";
constexpr const char* HelpText3 =
    "　 "
    "問題が表示されたら，１０→９→８・・・と点数が下がっていきます。速く正解すると得点は高いです。５"
    "問解いたあと，得点の一覧表が表示されます。Ｂｅｓｔ５に入ると，名前が登録できます。その後，「ス"
    "タート」ボタンをクリックすると再開されます。";
constexpr const char* HelpText4 =
    "  "
    "出題形式は，（ｘ＋ａ）（ｘ＋ｂ）と，すべて【（ｘ＋ａ）（ｘ－ａ），（ｘ＋ａ）（ｘ＋ａ）も】の場"
    "合があります。すべての場合も，同じように問題もａ，ｂの値も表示されます。      "
    "これは，どの場合も（ｘ＋ａ）（ｘ＋ｂ）と同様に考えればいいことに気づかせる意味もあります。";

using enum ControlKind;
using namespace colours;

// One control or control array to a row, laid out by hand as in a table.
// clang-format off
// Label7 follows Label3 so that it is drawn above it, over the "ｘ" of the example.
const ControlRow Label2 = {.name = "Label2", .caption = HelpText1, .box = {360, 120, 5550, 1095},
                           .points = 18, .bold = true, .back = Cyan, .text = Red, .wrap = true};
const ControlRow Label3 = {.name = "Label3", .caption = HelpText2,
                           .box = {360, 1320, 5535, 1455}, .points = 14.25, .back = Green,
                           .text = Black, .wrap = true};
const ControlRow Label7 = {.name = "Label7", .kind = FittedLabel, .caption = "２",
                           .box = {4920, 1320, 120, 180}, .back = Green, .text = Black};
const ControlRow Label4 = {.name = "Label4", .caption = HelpText3,
                           .box = {360, 2880, 5535, 1695}, .points = 14.25, .back = Green,
                           .text = Black, .wrap = true};
const ControlRow Label6 = {.name = "Label6", .caption = HelpText4,
                           .box = {360, 4680, 5535, 1695}, .points = 14.25, .back = Green,
                           .wrap = true};
const ControlRow Command1 = {.name = "Command1", .kind = Button, .caption = "戻る",
                             .box = {4680, 6480, 1095, 540}, .points = 12};
// clang-format on

constexpr QRgb WindowBack = Blue;
constexpr int ClientWidth = 6090;
constexpr int ClientHeight = 7035;
constexpr int StoredLeft = 3735;
constexpr int StoredTop = 1065;

}  // namespace

Form2::Form2(QWidget* mainWindow) : mainWindow_(mainWindow)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(SideWindowCaption);
    setFont(uiFont(9));
    setWindowColour(this, QColor::fromRgb(WindowBack));
    setFixedSize(px(ClientWidth), px(ClientHeight));
    add<QLabel>(this, Label2);
    auto* example = add<CaptionLabel>(this, Label3);
    // Over the "ｘ" of the example in text 2, wherever the face puts it.
    example->setExponent(add<CaptionLabel>(this, Label7),
                         static_cast<int>(QString::fromUtf8(HelpText2).indexOf(u'ｘ')));
    add<QLabel>(this, Label4);
    add<QLabel>(this, Label6);
    command1_ = add<QPushButton>(this, Command1);
    connect(command1_, &QPushButton::clicked, this, &Form2::backToMainWindow);
}

void Form2::showHelp()
{
    // Only the first showing uses the stored place; later ones keep where the player left it.
    if (!placed_) {
        placeOnPrimaryScreen(this, StoredLeft, StoredTop);
        placed_ = true;
    }
    show();
    raise();
    activateWindow();
}

void Form2::backToMainWindow()
{
    if (mainWindow_ != nullptr) {
        mainWindow_->show();
        mainWindow_->raise();
        mainWindow_->activateWindow();
    }
    hide();
}

}  // namespace qelvo
