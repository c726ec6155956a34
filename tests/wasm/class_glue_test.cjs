// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The class-list client as the page drives it, through the real bindings, under node: what the
// page is asked to fetch and store, and how its answers and stored entries are read.
//   node class_glue_test.cjs <qelvo_web_node.cjs>

"use strict";
const test = require("node:test");
const assert = require("node:assert/strict");
const path = require("node:path");
const { named, playRightly } = require("./playing.cjs");

const [modulePath] = process.argv.slice(2);
const modulePromise = require(path.resolve(modulePath))();

const CODE = "7KQ2MX";
const PAGE = "https://school.example/qelvo/index.html";
const STATE = {
  name: "3年2組",
  lists: [0, 1].map((format) => ({
    format,
    best: Array.from({ length: 5 }, () => ({ name: "", score: 0 })),
  })),
};

function entry(id, overrides = {}) {
  return { classCode: CODE, id, format: 0, score: 30, name: "さくら", ...overrides };
}

// A host that records every call; fetches wait until the test answers them.
function classHost() {
  const calls = [];
  const host = { calls, random: 0.5 };
  for (const name of [
    "showWindow",
    "hideWindow",
    "startTimer",
    "stopTimer",
    "message",
    "classFetch",
    "outboxAdd",
    "outboxRemove",
    "outboxRemoveClass",
    "startClassTimer",
    "stopClassTimer",
    "classJoined",
    "classLeft",
    "classShown",
    "classCreated",
    "askText",
    "loadRanking",
    "saveRanking",
    "beep",
  ]) {
    host[name] = (...args) => calls.push([name, ...args]);
  }
  host.secureRandom = () => host.random;
  host.named = (name) => calls.filter(([called]) => called === name).map((call) => call.slice(1));
  host.fetches = () => host.named("classFetch");
  host.take = () => calls.splice(0);
  return host;
}

function answer(status, body, headers = []) {
  return { status, headers, body: typeof body === "string" ? body : JSON.stringify(body) };
}

async function startedSession() {
  const m = await modulePromise;
  const host = classHost();
  m.start(host);
  host.take();
  return { m, host };
}

test("stored entries are sent in their order, each removed once the server answered", async () => {
  const { m, host } = await startedSession();
  m.classRestore(PAGE, [entry("result-one-aaaa"), entry("result-two-bbbb", { format: 1 })], CODE);
  assert.deepEqual(host.named("classJoined"), [[CODE]]);
  const [[first, sent]] = host.fetches();
  assert.equal(sent.method, "POST");
  assert.equal(sent.path, `/api/classes/${CODE}/results`);
  assert.deepEqual(sent.headers, [["Content-Type", "application/json"]]);
  assert.deepEqual(JSON.parse(sent.body), {
    id: "result-one-aaaa",
    format: 0,
    score: 30,
    name: "さくら",
  });
  // Restoring writes nothing back: the entries came from storage.
  assert.deepEqual(host.named("outboxAdd"), []);

  host.take();
  m.classAnswered(first, answer(200, { rank: 1 }));
  assert.deepEqual(host.named("outboxRemove"), [[CODE, "result-one-aaaa"]]);
  const [[second, next]] = host.fetches();
  assert.equal(JSON.parse(next.body).id, "result-two-bbbb");
  // An answer given twice reaches the client once.
  host.take();
  m.classAnswered(first, answer(200, { rank: 1 }));
  assert.deepEqual(host.calls, []);
  m.classAnswered(second, answer(200, { rank: null }));
  assert.deepEqual(host.named("outboxRemove"), [[CODE, "result-two-bbbb"]]);
  assert.deepEqual(host.fetches(), []);
});

test("stored entries that are not results a client made are left out", async () => {
  const { m, host } = await startedSession();
  const damaged = [
    null,
    "result",
    entry("short"),
    entry("has a space in it"),
    entry("score-too-high", { score: 51 }),
    entry("score-as-text", { score: "30" }),
    entry("score-fraction", { score: 30.5 }),
    entry("format-two-xx", { format: 2 }),
    entry("name-a-number", { name: 7 }),
    entry("code-unreadable", { classCode: "ABC" }),
    entry("code-not-canonical", { classCode: CODE.toLowerCase() }),
  ];
  m.classRestore(PAGE, [...damaged, entry("the-good-one-x")], CODE);
  const bodies = host.fetches().map(([, sent]) => JSON.parse(sent.body).id);
  assert.deepEqual(bodies, ["the-good-one-x"]);
  m.classAnswered(host.fetches()[0][0], answer(200, { rank: 2 }));
  assert.deepEqual(host.named("outboxRemove"), [[CODE, "the-good-one-x"]]);
});

test("an answer that is not the server's waits for the retry timer, then goes again", async () => {
  const { m, host } = await startedSession();
  m.classRestore(PAGE, [entry("result-waits-1")], CODE);
  const notReached = [
    null,
    undefined,
    {},
    { status: "200", headers: [], body: '{"rank":1}' },
    { status: 200, headers: [], body: 7 },
    { status: 700, headers: [], body: "" },
    { status: 200.5, headers: [], body: '{"rank":1}' },
  ];
  for (const given of notReached) {
    const [[pending]] = host.fetches();
    host.take();
    m.classAnswered(pending, given);
    const label = JSON.stringify(given) ?? "undefined";
    assert.deepEqual(host.named("outboxRemove"), [], label);
    assert.equal(host.named("startClassTimer").length, 1, label);
    host.take();
    m.classRetryDue();
    assert.equal(host.fetches().length, 1, label);
  }
  // Kept until an answer the server gave; Retry-After is read from the headers handed back.
  const [[id]] = host.fetches();
  host.take();
  m.classAnswered(id, answer(503, { error: "busy" }, [["retry-after", "7"]]));
  assert.deepEqual(host.named("startClassTimer"), [[7000]]);
  host.take();
  m.classSendWaiting();
  assert.deepEqual(host.named("stopClassTimer"), [[]]);
  m.classAnswered(host.fetches()[0][0], answer(200, { rank: 3 }));
  assert.deepEqual(host.named("outboxRemove"), [[CODE, "result-waits-1"]]);
});

test("joining by a code reads it leniently, shows the class and tells what went wrong", async () => {
  const { m, host } = await startedSession();
  m.classRestore(PAGE, [], "");
  assert.deepEqual(host.named("classJoined"), []);
  m.classJoin("abc");
  assert.deepEqual(
    host.named("message").map(([box]) => [box.title, box.text]),
    [["クラス", "クラスのコードは6文字です。\nもう一度確かめて下さい。"]],
  );
  host.take();
  m.classJoin("7kq2mx");
  const [[id, asked]] = host.fetches();
  assert.deepEqual([asked.method, asked.path, asked.body], ["GET", `/api/classes/${CODE}`, ""]);
  assert.deepEqual(host.named("classJoined"), []);
  m.classAnswered(id, answer(200, STATE));
  assert.deepEqual(host.named("classJoined"), [[CODE]]);
  assert.deepEqual(host.named("classShown"), [[{ name: "3年2組" }]]);
  // A state from the stream is shown; one that is not a class's state is not.
  host.take();
  m.classState(JSON.stringify({ ...STATE, name: "3年3組" }));
  m.classState("<html>");
  assert.deepEqual(host.named("classShown"), [[{ name: "3年3組" }]]);
  // Leaving is the menu's, after its question.
  host.take();
  m.click("Form1", "classLeave");
  const [[box]] = host.named("message");
  assert.deepEqual([box.kind, box.text], ["confirm", "クラス「3年3組」から出ますか？"]);
  m.answered(box.id, true);
  assert.deepEqual(host.named("classLeft"), [[]]);
  assert.deepEqual(host.named("outboxRemoveClass"), [[CODE]]);
});

test("the menu's prompts are the page's: a class made opens its view, a code typed joins", async () => {
  const { m, host } = await startedSession();
  m.classRestore(PAGE, [], "");
  const enabled = (item) => named(m.state("Form1").elements, item).enabled;
  assert.deepEqual(["classCreate", "classJoin", "classLeave"].map(enabled), [true, true, false]);
  m.click("Form1", "classCreate");
  const [[ask, prompt]] = host.named("askText");
  assert.deepEqual(prompt, {
    title: "クラスを作る",
    prompt: "クラスの名前を入れて下さい。\n（例：3年2組）",
    initial: "",
  });
  m.textAnswered(ask, "3年2組");
  const [[created, sent]] = host.fetches();
  assert.deepEqual(
    [sent.method, sent.path, JSON.parse(sent.body)],
    ["POST", "/api/classes", { name: "3年2組" }],
  );
  m.classAnswered(created, answer(201, { code: CODE, teacherKey: "k".repeat(22), name: "3年2組" }));
  assert.deepEqual(host.named("classCreated"), [
    [{ code: CODE, teacherKey: "k".repeat(22), name: "3年2組" }],
  ]);
  assert.deepEqual(host.named("classJoined"), [], "making a class does not join it");

  // A cancelled prompt does nothing; a join address of another site is not this page's.
  const joins = [
    { typed: null, asks: false },
    { typed: "http://elsewhere.example/?class=7KQ2MX", asks: false, told: true },
    { typed: "https://school.example/qelvo/?class=7kq2mx", asks: true },
    { typed: " 7kq2mx ", asks: true },
  ];
  for (const join of joins) {
    host.take();
    m.click("Form1", "classJoin");
    const [[id, asked]] = host.named("askText");
    assert.equal(asked.prompt, "クラスのコード（6文字）を入れて下さい。");
    m.textAnswered(id, join.typed);
    const label = String(join.typed);
    assert.deepEqual(
      host.fetches().map(([, sent]) => sent.path),
      join.asks ? [`/api/classes/${CODE}`] : [],
      label,
    );
    assert.equal(host.named("message").length, join.told ? 1 : 0, label);
  }
  const [[id]] = host.fetches();
  m.classAnswered(id, answer(200, STATE));
  assert.deepEqual(host.named("classJoined"), [[CODE]]);
  assert.equal(enabled("classLeave"), true);
});

test("a refused stream asks after the class: gone is told and left, there is shown", async () => {
  const cases = [
    { answer: answer(404, { error: "there is no class with this code" }), left: true },
    { answer: answer(200, STATE), left: false, shown: true },
    { answer: answer(429, { error: "too many requests" }), left: false },
    { answer: null, left: false },
  ];
  for (const c of cases) {
    const { m, host } = await startedSession();
    m.classRestore(PAGE, [], CODE);
    host.take();
    m.classCheck();
    const [[id, asked]] = host.fetches();
    assert.deepEqual([asked.method, asked.path], ["GET", `/api/classes/${CODE}`]);
    m.classAnswered(id, c.answer);
    const label = JSON.stringify(c.answer);
    assert.deepEqual(host.named("classLeft").length, c.left ? 1 : 0, label);
    assert.deepEqual(host.named("outboxRemoveClass"), c.left ? [[CODE]] : [], label);
    assert.deepEqual(
      host.named("message").map(([box]) => box.text),
      c.left ? ["このクラスは終わりました。\nクラスから出ました。"] : [],
      label,
    );
    assert.equal(host.named("classShown").length, c.shown ? 1 : 0, label);
  }
});

// ---- a result named in a class ----

// Joins, plays a game of 50 and names it; the host's calls from the name on.
function nameAResult(m, host, name) {
  m.classRestore(PAGE, [], CODE);
  m.classState(JSON.stringify(STATE));
  playRightly(m);
  const [[load]] = host.named("loadRanking");
  m.rankingAnswered(load, { bytes: new Uint8Array(0), read: true, canSave: true });
  m.textChanged("Form3", "Text1", name, name.length);
  host.take();
  m.enter("Form3", "Text1");
}

test("a result named in a class is posted with an id from the browser's secure generator", async () => {
  const { m, host } = await startedSession();
  host.random = 0.5;
  nameAResult(m, host, "はなこ");
  // Saved into the outbox before it is sent, and into the device's own list as well.
  const [[added]] = host.named("outboxAdd");
  assert.deepEqual(added, {
    classCode: CODE,
    id: "g".repeat(22),
    format: 0,
    score: 50,
    name: "はなこ",
  });
  const [[, sent]] = host.fetches();
  assert.deepEqual(JSON.parse(sent.body), {
    id: added.id,
    format: 0,
    score: 50,
    name: "はなこ",
  });
  const [[, saved]] = host.named("saveRanking");
  assert.deepEqual(saved, { format: 0, score: 50, name: "はなこ" });
});

test("a generator that answers nonsense still gives ids of their alphabet that differ", async () => {
  for (const nonsense of [NaN, 1, -0.5, undefined]) {
    const ids = [];
    for (let i = 0; i < 2; ++i) {
      const { m, host } = await startedSession();
      host.random = nonsense;
      nameAResult(m, host, "AKI");
      ids.push(host.named("outboxAdd")[0][0].id);
    }
    const label = String(nonsense);
    for (const id of ids) assert.match(id, /^[A-Za-z0-9_-]{22}$/, label);
    assert.notEqual(ids[0], ids[1], label);
  }
});
