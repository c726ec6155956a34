// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What the player is told about the browser's storage: that it keeps nothing, that it is full,
// that a list saved before has gone, and, once, how an iPad keeps the list.
import { isSafariTabOnIPad } from "./ipad.js";

const HOME_SCREEN_HINT_SHOWN = "qelvo.homeScreenHintShown";

const NOTICES = {
  blocked: [
    "成績の保存",
    "このブラウザーの設定（プライベートブラウズなど）では、成績をこの端末に保存できません。\n" +
      "成績一覧に名前を残すことはできません。",
  ],
  full: [
    "成績の保存",
    "端末の保存領域がいっぱいのため、成績を保存できませんでした。\n" +
      "ほかのデータを減らしてから、もう一度お試しください。",
  ],
  failed: ["成績の保存", "成績を保存できませんでした。"],
  lost: [
    "成績一覧",
    "前に保存した成績一覧が見つかりません。\n" +
      "しばらく使わなかったため、ブラウザーがこのページのデータを消したと思われます。",
  ],
  homeScreen: [
    "成績一覧を残すには",
    "成績一覧を残しておくには、このページを「ホーム画面に追加」して、" +
      "ホーム画面のアイコンから開いてください。\n" +
      "Safari で開いたままだと、7日間使わないうちに成績が消えることがあります。",
  ],
};

export class StorageNotices {
  #dialogs;

  constructor(dialogs) {
    this.#dialogs = dialogs;
  }

  // At the start of a visit; `store` is the opened ranking store.
  async tellAtStart(store) {
    if (store.problem === "blocked") await this.#dialogs.inform(...NOTICES.blocked);
    if (isSafariTabOnIPad() && !readFlag(HOME_SCREEN_HINT_SHOWN)) {
      await this.#dialogs.inform(...NOTICES.homeScreen);
      writeFlag(HOME_SCREEN_HINT_SHOWN);
    }
  }

  tellLost() {
    return this.#dialogs.inform(...NOTICES.lost);
  }

  // `outcome` is a refused write of the store: {problem, detail}.
  tellSaveProblem(outcome) {
    const [title, text] = NOTICES[outcome.problem] || NOTICES.failed;
    const detailed = outcome.problem === "failed" && outcome.detail;
    return this.#dialogs.inform(title, detailed ? `${text}\n（${outcome.detail}）` : text);
  }
}

function readFlag(key) {
  try {
    return localStorage.getItem(key) !== null;
  } catch {
    return false;
  }
}

function writeFlag(key) {
  try {
    localStorage.setItem(key, "1");
  } catch {
    // Told again next time; nothing is lost.
  }
}
