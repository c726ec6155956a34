// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The page's view: the windows the build wrote into the page from the core's tables, bound to the
// controller, shown and hidden as the core asks, and the core's state applied to them after
// every event. The page takes each window over at its first use: the main window, drawn from the
// first HTML, at the start; a side window at its first opening. Events go to the controller bound
// with bindEvents.
import { bindControl } from "./controls.js";
import { applyState } from "./element_state.js";
import { forwardArrows } from "./keys.js";
import { bindMenuBar, showMenu } from "./menus.js";
import { ViewportFit } from "./viewport.js";

export class Windows {
  #ended;
  #tables = new Map();
  #built = new Map();
  #mainId;
  #events = null;
  #viewport = new ViewportFit();

  // `ended` is what the page shows once the main window has been closed.
  constructor(ended, tables) {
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
      this.#built.set(id, this.#adopt(this.#tables.get(id)));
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
    // Its captions are fitted: the window drawn before the core loaded shows them now if it did
    // not yet.
    for (const win of shown) win.root.removeAttribute("data-unfitted");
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

  #adopt(table) {
    const root = document.getElementById(table.id);
    if (!root) throw new Error(`the page has no window ${table.id}`);
    const client = root.querySelector(".client");
    if (table.main) {
      bindMenuBar(root.querySelector(".menubar"), (name) => this.#send("click", table.id, name));
    }
    root.querySelector(".titlebar .close").addEventListener("click", () => {
      this.#send("closed", table.id);
    });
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
      // The core's news of the game, read out politely by a screen reader and never drawn.
      announcer: root.querySelector(".announcer"),
      appliedAnnouncements: 0,
      title: root.querySelector(".titlebar .caption"),
      tableCaption: table.caption,
    };
    if (table.main) forwardArrows(client, this.#events);
    else this.#closeOnEscape(win);
    this.#bindControls(win, table);
    return win;
  }

  #bindControls(win, table) {
    for (const control of table.controls) {
      const el = win.root.querySelector(`.client [data-name="${CSS.escape(control.name)}"]`);
      if (!el) throw new Error(`the window ${table.id} has no element ${control.name}`);
      bindControl(table, control, el, this.#events);
      win.elements.set(control.name, el);
      win.controls.set(control.name, control);
    }
    win.root.querySelectorAll("[role=menuitem], [role=menuitemcheckbox]").forEach((item) => {
      win.elements.set(item.dataset.name, item);
    });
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
