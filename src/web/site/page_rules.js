// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The few rules the page still holds itself rather than reading them from the core's tables:
// kept together here, so that each can give way to the core's own value in one place.

export const TWIPS_PER_PX = 15;

// The ranking file's name on the desktop, which reads a downloaded list as it is.
export const RANKING_FILE_NAME = "86725.rnk";

// The main window is the one with a menu bar; the side windows have none.
export function isMainWindow(table) {
  return table.menus.length > 0;
}

// The page's own menu items (the ranking file moves between this browser and a desktop); they
// join the core's game menu after its list item.
export const RANKING_FILE_ITEMS = {
  menu: "m1",
  after: "m1c",
  download: { name: "rankingDownload", caption: "成績一覧をファイルに保存…" },
  upload: { name: "rankingUpload", caption: "成績一覧をファイルから読み込む…" },
};

export const RANKING_FILE_MESSAGES = {
  notRankingFile: [
    "成績一覧の読み込み",
    "成績一覧のファイルではないため、読み込みませんでした。\n保存されている成績一覧はそのままです。",
  ],
  replaceRanking: [
    "成績一覧の読み込み",
    "保存されている成績一覧を、このファイルの内容で置き換えますか？",
  ],
  rankingLoaded: ["成績一覧の読み込み", "成績一覧を読み込みました。"],
  nothingToDownload: ["成績一覧の保存", "保存された成績一覧はまだありません。"],
};
