// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The main window as it was drawn: the board of five result rows, the countdown, the problem,
// the answer buttons in their frame, the commands and the menus.

#include "game/quiz_game.h"
#include "screens/control_row.h"
#include "screens/window_table.h"
#include "shared/texts.h"

#include <array>

namespace qelvo::main_table {

using enum ControlKind;
using namespace colours;

inline constexpr const char* Caption = "ミルカド（Qelvo)";
inline constexpr int ClientWidth = 8955;
inline constexpr int ClientHeight = 7155;
inline constexpr int StoredLeft = 495;
inline constexpr int StoredTop = 1005;
inline constexpr double Points = 13.5;
inline constexpr std::uint32_t Back = DarkGreen;

// The texts the screen writes at once (the counters, the problem, the total, the format
// button) start empty; the game's display state holds their first captions.
// clang-format off
inline constexpr ControlRow ResultRows = {.name = "sikiyo", .box = {480, 120, 6495, 375},
                                          .points = 15.75, .bold = true, .back = Yellow,
                                          .count = QuestionsPerGame, .step = 360,
                                          .exponent = "nijyo2"};
inline constexpr ControlRow RowNumbers = {.name = "bango", .box = {120, 120, 255, 375},
                                          .points = 20.25, .bold = true, .back = Navy,
                                          .text = White, .count = QuestionsPerGame, .step = 360,
                                          .numbered = true};
inline constexpr ControlRow RowExponents = {.name = "nijyo2", .caption = "2",
                                            .box = {950, 120, 255, 255}, .points = 9.75,
                                            .bold = true, .back = Yellow, .isExponent = true,
                                            .count = QuestionsPerGame, .step = 360};
inline constexpr ControlRow Countdown = {.name = "tokuten", .box = {120, 2040, 2655, 2415},
                                         .points = 120, .bold = true, .back = DeepGreen,
                                         .text = Green, .description = "この問題の点数",
                                         .spokenAtEachChange = true};
inline constexpr ControlRow Rule = {.name = "Label1", .caption = "  x +(a+b)x+ab=(x+a)(x+b)",
                                    .box = {3000, 2040, 5775, 495}, .points = 24, .bold = true,
                                    .italic = true, .back = DarkRed, .text = Green,
                                    .spoken = "x²+(a+b)x+ab=(x+a)(x+b)", .exponentAfter = 2,
                                    .exponent = "Label2"};
inline constexpr ControlRow RuleExponent = {.name = "Label2", .caption = "2",
                                            .box = {3600, 2040, 135, 255}, .points = 12,
                                            .bold = true, .back = DarkRed, .text = Green,
                                            .isExponent = true};
inline constexpr ControlRow QuestionNumber = {.name = "monbang", .kind = FittedLabel,
                                              .box = {3000, 2640, 1215, 435}, .points = 21.75,
                                              .bold = true, .back = Red, .text = Blue};
inline constexpr ControlRow Problem = {.name = "mondai", .box = {4560, 2640, 4215, 615},
                                       .points = 27.75, .bold = true, .back = Blue, .text = White,
                                       .exponent = "nijyo"};
inline constexpr ControlRow ProblemExponent = {.name = "nijyo", .kind = FittedLabel, .caption = "2",
                                               .box = {5160, 2640, 180, 285}, .points = 14.25,
                                               .bold = true, .back = Blue, .text = White,
                                               .isExponent = true};
// A control array of one element, hence its index.
inline constexpr ControlRow AnswerFrame = {.name = "Frame1_0", .kind = Frame,
                                           .caption = "ａ，ｂの値は？",
                                           .box = {3000, 3360, 5775, 3615}, .points = 20.25,
                                           .bold = true, .back = Orange, .text = DarkBlue};
inline constexpr ControlRow StartButton = {.name = "Command1", .kind = Button,
                                           .caption = "スタート", .box = {120, 4560, 1935, 735},
                                           .points = 21.75, .bold = true};
inline constexpr ControlRow TotalButton = {.name = "tokutenyo", .kind = Button,
                                           .box = {120, 5640, 2655, 1335}, .points = 48,
                                           .description = "得点"};
inline constexpr ControlRow FormatButton = {.name = "Command3", .kind = Button,
                                            .box = {7080, 1440, 1815, 495}, .points = 12};
inline constexpr ControlRow HelpButton = {.name = "helpyo", .kind = Button, .caption = "説明",
                                          .box = {7920, 840, 975, 495}};
inline constexpr ControlRow QuitButton = {.name = "Command5", .kind = Button, .caption = "終了",
                                          .box = {7560, 120, 1335, 615}, .points = 18,
                                          .bold = true};
// The frame's large bold face does not fit a 25-pixel button, so they carry the window's.
inline constexpr ControlRow AnswerButtons = {.name = "kotae", .kind = Button,
                                             .box = {360, 600, 1095, 375}, .points = Points,
                                             .count = AnswerSlotCount,
                                             .arrangement = Arrangement::AnswerGrid,
                                             .container = "Frame1_0"};
// clang-format on

inline constexpr std::array<const ControlRow*, 16> Controls = {
    &ResultRows,     &RowNumbers, &RowExponents,    &Countdown,    &Rule,        &RuleExponent,
    &QuestionNumber, &Problem,    &ProblemExponent, &AnswerFrame,  &StartButton, &TotalButton,
    &FormatButton,   &HelpButton, &QuitButton,      &AnswerButtons};

// The format items show a check mark, not the bullet of an exclusive group. The keys are the
// desktop's usual ones for a new game, a list, help and quitting. The page's are Alt and a
// letter, which Chrome on ChromeOS and Windows and Safari on an iPad leave to a page (Chrome
// keeps Alt+D, E and F, and ChromeOS Alt with a digit, for themselves), which never types into
// the name box, and which no letter of the Apple layouts' Option makes a dead key (E, I, N, U).
// clang-format off
inline constexpr MenuItemRow StartItem = {.name = "m1a", .caption = "スタート",
                                          .shortcut = "Ctrl+N", .pageShortcut = "Alt+S"};
inline constexpr MenuItemRow ListItem = {.name = "m1c", .caption = "一覧", .shortcut = "Ctrl+L",
                                         .pageShortcut = "Alt+L"};
inline constexpr MenuItemRow QuitItem = {.name = "m1d", .caption = "終了", .shortcut = "Ctrl+Q",
                                         .pageShortcut = "Alt+Q"};
// clang-format on
// The ranking file carried between where the list is kept and the player's own files, so that
// a list moves between a browser and a desktop.
inline constexpr MenuItemRow DownloadItem = {
    .name = "rankingDownload", .caption = "成績一覧をファイルに保存…", .exchangesFiles = true};
inline constexpr MenuItemRow UploadItem = {
    .name = "rankingUpload", .caption = "成績一覧をファイルから読み込む…", .exchangesFiles = true};
inline constexpr std::array<MenuItemRow, 8> GameItems = {{
    StartItem,
    {.name = "s1", .separator = true},
    ListItem,
    {.name = "sRankingFile", .separator = true, .exchangesFiles = true},
    DownloadItem,
    UploadItem,
    {.name = "s2", .separator = true},
    QuitItem,
}};
// Element i picks question format i.
inline constexpr std::array<MenuItemRow, UsedFormatCount> FormatItems = {{
    {.name = "en_0", .caption = FormatNames[0].data(), .checkable = true},
    {.name = "en_1", .caption = FormatNames[1].data(), .checkable = true},
}};
inline constexpr MenuItemRow HelpItem = {
    .name = "m5c", .caption = "説明", .shortcut = "F1", .pageShortcut = "Alt+H"};
inline constexpr std::array<MenuItemRow, 1> HelpItems = {HelpItem};
// A class shares one ranking between its devices through a class server. No keys: a class is
// joined or left once a lesson, and every key is one more that a browser or a layout may want.
inline constexpr MenuItemRow CreateClassItem = {.name = "classCreate", .caption = "クラスを作る…"};
inline constexpr MenuItemRow JoinClassItem = {.name = "classJoin", .caption = "クラスに入る…"};
inline constexpr MenuItemRow LeaveClassItem = {.name = "classLeave", .caption = "クラスから出る"};
inline constexpr std::array<MenuItemRow, 4> ClassItems = {{
    CreateClassItem,
    JoinClassItem,
    {.name = "sClass", .separator = true},
    LeaveClassItem,
}};
inline constexpr std::array<MenuRow, 4> Menus = {{
    {.name = "m1", .caption = "ゲーム", .items = GameItems},
    {.name = "m4", .caption = "出題形式", .items = FormatItems},
    {.name = "mClass", .caption = "クラス", .items = ClassItems, .needsClassServer = true},
    {.name = "m5", .caption = "ヘルプ", .items = HelpItems},
}};

// The answers follow the start button, so a player reaches them before the other commands.
inline constexpr std::array<const ControlRow*, 6> TabOrder = {
    &StartButton, &AnswerButtons, &TotalButton, &FormatButton, &HelpButton, &QuitButton};

}  // namespace qelvo::main_table
