// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The teacher keys this browser holds, one for each class it made or was handed, kept in
// localStorage as one JSON object {CODE: key}. A storage that throws (private mode, a full
// quota) or holds something else loses the keys for this visit but never breaks the page.
const STORAGE_KEY = "qelvo-teacher-keys";

function storedKeys() {
  try {
    const keys = JSON.parse(localStorage.getItem(STORAGE_KEY) ?? "{}");
    return keys !== null && typeof keys === "object" && !Array.isArray(keys) ? keys : {};
  } catch {
    return {};
  }
}

function storeKeys(keys) {
  try {
    localStorage.setItem(STORAGE_KEY, JSON.stringify(keys));
  } catch {
    // Kept nowhere: the teacher can still open the view from the device that made the class.
  }
}

export function rememberTeacherKey(code, key) {
  storeKeys({ ...storedKeys(), [code]: key });
}

// The key for a class's code, or null.
export function teacherKeyFor(code) {
  const keys = storedKeys();
  const key = Object.hasOwn(keys, code) ? keys[code] : null;
  return typeof key === "string" ? key : null;
}

export function forgetTeacherKey(code) {
  const keys = storedKeys();
  if (!Object.hasOwn(keys, code)) return;
  delete keys[code];
  storeKeys(keys);
}
