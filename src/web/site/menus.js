// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's menu bar, as the build wrote it from the table's menus: a picked item goes
// to `onPick(name)`. A menu that needs a class server stays hidden until showMenu shows it.

export function bindMenuBar(bar, onPick) {
  document.addEventListener("pointerdown", (event) => {
    if (!bar.contains(event.target)) closeMenus(bar);
  });
  bar.addEventListener("keydown", (event) => {
    if (event.key === "Escape") closeMenus(bar);
  });
  for (const title of bar.querySelectorAll(".menu-title")) {
    const list = title.nextElementSibling;
    title.addEventListener("click", () => toggleMenu(title, list));
  }
  // Picking an item closes the menus first.
  for (const item of bar.querySelectorAll(".menu-item")) {
    item.addEventListener("click", () => {
      closeMenus(bar);
      onPick(item.dataset.name);
    });
  }
}

/** Shows or hides the menu `name` of the menu bar `bar`. */
export function showMenu(bar, name, shown) {
  const title = [...bar.querySelectorAll(".menu-title")].find((t) => t.dataset.name === name);
  const holder = title?.closest(".menu");
  if (!holder) return;
  if (!shown) closeMenus(bar);
  holder.hidden = !shown;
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
