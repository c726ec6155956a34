// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Drives the page's class outbox for the browser tests.
import { StoredOutbox } from "../class_outbox.js";

const query = new URLSearchParams(location.search);
if (query.has("noidb")) {
  Object.defineProperty(window, "indexedDB", { value: undefined });
}

const outbox = new StoredOutbox("outbox under test");

function entry(classCode, id) {
  return { classCode, id, format: 1, score: 40, name: "さくら" };
}

window.outboxTest = {
  add: (classCode, id) => outbox.add(entry(classCode, id)),
  remove: (classCode, id) => outbox.remove(classCode, id),
  removeClass: (classCode) => outbox.removeClass(classCode),
  // "CODE/id" of each stored entry, in its order, the rest of the entry checked here.
  async ids() {
    const entries = await outbox.entries();
    for (const stored of entries) {
      const { classCode, id, ...rest } = stored;
      const expected = { ...entry(classCode, id) };
      delete expected.classCode;
      delete expected.id;
      if (JSON.stringify(rest) !== JSON.stringify(expected)) {
        throw new Error(`stored as ${JSON.stringify(stored)}`);
      }
    }
    return entries.map(({ classCode, id }) => `${classCode}/${id}`);
  },
  deleteDatabase: () =>
    new Promise((resolve, reject) => {
      const request = indexedDB.deleteDatabase("outbox under test");
      request.onsuccess = resolve;
      request.onerror = () => reject(request.error);
      request.onblocked = () => reject(new Error("blocked"));
    }),
};
document.documentElement.dataset.ready = "true";
