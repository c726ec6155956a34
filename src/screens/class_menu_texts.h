// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What the class menu asks and tells, the same words in the page and on the desktop. What the
// class-list client tells (a class that ended, a result sent later) is in class_texts.h.

#include <string_view>

namespace qelvo::class_menu_texts {

inline constexpr std::string_view CreateTitle = "クラスを作る";
inline constexpr std::string_view JoinTitle = "クラスに入る";
inline constexpr std::string_view LeaveTitle = "クラスから出る";

inline constexpr std::string_view ServerPrompt =
    "クラスのサーバーのアドレスを入れて下さい。\n（例：http://192.168.1.10:8090/）";
inline constexpr std::string_view NamePrompt = "クラスの名前を入れて下さい。\n（例：3年2組）";
inline constexpr std::string_view CodePrompt = "クラスのコード（6文字）を入れて下さい。";
inline constexpr std::string_view AddressPrompt =
    "プロジェクターに出ているアドレスを入れて下さい。\nサーバーが同じなら、コードだけでもかまいませ"
    "ん。";
// Before any server is known the address is needed: a code alone does not say where.
inline constexpr std::string_view FirstAddressPrompt =
    "プロジェクターに出ているアドレスを入れて下さい。\n（例：http://192.168.1.10:8090/"
    "?class=ABC123）";

inline constexpr std::string_view AddressUnreadable =
    "このアドレスは読めませんでした。\nもう一度確かめて下さい。";
inline constexpr std::string_view NameMissing = "クラスの名前を入れて下さい。";
inline constexpr std::string_view NameRefused =
    "この名前ではクラスを作れませんでした。\n別の名前にして下さい。";
inline constexpr std::string_view TooManyCreated =
    "クラスを作るのが続きました。\nしばらくしてから、もう一度作って下さい。";
inline constexpr std::string_view CreateFailed =
    "クラスを作れませんでした。\nサーバーにつながりません。";
// Followed by the class's name in 「」 and "から出ますか？".
inline constexpr std::string_view LeaveQuestionBefore = "クラス「";
inline constexpr std::string_view LeaveQuestionAfter = "」から出ますか？";
inline constexpr std::string_view LeaveQuestionUnnamed = "クラスから出ますか？";
// Added below the question while results of the class wait to be sent.
inline constexpr std::string_view LeaveDropsWaiting =
    "\nまだクラスに送れていない成績は、送られなくなります。";

// The ranking window's title while it shows a class's list: this, then the class's name.
inline constexpr std::string_view ClassRankingTitle = "成績一覧 － ";

}  // namespace qelvo::class_menu_texts
