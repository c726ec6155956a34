// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Safari deletes a site's data after seven days without a visit unless the page was added to
// the home screen: true for the page opened in a Safari tab on an iPad (or iPhone), where the
// player is told so. An iPad's Safari says "Macintosh"; only its touch points give it away.
export function isSafariTabOnIPad() {
  const ios =
    /iPad|iPhone|iPod/.test(navigator.userAgent) ||
    (navigator.platform === "MacIntel" && navigator.maxTouchPoints > 1);
  const standalone =
    navigator.standalone === true || window.matchMedia("(display-mode: standalone)").matches;
  return ios && !standalone;
}
