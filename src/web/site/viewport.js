// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

const SCREEN_MARGIN_PX = 8;
// The style sheet scales and places the main window itself where the engine can divide a length
// by a length (style.css), before any script has run.
const SHEET_SCALES = CSS.supports("scale", "calc(1px / 1px)");
const SIX_FIGURES = 1e-5;

// Every window at the main window's scale, the largest that fits the viewport, in its middle.
// The scale is worked out at the first placing after a resize and kept until the next one.
export class ViewportFit {
  #scale = null;
  // The sheet's own placing of the main window stands: its scale is this one.
  #sheetPlaces = false;

  forget() {
    this.#scale = null;
  }

  place(root, mainRoot) {
    this.#scale ??= this.#fittingScale(mainRoot);
    if (this.#sheetPlaces && root === mainRoot) {
      root.style.left = "";
      root.style.top = "";
      return;
    }
    const left = (window.innerWidth - root.offsetWidth * this.#scale) / 2;
    const top = (window.innerHeight - root.offsetHeight * this.#scale) / 2;
    root.style.left = `${Math.round(left)}px`;
    root.style.top = `${Math.round(top)}px`;
  }

  #fittingScale(main) {
    if (main.hidden) return 1; // after quitting: nothing left to fit
    const scale = Math.max(
      0.1,
      Math.min(
        (window.innerWidth - 2 * SCREEN_MARGIN_PX) / main.offsetWidth,
        (window.innerHeight - 2 * SCREEN_MARGIN_PX) / main.offsetHeight,
      ),
    );
    const style = document.documentElement.style;
    style.removeProperty("--scale");
    const sheet = parseFloat(
      getComputedStyle(document.documentElement).getPropertyValue("--scale"),
    );
    // Where the engine works the sheet's scale out to this one (which it writes to six figures),
    // the window stays as drawn.
    this.#sheetPlaces = SHEET_SCALES && Math.abs(sheet - scale) <= SIX_FIGURES * scale;
    if (this.#sheetPlaces) return scale;
    style.setProperty("--scale", String(scale));
    return scale;
  }
}
