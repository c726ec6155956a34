// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Captions fitted to their fixed boxes in the face the page draws, as the desktop fits them and
// by the tables' figures (`captionFit`): the windows were laid out for another face, wider and
// shorter than this one. A line's ink is kept a margin inside its box, narrowed (or flattened)
// just enough where it would not fit; a paragraph starts at its box's top, closes up its lines
// and then narrows step by step, broken again at each step. Only a changed caption is measured,
// in the window's own pixels (before the page's scale to its viewport).

const ink = document.createElement("canvas").getContext("2d");

// Every label of the window whose caption changed since it was last fitted. The lines are
// measured together, so the page is laid out once for all of them.
export function fitCaptions(win, fit) {
  const changed = [...win.elements.values()].filter(needsFitting);
  for (const el of changed) resetFit(el);
  const lines = changed.filter((el) => !el.classList.contains("wrap"));
  const fits = lines.map((el) =>
    isSizedToText(el) ? sizedFit(el, fit) : lineFit(el, fit, { keepInside: isButton(el) }),
  );
  lines.forEach((el, i) => fits[i](el));
  for (const el of changed) {
    if (el.classList.contains("wrap")) fitParagraph(el, fit);
    el.fittedCaption = shownPart(el).textContent;
  }
}

function needsFitting(el) {
  // A label not drawn now (hidden, or in a hidden frame) is fitted when it shows.
  if (!el.classList.contains("label") && !isSizedToText(el) && !isButton(el)) return false;
  if (el.offsetParent === null) return false;
  const shown = shownPart(el);
  return shown.textContent !== "" && shown.textContent !== el.fittedCaption;
}

function isSizedToText(el) {
  return el.classList.contains("fittedLabel");
}

function shownPart(el) {
  return isButton(el) ? buttonCaption(el) : el.querySelector(".shown");
}

// A button's caption is fitted as one line, centred in the button's client area, as the
// desktop fits it in the button's label area.
function isButton(el) {
  return el.classList.contains("button");
}

// The part of a button its caption is drawn in, which a transform can narrow: put around the
// caption's text each time the button is given a new one (which replaces the button's text).
function buttonCaption(button) {
  let shown = button.querySelector(":scope > .shown");
  if (!shown) {
    shown = document.createElement("span");
    shown.className = "shown";
    shown.style.display = "inline-block";
    shown.style.transformOrigin = "0 0";
    // An inline block draws no underline of its button's: it draws its own.
    shown.style.textDecoration = "inherit";
    shown.append(...button.childNodes);
    button.append(shown);
  }
  return shown;
}

function resetFit(el) {
  const shown = shownPart(el);
  shown.style.transform = "";
  shown.style.width = "";
  shown.style.lineHeight = "";
  if (isSizedToText(el)) {
    el.style.paddingLeft = "";
    el.style.paddingRight = "";
    el.style.height = el.tableHeight;
    el.style.marginTop = "";
  }
}

// ---- a label sized to its text ----

// Sized to its advance, or to its ink and the margins where those reach further (a glyph the
// browser emboldens grows past its advance): wider to the right, and as much taller above as
// below, so that the caption stays where it is drawn.
function sizedFit(el, fit) {
  const shown = shownPart(el);
  const box = clientBox(el);
  const advance = textBox(shown.firstChild, box);
  const drawn = lineInk(shown, advance);
  const left = Math.max(0, fit.margin - drawn.left);
  const right = Math.max(0, drawn.right + fit.margin - advance.right);
  const grow = Math.max(0, fit.margin - drawn.top, drawn.bottom + fit.margin - box.height);
  return () => {
    if (left > 0) el.style.paddingLeft = `${round(left)}px`;
    if (right > 0) el.style.paddingRight = `${round(right)}px`;
    if (grow > 0) {
      el.style.height = `${round(box.height + 2 * grow)}px`;
      el.style.marginTop = `${-round(grow)}px`;
    }
  };
}

// ---- one line in a fixed box ----

function applyTransform(shown, { dx, dy, scaleX, scaleY }) {
  if (dx === 0 && dy === 0 && scaleX === 1 && scaleY === 1) return;
  shown.style.transform = `translate(${dx}px, ${dy}px) scale(${scaleX}, ${scaleY})`;
}

// How a line is moved and scaled so that its ink lies inside the box: placed by its alignment
// (at the middle of the box's height), then moved inside the margins. With `keepInside`, a
// line whose ink is inside the margins where the browser draws it stays there (a button
// centres its caption itself).
function lineFit(el, fit, { keepInside = false } = {}) {
  const box = clientBox(el);
  const shown = shownPart(el);
  const advance = textBox(shown.firstChild, box);
  const drawn = lineInk(shown, advance);
  if (keepInside && isInside(drawn, box, fit.margin)) return () => {};
  const roomWidth = box.width - 2 * fit.margin;
  const roomHeight = box.height - 2 * fit.margin;
  const scaleX = scaleToFit(roomWidth, drawn.right - drawn.left, fit);
  const scaleY = scaleToFit(roomHeight, drawn.bottom - drawn.top, fit);
  const align = getComputedStyle(el).textAlign;
  const advanceWidth = (advance.right - advance.left) * scaleX;
  const left =
    align === "center"
      ? (box.width - advanceWidth) / 2
      : align === "right"
        ? box.width - advanceWidth
        : 0;
  const top = (box.height - (advance.bottom - advance.top) * scaleY) / 2;
  const inkLeft = left + (drawn.left - advance.left) * scaleX;
  const inkTop = top + (drawn.top - advance.top) * scaleY;
  const width = (drawn.right - drawn.left) * scaleX;
  const height = (drawn.bottom - drawn.top) * scaleY;
  const targetLeft = inkLeft + shiftInside(inkLeft, inkLeft + width, fit.margin, box.width);
  const targetTop = inkTop + shiftInside(inkTop, inkTop + height, fit.margin, box.height);
  // The shown part is scaled from its own top-left corner.
  const origin = { x: shown.offsetLeft, y: shown.offsetTop };
  const placement = {
    dx: round(targetLeft - origin.x - (drawn.left - origin.x) * scaleX),
    dy: round(targetTop - origin.y - (drawn.top - origin.y) * scaleY),
    scaleX,
    scaleY,
  };
  return () => applyTransform(shown, placement);
}

function isInside(ink, box, margin) {
  return (
    ink.left >= margin &&
    ink.top >= margin &&
    ink.right <= box.width - margin &&
    ink.bottom <= box.height - margin
  );
}

// The fraction a length must shrink by to fit its room, rounded down; 1 when it fits.
function scaleToFit(room, needed, fit) {
  if (needed <= room || needed <= 0) return 1;
  const fraction = Math.floor(room / needed / fit.scaleRounding) * fit.scaleRounding;
  return Math.min(1, Math.max(fit.narrowest, fraction));
}

// The distance to move [low, high] by so it lies inside [margin, size - margin], when it can.
function shiftInside(low, high, margin, size) {
  if (low < margin) return margin - low;
  if (high > size - margin) return Math.max(size - margin - high, margin - low);
  return 0;
}

// The ink of the line whose advance is `advance`, from the face's own measure of its glyphs,
// grown by the stroke that makes it bold.
function lineInk(shown, advance) {
  const style = getComputedStyle(shown);
  ink.font = `${style.fontStyle} ${style.fontWeight} ${style.fontSize} ${style.fontFamily}`;
  const m = ink.measureText(shown.textContent);
  const baseline = advance.top + m.fontBoundingBoxAscent;
  const grow = parseFloat(style.webkitTextStrokeWidth) / 2 || 0;
  return {
    left: advance.left - m.actualBoundingBoxLeft - grow,
    right: advance.left + m.actualBoundingBoxRight + grow,
    top: baseline - m.actualBoundingBoxAscent - grow,
    bottom: baseline + m.actualBoundingBoxDescent + grow,
  };
}

// ---- a paragraph ----

// The desktop's order: lines one em apart, then closer up to the tightest step, then narrower
// at the full step, each narrowing breaking the lines again. A paragraph's height is its lines'
// steps and one em, whatever line boxes an engine draws (WebKit rounds a step down to a whole
// pixel). A paragraph in the lines its table gives keeps them: it closes up as far as its
// height needs and is narrowed as far as its widest line needs.
function fitParagraph(el, fit) {
  const shown = shownPart(el);
  const em = parseFloat(getComputedStyle(shown).fontSize);
  const room = { width: el.clientWidth - 2 * fit.margin, height: el.clientHeight - 2 * fit.margin };
  const lined = el.classList.contains("lined");
  let tops = [];
  for (const [step, scale] of paragraphTries(fit)) {
    if (lined && scale < 1) break;
    shown.style.lineHeight = `${step}em`;
    shown.style.width = `${room.width / scale}px`;
    shown.style.transform = `scaleX(${scale})`;
    tops = lineTops(shown.firstChild, clientBox(el));
    if (tops.length === 0 || tops[tops.length - 1] - tops[0] + em <= room.height) break;
  }
  let scale = shown.style.transform;
  if (lined) {
    const lines = textBox(shown.firstChild, clientBox(el));
    const scaleX = scaleToFit(room.width, lines.right - lines.left, fit);
    shown.style.width = `${room.width / scaleX}px`;
    scale = `scaleX(${scaleX})`;
  }
  // The first line's em (the top of its text) and the lines' start a margin inside the box.
  const dy = fit.margin - (tops.length ? tops[0] : 0);
  shown.style.transform = `translate(${fit.margin}px, ${round(dy)}px) ${scale}`;
}

// [line step in ems, narrowing] in the order they are tried.
function paragraphTries(fit) {
  const tries = [[1, 1]];
  for (let step = 1 - fit.lineStepStep; step >= fit.tightestLineStep;) {
    tries.push([step, 1]);
    step = round(step - fit.lineStepStep);
  }
  for (let scale = 1 - fit.paragraphScaleStep; scale >= fit.narrowest;) {
    tries.push([1, scale]);
    scale = round(scale - fit.paragraphScaleStep);
  }
  return tries;
}

// The top of each line of a text, in the element's own pixels from its client area's top.
function lineTops(text, box) {
  const range = document.createRange();
  range.selectNodeContents(text);
  const tops = [];
  for (const r of range.getClientRects()) {
    const top = (r.top - box.top) / box.scale;
    if (r.width > 0 && !tops.some((other) => Math.abs(other - top) < 1)) tops.push(top);
  }
  return tops.sort((a, b) => a - b);
}

// ---- measuring ----

// The element's client area in its own pixels, with the page's scale to convert client rects.
function clientBox(el) {
  const rect = el.getBoundingClientRect();
  const scale = rect.width / el.offsetWidth || 1;
  return {
    left: rect.left + el.clientLeft * scale,
    top: rect.top + el.clientTop * scale,
    width: el.clientWidth,
    height: el.clientHeight,
    scale,
  };
}

// The union of a text's line boxes, in the element's own pixels from its client area's corner.
function textBox(text, box) {
  const range = document.createRange();
  range.selectNodeContents(text);
  const rects = [...range.getClientRects()].filter((r) => r.width > 0);
  const union = { left: Infinity, top: Infinity, right: -Infinity, bottom: -Infinity };
  for (const r of rects) {
    union.left = Math.min(union.left, (r.left - box.left) / box.scale);
    union.top = Math.min(union.top, (r.top - box.top) / box.scale);
    union.right = Math.max(union.right, (r.right - box.left) / box.scale);
    union.bottom = Math.max(union.bottom, (r.bottom - box.top) / box.scale);
  }
  return rects.length ? union : { left: 0, top: 0, right: 0, bottom: 0 };
}

function round(value) {
  return Math.round(value * 1000) / 1000;
}
