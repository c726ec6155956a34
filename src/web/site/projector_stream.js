// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A class's event stream for the projector view. The browser reconnects an EventSource by
// itself after a network failure; after an answer that is not a stream (a 404, a 5xx) it gives
// up, and then one plain request tells a class that is gone from a server that is down, which
// is tried again after a pause.
const RETRY_MS = 5000;

export class ProjectorStream {
  #eventsPath;
  #classPath;
  #handlers;
  #source = null;
  #retry = null;
  #stopped = false;

  // handlers: state(body), lost(), gone().
  constructor(eventsPath, classPath, handlers) {
    this.#eventsPath = eventsPath;
    this.#classPath = classPath;
    this.#handlers = handlers;
  }

  open() {
    if (this.#stopped) return;
    const source = new EventSource(this.#eventsPath);
    this.#source = source;
    source.addEventListener("message", (event) => this.#handlers.state(event.data));
    source.addEventListener("error", () => {
      if (this.#source !== source) return;
      this.#handlers.lost();
      if (source.readyState === EventSource.CLOSED) this.#askWhy();
    });
  }

  stop() {
    this.#stopped = true;
    clearTimeout(this.#retry);
    this.#source?.close();
    this.#source = null;
  }

  async #askWhy() {
    this.#source = null;
    let status = 0;
    try {
      const answer = await fetch(this.#classPath, { cache: "no-store" });
      status = answer.status;
      if (answer.ok) this.#handlers.state(await answer.text());
    } catch {
      // No answer at all: the server is down or the device offline.
    }
    if (this.#stopped) return;
    if (status === 404) {
      this.#handlers.gone();
      this.stop();
    } else {
      this.#retry = setTimeout(() => this.open(), RETRY_MS);
    }
  }
}
