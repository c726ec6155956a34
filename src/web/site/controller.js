// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Forwards the page's events to the core by element name and, after each, has the view show
// the state the core returns. It decides nothing: the rules are the core's.
export class PageController {
  #core;
  #view;
  #settled;

  // `settled()` is called after every event has been handled and shown.
  constructor(core, view, settled = () => {}) {
    this.#core = core;
    this.#view = view;
    this.#settled = settled;
    view.bindEvents(this);
  }

  // The WebAssembly module, for what reads it directly (its memory, in the benchmarks).
  get core() {
    return this.#core;
  }

  // An event the view's state follows from: the core's handler, then a render.
  send(event, ...args) {
    this.#core[event](...args);
    this.refresh();
    this.#settled();
  }

  // A core call whose answer the caller applies before it refreshes.
  call(name, ...args) {
    return this.#core[name](...args);
  }

  refresh() {
    this.#view.render((id) => this.#core.state(id));
  }

  // The viewport changed: the windows are placed again for it.
  relayout() {
    this.#view.unplace();
    this.refresh();
  }
}
