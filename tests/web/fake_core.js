// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A stand-in for the WebAssembly core with the same shape (windows, state, events, host calls),
// for what the real core does not show yet: a ranking window that asks for a name (it does once
// it reads and saves through the page's ranking store). It holds no rule of the game.
let host = null;
const state = {Command1: "スタート", ticks: 0, answer: "", name: "", entered: ""};

const font = (points, bold = false) => ({points, bold, italic: false, family: "ＭＳ Ｐゴシック"});
const control = (name, kind, caption, box, extra = {}) => ({name, kind, parent: "", caption,
  box: {left: box[0], top: box[1], width: box[2], height: box[3]}, font: null, back: null,
  text: null, align: "left", wrap: false, raised: false, exponent: "", accessibleName: "",
  description: "", ...extra});

const element = (name, caption, extra = {}) => ({name, caption, shown: true, enabled: true,
  underline: false, checked: false, exponentAfter: -1, spoken: "", description: "", ...extra});

const tables = [
  {id: "Form1", caption: "ミルカド（Qelvo)", width: 4500, height: 2250, back: "#008000",
    font: font(13.5), tabOrder: ["Command1"],
    controls: [
      control("mondai", "label", "ｘ  ＋３ｘ", [150, 150, 3000, 600],
        {font: font(27.75, true), back: "#0000FF", text: "#FFFFFF", exponent: "nijyo"}),
      control("nijyo", "fittedLabel", "2", [1500, 150, 180, 285],
        {font: font(14.25, true), back: "#0000FF", text: "#FFFFFF", raised: true}),
      control("Command1", "button", "スタート", [150, 900, 1935, 735], {font: font(21.75, true)}),
      control("tokuten", "label", "0", [2250, 900, 1500, 735], {font: font(20.25, true)}),
    ],
    menus: [{name: "m1", caption: "ゲーム", items: [
      {name: "m1a", caption: "スタート", separator: false, checkable: false},
      {name: "s1", caption: "-", separator: true, checkable: false},
      {name: "m1c", caption: "一覧", separator: false, checkable: false}]},
    {name: "m4", caption: "出題形式", items: [
      {name: "en_0", caption: "(x+a)(x+b)", separator: false, checkable: true}]}]},
  {id: "Form3", caption: "ミルカド(Qelvo)", width: 4080, height: 1500, back: "#80FF80",
    font: font(13.5), tabOrder: ["Text1"], menus: [],
    controls: [control("Text1", "textBox", "", [300, 300, 1815, 405], {back: "#8080FF"})]},
];

const core = {
  windows: () => tables,
  start(h) {
    host = h;
    host.showWindow("Form1", false);
  },
  state(id) {
    if (id === "Form3") {
      return {focus: "Text1", elements: [element("Text1", state.name)]};
    }
    return {focus: "", elements: [
      element("mondai", "ｘ  ＋３ｘ", {exponentAfter: 0}), element("nijyo", "2"),
      element("Command1", state.Command1), element("tokuten", String(state.ticks)),
      element("m1a", "スタート"), element("m1c", "一覧"), element("en_0", "(x+a)(x+b)",
        {checked: true})]};
  },
  click(id, name) {
    if (name === "Command1") host.message({id: 7, title: "確認", text: "消去しますか？", kind: "confirm"});
    if (name === "m1a") host.startTimer(2000);
    if (name === "m1c") host.showWindow("Form3", true);
  },
  answered(id, ok) {
    state.Command1 = `${id}:${ok}`;
  },
  tick() {
    state.ticks += 1;
  },
  textChanged(id, name, text) {
    state.name = text.replaceAll("〜", "～").slice(0, 5);
    return state.name;
  },
  enter() {
    state.entered = state.name;
    host.hideWindow("Form3");
  },
  closed(id) {
    host.hideWindow(id);
  },
  mergeResult: (bytes) => bytes,
  readRanking: (bytes) => ({valid: bytes.length % 12 === 0}),
  fakeState: state,
};

export default async function createQelvo() {
  window.fakeCore = core;
  return core;
}
