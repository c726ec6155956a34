// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The ranking window's requests answered from the stored ranking file: the page moves the
// bytes, the core reads and changes them.
import { StoredRankingFile } from "./storage.js";

export class RankingRequests {
  #store;
  #core;
  #notices;
  #persistAsked = false;

  // `store` is the promise of the opened StoredRankingFile.
  constructor(store, core, notices) {
    this.#store = store;
    this.#core = core;
    this.#notices = notices;
  }

  // {bytes, read, canSave}: without usable storage there is nowhere to keep a result; a read
  // the browser refused leaves the list unread.
  async load() {
    const store = await this.#store;
    if (store.problem === "blocked")
      return { bytes: new Uint8Array(0), read: true, canSave: false };
    try {
      const { bytes, lost } = await store.load();
      if (lost) await this.#notices.tellLost();
      return { bytes, read: true, canSave: true };
    } catch (error) {
      console.warn(error);
      return { bytes: new Uint8Array(0), read: false, canSave: true };
    }
  }

  save({ format, score, name }) {
    return this.#change((stored) => this.#core.mergeResult(stored, format, score, name));
  }

  clear() {
    return this.#change((stored) => this.#core.clearRanking(stored));
  }

  // {ok}: the stored file replaced by change(stored) in one step no other tab can split. The
  // window tells a failed save itself.
  async #change(change) {
    const outcome = await (await this.#store).update(change);
    if (outcome.ok) this.#askToPersistOnce();
    else console.warn("ranking not stored:", outcome.problem, outcome.detail);
    return { ok: outcome.ok };
  }

  #askToPersistOnce() {
    if (this.#persistAsked) return;
    this.#persistAsked = true;
    StoredRankingFile.askToPersist();
  }
}
