// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The ranking file in the browser: the same bytes as the desktop's record file, kept in
// IndexedDB. Every change is a read-merge-write inside one readwrite transaction (IndexedDB runs
// overlapping readwrite transactions one after the other) and, where the browser has Web Locks,
// inside one lock as well, so two tabs saving at the same moment keep both results. Within a
// tab, loads and changes run one after the other in the order asked, so a list loaded after a
// save shows it.
//
// What the store cannot do silently: when IndexedDB is unusable (private mode in some browsers,
// storage switched off) it keeps the ranking in memory for this visit and says so; a write the
// browser refuses (storage full) is reported; and a ranking that was saved once and is gone
// (the browser evicted the site's data) is reported as lost rather than shown as a fresh list.
// A full eviction also takes every marker the page could keep, so the markers here only catch
// the ranking vanishing while other site data survived, or vanishing during a visit.
//
// Two copies of the site on one origin (under /a/ and /b/) keep apart: each names its database,
// its lock and its marker by the folder it is served from. The copy at the origin's root keeps
// the names every version has had; a copy in a folder that used the unnamed database before
// takes that database's ranking over once, when it first makes its own.

const FILES = "files"; // key "ranking" -> the record file's bytes
const MARKERS = "markers"; // key "ranking" -> {savedAt}: the ranking has been saved here
const KEY = "ranking";
const UNSCOPED = {
  database: "qelvo",
  lock: "qelvo-ranking",
  savedMarker: "qelvo.rankingSaved", // the same fact as MARKERS in localStorage, a second store
};
const NAMES = namesFor(new URL(".", import.meta.url).pathname);

export class StoredRankingFile {
  #db = null;
  #memory = new Uint8Array(0); // the ranking when IndexedDB is unusable
  #hadRanking = false; // a non-empty ranking was seen during this visit
  #turn = Promise.resolve(); // the end of the last load or change asked

  /** Opens the store; never throws. `problem` is "blocked" when only memory can be used. */
  static async open(name = NAMES.database) {
    const store = new StoredRankingFile();
    try {
      store.#db = await openDatabase(name);
      store.problem = null;
    } catch (error) {
      store.problem = "blocked";
      store.detail = describe(error);
    }
    return store;
  }

  /** Asks the browser to keep the site's data; resolves whether it will. */
  static async askToPersist() {
    try {
      if (!navigator.storage?.persist) return false;
      return (await navigator.storage.persisted()) || (await navigator.storage.persist());
    } catch {
      return false;
    }
  }

  /** {bytes, lost}: lost when a ranking saved before is no longer there. */
  load() {
    return this.#inTurn(() => this.#load());
  }

  async #load() {
    if (!this.#db) return { bytes: this.#memory, lost: false };
    const { bytes, marked } = await this.#read();
    const lost = bytes.length === 0 && (marked || this.#hadRanking || hasSavedMarker());
    this.#hadRanking = bytes.length > 0;
    if (lost) await this.#forgetLoss();
    return { bytes, lost };
  }

  /**
   * Replaces the file by merge(bytesNowStored) in one step that no other tab can split.
   * merge must be synchronous (it runs inside the transaction). Resolves {ok, bytes} or
   * {ok: false, problem: "full"|"blocked"|"failed", detail}.
   */
  update(merge) {
    return this.#inTurn(() => this.#update(merge));
  }

  async #update(merge) {
    if (!this.#db) {
      this.#memory = Uint8Array.from(merge(this.#memory));
      return { ok: false, problem: "blocked", detail: this.detail, bytes: this.#memory };
    }
    const run = () => this.#readMergeWrite(merge);
    try {
      const bytes = navigator.locks ? await navigator.locks.request(NAMES.lock, run) : await run();
      this.#hadRanking = bytes.length > 0;
      rememberSavedMarker();
      return { ok: true, bytes };
    } catch (error) {
      return { ok: false, problem: classify(error), detail: describe(error) };
    }
  }

  /** Puts bytes in place of the stored file (a ranking file loaded by the player). */
  replace(bytes) {
    const copy = Uint8Array.from(bytes);
    return this.update(() => copy);
  }

  // Runs `job` once every load and change asked before it has ended, whatever its outcome.
  #inTurn(job) {
    const result = this.#turn.then(job);
    this.#turn = result.catch(() => {});
    return result;
  }

  // Told once: the next load of the same empty store is a fresh start, not a new loss.
  async #forgetLoss() {
    forgetSavedMarker();
    await new Promise((resolve) => {
      const transaction = this.#db.transaction(MARKERS, "readwrite");
      transaction.objectStore(MARKERS).delete(KEY);
      transaction.oncomplete = transaction.onerror = transaction.onabort = resolve;
    });
  }

  #read() {
    return new Promise((resolve, reject) => {
      const transaction = this.#db.transaction([FILES, MARKERS], "readonly");
      const file = transaction.objectStore(FILES).get(KEY);
      const marker = transaction.objectStore(MARKERS).get(KEY);
      transaction.oncomplete = () =>
        resolve({
          bytes: toBytes(file.result),
          marked: marker.result !== undefined,
        });
      transaction.onerror = transaction.onabort = () => reject(transaction.error);
    });
  }

  #readMergeWrite(merge) {
    return new Promise((resolve, reject) => {
      const transaction = this.#db.transaction([FILES, MARKERS], "readwrite");
      const files = transaction.objectStore(FILES);
      let written = null;
      files.get(KEY).onsuccess = (event) => {
        try {
          written = Uint8Array.from(merge(toBytes(event.target.result)));
        } catch (error) {
          transaction.abort();
          reject(error);
          return;
        }
        files.put(written.buffer, KEY);
        transaction.objectStore(MARKERS).put({ savedAt: Date.now() }, KEY);
      };
      transaction.oncomplete = () => resolve(written);
      transaction.onerror = transaction.onabort = () => reject(transaction.error);
    });
  }
}

function namesFor(folder) {
  if (folder === "/") return UNSCOPED;
  const named = Object.entries(UNSCOPED).map(([what, name]) => [what, `${name} ${folder}`]);
  return Object.fromEntries(named);
}

async function openDatabase(name) {
  const db =
    name === UNSCOPED.database ? await requestOpen(name, createStores) : await openScoped(name);
  // Another tab of a newer version wants to upgrade: let it, this tab reloads later.
  db.onversionchange = () => db.close();
  return db;
}

// Opens the folder's own database; made the first time with the unnamed database's ranking.
async function openScoped(name) {
  const existing = await openIfExists(name);
  if (existing) return existing;
  const carried = await readUnscoped();
  return requestOpen(name, (db, transaction) => {
    createStores(db);
    if (carried.file !== undefined) transaction.objectStore(FILES).put(carried.file, KEY);
    if (carried.marker !== undefined) transaction.objectStore(MARKERS).put(carried.marker, KEY);
  });
}

async function readUnscoped() {
  const db = await openIfExists(UNSCOPED.database);
  if (!db) return {};
  try {
    return await new Promise((resolve, reject) => {
      const transaction = db.transaction([FILES, MARKERS], "readonly");
      const file = transaction.objectStore(FILES).get(KEY);
      const marker = transaction.objectStore(MARKERS).get(KEY);
      transaction.oncomplete = () => resolve({ file: file.result, marker: marker.result });
      transaction.onerror = transaction.onabort = () => reject(transaction.error);
    });
  } finally {
    db.close();
  }
}

// Resolves null for a database that does not exist, without making it.
async function openIfExists(name) {
  try {
    return await requestOpen(name, (db, transaction) => transaction.abort());
  } catch (error) {
    if (error?.name === "AbortError") return null;
    throw error;
  }
}

// `create(db, transaction)` makes a database that did not exist.
function requestOpen(name, create) {
  return new Promise((resolve, reject) => {
    if (typeof indexedDB === "undefined") {
      reject(new Error("IndexedDB is not available"));
      return;
    }
    const request = indexedDB.open(name, 1);
    request.onupgradeneeded = () => create(request.result, request.transaction);
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
    request.onblocked = () => reject(new Error("the ranking database is held by another tab"));
  });
}

function createStores(db) {
  db.createObjectStore(FILES);
  db.createObjectStore(MARKERS);
}

function toBytes(stored) {
  if (stored instanceof ArrayBuffer) return new Uint8Array(stored.slice(0));
  if (ArrayBuffer.isView(stored)) return new Uint8Array(stored.buffer.slice(0));
  return new Uint8Array(0);
}

function classify(error) {
  if (error?.name === "QuotaExceededError") return "full";
  if (["InvalidStateError", "SecurityError", "NotAllowedError"].includes(error?.name)) {
    return "blocked";
  }
  return "failed";
}

function describe(error) {
  return error ? `${error.name || "Error"}: ${error.message || error}` : "";
}

function hasSavedMarker() {
  try {
    return localStorage.getItem(NAMES.savedMarker) !== null;
  } catch {
    return false;
  }
}

function rememberSavedMarker() {
  try {
    localStorage.setItem(NAMES.savedMarker, "1");
  } catch {
    // The IndexedDB marker still holds the fact.
  }
}

function forgetSavedMarker() {
  try {
    localStorage.removeItem(NAMES.savedMarker);
  } catch {
    // Nothing to forget where localStorage is unusable.
  }
}
