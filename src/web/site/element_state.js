// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The core's state of a window copied onto its elements: captions, shown and enabled, check
// marks, spoken texts, the focus, each caption fitted to its box, each exponent's place after
// its x, and the news a screen reader is told.
import { fitCaptions } from "./caption_fit.js";
import { captionText, drawnIndex, setCaption, setSpoken } from "./controls.js";

export function applyState(win, state) {
  // When the focus is in this window, a target already shown takes it before anything is
  // hidden, so a focused button this state hides never drops it to the page's body. Otherwise
  // it waits until the state is on: a focus forces a layout, and one is enough.
  let focusTarget = movedFocusTarget(win, state);
  if (focusTarget && win.root.contains(document.activeElement) && takeFocus(win, focusTarget)) {
    focusTarget = null;
  }
  for (const s of state.elements) {
    const el = win.elements.get(s.name);
    if (el) applyElement(win, el, s);
  }
  // The title bar names whose list a window shows when the core says so.
  if (win.title) win.title.textContent = state.windowTitle || win.tableCaption;
  fitCaptions(win, win.captionFit);
  placeExponents(win, state);
  announce(win, state);
  if (focusTarget && !takeFocus(win, focusTarget)) return;
  win.appliedFocus = state.focus;
  win.appliedFocusMoves = state.focusMoves;
}

// The focus moves when the core moves it (another element, or the same one again), not at every
// refresh: the player may have moved it since. A move that cannot land now, its window under a
// modal one or the player in another window, lands at a later refresh.
function movedFocusTarget(win, state) {
  if (!state.focus) return null;
  if (state.focus === win.appliedFocus && state.focusMoves === win.appliedFocusMoves) return null;
  return win.elements.get(state.focus) ?? null;
}

function takeFocus(win, el) {
  const current = document.activeElement?.closest(".window");
  if (current && current !== win.root) return false;
  if (document.activeElement !== el && !el.hidden) el.focus({ preventScroll: true });
  return document.activeElement === el;
}

function applyElement(win, el, s) {
  const control = win.controls.get(s.name);
  // A menu item keeps the caption of its table row; its state is its check mark.
  if (control) setCaption(el, control, s.caption);
  el.hidden = !s.shown;
  if ("disabled" in el) el.disabled = !s.enabled;
  else el.toggleAttribute("aria-disabled", !s.enabled);
  el.classList.toggle("underlined", Boolean(s.underline));
  if (el.getAttribute("role") === "menuitemcheckbox") {
    el.setAttribute("aria-checked", String(Boolean(s.checked)));
  }
  if (control) setSpoken(el, control.kind, s.spoken || control.accessibleName, s.caption);
  setOrRemove(el, "aria-description", s.description);
}

// The core's news of the game, said once for each count, into the window's live region. The
// text is written afresh even when its words repeat, so that it is said again.
function announce(win, state) {
  if (!win.announcer || state.announcements === win.appliedAnnouncements) return;
  win.appliedAnnouncements = state.announcements;
  win.announcer.replaceChildren(document.createTextNode(state.announcement));
}

function setOrRemove(el, attribute, value) {
  if (value) el.setAttribute(attribute, value);
  else el.removeAttribute(attribute);
}

// Every exponent measured before any moves: the page is laid out once for all of them.
function placeExponents(win, state) {
  const exponents = state.elements.flatMap((s) => {
    const control = win.controls.get(s.name);
    if (!control?.exponent || !s.shown || s.exponentAfter < 0) return [];
    const exponent = win.elements.get(control.exponent);
    const text = captionText(win.elements.get(s.name), control.kind);
    const start = drawnIndex(control, s.caption, s.exponentAfter);
    const end = start + ([...s.caption][s.exponentAfter] || "").length;
    const left = exponentLeft(text, exponent, start, end);
    return left === null ? [] : [[exponent, left]];
  });
  for (const [exponent, left] of exponents) exponent.style.left = `${left}px`;
}

// The exponent's left edge goes right after the drawn base character (an "x" of the caption,
// from `start` to `end` of its drawn `text`), measured in the face the page draws: the table's
// left was made for another face. Null when there is nothing to measure.
export function exponentLeft(text, exponent, start, end) {
  if (!exponent || !text) return null;
  if (end > text.length || end === start) return null;
  const range = document.createRange();
  range.setStart(text, start);
  range.setEnd(text, end);
  const container = exponent.offsetParent;
  if (!container) return null;
  const box = container.getBoundingClientRect();
  const scale = box.width / container.offsetWidth;
  return (range.getBoundingClientRect().right - box.left) / scale - container.clientLeft;
}
