// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Playing the core's main window as the page does, for the glue's tests.
"use strict";

const named = (list, name) => list.find((item) => item.name === name);

const PROBLEM = /ｘ(?:([+-])(\d*)ｘ)?([+-])(\d+)$/;

// Plays one game answering every question at once: a score of 50.
function playRightly(m) {
  m.click("Form1", "Command1");
  for (let question = 0; question < 5; ++question) {
    const elements = m.state("Form1").elements;
    const [, signP, digitsP, signQ, digitsQ] = PROBLEM.exec(
      named(elements, "mondai").caption.replace(/ /g, ""),
    );
    const p = signP === undefined ? 0 : Number(digitsP || "1") * (signP === "+" ? 1 : -1);
    const q = Number(digitsQ) * (signQ === "+" ? 1 : -1);
    let a = -Math.abs(q);
    while (a * (p - a) !== q) ++a;
    const buttons = elements.filter((e) => e.name.startsWith("kotae_") && e.shown);
    const first = buttons.find((e) => Number(e.caption) === a);
    const second = buttons.find((e) => Number(e.caption) === p - a && e !== first);
    m.click("Form1", first.name);
    m.click("Form1", second.name);
  }
}

module.exports = { named, playRightly };
