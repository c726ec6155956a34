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

// The menu items' shortcuts work while the main window has the keyboard and no modal window is
// over it. Chromium keeps Ctrl+N for a new browser window in a tab, though not in the window
// of the installed app; Ctrl+L and F1 would be its address bar and its help, which a page may
// take, as it does here.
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

// `shortcut` as the tables write it: "Ctrl+N", "F1".
function matchesShortcut(event, shortcut) {
  const modifiers = shortcut.split("+");
  const key = modifiers.pop();
  return (
    event.key.toUpperCase() === key.toUpperCase() &&
    event.ctrlKey === modifiers.includes("Ctrl") &&
    event.altKey === modifiers.includes("Alt") &&
    event.shiftKey === modifiers.includes("Shift") &&
    !event.metaKey
  );
}
