// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The class results that wait for the server, kept in a database of their own so that a reload
// or a closed tab finds them again and nothing of theirs can stand in the way of the ranking
// file's saves. The core keeps the entries in memory and writes each change through; here they
// are only stored, one change after another in the order asked. A storage that fails loses
// only the copy: the entries of this visit are still sent from memory.
//
// Entries are {classCode, id, format, score, name}; the store's own growing keys keep the order
// they were added in.
import { ReopeningDatabase, openedInTime, requestOpen, siteScoped } from "./storage.js";

const RESULTS = "results";
const DEADLINE_MS = 5000;

export class StoredOutbox {
  #database;
  #turn = Promise.resolve();

  constructor(name = siteScoped("qelvo-class-outbox"), deadlineMs = DEADLINE_MS) {
    this.#database = new ReopeningDatabase(
      () =>
        openedInTime(
          requestOpen(name, (db) => db.createObjectStore(RESULTS, { autoIncrement: true })),
          deadlineMs,
        ),
      deadlineMs,
    );
  }

  /** The stored entries in the order added; [] when the storage cannot be read. */
  entries() {
    return this.#inTurn(async () => {
      try {
        return await this.#database.transact(RESULTS, "readonly", (transaction) => {
          const all = transaction.objectStore(RESULTS).getAll();
          return () => all.result;
        });
      } catch (error) {
        console.warn("class outbox not read:", error);
        return [];
      }
    });
  }

  add(entry) {
    const { classCode, id, format, score, name } = entry;
    return this.#change("add", (results) => results.add({ classCode, id, format, score, name }));
  }

  remove(classCode, id) {
    return this.#change("remove", (results) =>
      deleteWhere(results, (entry) => entry.classCode === classCode && entry.id === id),
    );
  }

  removeClass(classCode) {
    return this.#change("removeClass", (results) =>
      deleteWhere(results, (entry) => entry.classCode === classCode),
    );
  }

  // Resolves whether the change was stored; a failure is only logged.
  #change(what, change) {
    return this.#inTurn(async () => {
      try {
        await this.#database.transact(RESULTS, "readwrite", (transaction) => {
          change(transaction.objectStore(RESULTS));
          return () => undefined;
        });
        return true;
      } catch (error) {
        console.warn(`class outbox ${what} not stored:`, error);
        return false;
      }
    });
  }

  #inTurn(job) {
    const result = this.#turn.then(job);
    this.#turn = result.catch(() => {});
    return result;
  }
}

// The store holds a few entries at most: one pass over them is all a removal needs.
function deleteWhere(results, matches) {
  results.openCursor().onsuccess = (event) => {
    const cursor = event.target.result;
    if (!cursor) return;
    if (matches(cursor.value)) cursor.delete();
    cursor.continue();
  };
}
