// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Small helpers for making elements.

export function element(tag, className, text) {
  const el = document.createElement(tag);
  if (className) el.className = className;
  if (text !== undefined) el.textContent = text;
  return el;
}

// A length of a table, which gives its own `twipsPerPixel`. Kept fractional: the whole page is
// scaled to its viewport afterwards.
export function px(twips, twipsPerPixel) {
  return `${twips / twipsPerPixel}px`;
}
