// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The help window as it was drawn: four fixed texts and a back button.

#include "screens/control_row.h"

#include <array>

namespace qelvo::help_table {

using enum ControlKind;
using namespace colours;

inline constexpr const char* Caption = "ミルカド(Qelvo)";
inline constexpr int ClientWidth = 6090;
inline constexpr int ClientHeight = 7035;
inline constexpr int StoredLeft = 3735;
inline constexpr int StoredTop = 1065;
inline constexpr double Points = 9;
inline constexpr std::uint32_t Back = Blue;

// Each of the first three texts opens with an ideographic space and a blank, the fourth with two
// blanks; the blanks inside HowToPlayText leave room for the exponent label over its "ｘ".
inline constexpr const char* IntroductionText =
    "　 中学校３年生の「因数分解」を楽しくマスターするゲーム感覚の学習ソフトです。";
inline constexpr const char* HowToPlayText =
    "　 「スタート」ボタンをクリックすると，  ｘ  ＋３ｘ－１８のような問題が表示されます。   "
    "そこで，（ｘ＋ａ）（ｘ＋ｂ）にあてはまるａ，ｂの値をクリックします。正解かどうかは，上のリスト"
    "に○×で表示されます。５問解いたら終わりです。";
inline constexpr const char* ScoringText =
    "　 "
    "問題が表示されたら，１０→９→８・・・と点数が下がっていきます。速く正解すると得点は高いです。５"
    "問解いたあと，得点の一覧表が表示されます。Ｂｅｓｔ５に入ると，名前が登録できます。その後，「ス"
    "タート」ボタンをクリックすると再開されます。";
inline constexpr const char* FormatsText =
    "  "
    "出題形式は，（ｘ＋ａ）（ｘ＋ｂ）と，すべて【（ｘ＋ａ）（ｘ－ａ），（ｘ＋ａ）（ｘ＋ａ）も】の場"
    "合があります。すべての場合も，同じように問題もａ，ｂの値も表示されます。      "
    "これは，どの場合も（ｘ＋ａ）（ｘ＋ｂ）と同様に考えればいいことに気づかせる意味もあります。";
// The "ｘ" of the example in HowToPlayText, after the ideographic space, the blank, 18 characters
// and two blanks.
inline constexpr int HowToPlayExampleX = 22;

// Where the desktop breaks each paragraph's lines (characters from 0, the blanks included).
inline constexpr std::array<int, 2> IntroductionLines = {17, 34};
inline constexpr std::array<int, 4> HowToPlayLines = {28, 52, 78, 100};
inline constexpr std::array<int, 5> ScoringLines = {24, 45, 66, 89, 113};
inline constexpr std::array<int, 5> FormatsLines = {27, 54, 77, 103, 126};

// clang-format off
inline constexpr ControlRow Introduction = {.name = "Label2", .caption = IntroductionText,
                                            .box = {360, 120, 5550, 1095}, .points = 18,
                                            .bold = true, .back = Cyan, .text = Red, .wrap = true,
                                            .lineStarts = IntroductionLines};
inline constexpr ControlRow HowToPlay = {.name = "Label3", .caption = HowToPlayText,
                                         .box = {360, 1320, 5535, 1455}, .points = 14.25,
                                         .back = Green, .text = Black, .wrap = true,
                                         .exponentAfter = HowToPlayExampleX, .exponent = "Label7",
                                         .lineStarts = HowToPlayLines};
// Follows HowToPlay so that it is drawn above it, over the "ｘ" of the example.
inline constexpr ControlRow ExampleExponent = {.name = "Label7", .kind = FittedLabel,
                                               .caption = "２", .box = {4920, 1320, 120, 180},
                                               .back = Green, .text = Black};
inline constexpr ControlRow Scoring = {.name = "Label4", .caption = ScoringText,
                                       .box = {360, 2880, 5535, 1695}, .points = 14.25,
                                       .back = Green, .text = Black, .wrap = true,
                                       .lineStarts = ScoringLines};
inline constexpr ControlRow Formats = {.name = "Label6", .caption = FormatsText,
                                       .box = {360, 4680, 5535, 1695}, .points = 14.25,
                                       .back = Green, .wrap = true, .lineStarts = FormatsLines};
inline constexpr ControlRow BackButton = {.name = "Command1", .kind = Button, .caption = "戻る",
                                          .box = {4680, 6480, 1095, 540}, .points = 12};
// clang-format on

inline constexpr std::array<const ControlRow*, 6> Controls = {
    &Introduction, &HowToPlay, &ExampleExponent, &Scoring, &Formats, &BackButton};

}  // namespace qelvo::help_table
