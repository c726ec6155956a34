// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The module's ranking functions as the page calls them, through the real bindings, under node.
//   node glue_test.cjs <qelvo_web_node.cjs> <ranking fixtures folder>

"use strict";
const test = require("node:test");
const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");
const { named, playRightly } = require("./playing.cjs");

const [modulePath, fixtures] = process.argv.slice(2);
const modulePromise = require(path.resolve(modulePath))();

const RECORD = 12;
const FILE_SIZE = 75 * RECORD;
const BLANK_RECORD = [0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0, 0];

function record(file, n) {
  // n counts from 1, as the records of the file do
  return Array.from(file.subarray((n - 1) * RECORD, n * RECORD));
}

function recordOf(nameBytes, score) {
  const bytes = [...nameBytes, ...Array(10 - nameBytes.length).fill(0x20)];
  const bits = score & 0xffff;
  return [...bytes, bits & 0xff, bits >> 8];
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
  return Array.from({ length: count }, (_, i) => view.getInt16((first + i) * RECORD + 10, true));
}

test("a first result makes the whole 75-record file", async () => {
  const m = await modulePromise;
  const file = m.mergeResult(new Uint8Array(0), 0, 30, "さくら");
  assert.ok(file instanceof Uint8Array);
  assert.equal(file.length, FILE_SIZE);
  assert.deepEqual(record(file, 1), recordOf([0x82, 0xb3, 0x82, 0xad, 0x82, 0xe7], 30));
  for (let n = 2; n <= 75; ++n) {
    assert.deepEqual(record(file, n), BLANK_RECORD, `record ${n}`);
  }
});

test("a score goes above an equal one and pushes the fifth out", async () => {
  const m = await modulePromise;
  const cases = [
    // format, scores of the file, score, slots of that format after the merge, slot of the name
    { format: 0, scores: [40, 30, 30, 20, 10], score: 30, after: [40, 30, 30, 30, 20], at: 1 },
    { format: 0, scores: [50, 40, 30, 20, 10], score: 10, after: [50, 40, 30, 20, 10], at: 4 },
    { format: 0, scores: [50, 40, 30, 20, 10], score: 50, after: [50, 50, 40, 30, 20], at: 0 },
    { format: 1, scores: [9, 9, 9, 9, 9, 20, 10], score: 15, after: [20, 15, 10, 0, 0], at: 6 },
  ];
  for (const c of cases) {
    const file = m.mergeResult(fileWithScores(c.scores), c.format, c.score, "NEW");
    assert.deepEqual(scoresOf(file, 5 * c.format, 5), c.after, JSON.stringify(c));
    assert.deepEqual(record(file, c.at + 1), recordOf([0x4e, 0x45, 0x57], c.score));
  }
});

test("what places nothing leaves the list as it was", async () => {
  const m = await modulePromise;
  const full = fileWithScores([50, 40, 30, 20, 10]);
  for (const [format, score] of [
    [0, 9],
    [0, 0],
    [0, -3],
    [-1, 30],
    [15, 30],
    [40000, 30],
    [0, 70000],
  ]) {
    const file = m.mergeResult(full, format, score, "NEW");
    assert.deepEqual(Array.from(file), Array.from(full), `format ${format}, score ${score}`);
  }
});

test("the save keeps the desktop rules for the rest of the file", async () => {
  const m = await modulePromise;
  // Bytes past record 75 are kept; records 12..75 are written blank, as the desktop only loads
  // records 1..11.
  const long = new Uint8Array(fs.readFileSync(path.join(fixtures, "long.rnk")));
  const saved = m.mergeResult(long, 1, 20, "X");
  assert.equal(saved.length, long.length);
  assert.deepEqual(Array.from(saved.subarray(FILE_SIZE)), Array.from(long.subarray(FILE_SIZE)));
  assert.deepEqual(record(saved, 11), record(long, 11));
  assert.deepEqual(record(saved, 12), BLANK_RECORD);
  assert.deepEqual(scoresOf(saved, 5, 5), [20, 6, 7, 8, 9]);
  // A record cut short by the end of the bytes reads as blank; invalid bytes become "?".
  const bad = new Uint8Array(fs.readFileSync(path.join(fixtures, "bad.rnk")));
  const repaired = m.mergeResult(bad, 0, 1, "Y");
  assert.deepEqual(
    record(repaired, 1),
    recordOf([0x3f, 0x20, 0x41, 0x3f, 0x3f, 0x3f, 0x42, 0x42, 0x42, 0x3f], 5),
  );
  assert.deepEqual(record(repaired, 2), recordOf([0x59], 1));
});

test("names are stored in CP932, ten bytes at most, as the desktop stores them", async () => {
  const m = await modulePromise;
  const cases = [
    ["〜abcdefghijk", [0x81, 0x60, 0x61, 0x62, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68]],
    ["ｻｸﾗ😀", [0xbb, 0xb8, 0xd7, 0x3f]],
    ["abcdefghi漢", [0x61, 0x62, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69]],
    ["①ⅰ", [0x87, 0x40, 0xfa, 0x40]],
  ];
  for (const [name, bytes] of cases) {
    const file = m.mergeResult(new Uint8Array(0), 0, 10, name);
    assert.deepEqual(record(file, 1), recordOf(bytes, 10), name);
  }
});

test("readRanking shows what the desktop reads and tells a ranking file", async () => {
  const m = await modulePromise;
  const saved = m.mergeResult(new Uint8Array(0), 1, 40, "山田");
  const read = m.readRanking(saved);
  assert.equal(read.valid, true);
  assert.equal(read.entries.length, 11);
  assert.deepEqual(read.entries[5], { name: "山田      ", score: 40 });
  assert.deepEqual(read.entries[0], { name: "          ", score: 0 });

  const names = m.readRanking(new Uint8Array(fs.readFileSync(path.join(fixtures, "names.rnk"))));
  assert.equal(names.valid, false); // 11 records, negative and extreme scores
  assert.deepEqual(
    names.entries.slice(0, 4).map((e) => e.name),
    ["さくら    ", "ｻｸﾗ       ", "TARO      ", "山田太郎  "],
  );
  assert.equal(names.entries[6].score, -5);

  const tooHigh = new Uint8Array(saved);
  tooHigh.set([51, 0], 20 * RECORD + 10);
  const negative = new Uint8Array(saved);
  negative.set([0xff, 0xff], 3 * RECORD + 10);
  const noise = Uint8Array.from({ length: FILE_SIZE }, (_, i) => (i * 7919 + 13) & 0xff);
  for (const [what, bytes] of [
    ["empty", new Uint8Array(0)],
    ["one byte short", saved.subarray(1)],
    ["one byte more", new Uint8Array([...saved, 0])],
    ["a score no game gives", tooHigh],
    ["a negative score", negative],
    ["noise", noise],
  ]) {
    const result = m.readRanking(bytes);
    assert.equal(result.valid, false, what);
    assert.equal(result.entries.length, 11, what);
  }
});

// ---- the windows, their state and events ----

// A host that records what the module asks of the page; message boxes wait for answered(),
// ranking requests for rankingAnswered(), the player's files for rankingFileAnswered().
function recordingHost() {
  const calls = [];
  const host = { calls };
  for (const name of [
    "showWindow",
    "hideWindow",
    "startTimer",
    "stopTimer",
    "beep",
    "message",
    "loadRanking",
    "saveRanking",
    "clearRanking",
    "offerRankingDownload",
    "pickRankingFile",
    "replaceRanking",
  ]) {
    host[name] = (...args) => calls.push([name, ...args]);
  }
  // The last request of that name: [id, detail].
  host.request = (name) =>
    calls
      .filter(([called]) => called === name)
      .at(-1)
      .slice(1);
  host.windows = () => calls.filter(([name]) => name.endsWith("Window"));
  return host;
}

test("windows() gives what the page binds the written elements by, and only that", async () => {
  const m = await modulePromise;
  const [main, help, ranking] = m.windows();
  assert.deepEqual([main.id, help.id, ranking.id], ["Form1", "Form2", "Form3"]);
  // What the page would otherwise have to decide itself: which window is the main one.
  assert.deepEqual([main.main, help.main, ranking.main], [true, false, false]);
  assert.deepEqual(Object.keys(main).sort(), ["caption", "captionFit", "controls", "id", "main"]);
  // Answer 13: second block, first row, second column, inside the frame.
  assert.deepEqual(named(main.controls, "kotae_13"), {
    name: "kotae_13",
    kind: "button",
    box: { left: 4440, top: 600, width: 1095, height: 375 },
    lineStarts: [],
    raised: false,
    exponent: "",
    accessibleName: "",
  });
  assert.deepEqual(named(main.controls, "sikiyo_3").box, {
    left: 480,
    top: 1200,
    width: 6495,
    height: 375,
  });
  const exponents = (window) =>
    window.controls.filter((c) => c.exponent).map((c) => [c.name, c.exponent]);
  assert.deepEqual(exponents(main), [
    ["sikiyo_0", "nijyo2_0"],
    ["sikiyo_1", "nijyo2_1"],
    ["sikiyo_2", "nijyo2_2"],
    ["sikiyo_3", "nijyo2_3"],
    ["sikiyo_4", "nijyo2_4"],
    ["Label1", "Label2"],
    ["mondai", "nijyo"],
  ]);
  assert.deepEqual(exponents(help), [["Label3", "Label7"]]);
  assert.equal(named(main.controls, "nijyo").raised, true);
  // Every window fits its captions by the same figures, which the written main window carries
  // too for the fitting before the core has loaded.
  for (const window of [main, help, ranking]) {
    assert.ok(window.captionFit.margin > 0, window.id);
    assert.ok(window.captionFit.narrowest > 0 && window.captionFit.narrowest < 1, window.id);
  }
});

test("a game runs on the host's timer, and a message box holds the format change", async () => {
  const m = await modulePromise;
  const host = recordingHost();
  m.start(host);
  assert.deepEqual(
    host.calls.filter(([name]) => name === "showWindow"),
    [["showWindow", "Form1", false]],
  );
  m.click("Form1", "Command1");
  assert.deepEqual(host.calls.at(-1), ["startTimer", 2000]);
  const shown = (id) =>
    m
      .state(id)
      .elements.filter((e) => e.shown)
      .map((e) => e.name);
  assert.ok(shown("Form1").includes("kotae_0"));
  assert.equal(named(m.state("Form1").elements, "mondai").exponentAfter, 2);
  assert.equal(named(m.state("Form1").elements, "tokuten").caption, "10");
  // The news a screen reader is told: the question just put, counted so that words repeated
  // are told again.
  const started = m.state("Form1");
  assert.match(started.announcement, /^第 1問 ｘ² /);
  assert.ok(started.announcements > 0);
  // The page hands arrows on by their DOM key names; only an answer button takes them.
  const first = m.state("Form1");
  assert.ok(m.arrowKey("ArrowRight", first.focus));
  const moved = m.state("Form1");
  assert.notEqual(moved.focus, first.focus);
  assert.equal(moved.focusMoves, first.focusMoves + 1);
  assert.equal(m.arrowKey("Enter", moved.focus), false);
  assert.equal(m.arrowKey("ArrowLeft", "tokutenyo"), false);
  m.tick();
  assert.equal(named(m.state("Form1").elements, "tokuten").caption, " 9");

  host.calls.length = 0;
  m.click("Form1", "Command3");
  assert.deepEqual(host.calls[0], ["stopTimer"]);
  const [, box] = host.calls.find(([name]) => name === "message");
  assert.deepEqual([box.title, box.kind], ["式の形の変更", "inform"]);
  assert.equal(box.text, "式を すべて の形で出題します。\rＯＫボタン でスタートです。");
  assert.equal(named(m.state("Form1").elements, "en_1").checked, true);
  host.calls.length = 0;
  m.answered(box.id, true);
  m.answered(box.id, true); // a box is answered once
  assert.deepEqual(host.calls, [["startTimer", 2000]]);
  assert.equal(named(m.state("Form1").elements, "monbang").caption, "第 1問");
});

test("help, list and quit open and close the windows through the host", async () => {
  const m = await modulePromise;
  const host = recordingHost();
  m.start(host);
  host.calls.length = 0;
  m.click("Form1", "helpyo");
  m.click("Form2", "Command1");
  m.click("Form1", "tokutenyo");
  assert.equal(named(m.state("Form3").elements, "jikan9").caption, " 0");
  assert.equal(m.state("Form3").focus, "Command1");
  m.closed("Form3");
  assert.deepEqual(m.state("Form3").elements, []);
  m.click("Form1", "m1d");
  assert.deepEqual(host.windows(), [
    ["showWindow", "Form2", false],
    ["showWindow", "Form1", false],
    ["hideWindow", "Form2"],
    ["showWindow", "Form3", false],
    ["hideWindow", "Form3"],
    ["hideWindow", "Form2"],
    ["hideWindow", "Form1"],
  ]);
});

test("the name box keeps what the file can store and rings for a character left out", async () => {
  const m = await modulePromise;
  const host = recordingHost();
  m.start(host);
  host.calls.length = 0;
  const typed = (text, caret = text.length) => m.textChanged("Form3", "Text1", text, caret);
  assert.deepEqual(typed("ab〜cd"), { text: "ab～cd", caret: 5 });
  assert.deepEqual(host.calls, []);
  assert.deepEqual(typed("a😀b\u0001"), { text: "ab", caret: 2 });
  assert.deepEqual(host.calls, [["beep"]]);
  assert.deepEqual(typed("山田太郎花子"), { text: "山田太郎花", caret: 5 });
  // What was just typed gives way, where the caret is: in the middle, and after a character
  // of two UTF-16 units.
  assert.deepEqual(typed("山田太XYZ郎", 6), { text: "山田太XY郎", caret: 5 });
  assert.deepEqual(typed("😀ab〜", 2), { text: "ab～", caret: 0 });
  // A lone surrogate is a character the file cannot store, and only that: the next one stays.
  host.calls.length = 0;
  assert.deepEqual(typed("a\uD83Dbc"), { text: "abc", caret: 3 });
  assert.deepEqual(typed("\uDE00やま", 1), { text: "やま", caret: 0 });
  assert.deepEqual(typed("や\uD83D", 2), { text: "や", caret: 1 });
  assert.deepEqual(host.calls, [["beep"], ["beep"], ["beep"]]);
  m.composing("Form3", "Text1", "a\uD83Db");
});

// ---- the ranking window on the page's store ----

const caption = (m, window, name) => named(m.state(window).elements, name).caption;

test("a result is placed into the stored list, named, and saved with the name typed", async () => {
  const m = await modulePromise;
  const host = recordingHost();
  m.start(host);
  playRightly(m);
  const [loadId] = host.request("loadRanking");
  assert.equal(caption(m, "Form3", "Label6"), "", "nothing is prompted while the list loads");
  const stored = m.mergeResult(m.mergeResult(new Uint8Array(0), 0, 50, "まえ"), 0, 30, "つぎ");
  // Above the equal score, as the desktop places it; stored names keep their blanks.
  m.rankingAnswered(loadId, { bytes: stored, read: true, canSave: true });
  m.rankingAnswered(loadId, { bytes: new Uint8Array(0), read: true, canSave: true }); // once
  assert.deepEqual(
    [0, 1, 2].map((i) => caption(m, "Form3", `namae_${i}`)),
    ["ここです！", "まえ      ", "つぎ      "],
  );
  assert.equal(caption(m, "Form3", "Label6"), " 1番です。名前を入力して下さい。");
  m.composing("Form3", "Text1", "やまだ");
  assert.equal(caption(m, "Form3", "namae_0"), "やまだ");
  m.textChanged("Form3", "Text1", "山田", 2);
  m.enter("Form3", "Text1");
  const [saveId, request] = host.request("saveRanking");
  assert.deepEqual(request, { format: 0, score: 50, name: "山田" });
  assert.equal(caption(m, "Form3", "Label6"), "保存しています…");
  assert.equal(named(m.state("Form3").elements, "Text1").enabled, false);
  m.click("Form3", "Command1"); // leaving again while the save runs does nothing
  assert.equal(host.calls.filter(([name]) => name === "saveRanking").length, 1);
  m.rankingAnswered(saveId, { ok: true });
  assert.deepEqual(host.windows().at(-1), ["hideWindow", "Form3"]);
  assert.ok(!host.calls.some(([name, box]) => name === "message" && box.title === "成績一覧"));
});

test("a failed save is told, an unreadable list says so, and storage unusable asks no name", async () => {
  const m = await modulePromise;
  const host = recordingHost();
  m.start(host);
  // A game's result named and saved, the save answered by `answer`: the box that tells it.
  const saveAnswered = (answer) => {
    playRightly(m);
    m.rankingAnswered(host.request("loadRanking")[0], {
      bytes: new Uint8Array(0),
      read: true,
      canSave: true,
    });
    m.click("Form3", "Command1");
    m.rankingAnswered(host.request("saveRanking")[0], answer);
    return host.calls.at(-1)[1];
  };
  const box = saveAnswered({ ok: false });
  assert.deepEqual(
    [box.title, box.text],
    [
      "成績一覧",
      "成績一覧に保存できませんでした。\n" +
        "今回の名前と時間はこのページを閉じるまで残し、次に保存できたときに成績一覧に入れます。",
    ],
  );
  m.answered(box.id, true);
  assert.deepEqual(host.windows().at(-1), ["hideWindow", "Form3"]);

  // Full storage says so: freeing room is what lets the next save work.
  const full = saveAnswered({ ok: false, problem: "full" });
  assert.match(full.text, /^端末の保存領域がいっぱいのため、成績一覧に保存できませんでした。\n/);
  m.answered(full.id, true);

  const cases = [
    [{ bytes: new Uint8Array(0), read: false, canSave: true }, "成績一覧を読み込めませんでした。"],
    [{ bytes: new Uint8Array(0), read: true, canSave: false }, "この記録は保存できません。"],
    [undefined, "この記録は保存できません。"],
  ];
  for (const [answer, prompt] of cases) {
    m.click("Form1", "tokutenyo");
    m.rankingAnswered(host.request("loadRanking")[0], answer);
    m.closed("Form3");
    playRightly(m);
    m.rankingAnswered(host.request("loadRanking")[0], answer);
    assert.equal(caption(m, "Form3", "Label6"), prompt, JSON.stringify(answer));
    assert.equal(named(m.state("Form3").elements, "Text1").shown, answer?.canSave === true);
    m.closed("Form3");
  }
});

// As the desktop keeps a result the shared file refused in the per-user file: shown in every
// list, placed at the next save that works, then no longer waiting; a clear blanks it too.
test("a result the page could not store waits in memory and goes in with the next save", async () => {
  const m = await modulePromise;
  const host = recordingHost();
  m.start(host);
  const stored = fileWithScores([40, 20]);
  const answerLoad = () =>
    m.rankingAnswered(host.request("loadRanking")[0], { bytes: stored, read: true, canSave: true });
  playRightly(m);
  answerLoad();
  m.textChanged("Form3", "Text1", "KEPT", 4);
  m.enter("Form3", "Text1");
  assert.equal(host.request("saveRanking")[1].waiting, undefined, "nothing waits yet");
  m.rankingAnswered(host.request("saveRanking")[0], { ok: false, problem: "failed" });
  m.answered(lastMessage(host).id, true);

  m.click("Form1", "tokutenyo");
  m.rankingAnswered(host.request("loadRanking")[0], { bytes: new Uint8Array(0), read: false });
  assert.equal(caption(m, "Form3", "namae_0"), "KEPT      ", "shown even over an unread list");
  m.closed("Form3");
  m.click("Form1", "tokutenyo");
  answerLoad();
  assert.deepEqual(
    [0, 1, 2].map((i) => caption(m, "Form3", `namae_${i}`)),
    ["KEPT      ", "A         ", "B         "],
  );
  m.closed("Form3");

  playRightly(m);
  answerLoad();
  m.textChanged("Form3", "Text1", "NEXT", 4);
  m.enter("Form3", "Text1");
  const [saveId, request] = host.request("saveRanking");
  const merged = m.mergeResult(
    stored,
    request.format,
    request.score,
    request.name,
    request.waiting,
  );
  assert.deepEqual(
    [1, 2, 3, 4].map((n) => record(merged, n)),
    [
      ["NEXT", 50],
      ["KEPT", 50],
      ["A", 40],
      ["B", 20],
    ].map(([name, score]) =>
      recordOf(
        Array.from(name, (c) => c.charCodeAt(0)),
        score,
      ),
    ),
  );
  m.rankingAnswered(saveId, { ok: true });
  assert.deepEqual(host.windows().at(-1), ["hideWindow", "Form3"]);
  m.click("Form1", "tokutenyo");
  answerLoad();
  assert.equal(caption(m, "Form3", "namae_0"), "A         ", "placed once, then no longer waiting");
  m.closed("Form3");

  playRightly(m);
  answerLoad();
  m.enter("Form3", "Text1");
  m.rankingAnswered(host.request("saveRanking")[0], { ok: false });
  m.answered(lastMessage(host).id, true);
  m.click("Form1", "tokutenyo");
  answerLoad();
  m.click("Form3", "Command2");
  m.answered(lastMessage(host).id, true);
  m.rankingAnswered(host.request("clearRanking")[0], { ok: true });
  m.click("Form1", "tokutenyo");
  m.rankingAnswered(host.request("loadRanking")[0], {
    bytes: new Uint8Array(0),
    read: true,
    canSave: true,
  });
  assert.equal(caption(m, "Form3", "namae_0"), "", "a clear blanks what waits");
});

test("a clear that failed is told in the words of its cause", async () => {
  const m = await modulePromise;
  const host = recordingHost();
  m.start(host);
  const cases = [
    [
      { ok: false, problem: "full" },
      "端末の保存領域がいっぱいのため、成績一覧を消去できませんでした。\n" +
        "ほかのデータを減らしてから、もう一度お試しください。",
    ],
    [
      { ok: false, problem: "failed", detail: "TimeoutError: late" },
      "成績一覧を消去できませんでした。\n（TimeoutError: late）",
    ],
    [undefined, "成績一覧を消去できませんでした。"],
  ];
  for (const [answer, text] of cases) {
    m.click("Form1", "tokutenyo");
    m.rankingAnswered(host.request("loadRanking")[0], {
      bytes: fileWithScores([30]),
      read: true,
      canSave: true,
    });
    m.click("Form3", "Command2");
    m.answered(lastMessage(host).id, true);
    m.rankingAnswered(host.request("clearRanking")[0], answer);
    assert.deepEqual([lastMessage(host).title, lastMessage(host).text], ["成績一覧", text]);
    assert.notDeepEqual(host.windows().at(-1), ["hideWindow", "Form3"], "open until read");
    m.answered(lastMessage(host).id, true);
    assert.deepEqual(host.windows().at(-1), ["hideWindow", "Form3"]);
  }
});

test("only the bytes a save writes are a whole stored image", async () => {
  const m = await modulePromise;
  const saved = fileWithScores([30]);
  assert.equal(m.isWholeFileImage(saved), true);
  assert.equal(m.isWholeFileImage(saved.subarray(1)), false);
  assert.equal(m.isWholeFileImage(new Uint8Array([...saved, 0])), false);
});

test("clearing asks, blanks records 1 to 11 and keeps the rest; a late answer acts on nothing", async () => {
  const m = await modulePromise;
  const host = recordingHost();
  m.start(host);
  m.click("Form1", "tokutenyo");
  const [lateId] = host.request("loadRanking");
  m.closed("Form3"); // a list only viewed closes at once, before its list came
  m.click("Form1", "tokutenyo");
  m.rankingAnswered(lateId, { bytes: fileWithScores([40]), read: true, canSave: true });
  assert.equal(caption(m, "Form3", "namae_0"), "");
  m.rankingAnswered(host.request("loadRanking")[0], {
    bytes: fileWithScores([30]),
    read: true,
    canSave: true,
  });
  assert.equal(caption(m, "Form3", "namae_0"), "A         ");
  m.click("Form3", "Command2");
  const [, box] = host.calls.at(-1);
  assert.deepEqual([box.title, box.kind], ["確認", "confirm"]);
  m.answered(box.id, true);
  m.rankingAnswered(host.request("clearRanking")[0], { ok: true });
  assert.deepEqual(host.windows().at(-1), ["hideWindow", "Form3"]);

  const full = fileWithScores(Array.from({ length: 75 }, (_, slot) => slot + 1));
  const cleared = m.clearRanking(full);
  assert.equal(cleared.length, FILE_SIZE);
  for (let n = 1; n <= 11; ++n) assert.deepEqual(record(cleared, n), BLANK_RECORD, `record ${n}`);
  assert.deepEqual(
    Array.from(cleared.subarray(11 * RECORD)),
    Array.from(full.subarray(11 * RECORD)),
  );
  assert.equal(m.clearRanking(new Uint8Array(0)).length, 0, "nothing stored stays nothing");
  assert.equal(m.clearRanking(new Uint8Array(30)).length, 11 * RECORD);
});

// ---- the ranking file to and from the player's files ----

test("notices() gives the page the texts it shows itself: its storage, its update", async () => {
  const m = await modulePromise;
  assert.deepEqual(m.notices(), {
    blocked: {
      title: "成績の保存",
      text:
        "このブラウザーの設定（プライベートブラウズなど）では、成績をこの端末に保存できません。\n" +
        "成績一覧に名前を残すことはできません。",
    },
    sessionOnly: {
      title: "成績の保存",
      text:
        "このブラウザーの設定（プライベートブラウズなど）では、ページを閉じると成績が消えます。\n" +
        "成績一覧に名前を残すことはできません。",
    },
    lost: {
      title: "成績一覧",
      text:
        "前に保存した成績一覧が見つかりません。\n" +
        "しばらく使わなかったため、ブラウザーがこのページのデータを消したと思われます。",
    },
    homeScreen: {
      title: "成績一覧を残すには",
      text:
        "成績一覧を残しておくには、このページを「ホーム画面に追加」して、" +
        "ホーム画面のアイコンから開いてください。\n" +
        "Safari で開いたままだと、7日間使わないうちに成績が消えることがあります。",
    },
    newer: {
      title: "成績一覧",
      text:
        "成績一覧が、このページの新しい版で保存されているため、読み込めません。\n" +
        "ページを再読み込みしてください。",
    },
    damaged: {
      title: "成績一覧",
      text: "保存されていた成績一覧が壊れていました。\n読み取れたところまでを成績一覧として使います。",
    },
    updated: { title: "ミルカド", text: "ミルカドを新しい版に更新しました。" },
  });
});

const lastMessage = (host) => host.calls.filter(([name]) => name === "message").at(-1)?.[1] ?? null;

test("a download is offered under the desktop's name and nothing stored is told", async () => {
  const m = await modulePromise;
  const host = recordingHost();
  m.start(host);
  m.click("Form1", "rankingDownload");
  const [offerId, fileName] = host.request("offerRankingDownload");
  assert.equal(fileName, "86725.rnk");
  m.rankingFileAnswered(offerId, true);
  assert.equal(lastMessage(host), null);
  m.click("Form1", "rankingDownload");
  m.rankingFileAnswered(host.request("offerRankingDownload")[0], false);
  const box = lastMessage(host);
  assert.deepEqual(
    [box.title, box.text, box.kind],
    ["成績一覧の保存", "保存された成績一覧はまだありません。", "inform"],
  );
  m.rankingFileAnswered(offerId, false);
  assert.equal(host.calls.filter(([name]) => name === "message").length, 1, "answered once");
  // A list the browser cleared is told as lost; a store that did not answer, as such.
  for (const [answer, text] of [
    ["lost", /^前に保存した成績一覧が見つかりません。/],
    ["unreadable", /^保存されている成績一覧を読み込めませんでした。/],
  ]) {
    m.click("Form1", "rankingDownload");
    m.rankingFileAnswered(host.request("offerRankingDownload")[0], answer);
    assert.match(lastMessage(host).text, text);
    m.answered(lastMessage(host).id, true);
  }
});

test("a picked file replaces the stored one only when it is a ranking file and confirmed", async () => {
  const m = await modulePromise;
  const host = recordingHost();
  m.start(host);
  const pick = (answer) => {
    m.click("Form1", "rankingUpload");
    m.rankingFileAnswered(host.request("pickRankingFile")[0], answer);
  };
  pick(null);
  assert.equal(lastMessage(host), null, "a cancelled pick tells nothing");
  for (const bad of [new Uint8Array(0), new Uint8Array(FILE_SIZE - RECORD), fileWithScores([51])]) {
    host.calls.length = 0;
    pick(bad);
    assert.equal(lastMessage(host).title, "成績一覧の読み込み");
    assert.match(lastMessage(host).text, /^成績一覧のファイルではないため/);
    m.answered(lastMessage(host).id, true);
    assert.equal(host.calls.filter(([name]) => name === "replaceRanking").length, 0);
  }
  const file = fileWithScores([48, 12]);
  for (const [confirmed, replaced] of [
    [false, 0],
    [true, 1],
  ]) {
    host.calls.length = 0;
    pick(file);
    const ask = lastMessage(host);
    assert.deepEqual(
      [ask.kind, ask.text],
      ["confirm", "保存されている成績一覧を、このファイルの内容で置き換えますか？"],
    );
    m.answered(ask.id, confirmed);
    const replacements = host.calls.filter(([name]) => name === "replaceRanking");
    assert.equal(replacements.length, replaced);
    if (replaced) assert.deepEqual(Array.from(replacements[0][2]), Array.from(file));
  }
});

test("the replacement is told as loaded or as the store's problem", async () => {
  const m = await modulePromise;
  const host = recordingHost();
  m.start(host);
  const cases = [
    [{ ok: true }, "成績一覧を読み込みました。"],
    [{ ok: false, problem: "full" }, /^端末の保存領域がいっぱいのため/],
    [{ ok: false, problem: "blocked" }, /^このブラウザーの設定/],
    [
      { ok: false, problem: "failed", detail: "UnknownError: x" },
      "成績を保存できませんでした。\n（UnknownError: x）",
    ],
    [{ ok: false, problem: "failed" }, "成績を保存できませんでした。"],
    [{ ok: false, problem: "other", detail: "kept back" }, "成績を保存できませんでした。"],
    [undefined, "成績を保存できませんでした。"],
  ];
  for (const [outcome, told] of cases) {
    m.click("Form1", "rankingUpload");
    m.rankingFileAnswered(host.request("pickRankingFile")[0], fileWithScores([30]));
    m.answered(lastMessage(host).id, true);
    m.rankingFileAnswered(host.request("replaceRanking")[0], outcome);
    const box = lastMessage(host);
    if (typeof told === "string") assert.equal(box.text, told, JSON.stringify(outcome));
    else assert.match(box.text, told, JSON.stringify(outcome));
    m.answered(box.id, true);
  }
});
