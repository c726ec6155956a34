// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The page's entry: the page on the browser's own clock, or the projector view of a class,
// which is a page of its own with its own modules.
import { PageClock } from "./clock.js";
import { startPage } from "./page.js";

if (new URLSearchParams(location.search).get("view") === "projector") {
  import("./projector_page.js").then(({ startProjector }) => startProjector());
} else {
  startPage({ clock: new PageClock() });
}
