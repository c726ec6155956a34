// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The teacher keys of the classes made in this browser, kept in localStorage as one JSON object
// {CODE: teacherKey}. Every call survives a storage that throws (private mode, quota): a key
// that cannot be kept is only not remembered, and a stored value that is not such an object is
// read as no keys.

const KEYS = "qelvo-teacher-keys";

export function rememberTeacherKey(code, key) {
  const keys = readKeys();
  keys[code] = key;
  writeKeys(keys);
}

/** The key of class `code` as a string, or null. */
export function teacherKeyFor(code) {
  const keys = readKeys();
  const key = Object.hasOwn(keys, code) ? keys[code] : null;
  return typeof key === "string" ? key : null;
}

export function forgetTeacherKey(code) {
  const keys = readKeys();
  if (!Object.hasOwn(keys, code)) return;
  delete keys[code];
  writeKeys(keys);
}

function readKeys() {
  try {
    const keys = JSON.parse(localStorage.getItem(KEYS) ?? "{}");
    return keys !== null && typeof keys === "object" && !Array.isArray(keys) ? keys : {};
  } catch {
    return {};
  }
}

function writeKeys(keys) {
  try {
    localStorage.setItem(KEYS, JSON.stringify(keys));
  } catch {
    // Not kept: this browser cannot control the class later, the class itself is made.
  }
}
