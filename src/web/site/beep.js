// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The bell. Browsers allow sound only after a gesture, so the first touch or key makes the
// audio context; a beep before that is silent.
export class Beeper {
  #audio = null;

  constructor() {
    for (const type of ["pointerdown", "keydown"]) {
      document.addEventListener(type, () => this.#makeContext(), { once: true });
    }
  }

  beep() {
    if (!this.#audio) return;
    const tone = this.#audio.createOscillator();
    const gain = this.#audio.createGain();
    tone.frequency.value = 880;
    gain.gain.value = 0.15;
    tone.connect(gain).connect(this.#audio.destination);
    tone.start();
    tone.stop(this.#audio.currentTime + 0.12);
  }

  #makeContext() {
    this.#audio ??= window.AudioContext ? new AudioContext() : null;
  }
}
