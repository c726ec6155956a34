// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later
await document.fonts.ready;
document.documentElement.dataset.ready = "true";
// A click is answered by a changed label, as the game answers its start button.
const label = document.body.firstElementChild;
label.addEventListener("click", () => (label.textContent = "スタート"));
