// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The keyboard beyond what the browser does itself: arrows through the answer grid and the menu
// items' shortcuts.

// Arrows on an answer button move through the answer grid; the core says where, and whether the
// key was its own (then the browser neither scrolls nor moves on).
export function forwardArrows(client, events) {
  client.addEventListener("keydown", (event) => {
    if (event.ctrlKey || event.altKey || event.shiftKey || event.metaKey || event.isComposing) {
      return;
    }
    const name = event.target.dataset?.name;
    if (!name || !events.call("arrowKey", event.key, name)) return;
    event.preventDefault();
    events.refresh();
  });
}

// The menu items' shortcuts (the page's own keys of the tables, which a browser tab leaves to
// it) work while the main window has the keyboard and no modal window is over it.
export function listenForShortcuts(windows, dialogs) {
  document.addEventListener("keydown", (event) => {
    if (event.repeat || event.isComposing || dialogs.isOpen() || windows.modalIsShown()) return;
    const main = windows.main().root;
    if (main.hidden) return;
    if (event.target !== document.body && !main.contains(event.target)) return;
    const items = [...main.querySelectorAll(".menu-item[data-shortcut]")];
    const picked = items.find((el) => !el.disabled && matchesShortcut(event, el.dataset.shortcut));
    if (!picked) return;
    event.preventDefault();
    picked.click();
  });
}

// `shortcut` as the tables write it: "Alt+S", "F1". A letter with Alt is also known by its key's
// place: Option on an Apple keyboard types another character with it ("ß" for S).
function matchesShortcut(event, shortcut) {
  const modifiers = shortcut.split("+");
  const key = modifiers.pop();
  const byPlace = event.altKey && /^[A-Z]$/.test(key) && event.code === `Key${key}`;
  return (
    (event.key.toUpperCase() === key.toUpperCase() || byPlace) &&
    event.ctrlKey === modifiers.includes("Ctrl") &&
    event.altKey === modifiers.includes("Alt") &&
    event.shiftKey === modifiers.includes("Shift") &&
    !event.metaKey
  );
}
