// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The windows the build writes into the page (make_windows) against the tables the core gives
// the page: the page binds each written element by its row, so both must name the same
// elements and kinds; and the look, menus and keyboard order the page no longer gets from the
// core stand in the markup and its sheet.
//   node written_windows_test.cjs <qelvo_web_node.cjs> <make_windows> <index.html template>

"use strict";
const test = require("node:test");
const assert = require("node:assert/strict");
const { execFileSync } = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");

const [modulePath, generator, template] = process.argv.slice(2);
const modulePromise = require(path.resolve(modulePath))();

const out = fs.mkdtempSync(path.join(os.tmpdir(), "written-windows-"));
execFileSync(generator, [template, path.join(out, "index.html"), path.join(out, "windows.css")]);
const html = fs.readFileSync(path.join(out, "index.html"), "utf8");
const css = fs.readFileSync(path.join(out, "windows.css"), "utf8");
fs.rmSync(out, { recursive: true });

// The markup of each window, from its opening tag to the next window's.
function windowMarkup(id) {
  const start = html.indexOf(` id="${id}" class="window"`);
  assert.ok(start >= 0, id);
  const next = html.indexOf(' class="window"', start + id.length + 20);
  return html.slice(start, next < 0 ? undefined : next);
}

// The opening tag of the element named `name` in `markup`.
function tagOf(markup, name) {
  const at = markup.indexOf(` data-name="${name}"`);
  assert.ok(at >= 0, name);
  return markup.slice(markup.lastIndexOf("<", at), markup.indexOf(">", at) + 1);
}

function rulesOf(id, selector) {
  const start = css.indexOf(`#${id} ${selector}{`);
  assert.ok(start >= 0, `${id} ${selector}`);
  return css.slice(css.indexOf("{", start) + 1, css.indexOf("}", start));
}

test("every row the core gives the page is written once, with its kind as its class", async () => {
  const m = await modulePromise;
  for (const window of m.windows()) {
    const markup = windowMarkup(window.id);
    for (const control of window.controls) {
      const named = markup.split(` data-name="${control.name}"`).length - 1;
      assert.equal(named, 1, `${window.id} ${control.name}`);
      const classes = / class="([^"]*)"/.exec(tagOf(markup, control.name))[1].split(" ");
      assert.ok(classes.includes(control.kind), `${window.id} ${control.name}: ${classes}`);
      assert.equal(classes.includes("raised"), control.raised, `${window.id} ${control.name}`);
      assert.equal(classes.includes("lined"), control.lineStarts.length > 0, control.name);
    }
    // A base's exponent is written hidden from a screen reader, which reads it with its base.
    for (const control of window.controls.filter((c) => c.exponent)) {
      assert.match(tagOf(markup, control.exponent), / aria-hidden="true"/, control.exponent);
    }
  }
});

test("the main window carries the core's figures for fitting its captions", async () => {
  const m = await modulePromise;
  const [main] = m.windows();
  const written = /<section id="Form1"[^>]* data-caption-fit="([^"]*)"/.exec(html)[1];
  assert.deepEqual(JSON.parse(written.replaceAll("&quot;", '"')), main.captionFit);
  // Each figure in the fewest digits that read back the same (0.94, not 0.93999999999999995).
  assert.doesNotMatch(written, /\d{10}/);
});

test("the sheet gives each window's size, background and face, and each control's look", () => {
  assert.equal(
    rulesOf("Form1", "> .client"),
    "width:597px;height:477px;background:#008000;font-size:13.5pt;font-weight:normal;" +
      "font-style:normal;",
  );
  // Only the countdown's 160-pixel figure is made bold by a stroke; smaller bold is the
  // browser's own, and so is a large caption that is not bold.
  const stroked = [...css.matchAll(/\[data-name="([^"]+)"\]\{[^}]*-webkit-text-stroke:([^;]+);/g)];
  assert.deepEqual(
    stroked.map(([, name, stroke]) => [name, stroke]),
    [["tokuten", `${1 / 24}em currentColor`]],
  );
  assert.match(rulesOf("Form1", '[data-name="bango_4"]'), /color:#FFFFFF;/);
  assert.equal(
    rulesOf("Form1", '[data-name="kotae_13"]'),
    "left:296px;top:40px;width:73px;height:25px;font-size:13.5pt;font-weight:normal;" +
      "font-style:normal;",
  );
});

test("the menus, their shortcuts and the keyboard order are written", () => {
  const main = windowMarkup("Form1");
  // The class menu is the one a page without a class server leaves out until it knows.
  const menus = [...main.matchAll(/<div class="menu"( hidden)?><button[^>]* data-name="(\w+)"/g)];
  assert.deepEqual(
    menus.map(([, hidden, name]) => [name, Boolean(hidden)]),
    [
      ["m1", false],
      ["m4", false],
      ["mClass", true],
      ["m5", false],
    ],
  );
  const shortcut = (name) => / data-shortcut="([^"]*)"/.exec(tagOf(main, name))?.[1] ?? "";
  assert.deepEqual(["m1a", "m1c", "rankingDownload", "m1d", "en_1"].map(shortcut), [
    "Alt+S",
    "Alt+L",
    "",
    "Alt+Q",
    "",
  ]);
  assert.match(tagOf(main, "en_1"), / role="menuitemcheckbox" aria-checked="(true|false)"/);
  // Only the countdown is read at each of its steps without the focus.
  assert.deepEqual(
    [...main.matchAll(/data-name="(\w+)"[^>]* role="timer"/g)].map(([, name]) => name),
    ["tokuten"],
  );
  const tabIndex = (markup, name) => Number(/ tabindex="(\d+)"/.exec(tagOf(markup, name))[1]);
  assert.deepEqual([tabIndex(main, "Command1"), tabIndex(main, "kotae_0")], [1, 2]);
  const ranking = windowMarkup("Form3");
  assert.deepEqual(
    ["Text1", "Command1", "Command2"].map((name) => tabIndex(ranking, name)),
    [1, 2, 3],
  );
});
