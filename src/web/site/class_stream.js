// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The joined class's event stream: each event's data is the class's whole state. While the
// server cannot be reached the browser reconnects by itself (sending Last-Event-ID); a stream
// the server refused (the class is gone, too many requests) is not reopened by the browser, so
// the page is told and opens it again later itself.

const FIRST_REOPEN_MS = 5000;
const LONGEST_REOPEN_MS = 60000;

export class ClassStream {
  #source = null;
  #code = null;
  #reopenTimer = null;
  #refusals = 0;
  #onState;
  #onOpened;
  #onRefused;

  // onState(data) at every event; onOpened() at every opening, a reconnection too;
  // onRefused(code) when the server refused the stream.
  constructor({ onState, onOpened, onRefused }) {
    this.#onState = onState;
    this.#onOpened = onOpened;
    this.#onRefused = onRefused;
  }

  open(code) {
    this.close();
    this.#code = code;
    this.#refusals = 0;
    this.#connect();
  }

  close() {
    clearTimeout(this.#reopenTimer);
    this.#reopenTimer = null;
    this.#source?.close();
    this.#source = null;
    this.#code = null;
  }

  // The network is back: a stream the browser gave up on is opened again at once.
  reopenIfClosed() {
    if (this.#code && (!this.#source || this.#source.readyState === EventSource.CLOSED)) {
      clearTimeout(this.#reopenTimer);
      this.#connect();
    }
  }

  #connect() {
    const code = this.#code;
    const url = new URL(`api/classes/${encodeURIComponent(code)}/events`, document.baseURI);
    const source = new EventSource(url);
    this.#source = source;
    source.onmessage = (event) => {
      if (this.#source === source) this.#onState(event.data);
    };
    source.onopen = () => {
      if (this.#source !== source) return;
      this.#refusals = 0;
      this.#onOpened();
    };
    source.onerror = () => {
      if (this.#source !== source || source.readyState !== EventSource.CLOSED) return;
      this.#source = null;
      this.#refusals += 1;
      this.#onRefused(code);
      this.#reopenLater();
    };
  }

  #reopenLater() {
    const pause = Math.min(FIRST_REOPEN_MS * 2 ** (this.#refusals - 1), LONGEST_REOPEN_MS);
    clearTimeout(this.#reopenTimer);
    this.#reopenTimer = setTimeout(() => {
      if (this.#code) this.#connect();
    }, pause);
  }
}
