// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's menu bar, from its table's menus; a picked item goes to `onPick(name)`.
// A menu that needs a class server stays hidden until showMenu shows it.
import { element } from "./dom.js";

export function menuBar(menus, onPick) {
  const bar = element("nav", "menubar");
  bar.setAttribute("role", "menubar");
  for (const menu of menus) bar.append(dropDown(menu, onPick));
  document.addEventListener("pointerdown", (event) => {
    if (!bar.contains(event.target)) closeMenus(bar);
  });
  bar.addEventListener("keydown", (event) => {
    if (event.key === "Escape") closeMenus(bar);
  });
  return bar;
}

function dropDown(menu, onPick) {
  const title = element("button", "menu-title", menu.caption);
  title.type = "button";
  title.dataset.name = menu.name;
  title.setAttribute("aria-haspopup", "menu");
  title.setAttribute("aria-expanded", "false");
  const list = element("div", "menu-items");
  list.setAttribute("role", "menu");
  list.hidden = true;
  for (const item of menu.items) list.append(menuItem(item, () => onPick(item.name)));
  title.addEventListener("click", () => toggleMenu(title, list));
  const holder = element("div", "menu");
  holder.append(title, list);
  // A menu of what this site may not have (a class server) waits until the page knows.
  holder.hidden = Boolean(menu.needsClassServer);
  return holder;
}

/** Shows or hides the menu `name` of the menu bar `bar`. */
export function showMenu(bar, name, shown) {
  const title = [...bar.querySelectorAll(".menu-title")].find((t) => t.dataset.name === name);
  const holder = title?.closest(".menu");
  if (!holder) return;
  if (!shown) closeMenus(bar);
  holder.hidden = !shown;
}

// An item of a drop-down list, or its separator; picking it closes the menus first.
function menuItem(item, onPick) {
  if (item.separator) {
    const line = element("div", "separator");
    line.setAttribute("role", "separator");
    return line;
  }
  const button = element("button", "menu-item", item.caption);
  button.type = "button";
  button.dataset.name = item.name;
  // Drawn beside the caption by the style sheet, so the item's text stays its caption.
  if (item.shortcut) {
    button.dataset.shortcut = item.shortcut;
    button.setAttribute("aria-keyshortcuts", item.shortcut.replace(/\bCtrl\b/, "Control"));
  }
  button.setAttribute("role", item.checkable ? "menuitemcheckbox" : "menuitem");
  button.addEventListener("click", () => {
    closeMenus(button.closest(".menubar"));
    onPick();
  });
  return button;
}

function toggleMenu(title, list) {
  const opening = list.hidden;
  closeMenus(title.closest(".menubar"));
  list.hidden = !opening;
  title.setAttribute("aria-expanded", String(opening));
  if (opening) list.querySelector("button")?.focus();
}

function closeMenus(bar) {
  bar.querySelectorAll(".menu-items").forEach((list) => {
    list.hidden = true;
  });
  bar.querySelectorAll(".menu-title").forEach((t) => t.setAttribute("aria-expanded", "false"));
}
