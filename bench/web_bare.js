// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later
await document.fonts.ready;
document.documentElement.dataset.ready = "true";
