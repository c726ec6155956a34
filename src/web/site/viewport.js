// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

const SCREEN_MARGIN_PX = 8;
// The style sheet scales and places the main window itself where the engine can divide a length
// by a length (style.css), before any script has run.
const SHEET_SCALES = CSS.supports("scale", "calc(1px / 1px)");

// Every window at the main window's scale, the largest that fits the viewport, in its middle.
// The scale is worked out at the first placing after a resize and kept until the next one.
export class ViewportFit {
  #scale = null;

  forget() {
    this.#scale = null;
  }

  place(root, mainRoot) {
    this.#scale ??= this.#fittingScale(mainRoot);
    if (SHEET_SCALES && root === mainRoot) return;
    const left = (window.innerWidth - root.offsetWidth * this.#scale) / 2;
    const top = (window.innerHeight - root.offsetHeight * this.#scale) / 2;
    root.style.left = `${Math.round(left)}px`;
    root.style.top = `${Math.round(top)}px`;
  }

  // The style sheet's scale, or (where the sheet cannot work it out) the same set on the page.
  #fittingScale(main) {
    if (main.hidden) return 1; // after quitting: nothing left to fit
    const scale = Math.max(
      0.1,
      Math.min(
        (window.innerWidth - 2 * SCREEN_MARGIN_PX) / main.offsetWidth,
        (window.innerHeight - 2 * SCREEN_MARGIN_PX) / main.offsetHeight,
      ),
    );
    if (!SHEET_SCALES) document.documentElement.style.setProperty("--scale", String(scale));
    return scale;
  }
}
