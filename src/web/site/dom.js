// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Small helpers for making elements from the tables.
import { TWIPS_PER_PX } from "./page_rules.js";

export function element(tag, className, text) {
  const el = document.createElement(tag);
  if (className) el.className = className;
  if (text !== undefined) el.textContent = text;
  return el;
}

// Kept fractional: the whole page is scaled to its viewport afterwards.
export function px(twips) {
  return `${twips / TWIPS_PER_PX}px`;
}
