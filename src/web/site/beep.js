// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The bell. Browsers let a page sound only after a gesture (a tap, a click, a key), and making
// an audio context takes tens of milliseconds, too long to hold a tap for: the first gesture
// has the context made after the frame that answers it (or by the first beep, should that come
// sooner). A context made outside a gesture may start suspended (WebKit, the iPad's engine,
// resumes one only within a gesture), so each gesture after it asks it to resume until it runs,
// and so does a beep, which comes from a tap or a key itself unless a question timed out.
const GESTURES = ["pointerdown", "pointerup", "touchend", "click", "keydown"];
const LISTENING = { capture: true, passive: true };

export class Beeper {
  #audio = null;
  #gestured = false;
  #making = false;
  #onGesture = (event) => {
    // The page's own script clicks are not the player's gestures.
    if (event.isTrusted) this.#gesture();
  };

  constructor() {
    for (const type of GESTURES) document.addEventListener(type, this.#onGesture, LISTENING);
  }

  beep() {
    // Before any gesture no browser would play it.
    if (!this.#gestured) return;
    this.#makeContext();
    const audio = this.#audio;
    if (!audio) return;
    if (audio.state !== "running") this.#resume();
    const tone = audio.createOscillator();
    const gain = audio.createGain();
    tone.frequency.value = 880;
    gain.gain.value = 0.15;
    tone.connect(gain).connect(audio.destination);
    tone.start();
    tone.stop(audio.currentTime + 0.12);
  }

  #gesture() {
    this.#gestured = true;
    if (!this.#audio) {
      this.#makeAfterNextFrame();
    } else if (this.#audio.state !== "running") {
      this.#resume();
    } else {
      for (const type of GESTURES) document.removeEventListener(type, this.#onGesture, LISTENING);
    }
  }

  #makeAfterNextFrame() {
    if (this.#making) return;
    this.#making = true;
    // The frame callback runs before that frame is drawn; the task it queues, after.
    requestAnimationFrame(() => setTimeout(() => this.#makeContext()));
  }

  #makeContext() {
    this.#audio ??= window.AudioContext ? new AudioContext() : null;
  }

  #resume() {
    // Refused outside a gesture: the next gesture asks again.
    this.#audio.resume().catch(() => {});
  }
}
