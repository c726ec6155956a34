// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// One element for each control row of a window's table, placed and styled by the row alone.
import { element, px } from "./dom.js";
import { wireNameBox } from "./name_entry.js";

const CONTROL_TAGS = {
  label: "div",
  fittedLabel: "div",
  button: "button",
  frame: "div",
  line: "div",
  textBox: "input",
};

const TEXT_ALIGN = { left: "left", centre: "center", right: "right" };

// The kinds whose caption is drawn as it stands but read from a hidden copy, which the state
// may word differently (an exponent joined to its x, blanks of the layout dropped): a name given
// to a plain element by attribute is not read by every screen reader, its text is.
const READ_FROM_COPY = new Set(["label", "fittedLabel"]);

// A control of the window made from `table`; `events` is the controller its events go to.
export function createControl(table, control, events) {
  const el = element(CONTROL_TAGS[control.kind], `control ${control.kind}`);
  if (READ_FROM_COPY.has(control.kind)) {
    const shown = element("span", "shown");
    shown.setAttribute("aria-hidden", "true");
    el.append(shown, element("span", "spoken"));
  }
  el.dataset.name = control.name;
  placeBox(el, control.box, table.twipsPerPixel);
  // A label sized to its text may grow from it (caption_fit.js).
  el.tableHeight = el.style.height;
  applyFont(el, control.font);
  // An exponent leaves its background unpainted: it sits on the text it belongs to and must not
  // hide the sign next to its x where the page's face draws blanks narrower than the layout's.
  if (control.back && !control.raised) el.style.background = control.back;
  if (control.text) el.style.color = control.text;
  // A button's caption is centred whatever its row says, as on the desktop.
  if (control.kind !== "button") el.style.textAlign = TEXT_ALIGN[control.align] || "left";
  el.classList.toggle("wrap", Boolean(control.wrap));
  el.classList.toggle("lined", control.lineStarts?.length > 0);
  el.classList.toggle("raised", Boolean(control.raised));
  if (control.description) el.setAttribute("aria-description", control.description);
  // Read as each step comes, without interrupting: the countdown.
  if (control.spokenAtEachChange) {
    el.setAttribute("role", "timer");
    el.setAttribute("aria-live", "polite");
    el.setAttribute("aria-atomic", "true");
  }
  wireByKind(el, table.id, control, events);
  setCaption(el, control, control.caption);
  setSpoken(el, control.kind, control.accessibleName, control.caption);
  return el;
}

function wireByKind(el, windowId, control, events) {
  if (control.kind === "button") {
    el.type = "button";
    el.addEventListener("click", () => events.send("click", windowId, control.name));
  } else if (control.kind === "textBox") {
    wireNameBox(el, windowId, control.name, events);
  } else if (control.kind === "frame") {
    el.setAttribute("role", "group");
    const legend = element("span", "legend");
    legend.id = `${windowId}-${control.name}-legend`;
    el.setAttribute("aria-labelledby", legend.id);
    el.append(legend);
  } else if (control.kind === "line") {
    el.setAttribute("aria-hidden", "true");
  }
}

function placeBox(el, box, twipsPerPixel) {
  el.style.left = px(box.left, twipsPerPixel);
  el.style.top = px(box.top, twipsPerPixel);
  el.style.width = px(box.width, twipsPerPixel);
  el.style.height = px(box.height, twipsPerPixel);
}

export function applyFont(el, font) {
  if (!font) return;
  el.style.fontSize = `${font.points}pt`;
  // The face has no bold: the browser's own emboldening serves, but for a large caption, whose
  // bold is a stroke as on the desktop.
  const stroked = font.bold && font.boldStroke > 0;
  el.style.fontWeight = font.bold && !stroked ? "bold" : "normal";
  if (stroked) el.style.webkitTextStroke = `${font.boldStroke}em currentColor`;
  el.style.fontStyle = font.italic ? "italic" : "normal";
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
