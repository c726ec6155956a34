// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The countdown's timer. In a hidden tab it pauses, and resumes with a fresh period when the tab
// comes back: browsers slow hidden timers down unpredictably (to once a minute, or not at all on
// an iPad), so running on would time out questions at random, and a hidden question cannot be
// answered.
export class PageClock {
  #period = 0;
  #tick = null;
  #interval = null;

  constructor() {
    document.addEventListener("visibilitychange", () => this.#follow());
  }

  start(periodMs, tick) {
    this.stop();
    this.#period = periodMs;
    this.#tick = tick;
    this.#follow();
  }

  stop() {
    clearInterval(this.#interval);
    this.#interval = null;
    this.#tick = null;
  }

  get running() {
    return this.#tick !== null;
  }

  #follow() {
    clearInterval(this.#interval);
    this.#interval = null;
    if (this.#tick && !document.hidden) this.#interval = setInterval(this.#tick, this.#period);
  }
}
