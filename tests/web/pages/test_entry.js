// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The page's entry for the tests, in place of the site's main.js (the test server serves the
// site's index.html with this module instead): the same page on a clock that moves only when a
// test says so, and `window.qelvoTest` to move it, so that a test can time out a question
// without waiting for it.
import { startPage } from "../page.js";

class TestClock {
  #now = 0;
  #due = null;
  #period = 0;
  #tick = null;

  start(periodMs, tick) {
    this.#period = periodMs;
    this.#tick = tick;
    this.#due = this.#now + periodMs;
  }

  stop() {
    this.#tick = null;
  }

  get running() {
    return this.#tick !== null;
  }

  advance(ms) {
    const until = this.#now + ms;
    while (this.#tick && this.#due <= until) {
      this.#now = this.#due;
      this.#due += this.#period;
      this.#tick();
    }
    this.#now = until;
  }
}

const query = new URLSearchParams(location.search);
// A stuck profile: the browser's database never answers an open. Set on the prototype: WebKit
// may drop a property set on the indexedDB object itself when it makes that object anew.
if (query.has("stuckidb")) {
  IDBFactory.prototype.open = () => ({});
}

// A profile whose storage refuses the class outbox's database and only it.
if (query.has("failoutbox")) {
  const open = IDBFactory.prototype.open;
  IDBFactory.prototype.open = function (name, ...rest) {
    if (String(name).startsWith("qelvo-class-outbox")) {
      throw new DOMException("refused by the test", "UnknownError");
    }
    return open.call(this, name, ...rest);
  };
}

const clock = new TestClock();
let page = null;

window.qelvoTest = {
  advance: (ms) => clock.advance(ms),
  running: () => clock.running,
  // The WebAssembly module's memory, for the memory benchmark.
  memoryBytes: () => page?.core.HEAP8.buffer.byteLength ?? 0,
};

// WebKitWebDriver always starts MiniBrowser with a session that keeps site data in memory, so
// the tests take the storage to last unless a test asks the page to find out.
startPage({ clock, probeSession: query.has("probesession") }).then((started) => {
  page = started;
});
