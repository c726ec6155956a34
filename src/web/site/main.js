// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The page's entry: the page on the browser's own clock.
import { PageClock } from "./clock.js";
import { startPage } from "./page.js";

startPage({ clock: new PageClock() });
