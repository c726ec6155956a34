// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The module's ranking functions as the page calls them, through the real bindings, under node.
//   node glue_test.cjs <qelvo_web_node.cjs> <ranking fixtures folder>

'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');

const [modulePath, fixtures] = process.argv.slice(2);
const modulePromise = require(path.resolve(modulePath))();

const RECORD = 12;
const FILE_SIZE = 75 * RECORD;
const BLANK_RECORD = [0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0, 0];

function record(file, n) {  // n counts from 1, as the records of the file do
  return Array.from(file.subarray((n - 1) * RECORD, n * RECORD));
}

function recordOf(nameBytes, score) {
  const bytes = [...nameBytes, ...Array(10 - nameBytes.length).fill(0x20)];
  const bits = score & 0xFFFF;
  return [...bytes, bits & 0xFF, bits >> 8];
}

// A file whose slots hold these scores (slot 0 first), with names A, B, C, ... .
function fileWithScores(scores) {
  const file = new Uint8Array(FILE_SIZE);
  for (let slot = 0; slot < 75; ++slot) {
    const score = scores[slot] ?? 0;
    const name = slot < scores.length ? [0x41 + slot] : [];
    file.set(recordOf(name, score), slot * RECORD);
  }
  return file;
}

function scoresOf(file, first, count) {
  const view = new DataView(file.buffer, file.byteOffset, file.byteLength);
  return Array.from({length: count}, (_, i) => view.getInt16((first + i) * RECORD + 10, true));
}

test('a first result makes the whole 75-record file', async () => {
  const m = await modulePromise;
  const file = m.mergeResult(new Uint8Array(0), 0, 30, 'さくら');
  assert.ok(file instanceof Uint8Array);
  assert.equal(file.length, FILE_SIZE);
  assert.deepEqual(record(file, 1), recordOf([0x82, 0xB3, 0x82, 0xAD, 0x82, 0xE7], 30));
  for (let n = 2; n <= 75; ++n) {
    assert.deepEqual(record(file, n), BLANK_RECORD, `record ${n}`);
  }
});

test('a score goes above an equal one and pushes the fifth out', async () => {
  const m = await modulePromise;
  const cases = [
    // format, scores of the file, score, slots of that format after the merge, slot of the name
    {format: 0, scores: [40, 30, 30, 20, 10], score: 30, after: [40, 30, 30, 30, 20], at: 1},
    {format: 0, scores: [50, 40, 30, 20, 10], score: 10, after: [50, 40, 30, 20, 10], at: 4},
    {format: 0, scores: [50, 40, 30, 20, 10], score: 50, after: [50, 50, 40, 30, 20], at: 0},
    {format: 1, scores: [9, 9, 9, 9, 9, 20, 10], score: 15, after: [20, 15, 10, 0, 0], at: 6},
  ];
  for (const c of cases) {
    const file = m.mergeResult(fileWithScores(c.scores), c.format, c.score, 'NEW');
    assert.deepEqual(scoresOf(file, 5 * c.format, 5), c.after, JSON.stringify(c));
    assert.deepEqual(record(file, c.at + 1), recordOf([0x4E, 0x45, 0x57], c.score));
  }
});

test('what places nothing leaves the list as it was', async () => {
  const m = await modulePromise;
  const full = fileWithScores([50, 40, 30, 20, 10]);
  for (const [format, score] of [[0, 9], [0, 0], [0, -3], [-1, 30], [15, 30], [40000, 30],
                                 [0, 70000]]) {
    const file = m.mergeResult(full, format, score, 'NEW');
    assert.deepEqual(Array.from(file), Array.from(full), `format ${format}, score ${score}`);
  }
});

test('the save keeps the desktop rules for the rest of the file', async () => {
  const m = await modulePromise;
  // Bytes past record 75 are kept; records 12..75 are written blank, as the desktop only loads
  // records 1..11.
  const long = new Uint8Array(fs.readFileSync(path.join(fixtures, 'long.rnk')));
  const saved = m.mergeResult(long, 1, 20, 'X');
  assert.equal(saved.length, long.length);
  assert.deepEqual(Array.from(saved.subarray(FILE_SIZE)), Array.from(long.subarray(FILE_SIZE)));
  assert.deepEqual(record(saved, 11), record(long, 11));
  assert.deepEqual(record(saved, 12), BLANK_RECORD);
  assert.deepEqual(scoresOf(saved, 5, 5), [20, 6, 7, 8, 9]);
  // A record cut short by the end of the bytes reads as blank; invalid bytes become "?".
  const bad = new Uint8Array(fs.readFileSync(path.join(fixtures, 'bad.rnk')));
  const repaired = m.mergeResult(bad, 0, 1, 'Y');
  assert.deepEqual(record(repaired, 1), recordOf([0x3F, 0x20, 0x41, 0x3F, 0x3F, 0x3F, 0x42, 0x42,
                                                 0x42, 0x3F], 5));
  assert.deepEqual(record(repaired, 2), recordOf([0x59], 1));
});

test('names are stored in CP932, ten bytes at most, as the desktop stores them', async () => {
  const m = await modulePromise;
  const cases = [
    ['〜abcdefghijk', [0x81, 0x60, 0x61, 0x62, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68]],
    ['ｻｸﾗ😀', [0xBB, 0xB8, 0xD7, 0x3F]],
    ['abcdefghi漢', [0x61, 0x62, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69]],
    ['①ⅰ', [0x87, 0x40, 0xFA, 0x40]],
  ];
  for (const [name, bytes] of cases) {
    const file = m.mergeResult(new Uint8Array(0), 0, 10, name);
    assert.deepEqual(record(file, 1), recordOf(bytes, 10), name);
  }
});

test('readRanking shows what the desktop reads and tells a ranking file', async () => {
  const m = await modulePromise;
  const saved = m.mergeResult(new Uint8Array(0), 1, 40, '山田');
  const read = m.readRanking(saved);
  assert.equal(read.valid, true);
  assert.equal(read.entries.length, 11);
  assert.deepEqual(read.entries[5], {name: '山田      ', score: 40});
  assert.deepEqual(read.entries[0], {name: '          ', score: 0});

  const names = m.readRanking(new Uint8Array(fs.readFileSync(path.join(fixtures, 'names.rnk'))));
  assert.equal(names.valid, false);  // 11 records, negative and extreme scores
  assert.deepEqual(names.entries.slice(0, 4).map(e => e.name),
                   ['さくら    ', 'ｻｸﾗ       ', 'TARO      ', '山田太郎  ']);
  assert.equal(names.entries[6].score, -5);

  const tooHigh = new Uint8Array(saved);
  tooHigh.set([51, 0], 20 * RECORD + 10);
  const negative = new Uint8Array(saved);
  negative.set([0xFF, 0xFF], 3 * RECORD + 10);
  const noise = Uint8Array.from({length: FILE_SIZE}, (_, i) => (i * 7919 + 13) & 0xFF);
  for (const [what, bytes] of [['empty', new Uint8Array(0)], ['one byte short', saved.subarray(1)],
                               ['one byte more', new Uint8Array([...saved, 0])],
                               ['a score no game gives', tooHigh], ['a negative score', negative],
                               ['noise', noise]]) {
    const result = m.readRanking(bytes);
    assert.equal(result.valid, false, what);
    assert.equal(result.entries.length, 11, what);
  }
});

// ---- the windows, their state and events ----

// A host that records what the module asks of the page; message boxes wait for answered().
function recordingHost() {
  const calls = [];
  const host = {calls};
  for (const name of ['showWindow', 'hideWindow', 'startTimer', 'stopTimer', 'beep', 'message']) {
    host[name] = (...args) => calls.push([name, ...args]);
  }
  return host;
}

const named = (list, name) => list.find((item) => item.name === name);

test('windows() gives every element with its box, look and exponent, in the page\'s shape', async () => {
  const m = await modulePromise;
  const [main, help, ranking] = m.windows();
  assert.deepEqual([main.id, help.id, ranking.id], ['Form1', 'Form2', 'Form3']);
  assert.deepEqual([main.width, main.height, main.back], [8955, 7155, '#008000']);
  assert.deepEqual(main.font, {points: 13.5, bold: false, italic: false, family: 'ＭＳ Ｐゴシック'});
  // Answer 13: second block, first row, second column, inside the frame.
  assert.deepEqual(named(main.controls, 'kotae_13'), {
    name: 'kotae_13', kind: 'button', parent: 'Frame1_0',
    box: {left: 4440, top: 600, width: 1095, height: 375}, caption: '',
    font: {points: 13.5, bold: false, italic: false, family: 'ＭＳ Ｐゴシック'}, back: null,
    text: null, align: 'left', wrap: false, raised: false, exponent: '', accessibleName: '',
    description: ''});
  assert.equal(named(main.controls, 'helpyo').font, null);
  assert.deepEqual(named(main.controls, 'sikiyo_3').box, {left: 480, top: 1200, width: 6495,
                                                           height: 375});
  const exponents = (window) => window.controls.filter((c) => c.exponent)
    .map((c) => [c.name, c.exponent]);
  assert.deepEqual(exponents(main), [
    ['sikiyo_0', 'nijyo2_0'], ['sikiyo_1', 'nijyo2_1'], ['sikiyo_2', 'nijyo2_2'],
    ['sikiyo_3', 'nijyo2_3'], ['sikiyo_4', 'nijyo2_4'], ['Label1', 'Label2'],
    ['mondai', 'nijyo']]);
  assert.deepEqual(exponents(help), [['Label3', 'Label7']]);
  assert.equal(named(main.controls, 'nijyo').raised, true);
  assert.deepEqual(named(main.controls, 'bango_4').text, '#FFFFFF');
  assert.deepEqual(main.menus.map((menu) => menu.name), ['m1', 'm4', 'm5']);
  assert.deepEqual(named(main.menus, 'm4').items[1],
                   {name: 'en_1', caption: 'すべて', separator: false, checkable: true});
  assert.deepEqual(main.tabOrder.slice(0, 2), ['Command1', 'kotae_0']);
  assert.deepEqual(ranking.tabOrder, ['Text1', 'Command1', 'Command2']);
});

test('a game runs on the host\'s timer, and a message box holds the format change', async () => {
  const m = await modulePromise;
  const host = recordingHost();
  m.start(host);
  assert.deepEqual(host.calls.filter(([name]) => name === 'showWindow'),
                   [['showWindow', 'Form1', false]]);
  m.click('Form1', 'Command1');
  assert.deepEqual(host.calls.at(-1), ['startTimer', 2000]);
  const shown = (id) => m.state(id).elements.filter((e) => e.shown).map((e) => e.name);
  assert.ok(shown('Form1').includes('kotae_0'));
  assert.equal(named(m.state('Form1').elements, 'mondai').exponentAfter, 2);
  assert.equal(named(m.state('Form1').elements, 'tokuten').caption, '10');
  m.tick();
  assert.equal(named(m.state('Form1').elements, 'tokuten').caption, ' 9');

  host.calls.length = 0;
  m.click('Form1', 'Command3');
  assert.deepEqual(host.calls[0], ['stopTimer']);
  const [, box] = host.calls.find(([name]) => name === 'message');
  assert.deepEqual([box.title, box.kind], ['式の形の変更', 'inform']);
  assert.equal(box.text, '式を すべて の形で出題します。\rＯＫボタン でスタートです。');
  assert.equal(named(m.state('Form1').elements, 'en_1').checked, true);
  host.calls.length = 0;
  m.answered(box.id, true);
  m.answered(box.id, true);  // a box is answered once
  assert.deepEqual(host.calls, [['startTimer', 2000]]);
  assert.equal(named(m.state('Form1').elements, 'monbang').caption, '第 1問');
});

test('help, list and quit open and close the windows through the host', async () => {
  const m = await modulePromise;
  const host = recordingHost();
  m.start(host);
  host.calls.length = 0;
  m.click('Form1', 'helpyo');
  m.click('Form2', 'Command1');
  m.click('Form1', 'tokutenyo');
  assert.equal(named(m.state('Form3').elements, 'jikan9').caption, ' 0');
  assert.equal(m.state('Form3').focus, 'Command1');
  m.closed('Form3');
  assert.deepEqual(m.state('Form3').elements, []);
  m.click('Form1', 'm1d');
  assert.deepEqual(host.calls.filter(([name]) => name !== 'stopTimer'), [
    ['showWindow', 'Form2', false], ['showWindow', 'Form1', false], ['hideWindow', 'Form2'],
    ['showWindow', 'Form3', false], ['hideWindow', 'Form3'], ['hideWindow', 'Form2'],
    ['hideWindow', 'Form1']]);
});

test('the name box keeps what the file can store and rings for a character left out', async () => {
  const m = await modulePromise;
  const host = recordingHost();
  m.start(host);
  host.calls.length = 0;
  assert.equal(m.textChanged('Form3', 'Text1', 'ab〜cd'), 'ab～cd');
  assert.deepEqual(host.calls, []);
  assert.equal(m.textChanged('Form3', 'Text1', 'a😀b\u0001'), 'ab');
  assert.deepEqual(host.calls, [['beep']]);
  assert.equal(m.textChanged('Form3', 'Text1', '山田太郎花子'), '山田太郎花');
});
