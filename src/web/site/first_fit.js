// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The main window the build wrote into the page, its captions fitted to the face drawn and its
// exponents placed after their x as soon as the face has loaded, before the core: how a caption
// fits depends on the engine's own measure of the face, which the build cannot know. The window
// shows its captions from then on (style.css); the page takes it over later without moving them,
// as it fits again only a caption that changed. Nothing here is needed once the page has taken
// the window over.
import { fitCaptions } from "./caption_fit.js";
import { exponentLeft } from "./element_state.js";

const root = document.querySelector("#desktop > section.window[data-unfitted]");
if (root) {
  // Asked for by name, not through document.fonts.ready: that waits for the whole document,
  // the core's preload included, and the face may not be asked for by any layout yet.
  await document.fonts.load(`1em ${getComputedStyle(root).fontFamily}`);
  if (root.hasAttribute("data-unfitted")) fitWindow(root);
}

function fitWindow(root) {
  const elements = new Map();
  for (const el of root.querySelectorAll(".client [data-name]")) elements.set(el.dataset.name, el);
  fitCaptions({ elements }, JSON.parse(root.dataset.captionFit));
  // Every exponent measured before any moves, so the page is laid out once for all of them.
  const places = [...root.querySelectorAll(".client [data-base]")].map((exponent) => {
    const text = elements.get(exponent.dataset.base)?.querySelector(".shown")?.firstChild;
    const [start, end] = exponent.dataset.baseRange.split(" ").map(Number);
    return [
      exponent,
      text?.nodeType === Node.TEXT_NODE ? exponentLeft(text, exponent, start, end) : null,
    ];
  });
  for (const [exponent, left] of places) {
    if (left !== null) exponent.style.left = `${left}px`;
  }
  root.removeAttribute("data-unfitted");
}
