// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Small values kept in localStorage, each call surviving a storage that throws (private mode,
// storage switched off, quota): a value that cannot be read is absent, one that cannot be
// written is simply not kept.

export function readLocal(key) {
  try {
    return localStorage.getItem(key);
  } catch {
    return null;
  }
}

export function writeLocal(key, value) {
  try {
    localStorage.setItem(key, value);
  } catch {
    // Not kept: the page asks again next time.
  }
}

export function forgetLocal(key) {
  try {
    localStorage.removeItem(key);
  } catch {
    // Nothing to forget where localStorage is unusable.
  }
}
