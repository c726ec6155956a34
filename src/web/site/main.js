// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later
import { PageClock } from "./clock.js";
import { startPage } from "./page.js";
import { TestClock } from "./test_clock.js";

const clock = new URLSearchParams(location.search).has("testclock") ? new TestClock() : new PageClock();
startPage({ clock }).then((page) => { clock.page = page; });
