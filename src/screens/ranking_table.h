// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The ranking window as it was drawn: the best five of a format, the personal best three, this
// game's score, and the name entry.

#include "ranking/rank_table.h"
#include "screens/control_row.h"
#include "shared/run_values.h"

#include <array>

namespace qelvo::ranking_table {

using enum ControlKind;
using namespace colours;

// Describes the window as constant rows, which RankingScreen turns into elements and fills on each
// state() call, starting from the drawn state and replacing only what depends on the list, the
// game or the typed name. The screen recognises a row by its address and a click or typed text by
// the row's name, so a copied ControlRow would keep its drawn caption. Being inline, each row has
// one address across the program. Texts that are never replaced, such as the titles, appear
// exactly as given here.
inline constexpr const char* Caption = "ミルカド(Qelvo)";
// Lengths here run at 15 units to the pixel, so 4080 is 272 pixels. The rightmost boxes end at
// 3240 + 732 = 3972, inside this width.
inline constexpr int ClientWidth = 4080;
// 6270 / 15 = 418 pixels. The name box is the lowest control and ends at 5760 + 405 = 6165.
inline constexpr int ClientHeight = 6270;
inline constexpr int StoredLeft = 195;
inline constexpr int StoredTop = 1470;
inline constexpr double Points = 9;
// Shared by the labels without a colour of their own, so a change here recolours them together.
inline constexpr std::uint32_t Back = PaleGreen;
// Rows of a list lie 30 pixels apart.
inline constexpr int RowStep = 450;

// The rows below the first of each list were made as copies of it at every load.
// clang-format off
inline constexpr ControlRow ListTitle = {.name = "Label1", .kind = FittedLabel,
                                         .caption = "成績一覧", .box = {120, 120, 1695, 405},
                                         .points = 20.25, .bold = true, .back = DarkGreen,
                                         .text = Red};
// Enabled follows the loaded list's canClear, and a click counts only once the list is shown and
// no message or save is under way.
inline constexpr ControlRow ClearButton = {.name = "Command2", .kind = Button, .caption = "初期化",
                                           .box = {3240, 120, 732, 372}};
inline constexpr ControlRow FormatTitle = {.name = "Label4", .kind = FittedLabel,
                                           .caption = "式の形", .box = {600, 600, 855, 285},
                                           .points = 14.25, .back = Back, .text = DarkBlue};
// The drawn caption is replaced by the name of the viewed format.
inline constexpr ControlRow FormatName = {.name = "enz0", .caption = "法",
                                          .box = {1560, 600, 1695, 255}, .points = 13.5,
                                          .back = Back, .align = Align::Centre};
// Tops run 1200, 1650, 2100, 2550, 3000, so the fifth row ends at 3372, above the divider at 3600.
// Names and Scores use the same top, count and step to stay level with it.
inline constexpr ControlRow Ranks = {.name = "jyun", .caption = "１", .box = {240, 1200, 372, 372},
                                     .points = 15.75, .bold = true, .back = Back,
                                     .align = Align::Centre, .count = BestFiveSize, .step = RowStep,
                                     .interleaved = true};
// Each row reads the table at the format's first slot plus its index, and stays an empty entry for
// a format with no slot. The placed row shows the name being typed instead.
inline constexpr ControlRow Names = {.name = "namae", .caption = "名前",
                                     .box = {960, 1200, 1935, 375}, .points = 13.5, .back = Back,
                                     .count = BestFiveSize, .step = RowStep, .interleaved = true};
inline constexpr ControlRow Scores = {.name = "jikan", .caption = " 0",
                                      .box = {3120, 1200, 615, 375}, .points = 15.75, .bold = true,
                                      .back = Back, .align = Align::Right, .count = BestFiveSize,
                                      .step = RowStep, .interleaved = true};
// A line gives no height, only left, top and width.
inline constexpr ControlRow ListDividerUpper = {.name = "Line2", .kind = Line,
                                                .box = {120, 3600, 3840}};
inline constexpr ControlRow ListDividerLower = {.name = "Line1", .kind = Line,
                                                .box = {120, 3720, 3840}};
inline constexpr ControlRow PersonalBestTitle = {.name = "Label3", .kind = FittedLabel,
                                                 .caption = "あなたの記録",
                                                 .box = {120, 3840, 1920, 315}, .points = 15.75,
                                                 .bold = true, .back = Cyan, .text = Blue};
// Index 0 keeps this drawn caption, so editing it changes what the player sees; later places are
// numbered from their index.
inline constexpr ControlRow PersonalPlaces = {.name = "jyun1", .caption = "1",
                                              .box = {2400, 3840, 375, 375}, .points = 15.75,
                                              .bold = true, .back = Back, .align = Align::Centre,
                                              .count = PersonalBestPlaces, .step = RowStep,
                                              .interleaved = true};
// The index goes straight into the format's PersonalBest places, so the count must not exceed
// them. A format outside the personal best range shows 0.
inline constexpr ControlRow PersonalScores = {.name = "jikan1", .caption = " 0",
                                              .box = {3120, 3840, 615, 375}, .points = 15.75,
                                              .bold = true, .back = Back, .align = Align::Right,
                                              .count = PersonalBestPlaces, .step = RowStep,
                                              .interleaved = true};
inline constexpr ControlRow ThisGameTitle = {.name = "Label2", .caption = "今回の記録",
                                             .box = {240, 4440, 972, 252}, .back = Back,
                                             .text = Red};
// Shows 0 when the list is only viewed, whatever score the view carries.
inline constexpr ControlRow ThisGameScore = {.name = "jikan9", .caption = "0",
                                             .box = {480, 4800, 855, 375}, .points = 15.75,
                                             .bold = true, .back = Back, .align = Align::Right};
inline constexpr ControlRow EntryDivider = {.name = "Line3", .kind = Line,
                                            .box = {120, 5280, 3840}};
// This caption is always replaced, and the line is hidden when there is nothing to say. Its box
// fits one line, hence the cut of the load failure text to its first line.
inline constexpr ControlRow PromptLine = {.name = "Label6",
                                          .caption = "　１番です。名前を入力して下さい。",
                                          .box = {120, 5400, 3852, 372}, .points = 12, .back = Back,
                                          .text = DarkCyan};
// The prompt above it changes with the rank, so it is not the box's name.
inline constexpr ControlRow NameEntry = {.name = "Text1", .kind = TextBox,
                                         .box = {1320, 5760, 1815, 405}, .points = 13.5,
                                         .back = LightBlue, .spoken = "名前"};
// Takes the focus when no name is asked for.
inline constexpr ControlRow BackButton = {.name = "Command1", .kind = Button, .caption = "戻る",
                                          .box = {3240, 5760, 732, 372}, .points = 10.5};
// clang-format on

// In the order a screen reader goes through them, row by row, which is also the order of
// drawing: nothing overlaps. The clear button is made last so that the keys reach it last.
inline constexpr std::array<const ControlRow*, 18> Controls = {&ListTitle,
                                                               &FormatTitle,
                                                               &FormatName,
                                                               &Ranks,
                                                               &Names,
                                                               &Scores,
                                                               &ListDividerUpper,
                                                               &ListDividerLower,
                                                               &PersonalBestTitle,
                                                               &PersonalPlaces,
                                                               &PersonalScores,
                                                               &ThisGameTitle,
                                                               &ThisGameScore,
                                                               &EntryDivider,
                                                               &PromptLine,
                                                               &NameEntry,
                                                               &BackButton,
                                                               &ClearButton};

// The name box comes first, matching the initial focus when a name is asked for.
inline constexpr std::array<const ControlRow*, 3> TabOrder = {&NameEntry, &BackButton,
                                                              &ClearButton};

}  // namespace qelvo::ranking_table
