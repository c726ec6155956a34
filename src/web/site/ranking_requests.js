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

  // {bytes, read, canSave}: without usable storage, or with storage the browser empties at the
  // end of the session, there is nowhere to keep a result; a read the browser refused leaves
  // the list unread.
  async load() {
    const store = await this.#store;
    if (store.problem === "blocked")
      return { bytes: new Uint8Array(0), read: true, canSave: false };
    try {
      const { bytes, lost, whole } = await store.load();
      if (lost) await this.#notices.tellLost();
      if (!whole || (bytes.length > 0 && !this.#core.isWholeFileImage(bytes))) {
        await this.#notices.tellDamaged();
      }
      return { bytes, read: true, canSave: !store.sessionOnly };
    } catch (error) {
      console.warn(error);
      if (error?.name === "VersionError") await this.#notices.tellNewer();
      return { bytes: new Uint8Array(0), read: false, canSave: true };
    }
  }

  // `waiting` holds the results no save has stored yet; they are placed first.
  save({ format, score, name, waiting }) {
    return this.#change((stored) => this.#core.mergeResult(stored, format, score, name, waiting));
  }

  clear() {
    return this.#change((stored) => this.#core.clearRanking(stored));
  }

  // {ok} or {ok: false, problem, detail}: the stored file replaced by change(stored) in one
  // step no other tab can split. The window tells a failed change itself.
  async #change(change) {
    const outcome = await (await this.#store).update(change);
    if (outcome.ok) {
      this.#askToPersistOnce();
      if (outcome.lost) await this.#notices.tellLost();
      return { ok: true };
    }
    console.warn("ranking not stored:", outcome.problem, outcome.detail);
    return { ok: false, problem: outcome.problem, detail: outcome.detail };
  }

  #askToPersistOnce() {
    if (this.#persistAsked) return;
    this.#persistAsked = true;
    StoredRankingFile.askToPersist();
  }
}
