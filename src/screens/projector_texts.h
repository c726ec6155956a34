// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What the projector view of a class says: to the room (the board and its state line) and to
// the teacher (the controls, their confirmations and what came of them).

#include <string_view>

namespace qelvo::projector_texts {

inline constexpr std::string_view PageTitle = "クラスの成績一覧";
inline constexpr std::string_view CodeLabel = "クラスのコード";
inline constexpr std::string_view JoinHint = "QRコードを読み取るか、\nこのアドレスを開いて下さい。";
inline constexpr std::string_view QrDescription = "クラスに入るためのQRコード";
inline constexpr std::string_view RankHeading = "順位";
inline constexpr std::string_view NameHeading = "名前";
inline constexpr std::string_view ScoreHeading = "得点";

// The line under the board: quiet while the stream is live.
inline constexpr std::string_view Connecting = "つないでいます…";
inline constexpr std::string_view Lost = "つながっていません。つなぎ直しています…";
inline constexpr std::string_view NoSuchClass = "このコードのクラスはありません。";
inline constexpr std::string_view ClassClosed = "このクラスは終わりました。";
inline constexpr std::string_view CodeUnreadable = "アドレスにクラスのコードがありません。";

// The teacher's controls.
inline constexpr std::string_view ClearCaption = "成績を全部消す";
inline constexpr std::string_view CloseCaption = "クラスを閉じる";
inline constexpr std::string_view RemoveCaption = "消す";
inline constexpr std::string_view ConfirmTitle = "クラス";
inline constexpr std::string_view NamelessEntry = "（名前なし）";
inline constexpr std::string_view AskToProceed = "よろしいですか？";

// What the teacher is told when a request did not do what was asked.
inline constexpr std::string_view KeyRefused = "この先生の鍵は、このクラスでは使えません。";
inline constexpr std::string_view EntryGone = "その順位の成績は、もうありません。";
inline constexpr std::string_view ListChanged = "成績一覧が変わりました。もう一度選んで下さい。";
inline constexpr std::string_view NotDone =
    "サーバーに届きませんでした。しばらくしてから、もう一度お試し下さい。";

}  // namespace qelvo::projector_texts
