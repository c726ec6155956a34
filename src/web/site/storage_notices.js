// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// When the player is told about the browser's storage: that it keeps nothing, that it keeps
// the list only until the session ends, that a list saved before has gone, that a newer version of the page keeps it, that it was damaged (once a
// visit), and, once, how an iPad keeps the list; and that the page was updated. The texts are
// the core's.
import { isSafariTabOnIPad } from "./ipad.js";

const HOME_SCREEN_HINT_SHOWN = "qelvo.homeScreenHintShown";

export class StorageNotices {
  #dialogs;
  #notices;
  #damageTold = false;

  // `notices` are the core's texts: {key: {title, text}}.
  constructor(dialogs, notices) {
    this.#dialogs = dialogs;
    this.#notices = notices;
  }

  // At the start of a visit; `store` is the opened ranking store.
  async tellAtStart(store) {
    if (store.problem === "blocked") await this.#tell("blocked");
    if (store.sessionOnly) await this.#tell("sessionOnly");
    if (store.problem === "newer") await this.#tell("newer");
    if (isSafariTabOnIPad() && !readFlag(HOME_SCREEN_HINT_SHOWN)) {
      await this.#tell("homeScreen");
      writeFlag(HOME_SCREEN_HINT_SHOWN);
    }
  }

  tellUpdated() {
    return this.#tell("updated");
  }

  tellLost() {
    return this.#tell("lost");
  }

  tellNewer() {
    return this.#tell("newer");
  }

  // The damaged list stays as it is until a save rewrites it: told once a visit.
  async tellDamaged() {
    if (this.#damageTold) return;
    this.#damageTold = true;
    await this.#tell("damaged");
  }

  #tell(key) {
    const { title, text } = this.#notices[key];
    return this.#dialogs.inform(title, text);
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
