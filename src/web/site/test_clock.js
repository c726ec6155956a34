// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// ?testclock: time moves only by qelvoTest.advance(ms), so tests can time out a question
// without waiting for it.
export class TestClock {
  #now = 0;
  #due = null;
  #period = 0;
  #tick = null;
  page = null;

  constructor() {
    window.qelvoTest = {
      advance: (ms) => this.advance(ms),
      running: () => this.#tick !== null,
      // The WebAssembly module's memory, for the memory benchmark.
      memoryBytes: () => this.page?.core.HEAP8.buffer.byteLength ?? 0,
    };
  }

  start(periodMs, tick) {
    this.#period = periodMs;
    this.#tick = tick;
    this.#due = this.#now + periodMs;
  }

  stop() {
    this.#tick = null;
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
