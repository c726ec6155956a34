// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Drives the page's ranking store for the browser tests. The merge here is a stand-in for the
// core's (12-byte records, the best five of format 0 in records 1-5): enough to see whether two
// saves keep both results, not the game's placement rules.
import { StoredRankingFile } from "../storage.js";

const RECORD = 12;
const FILE_BYTES = 900;
const NAME_BYTES = 10;

const query = new URLSearchParams(location.search);
if (query.has("noidb")) {
  Object.defineProperty(window, "indexedDB", { value: undefined });
}
// A stuck profile: an open that never answers.
if (query.has("stuckopen")) {
  indexedDB.open = () => ({});
}
const deadlineMs = Number(query.get("deadline")) || undefined;

function records(bytes) {
  const rows = [];
  for (let slot = 0; slot < 5; slot++) {
    const at = slot * RECORD;
    if (at + RECORD > bytes.length) break;
    const name = new TextDecoder().decode(bytes.subarray(at, at + NAME_BYTES)).trimEnd();
    const score = new DataView(bytes.buffer, bytes.byteOffset + at + NAME_BYTES, 2).getInt16(
      0,
      true,
    );
    if (name) rows.push({ name, score });
  }
  return rows;
}

function withResult(bytes, name, score) {
  const rows = [...records(bytes), { name, score }].sort((a, b) => b.score - a.score).slice(0, 5);
  const file = new Uint8Array(FILE_BYTES).fill(0x20);
  const view = new DataView(file.buffer);
  for (let r = 0; r < FILE_BYTES / RECORD; r++) view.setInt16(r * RECORD + NAME_BYTES, 0, true);
  rows.forEach((row, slot) => {
    file.set(new TextEncoder().encode(row.name.slice(0, NAME_BYTES)), slot * RECORD);
    view.setInt16(slot * RECORD + NAME_BYTES, row.score, true);
  });
  return file;
}

function busyWait(ms) {
  const until = performance.now() + ms;
  while (performance.now() < until) {
    /* keep the transaction (and the lock) held */
  }
}

let store = null;
window.storageTest = {
  async open() {
    store = await StoredRankingFile.open(undefined, { deadlineMs });
    return store.problem;
  },
  async save(name, score, holdMs = 0) {
    return store.update((bytes) => {
      busyWait(holdMs);
      return withResult(bytes, name, score);
    });
  },
  async failingSave(errorName) {
    const outcome = await store.update(() => {
      throw errorName === "TypeError" ? new TypeError("bad") : new DOMException("x", errorName);
    });
    return { ok: outcome.ok, problem: outcome.problem };
  },
  async load() {
    const { bytes, lost, whole } = await store.load();
    return { rows: records(bytes), length: bytes.length, lost, whole };
  },
  // {ok, problem} of a save, or the name of the error a load failed with.
  async outcomes() {
    const saved = await this.save("LATE", 1);
    const loaded = await this.load().then(
      () => "loaded",
      (error) => error.name,
    );
    return { ok: saved.ok, problem: saved.problem, loaded };
  },
  async wipeDatabase() {
    // What an eviction of IndexedDB alone leaves: the localStorage marker.
    // Close this page's connection first, or the deletion waits for it.
    store = null;
    await new Promise((resolve) => setTimeout(resolve, 0));
    await new Promise((resolve, reject) => {
      const request = indexedDB.deleteDatabase("qelvo");
      request.onsuccess = resolve;
      request.onerror = () => reject(request.error);
    });
  },
};
document.documentElement.dataset.ready = "true";
