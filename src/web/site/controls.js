// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Each control row's element, as the build wrote it into the page (src/web/prerender): bound to
// the controller, and its caption and spoken text set as the core's state says.
import { wireNameBox } from "./name_entry.js";

// The kinds whose caption is drawn as it stands but read from a hidden copy, which the state
// may word differently (an exponent joined to its x, blanks of the layout dropped): a name given
// to a plain element by attribute is not read by every screen reader, its text is.
const READ_FROM_COPY = new Set(["label", "fittedLabel"]);

// Binds `el`, the element of `control` in the window made from `table`, to `events`, the
// controller its events go to.
export function bindControl(table, control, el, events) {
  // A label sized to its text may grow from its sheet's height (caption_fit.js).
  el.tableHeight = el.style.height;
  if (control.kind === "button") {
    el.addEventListener("click", () => events.send("click", table.id, control.name));
  } else if (control.kind === "textBox") {
    wireNameBox(el, table.id, control.name, events);
  }
}

export function setCaption(el, control, caption) {
  const { kind } = control;
  if (kind === "line") return;
  if (kind === "textBox") {
    if (!el.composing && el.value !== caption) el.value = caption;
    return;
  }
  const target = kind === "frame" ? el.querySelector(".legend") : captionHolder(el, kind);
  const drawn = withLineBreaks(caption, control.lineStarts);
  if (target.textContent !== drawn) target.textContent = drawn;
}

// A caption broken into the lines its table gives (characters from 0), as the desktop breaks
// it; as it stands when it has none, or is not the caption they were made for.
function withLineBreaks(caption, lineStarts) {
  const characters = [...caption];
  if (!lineStarts?.length || lineStarts[lineStarts.length - 1] >= characters.length) {
    return caption;
  }
  for (const at of [...lineStarts].reverse()) characters.splice(at, 0, "\n");
  return characters.join("");
}

// Where the character at `index` of `caption` stands in the text drawn: after the breaks of
// the lines before it, in UTF-16 units.
export function drawnIndex(control, caption, index) {
  const breaks = (control.lineStarts ?? []).filter((start) => start <= index).length;
  return [...caption].slice(0, index).join("").length + breaks;
}

// What a screen reader says for the control when it is not `caption` as drawn: its hidden
// copy's text, or else its name.
export function setSpoken(el, kind, spoken, caption) {
  if (READ_FROM_COPY.has(kind)) {
    const copy = el.querySelector(".spoken");
    const text = spoken || caption;
    if (copy.textContent !== text) copy.textContent = text;
  } else if (kind !== "frame" && kind !== "line") {
    if (spoken) el.setAttribute("aria-label", spoken);
    else el.removeAttribute("aria-label");
  }
}

// The text node of the caption as drawn, or null when it is empty.
export function captionText(el, kind) {
  const node = captionHolder(el, kind).firstChild;
  return node?.nodeType === Node.TEXT_NODE ? node : null;
}

function captionHolder(el, kind) {
  return READ_FROM_COPY.has(kind) ? el.querySelector(".shown") : el;
}
