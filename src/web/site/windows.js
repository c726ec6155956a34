// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The page's view: the windows built from the core's tables, shown and hidden as the core asks,
// and the core's state applied to them after every event. The side windows are built at their
// first opening, so a visit starts with the main window alone. Events go to the controller bound
// with bindEvents.
import { applyFont, createControl } from "./controls.js";
import { element, px } from "./dom.js";
import { applyState } from "./element_state.js";
import { forwardArrows } from "./keys.js";
import { menuBar, showMenu } from "./menus.js";
import { ViewportFit } from "./viewport.js";

export class Windows {
  #desktop;
  #ended;
  #tables = new Map();
  #built = new Map();
  #mainId;
  #events = null;
  #viewport = new ViewportFit();

  // `ended` is what the page shows once the main window has been closed.
  constructor(desktop, ended, tables) {
    this.#desktop = desktop;
    this.#ended = ended;
    for (const table of tables) this.#tables.set(table.id, table);
    this.#mainId = tables.find((table) => table.main)?.id;
  }

  bindEvents(events) {
    this.#events = events;
  }

  main() {
    return this.named(this.#mainId);
  }

  named(id) {
    if (!this.#built.has(id) && this.#tables.has(id)) {
      this.#built.set(id, this.#build(this.#tables.get(id)));
    }
    return this.#built.get(id);
  }

  show(id, modal) {
    const win = this.named(id);
    if (isDialog(win)) {
      if (win.root.open && win.modal !== Boolean(modal)) win.root.close();
      if (!win.root.open) modal ? win.root.showModal() : win.root.show();
    } else {
      win.root.hidden = false;
      this.#ended.hidden = true;
    }
    win.modal = Boolean(modal);
    win.appliedFocus = null;
    win.appliedFocusMoves = null;
    // Placed at the render that follows every event, once its state is on.
    win.placed = false;
  }

  hide(id) {
    const win = this.#built.get(id);
    if (!win) return;
    if (isDialog(win)) {
      win.root.close();
    } else {
      win.root.hidden = true;
      this.#ended.hidden = false;
    }
  }

  // A menu of the main window's menu bar, shown or hidden.
  showMenu(name, shown) {
    const bar = this.main().root.querySelector(".menubar");
    if (bar) showMenu(bar, name, shown);
  }

  modalIsShown() {
    return [...this.#built.values()].some((win) => win.modal && isShown(win));
  }

  // The state first and the windows' places after, so that a start or an opening lays the page
  // out once. `stateOf(id)` is the core's state of a window.
  render(stateOf) {
    const shown = [...this.#built.values()].filter(isShown);
    for (const win of shown) applyState(win, stateOf(win.id));
    for (const win of shown) {
      if (!win.placed) this.#place(win);
    }
  }

  // The viewport changed: every window is placed afresh at the next render.
  unplace() {
    this.#viewport.forget();
    for (const win of this.#built.values()) win.placed = false;
  }

  #place(win) {
    this.#viewport.place(win.root, this.main().root);
    win.placed = true;
  }

  #build(table) {
    const isMain = table.main;
    const root = document.createElement(isMain ? "section" : "dialog");
    root.id = table.id;
    root.className = "window";
    root.hidden = isMain;
    root.setAttribute("aria-labelledby", `${table.id}-caption`);
    const client = element("div", "client");
    client.style.width = px(table.width, table.twipsPerPixel);
    client.style.height = px(table.height, table.twipsPerPixel);
    client.style.background = table.back;
    applyFont(client, table.font);
    const menus = isMain
      ? [menuBar(table.menus, (name) => this.#send("click", table.id, name))]
      : [];
    // The core's news of the game, read out politely by a screen reader and never drawn.
    const announcer = element("div", "announcer");
    announcer.setAttribute("role", "status");
    announcer.setAttribute("aria-atomic", "true");
    const titleBar = this.#titleBar(table);
    root.append(titleBar, ...menus, client, announcer);
    this.#desktop.append(root);

    const win = {
      id: table.id,
      root,
      modal: false,
      placed: false,
      appliedFocus: null,
      appliedFocusMoves: null,
      elements: new Map(),
      controls: new Map(),
      captionFit: table.captionFit,
      announcer,
      appliedAnnouncements: 0,
      title: titleBar.querySelector(".caption"),
      tableCaption: table.caption,
    };
    if (isMain) forwardArrows(client, this.#events);
    else this.#closeOnEscape(win);
    this.#addControls(win, table, client);
    return win;
  }

  #addControls(win, table, client) {
    for (const control of table.controls) {
      const el = createControl(table, control, this.#events);
      const parent = control.parent ? win.elements.get(control.parent) : client;
      parent.append(el);
      win.elements.set(control.name, el);
      win.controls.set(control.name, control);
    }
    // An exponent is read with the caption it belongs to, so it is not read again on its own.
    for (const control of table.controls) {
      if (control.exponent) win.elements.get(control.exponent)?.setAttribute("aria-hidden", "true");
    }
    table.tabOrder.forEach((name, index) => {
      const el = win.elements.get(name);
      if (el) el.tabIndex = index + 1;
    });
    win.root.querySelectorAll("[role=menuitem], [role=menuitemcheckbox]").forEach((item) => {
      win.elements.set(item.dataset.name, item);
    });
  }

  #titleBar(table) {
    const bar = element("div", "titlebar");
    const caption = element("span", "caption", table.caption);
    caption.id = `${table.id}-caption`;
    const close = element("button", "close", "×");
    close.type = "button";
    close.setAttribute("aria-label", "閉じる");
    close.addEventListener("click", () => this.#send("closed", table.id));
    bar.append(caption, close);
    return bar;
  }

  // Esc closes a side window as its close control does: a modal one through the dialog's own
  // cancel, one shown without blocking (which gets no cancel) through its key.
  #closeOnEscape(win) {
    win.root.addEventListener("cancel", (event) => {
      event.preventDefault();
      this.#send("closed", win.id);
    });
    win.root.addEventListener("keydown", (event) => {
      if (event.key !== "Escape" || win.modal || event.isComposing) return;
      event.preventDefault();
      this.#send("closed", win.id);
    });
  }

  #send(event, ...args) {
    this.#events.send(event, ...args);
  }
}

function isDialog(win) {
  return win.root.tagName === "DIALOG";
}

function isShown(win) {
  return isDialog(win) ? win.root.open : !win.root.hidden;
}
