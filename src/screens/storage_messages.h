// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What the player is told about the ranking file carried to and from their own files, and about
// a storage that keeps the list out of their reach (the browser's): one table, each text with a
// key a front end asks for it by. The main screen shows the file's; the page shows the storage's
// own at the moments only it sees (at the start of a visit, on a list found gone), and that it
// runs a new version of itself.

#include <array>
#include <string>
#include <string_view>

namespace qelvo {

struct NamedMessage {
    const char* key = "";
    const char* title = "";
    const char* text = "";  // lines broken by a line feed
};

namespace storage_messages {

inline constexpr NamedMessage NotRankingFile = {
    "notRankingFile", "成績一覧の読み込み",
    "成績一覧のファイルではないため、読み込みませんでした。\n"
    "保存されている成績一覧はそのままです。"};
inline constexpr NamedMessage ReplaceRanking = {
    "replaceRanking", "成績一覧の読み込み",
    "保存されている成績一覧を、このファイルの内容で置き換えますか？"};
inline constexpr NamedMessage RankingLoaded = {"rankingLoaded", "成績一覧の読み込み",
                                               "成績一覧を読み込みました。"};
inline constexpr NamedMessage NothingToDownload = {"nothingToDownload", "成績一覧の保存",
                                                   "保存された成績一覧はまだありません。"};
inline constexpr NamedMessage Blocked = {
    "blocked", "成績の保存",
    "このブラウザーの設定（プライベートブラウズなど）では、成績をこの端末に保存できません。\n"
    "成績一覧に名前を残すことはできません。"};
inline constexpr NamedMessage SessionOnly = {
    "sessionOnly", "成績の保存",
    "このブラウザーの設定（プライベートブラウズなど）では、ページを閉じると成績が消えます。\n"
    "成績一覧に名前を残すことはできません。"};
inline constexpr NamedMessage Full = {
    "full", "成績の保存",
    "端末の保存領域がいっぱいのため、成績を保存できませんでした。\n"
    "ほかのデータを減らしてから、もう一度お試しください。"};
inline constexpr NamedMessage Failed = {"failed", "成績の保存", "成績を保存できませんでした。"};
inline constexpr NamedMessage Lost = {
    "lost", "成績一覧",
    "前に保存した成績一覧が見つかりません。\n"
    "しばらく使わなかったため、ブラウザーがこのページのデータを消したと思われます。"};
inline constexpr NamedMessage HomeScreen = {
    "homeScreen", "成績一覧を残すには",
    "成績一覧を残しておくには、このページを「ホーム画面に追加」して、"
    "ホーム画面のアイコンから開いてください。\n"
    "Safari で開いたままだと、7日間使わないうちに成績が消えることがあります。"};
inline constexpr NamedMessage Newer = {
    "newer", "成績一覧",
    "成績一覧が、このページの新しい版で保存されているため、読み込めません。\n"
    "ページを再読み込みしてください。"};
inline constexpr NamedMessage Damaged = {
    "damaged", "成績一覧",
    "保存されていた成績一覧が壊れていました。\n読み取れたところまでを成績一覧として使います。"};
inline constexpr NamedMessage DownloadFailed = {"downloadFailed", "成績一覧の保存",
                                                "保存されている成績一覧を読み込めませんでした。\n"
                                                "しばらくしてから、もう一度お試しください。"};
inline constexpr NamedMessage ClearFailed = {"clearFailed", "成績一覧",
                                             "成績一覧を消去できませんでした。"};
inline constexpr NamedMessage ClearFull = {
    "clearFull", "成績一覧",
    "端末の保存領域がいっぱいのため、成績一覧を消去できませんでした。\n"
    "ほかのデータを減らしてから、もう一度お試しください。"};

inline constexpr NamedMessage Updated = {"updated", "ミルカド",
                                         "ミルカドを新しい版に更新しました。"};

// The ones only the page knows when to show.
inline constexpr std::array<const NamedMessage*, 7> PageNotices = {
    &Blocked, &SessionOnly, &Lost, &HomeScreen, &Newer, &Damaged, &Updated};

// The failure's text with what the storage said of it on a line of its own; without a detail,
// the text alone.
inline std::string failedText(std::string_view detail, const NamedMessage& failure = Failed)
{
    std::string text = failure.text;
    if (!detail.empty()) {
        text.append("\n（").append(detail).append("）");
    }
    return text;
}

}  // namespace storage_messages
}  // namespace qelvo
