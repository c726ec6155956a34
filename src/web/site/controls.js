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

// A control of the window made from `table`; `events` is the controller its events go to.
export function createControl(table, control, events) {
  const el = element(CONTROL_TAGS[control.kind], `control ${control.kind}`);
  el.dataset.name = control.name;
  placeBox(el, control.box, table.twipsPerPixel);
  applyFont(el, control.font);
  // An exponent leaves its background unpainted: it sits on the text it belongs to and must not
  // hide the sign next to its x where the page's face draws blanks narrower than the layout's.
  if (control.back && !control.raised) el.style.background = control.back;
  if (control.text) el.style.color = control.text;
  // A button's caption is centred whatever its row says, as on the desktop.
  if (control.kind !== "button") el.style.textAlign = TEXT_ALIGN[control.align] || "left";
  el.classList.toggle("wrap", Boolean(control.wrap));
  el.classList.toggle("raised", Boolean(control.raised));
  if (control.accessibleName) el.setAttribute("aria-label", control.accessibleName);
  if (control.description) el.setAttribute("aria-description", control.description);
  wireByKind(el, table.id, control, events);
  setCaption(el, control.kind, control.caption);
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
  el.style.fontWeight = font.bold ? "bold" : "normal";
  el.style.fontStyle = font.italic ? "italic" : "normal";
}

export function setCaption(el, kind, caption) {
  if (kind === "line") return;
  if (kind === "textBox") {
    if (!el.composing && el.value !== caption) el.value = caption;
    return;
  }
  const target = kind === "frame" ? el.querySelector(".legend") : el;
  if (target.textContent !== caption) target.textContent = caption;
}
