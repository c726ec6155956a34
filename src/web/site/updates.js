// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A new version of the site, in use from the visit it was published before, and never in the
// middle of a game or a name entry. The service worker (sw.js) installs a new version and waits;
// the page lets it take over at the first moment no game runs and no result waits for a name.
// When the player has done nothing yet in this visit and no message is open, the page loads
// again at once, as the new version; otherwise nothing of the visit (a message unread, the
// run's best scores, the format chosen) is thrown away and the new version starts with the
// next visit. Either way the first visit that runs it says so, once.

// Marks, per copy of the site, that a new version took over and has not been told yet.
const UPDATED = `qelvo.updated ${new URL(".", location.href).pathname}`;

export class VersionUpdates {
  #playing;
  #waiting = null; // a new version installed, not yet let take over
  #touched = false; // the player has pressed a key or a pointer in this visit

  // `playing()` tells whether a game runs or its result waits for a name.
  constructor(playing) {
    this.#playing = playing;
    for (const event of ["pointerdown", "keydown"]) {
      document.addEventListener(event, () => (this.#touched = true), { capture: true });
    }
  }

  register() {
    if (!("serviceWorker" in navigator) || location.protocol === "file:") return;
    // The first worker a page gets takes over by itself, and is no update.
    let controlled = navigator.serviceWorker.controller !== null;
    navigator.serviceWorker.addEventListener("controllerchange", () => {
      if (controlled) this.#tookOver();
      controlled = true;
    });
    // Registered once the page has loaded: the worker's install then finds the files the page
    // fetched in the HTTP cache instead of downloading the site a second time, and takes no
    // bandwidth from the page's own start.
    pageLoaded()
      .then(() => navigator.serviceWorker.register("sw.js"))
      .then((registration) => {
        this.#follow(registration.waiting);
        this.#follow(registration.installing);
        registration.addEventListener("updatefound", () => this.#follow(registration.installing));
      })
      .catch((error) => console.warn(error));
  }

  // After each event the page forwarded, the moment a new version may have been waiting for.
  takeOverIfQuiet() {
    if (!this.#waiting || this.#playing()) return;
    this.#waiting.postMessage("skipWaiting");
    this.#waiting = null;
  }

  // True once: on the first visit that runs a new version.
  takeUpdatedNotice() {
    try {
      if (localStorage.getItem(UPDATED) === null) return false;
      localStorage.removeItem(UPDATED);
      return true;
    } catch {
      return false;
    }
  }

  #follow(worker) {
    if (!worker) return;
    const installed = () => {
      if (worker.state !== "installed") return;
      this.#waiting = worker;
      this.takeOverIfQuiet();
    };
    worker.addEventListener("statechange", installed);
    installed();
  }

  #tookOver() {
    try {
      localStorage.setItem(UPDATED, "1");
    } catch {
      // Not told; the new version runs all the same.
    }
    const idle = !this.#touched && !this.#playing() && !document.querySelector("dialog[open]");
    if (idle) location.reload();
  }
}

// After the load event (every file the first HTML asks for has arrived) and the tasks it started.
function pageLoaded() {
  return new Promise((resolve) => {
    const loaded = () => setTimeout(resolve, 0);
    if (document.readyState === "complete") loaded();
    else window.addEventListener("load", loaded, { once: true });
  });
}
