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
// storage switched off) it keeps the ranking in memory for this visit and says so; when
// IndexedDB works but the browser keeps it only for the session (see keptOnlyForSession) it
// says that too; a write the
// browser refuses (storage full) is reported; and a ranking that was saved once and is gone
// (the browser evicted the site's data) is reported as lost rather than shown as a fresh list.
// A full eviction also takes every marker the page could keep, so the markers here only catch
// the ranking vanishing while other site data survived, or vanishing during a visit.
//
// What the store survives: a connection the browser closes (site data cleared during the
// visit) or another tab takes away (deleting or upgrading the database) is opened again at the
// next use, making a deleted database afresh; and every step (the open, the lock, each
// transaction) has a deadline, so a browser that never answers fails the step like any other
// failure instead of leaving the page waiting.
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
const SITE_FOLDER = new URL(".", import.meta.url).pathname;
const NAMES = namesFor(SITE_FOLDER);
const DEADLINE_MS = 5000;
// Written and deleted again in one transaction to learn where the browser keeps the database.
const PROBE = "sessionProbe";
const ABORTED_WITHOUT_ERROR = "the transaction was aborted";

export class StoredRankingFile {
  #database;
  #memory = new Uint8Array(0); // the ranking when IndexedDB is unusable
  #hadRanking = false; // a non-empty ranking was seen during this visit
  #turn = Promise.resolve(); // the end of the last load or change asked

  constructor(name, deadlineMs) {
    // Only the visit's first opening takes the unnamed database's ranking over: a database
    // made again during the visit carries nothing over.
    this.#database = new ReopeningDatabase(
      (firstOpening) => openDatabase(name, deadlineMs, firstOpening),
      deadlineMs,
    );
  }

  /**
   * Opens the store; never throws. `problem` is "blocked" when only memory can be used, and
   * "newer" when a newer version of the page has upgraded the database. A database that does
   * not answer is tried again at the next use. `sessionOnly` is true when the browser keeps the
   * database only until the session ends (asked only when `probeSession`).
   */
  static async open(name = NAMES.database, { deadlineMs = DEADLINE_MS, probeSession = true } = {}) {
    const store = new StoredRankingFile(name, deadlineMs);
    store.problem = null;
    store.sessionOnly = false;
    try {
      await store.#database.connection();
      if (probeSession) store.sessionOnly = await store.#keptOnlyForSession();
    } catch (error) {
      store.problem = openProblem(error);
      store.detail = describe(error);
    }
    return store;
  }

  // Whether the database lasts only for the session: a private window or a guest session.
  //
  // WebKit keeps a private window's IndexedDB in memory, and that store cannot hold a Blob: the
  // transaction that puts one aborts with no error of its own, where a store on disk keeps it
  // (measured in WebKitGTK's MiniBrowser, with and without --private). Chromium gives no sign:
  // its incognito and guest profiles keep Blobs, navigator.storage.estimate() reports the same
  // quota (usage + 10 GiB) as a normal profile's, and persisted() is false in both; there the
  // page keeps asking for the name rather than take a lasting profile for a private one. Any
  // other failure (a full disk, a deadline) is not taken as a sign either.
  async #keptOnlyForSession() {
    try {
      await this.#database.transact(MARKERS, "readwrite", (transaction) => {
        const markers = transaction.objectStore(MARKERS);
        markers.put(new Blob([PROBE]), PROBE);
        markers.delete(PROBE);
        return () => undefined;
      });
      return false;
    } catch (error) {
      return error?.name === "AbortError" && error.message === ABORTED_WITHOUT_ERROR;
    }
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

  /**
   * {bytes, lost, whole}: lost when a ranking saved before is no longer there; whole unless the
   * stored value was something other than bytes (then read as nothing, as a damaged file).
   */
  load() {
    return this.#inTurn(() => this.#load());
  }

  async #load() {
    if (this.#inMemory()) return { bytes: this.#memory, lost: false, whole: true };
    const { bytes, whole, marked } = await this.#read();
    const lost = this.#noticeLoss(bytes, whole, marked);
    if (lost) await this.#forgetLoss();
    return { bytes, lost, whole };
  }

  /**
   * Replaces the file by merge(bytesNowStored) in one step that no other tab can split.
   * merge must be synchronous (it runs inside the transaction). Resolves {ok, bytes, lost}
   * (lost: the merge found a ranking saved before gone) or
   * {ok: false, problem: "full"|"blocked"|"failed", detail}.
   */
  update(merge) {
    return this.#inTurn(() => this.#update(merge));
  }

  async #update(merge) {
    if (this.#inMemory()) {
      this.#memory = Uint8Array.from(merge(this.#memory));
      return { ok: false, problem: "blocked", detail: this.detail, bytes: this.#memory };
    }
    const run = () => this.#readMergeWrite(merge);
    try {
      const { found, written } = navigator.locks ? await this.#underLock(run) : await run();
      const lost = this.#noticeLoss(found.bytes, found.whole, false);
      this.#hadRanking = written.length > 0;
      rememberSavedMarker();
      return { ok: true, bytes: written, lost };
    } catch (error) {
      return { ok: false, problem: classify(error), detail: describe(error) };
    }
  }

  /** Puts bytes in place of the stored file (a ranking file loaded by the player). */
  replace(bytes) {
    const copy = Uint8Array.from(bytes);
    return this.update(() => copy);
  }

  #inMemory() {
    return this.problem === "blocked";
  }

  // Whether what was read shows a ranking saved before gone; what is read now is what a later
  // read compares with.
  #noticeLoss(bytes, whole, marked) {
    const lost = whole && bytes.length === 0 && (marked || this.#hadRanking || hasSavedMarker());
    this.#hadRanking = bytes.length > 0 || !whole;
    return lost;
  }

  // Runs `job` once every load and change asked before it has ended, whatever its outcome.
  #inTurn(job) {
    const result = this.#turn.then(job);
    this.#turn = result.catch(() => {});
    return result;
  }

  // The ranking's lock, waited for no longer than the deadline.
  async #underLock(run) {
    const waited = new AbortController();
    const timer = setTimeout(() => waited.abort(timeoutError("lock")), this.#database.deadlineMs);
    return navigator.locks.request(NAMES.lock, { signal: waited.signal }, () => {
      clearTimeout(timer);
      return run();
    });
  }

  // Told once: the next load of the same empty store is a fresh start, not a new loss.
  async #forgetLoss() {
    forgetSavedMarker();
    try {
      await this.#database.transact(MARKERS, "readwrite", (transaction) => {
        transaction.objectStore(MARKERS).delete(KEY);
        return () => undefined;
      });
    } catch (error) {
      console.warn("loss marker kept:", describe(error));
    }
  }

  #read() {
    return this.#database.transact([FILES, MARKERS], "readonly", (transaction) => {
      const file = transaction.objectStore(FILES).get(KEY);
      const marker = transaction.objectStore(MARKERS).get(KEY);
      return () => ({ ...storedBytes(file.result), marked: marker.result !== undefined });
    });
  }

  #readMergeWrite(merge) {
    return this.#database.transact([FILES, MARKERS], "readwrite", (transaction, reject) => {
      const files = transaction.objectStore(FILES);
      let found = null;
      let written = null;
      files.get(KEY).onsuccess = (event) => {
        try {
          found = storedBytes(event.target.result);
          written = Uint8Array.from(merge(found.bytes));
        } catch (error) {
          transaction.abort();
          reject(error);
          return;
        }
        files.put(written.buffer, KEY);
        transaction.objectStore(MARKERS).put({ savedAt: Date.now() }, KEY);
      };
      return () => ({ found, written });
    });
  }
}

/**
 * An IndexedDB database opened at its first use and opened again at the next use once the
 * browser closed it (site data cleared) or another tab took it away (deleting or upgrading it).
 * `open(firstOpening)` resolves the connection; every transaction has the deadline.
 */
export class ReopeningDatabase {
  #open;
  #db = null; // null until opened, and again once the browser closed it
  #everOpened = false;

  constructor(open, deadlineMs) {
    this.#open = open;
    this.deadlineMs = deadlineMs;
  }

  // The open connection, opened again when the browser has closed it.
  async connection() {
    if (!this.#db) {
      const db = await this.#open(!this.#everOpened);
      this.#everOpened = true;
      const gone = () => {
        if (this.#db === db) this.#db = null;
      };
      // Another tab deletes or upgrades the database: let it, and open again at the next use.
      db.onversionchange = () => {
        db.close();
        gone();
      };
      db.onclose = gone; // the browser closed it (site data cleared)
      this.#db = db;
    }
    return this.#db;
  }

  // Runs `work(transaction, reject)` in a transaction over `stores`; resolves what work's
  // result resolves once the transaction has completed. A connection found closed is opened
  // once more; a transaction that does not end by the deadline is aborted and its connection
  // dropped, so the next use starts afresh.
  async transact(stores, mode, work) {
    let db = await this.connection();
    let transaction;
    try {
      transaction = db.transaction(stores, mode);
    } catch (error) {
      if (error?.name !== "InvalidStateError") throw error;
      this.#drop(db);
      db = await this.connection();
      transaction = db.transaction(stores, mode);
    }
    const ended = new Promise((resolve, reject) => {
      const result = work(transaction, reject);
      transaction.oncomplete = () => resolve(result());
      transaction.onerror = transaction.onabort = () =>
        reject(transaction.error ?? new DOMException(ABORTED_WITHOUT_ERROR, "AbortError"));
    });
    return withDeadline(ended, this.deadlineMs, () => {
      try {
        transaction.abort();
      } catch {
        // Already ended.
      }
      this.#drop(db);
    });
  }

  #drop(db) {
    db.close();
    if (this.#db === db) this.#db = null;
  }
}

/** `name` for the copy of the site this page is: the root's keeps the name as it is. */
export function siteScoped(name) {
  return SITE_FOLDER === "/" ? name : `${name} ${SITE_FOLDER}`;
}

function namesFor(folder) {
  if (folder === "/") return UNSCOPED;
  const named = Object.entries(UNSCOPED).map(([what, name]) => [what, `${name} ${folder}`]);
  return Object.fromEntries(named);
}

// `carryOver`: a folder's own database made now takes the unnamed database's ranking.
function openDatabase(name, deadlineMs, carryOver) {
  const opened =
    name === UNSCOPED.database || !carryOver ? requestOpen(name, createStores) : openScoped(name);
  return openedInTime(opened, deadlineMs);
}

/** The connection `opened` resolves, or a TimeoutError after `deadlineMs`. */
export function openedInTime(opened, deadlineMs) {
  let late = false;
  // An open that answers after its deadline is no longer waited for.
  opened.then(
    (db) => late && db.close(),
    () => {},
  );
  return withDeadline(opened, deadlineMs, () => {
    late = true;
  });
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

/** Opens version 1 of database `name`; `create(db, transaction)` makes one that did not exist. */
export function requestOpen(name, create) {
  return new Promise((resolve, reject) => {
    if (typeof indexedDB === "undefined") {
      reject(new Error("IndexedDB is not available"));
      return;
    }
    const request = indexedDB.open(name, 1);
    request.onupgradeneeded = () => create(request.result, request.transaction);
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
    request.onblocked = () => reject(new Error(`the database ${name} is held by another tab`));
  });
}

function createStores(db) {
  db.createObjectStore(FILES);
  db.createObjectStore(MARKERS);
}

// Settles as `promise` does, or rejects with a TimeoutError after `ms` (calling `onLate`).
function withDeadline(promise, ms, onLate) {
  let timer;
  const deadline = new Promise((resolve, reject) => {
    timer = setTimeout(() => {
      onLate();
      reject(timeoutError("storage"));
    }, ms);
  });
  return Promise.race([promise, deadline]).finally(() => clearTimeout(timer));
}

function timeoutError(what) {
  return new DOMException(`the browser's ${what} did not answer in time`, "TimeoutError");
}

// {bytes, whole}: the stored value's own bytes (a view read from its offset, not its buffer's
// start); a value that is not bytes at all is read as nothing, and not whole.
function storedBytes(stored) {
  if (stored === undefined) return { bytes: new Uint8Array(0), whole: true };
  if (stored instanceof ArrayBuffer) return { bytes: new Uint8Array(stored.slice(0)), whole: true };
  if (ArrayBuffer.isView(stored)) {
    const view = new Uint8Array(stored.buffer, stored.byteOffset, stored.byteLength);
    return { bytes: view.slice(), whole: true };
  }
  return { bytes: new Uint8Array(0), whole: false };
}

// Why the store cannot be opened: a database of a newer version, one that did not answer (tried
// again at the next use), or storage this browser does not give the page.
function openProblem(error) {
  if (error?.name === "VersionError") return "newer";
  if (error?.name === "TimeoutError") return null;
  return "blocked";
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
