// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The name box. A Japanese input method's conversion is not the player's text yet: it is handed
// to the core only when composition ends, and the Enter that commits a conversion never submits
// the name. `events` is the controller the box's events go to.
export function wireNameBox(input, windowId, name, events) {
  input.type = "text";
  input.autocomplete = "off";
  input.spellcheck = false;
  input.composing = false;
  const edited = () => textEdited(input, windowId, name, events);
  input.addEventListener("compositionstart", () => {
    input.composing = true;
  });
  input.addEventListener("compositionend", () => {
    input.composing = false;
    edited();
  });
  // While converting, the row shows the text as it stands, conversion included.
  input.addEventListener("input", (event) => {
    if (event.isComposing || input.composing) events.send("composing", windowId, name, input.value);
    else edited();
  });
  input.addEventListener("keydown", (event) => {
    if (event.key !== "Enter") return;
    // Safari sends the committing Enter after compositionend, marked only by keyCode 229.
    if (event.isComposing || input.composing || event.keyCode === 229) return;
    event.preventDefault();
    events.send("enter", windowId, name);
  });
}

// The core filters at the caret: what gives way to a name too long is what was just typed. The
// box takes the kept text and caret before the refresh, so the refresh leaves the caret alone.
function textEdited(input, windowId, name, events) {
  const typed = input.value;
  const caret = input.selectionEnd ?? typed.length;
  const kept = events.call("textChanged", windowId, name, typed, caret);
  if (kept.text !== typed) {
    input.value = kept.text;
    input.setSelectionRange(kept.caret, kept.caret);
  }
  events.refresh();
}
