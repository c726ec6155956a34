// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The page: creates the three windows from the core's tables, forwards every event to the core
// by element name and, after each event, copies the state the core returns onto the elements.
// It keeps no position, caption, colour or rule of the game; those all come from the core.
import {RankingStore} from "./storage.js";

const TWIPS_PER_PX = 15;
const SCREEN_MARGIN_PX = 8;
const MAX_LOADED_FILE_BYTES = 64 * 1024;   // far above any ranking file; refuse without reading
const RANKING_FILE_NAME = "86725.rnk";
const MAIN_WINDOW = "Form1";
const HOME_SCREEN_HINT_SHOWN = "qelvo.homeScreenHintShown";

// The page's own menu items (the ranking file moves between this browser and a desktop); they
// join the core's game menu after its list item.
const RANKING_FILE_ITEMS = [
  {name: "rankingDownload", caption: "成績一覧をファイルに保存…"},
  {name: "rankingUpload", caption: "成績一覧をファイルから読み込む…"},
];
const RANKING_FILE_ITEMS_MENU = "m1";
const RANKING_FILE_ITEMS_AFTER = "m1c";

const NOTICES = {
  blocked: ["成績の保存", "このブラウザーの設定（プライベートブラウズなど）では、成績をこの端末に保存できません。\n" +
    "成績一覧に名前を残すことはできません。"],
  full: ["成績の保存", "端末の保存領域がいっぱいのため、成績を保存できませんでした。\n" +
    "ほかのデータを減らしてから、もう一度お試しください。"],
  failed: ["成績の保存", "成績を保存できませんでした。"],
  lost: ["成績一覧", "前に保存した成績一覧が見つかりません。\n" +
    "しばらく使わなかったため、ブラウザーがこのページのデータを消したと思われます。"],
  homeScreen: ["成績一覧を残すには", "成績一覧を残しておくには、このページを「ホーム画面に追加」して、" +
    "ホーム画面のアイコンから開いてください。\nSafari で開いたままだと、7日間使わないうちに成績が消えることがあります。"],
  notRankingFile: ["成績一覧の読み込み", "成績一覧のファイルではないため、読み込みませんでした。\n" +
    "保存されている成績一覧はそのままです。"],
  replaceRanking: ["成績一覧の読み込み", "保存されている成績一覧を、このファイルの内容で置き換えますか？"],
  rankingLoaded: ["成績一覧の読み込み", "成績一覧を読み込みました。"],
  nothingToDownload: ["成績一覧の保存", "保存された成績一覧はまだありません。"],
  coreMissing: ["ミルカド", "ゲームを読み込めませんでした。ページを再読み込みしてください。"],
};

// `store` is the promise of the opened ranking store; `windows` holds the windows built so far,
// `tables` every window's table; `scale` is the windows' scale to the viewport, null until the
// next placing.
const page = {core: null, store: null, tables: new Map(), windows: new Map(), scale: null,
  clock: null, persistAsked: false};

async function main() {
  registerServiceWorker();
  page.clock = new URLSearchParams(location.search).has("testclock") ? new TestClock() :
    new PageClock();
  // The store opens while the core and the face load; the window waits only for those two.
  page.store = RankingStore.open();
  const [core] = await Promise.all([loadCore(), document.fonts.ready]);
  page.core = core;
  if (!core) {
    await inform(...NOTICES.coreMissing);
    return;
  }
  for (const table of page.core.windows()) page.tables.set(table.id, table);
  windowNamed(MAIN_WINDOW);
  addRankingFileItems();
  window.addEventListener("resize", layoutWindows);
  document.addEventListener("keydown", pickByShortcut);
  document.fonts.addEventListener("loadingdone", refresh);
  page.core.start(host);
  refresh();
  document.documentElement.dataset.ready = "true";
  await tellStorageProblems();
}

async function loadCore() {
  try {
    const {default: createQelvo} = await import("./qelvo.js");
    return await createQelvo();
  } catch (error) {
    console.error(error);
    return null;
  }
}

// ---- what the core calls ----

const host = {
  showWindow(id, modal) {
    const win = windowNamed(id);
    if (win.root.tagName === "DIALOG") {
      if (win.root.open && win.modal !== Boolean(modal)) win.root.close();
      if (!win.root.open) modal ? win.root.showModal() : win.root.show();
    } else {
      win.root.hidden = false;
      document.getElementById("ended").hidden = true;
    }
    win.modal = Boolean(modal);
    win.appliedFocus = null;
    win.appliedFocusMoves = null;
    // Placed at the refresh that follows every event, once its state is on.
    win.placed = false;
  },
  hideWindow(id) {
    const win = page.windows.get(id);
    if (!win) return;
    if (win.root.tagName === "DIALOG") {
      win.root.close();
    } else {
      win.root.hidden = true;
      document.getElementById("ended").hidden = false;
    }
  },
  message({id, title, text, kind}) {
    showMessage(title, text, kind === "confirm").then((ok) => send("answered", id, ok));
  },
  startTimer: (periodMs) => page.clock.start(periodMs, () => send("tick")),
  stopTimer: () => page.clock.stop(),
  beep,
  // The ranking window's store: the page moves the bytes, the core reads and changes them. Each
  // request is answered later through rankingAnswered(id, answer).
  loadRanking(id) {
    answerRanking(id, storedRanking());
  },
  saveRanking(id, {format, score, name}) {
    answerRanking(id, changeRanking((stored) => page.core.mergeResult(stored, format, score, name)));
  },
  clearRanking(id) {
    answerRanking(id, changeRanking((stored) => page.core.clearRanking(stored)));
  },
};

function answerRanking(id, answer) {
  answer.then((value) => send("rankingAnswered", id, value));
}

// {bytes, read, canSave}: without usable storage there is nowhere to keep a result; a read the
// browser refused leaves the list unread.
async function storedRanking() {
  const store = await page.store;
  if (store.problem === "blocked") return {bytes: new Uint8Array(0), read: true, canSave: false};
  try {
    const {bytes, lost} = await store.load();
    if (lost) await inform(...NOTICES.lost);
    return {bytes, read: true, canSave: true};
  } catch (error) {
    console.warn(error);
    return {bytes: new Uint8Array(0), read: false, canSave: true};
  }
}

// {ok}: the stored file replaced by change(stored) in one step no other tab can split. The
// window tells a failed save itself.
async function changeRanking(change) {
  const outcome = await (await page.store).update(change);
  if (outcome.ok) askToPersistOnce();
  else console.warn("ranking not stored:", outcome.problem, outcome.detail);
  return {ok: outcome.ok};
}

function send(event, ...args) {
  page.core[event](...args);
  refresh();
}

// ---- windows from tables ----

// The side windows are built at their first opening: a visit starts with the main window alone.
function windowNamed(id) {
  if (!page.windows.has(id) && page.tables.has(id)) {
    page.windows.set(id, buildWindow(page.tables.get(id)));
  }
  return page.windows.get(id);
}

function buildWindow(table) {
  const isMain = table.menus.length > 0;
  const root = document.createElement(isMain ? "section" : "dialog");
  root.id = table.id;
  root.className = "window";
  root.hidden = isMain;
  root.setAttribute("aria-labelledby", `${table.id}-caption`);
  const client = element("div", "client");
  client.style.width = px(table.width);
  client.style.height = px(table.height);
  client.style.background = table.back;
  applyFont(client, table.font);
  root.append(titleBar(table), ...(isMain ? [menuBar(table)] : []), client);
  document.getElementById("desktop").append(root);

  const win = {id: table.id, root, client, table, modal: false, placed: false,
    appliedFocus: null, appliedFocusMoves: null, elements: new Map(), controls: new Map()};
  if (isMain) client.addEventListener("keydown", forwardArrow);
  else closeOnEscape(win);
  for (const control of table.controls) {
    const el = createControl(win, control);
    const parent = control.parent ? win.elements.get(control.parent) : client;
    parent.append(el);
    win.elements.set(control.name, el);
    win.controls.set(control.name, control);
  }
  table.tabOrder.forEach((name, index) => {
    const el = win.elements.get(name);
    if (el) el.tabIndex = index + 1;
  });
  root.querySelectorAll("[role=menuitem], [role=menuitemcheckbox]").forEach((item) => {
    win.elements.set(item.dataset.name, item);
  });
  return win;
}

// Esc closes a side window as its close control does: a modal one through the dialog's own
// cancel, one shown without blocking (which gets no cancel) through its key.
function closeOnEscape(win) {
  win.root.addEventListener("cancel", (event) => {
    event.preventDefault();
    send("closed", win.id);
  });
  win.root.addEventListener("keydown", (event) => {
    if (event.key !== "Escape" || win.modal || event.isComposing) return;
    event.preventDefault();
    send("closed", win.id);
  });
}

function titleBar(table) {
  const bar = element("div", "titlebar");
  const caption = element("span", "caption", table.caption);
  caption.id = `${table.id}-caption`;
  const close = element("button", "close", "×");
  close.type = "button";
  close.setAttribute("aria-label", "閉じる");
  close.addEventListener("click", () => send("closed", table.id));
  bar.append(caption, close);
  return bar;
}

const CONTROL_TAGS = {label: "div", fittedLabel: "div", button: "button", frame: "div",
  line: "div", textBox: "input"};

function createControl(win, control) {
  const el = element(CONTROL_TAGS[control.kind], `control ${control.kind}`);
  el.dataset.name = control.name;
  placeBox(el, control.box);
  applyFont(el, control.font);
  // An exponent leaves its background unpainted: it sits on the text it belongs to and must not
  // hide the sign next to its x where the page's face draws blanks narrower than the layout's.
  if (control.back && !control.raised) el.style.background = control.back;
  if (control.text) el.style.color = control.text;
  // A button's caption is centred whatever its row says, as on the desktop.
  if (control.kind !== "button") {
    el.style.textAlign = {left: "left", centre: "center", right: "right"}[control.align] || "left";
  }
  el.classList.toggle("wrap", Boolean(control.wrap));
  el.classList.toggle("raised", Boolean(control.raised));
  if (control.accessibleName) el.setAttribute("aria-label", control.accessibleName);
  if (control.description) el.setAttribute("aria-description", control.description);
  if (control.kind === "button") {
    el.type = "button";
    el.addEventListener("click", () => send("click", win.id, control.name));
  } else if (control.kind === "textBox") {
    wireTextBox(win, el, control.name);
  } else if (control.kind === "frame") {
    el.setAttribute("role", "group");
    const legend = element("span", "legend");
    legend.id = `${win.id}-${control.name}-legend`;
    el.setAttribute("aria-labelledby", legend.id);
    el.append(legend);
  } else if (control.kind === "line") {
    el.setAttribute("aria-hidden", "true");
  }
  setCaption(el, control.kind, control.caption);
  return el;
}

function placeBox(el, box) {
  el.style.left = px(box.left);
  el.style.top = px(box.top);
  el.style.width = px(box.width);
  el.style.height = px(box.height);
}

function applyFont(el, font) {
  if (!font) return;
  el.style.fontSize = `${font.points}pt`;
  el.style.fontWeight = font.bold ? "bold" : "normal";
  el.style.fontStyle = font.italic ? "italic" : "normal";
}

function setCaption(el, kind, caption) {
  if (kind === "line") return;
  if (kind === "textBox") {
    if (!el.composing && el.value !== caption) el.value = caption;
    return;
  }
  const target = kind === "frame" ? el.querySelector(".legend") : el;
  if (target.textContent !== caption) target.textContent = caption;
}

// ---- menus ----

function menuBar(table) {
  const bar = element("nav", "menubar");
  bar.setAttribute("role", "menubar");
  for (const menu of table.menus) {
    const title = element("button", "menu-title", menu.caption);
    title.type = "button";
    title.dataset.name = menu.name;
    title.setAttribute("aria-haspopup", "menu");
    title.setAttribute("aria-expanded", "false");
    const list = element("div", "menu-items");
    list.setAttribute("role", "menu");
    list.hidden = true;
    for (const item of menu.items) list.append(menuItem(table.id, item));
    title.addEventListener("click", () => toggleMenu(title, list));
    const holder = element("div", "menu");
    holder.append(title, list);
    bar.append(holder);
  }
  document.addEventListener("pointerdown", (event) => {
    if (!bar.contains(event.target)) closeMenus(bar);
  });
  bar.addEventListener("keydown", (event) => {
    if (event.key === "Escape") closeMenus(bar);
  });
  return bar;
}

function menuItem(windowId, item, onPick = () => send("click", windowId, item.name)) {
  if (item.separator) {
    const line = element("div", "separator");
    line.setAttribute("role", "separator");
    return line;
  }
  const button = element("button", "menu-item", item.caption);
  button.type = "button";
  button.dataset.name = item.name;
  // Drawn beside the caption by the style sheet, so the item's text stays its caption.
  if (item.shortcut) {
    button.dataset.shortcut = item.shortcut;
    button.setAttribute("aria-keyshortcuts", item.shortcut.replace(/\bCtrl\b/, "Control"));
  }
  button.setAttribute("role", item.checkable ? "menuitemcheckbox" : "menuitem");
  button.addEventListener("click", () => {
    closeMenus(button.closest(".menubar"));
    onPick();
  });
  return button;
}

function toggleMenu(title, list) {
  const opening = list.hidden;
  closeMenus(title.closest(".menubar"));
  list.hidden = !opening;
  title.setAttribute("aria-expanded", String(opening));
  if (opening) list.querySelector("button")?.focus();
}

function closeMenus(bar) {
  bar.querySelectorAll(".menu-items").forEach((list) => { list.hidden = true; });
  bar.querySelectorAll(".menu-title").forEach((t) => t.setAttribute("aria-expanded", "false"));
}

// ---- keyboard ----

// Arrows on an answer button move through the answer grid; the core says where, and whether the
// key was its own (then the browser neither scrolls nor moves on).
function forwardArrow(event) {
  if (event.ctrlKey || event.altKey || event.shiftKey || event.metaKey || event.isComposing) return;
  const name = event.target.dataset?.name;
  if (!name || !page.core.arrowKey(event.key, name)) return;
  event.preventDefault();
  refresh();
}

// The menu items' shortcuts work while the main window has the keyboard and no modal window is
// over it. Chromium keeps Ctrl+N for a new browser window in a tab, though not in the window
// of the installed app; Ctrl+L and F1 would be its address bar and its help, which a page may
// take, as it does here.
function pickByShortcut(event) {
  if (event.repeat || event.isComposing || modalIsOpen()) return;
  const main = page.windows.get(MAIN_WINDOW);
  if (!main || main.root.hidden) return;
  if (event.target !== document.body && !main.root.contains(event.target)) return;
  const items = [...main.root.querySelectorAll(".menu-item[data-shortcut]")];
  const picked = items.find((el) => !el.disabled && matchesShortcut(event, el.dataset.shortcut));
  if (!picked) return;
  event.preventDefault();
  picked.click();
}

// `shortcut` as the tables write it: "Ctrl+N", "F1".
function matchesShortcut(event, shortcut) {
  const modifiers = shortcut.split("+");
  const key = modifiers.pop();
  return event.key.toUpperCase() === key.toUpperCase() &&
    event.ctrlKey === modifiers.includes("Ctrl") && event.altKey === modifiers.includes("Alt") &&
    event.shiftKey === modifiers.includes("Shift") && !event.metaKey;
}

function modalIsOpen() {
  return Boolean(document.querySelector("dialog.message")) ||
    [...page.windows.values()].some((win) => win.modal && isShown(win));
}

function addRankingFileItems() {
  const title = document.querySelector(`.menu-title[data-name="${RANKING_FILE_ITEMS_MENU}"]`);
  if (!title) return;
  const list = title.nextElementSibling;
  const after = list.querySelector(`[data-name="${RANKING_FILE_ITEMS_AFTER}"]`);
  const items = [menuItem("", {separator: true}),
    menuItem("", RANKING_FILE_ITEMS[0], downloadRanking),
    menuItem("", RANKING_FILE_ITEMS[1], () => document.getElementById("ranking-file").click())];
  if (after) after.after(...items);
  else list.append(...items);
  document.getElementById("ranking-file").addEventListener("change", loadRankingFile);
}

// ---- state from the core onto the elements ----

// The state first and the windows' places after, so that a start or an opening lays the page
// out once.
function refresh() {
  const shown = [...page.windows.values()].filter(isShown);
  for (const win of shown) applyState(win, page.core.state(win.id));
  for (const win of shown) {
    if (!win.placed) placeWindow(win);
  }
}

function isShown(win) {
  return win.root.tagName === "DIALOG" ? win.root.open : !win.root.hidden;
}

function applyState(win, state) {
  // When the focus is in this window, a target already shown takes it before anything is
  // hidden, so a focused button this state hides never drops it to the page's body. Otherwise
  // it waits until the state is on: a focus forces a layout, and one is enough.
  let focusTarget = movedFocusTarget(win, state);
  if (focusTarget && win.root.contains(document.activeElement) && takeFocus(win, focusTarget)) {
    focusTarget = null;
  }
  for (const s of state.elements) {
    const el = win.elements.get(s.name);
    if (el) applyElement(win, el, s);
  }
  // Every exponent measured before any moves: the page is laid out once for all of them.
  const exponents = state.elements.flatMap((s) => {
    const control = win.controls.get(s.name);
    if (!control?.exponent || !s.shown || s.exponentAfter < 0) return [];
    const exponent = win.elements.get(control.exponent);
    const left = exponentLeft(win.elements.get(s.name), exponent, s);
    return left === null ? [] : [[exponent, left]];
  });
  for (const [exponent, left] of exponents) exponent.style.left = `${left}px`;
  if (focusTarget && !takeFocus(win, focusTarget)) return;
  win.appliedFocus = state.focus;
  win.appliedFocusMoves = state.focusMoves;
}

// The focus moves when the core moves it (another element, or the same one again), not at every
// refresh: the player may have moved it since. A move that cannot land now, its window under a
// modal one or the player in another window, lands at a later refresh.
function movedFocusTarget(win, state) {
  if (!state.focus) return null;
  if (state.focus === win.appliedFocus && state.focusMoves === win.appliedFocusMoves) return null;
  return win.elements.get(state.focus) ?? null;
}

function takeFocus(win, el) {
  const current = document.activeElement?.closest(".window");
  if (current && current !== win.root) return false;
  if (document.activeElement !== el && !el.hidden) el.focus({preventScroll: true});
  return document.activeElement === el;
}

function applyElement(win, el, s) {
  const control = win.controls.get(s.name);
  // A menu item keeps the caption of its table row; its state is its check mark.
  if (control) setCaption(el, control.kind, s.caption);
  el.hidden = !s.shown;
  if ("disabled" in el) el.disabled = !s.enabled;
  else el.toggleAttribute("aria-disabled", !s.enabled);
  el.style.textDecoration = s.underline ? "underline" : "";
  if (el.getAttribute("role") === "menuitemcheckbox") {
    el.setAttribute("aria-checked", String(Boolean(s.checked)));
  }
  setOrRemove(el, "aria-label", s.spoken || control?.accessibleName);
  setOrRemove(el, "aria-description", s.description);
}

function setOrRemove(el, attribute, value) {
  if (value) el.setAttribute(attribute, value);
  else el.removeAttribute(attribute);
}

// The exponent's left edge goes right after the drawn base character (an "x" of the caption),
// measured in the face the page draws: the table's left was made for another face. Null when
// there is nothing to measure.
function exponentLeft(base, exponent, s) {
  const text = base.firstChild;
  if (!exponent || !text || text.nodeType !== Node.TEXT_NODE) return null;
  const start = [...s.caption].slice(0, s.exponentAfter).join("").length;
  const end = start + ([...s.caption][s.exponentAfter] || "").length;
  if (end > text.length || end === start) return null;
  const range = document.createRange();
  range.setStart(text, start);
  range.setEnd(text, end);
  const container = exponent.offsetParent;
  if (!container) return null;
  const box = container.getBoundingClientRect();
  const scale = box.width / container.offsetWidth;
  return (range.getBoundingClientRect().right - box.left) / scale - container.clientLeft;
}

// ---- scale to the viewport ----

function layoutWindows() {
  page.scale = null;
  for (const win of page.windows.values()) win.placed = false;
  refresh();
}

// Every window at the main window's scale, the largest that fits the viewport, in its middle.
function placeWindow(win) {
  page.scale ??= fittingScale();
  const left = (window.innerWidth - win.root.offsetWidth * page.scale) / 2;
  const top = (window.innerHeight - win.root.offsetHeight * page.scale) / 2;
  win.root.style.left = `${Math.round(left)}px`;
  win.root.style.top = `${Math.round(top)}px`;
  win.placed = true;
}

function fittingScale() {
  const main = page.windows.get(MAIN_WINDOW).root;
  if (main.hidden) return page.scale ?? 1;  // after quitting: nothing left to fit
  const scale = Math.max(0.1, Math.min(
    (window.innerWidth - 2 * SCREEN_MARGIN_PX) / main.offsetWidth,
    (window.innerHeight - 2 * SCREEN_MARGIN_PX) / main.offsetHeight));
  document.documentElement.style.setProperty("--scale", String(scale));
  return scale;
}

// ---- name entry ----

// A Japanese input method's conversion is not the player's text yet: it is handed to the core
// only when composition ends, and the Enter that commits a conversion never submits the name.
function wireTextBox(win, input, name) {
  input.type = "text";
  input.autocomplete = "off";
  input.spellcheck = false;
  input.composing = false;
  input.addEventListener("compositionstart", () => { input.composing = true; });
  input.addEventListener("compositionend", () => {
    input.composing = false;
    textEdited(win, input, name);
  });
  // While converting, the row shows the text as it stands, conversion included.
  input.addEventListener("input", (event) => {
    if (event.isComposing || input.composing) send("composing", win.id, name, input.value);
    else textEdited(win, input, name);
  });
  input.addEventListener("keydown", (event) => {
    if (event.key !== "Enter") return;
    // Safari sends the committing Enter after compositionend, marked only by keyCode 229.
    if (event.isComposing || input.composing || event.keyCode === 229) return;
    event.preventDefault();
    send("enter", win.id, name);
  });
}

// The core filters at the caret: what gives way to a name too long is what was just typed.
function textEdited(win, input, name) {
  const typed = input.value;
  const kept = page.core.textChanged(win.id, name, typed, input.selectionEnd ?? typed.length);
  if (kept.text !== typed) {
    input.value = kept.text;
    input.setSelectionRange(kept.caret, kept.caret);
  }
  refresh();
}

// ---- timer ----

// In a hidden tab the countdown pauses and resumes with a fresh period when the tab comes back:
// browsers slow hidden timers down unpredictably (to once a minute, or not at all on an iPad),
// so running on would time out questions at random, and a hidden question cannot be answered.
class PageClock {
  #period = 0;
  #tick = null;
  #interval = null;

  constructor() {
    document.addEventListener("visibilitychange", () => this.#follow());
  }

  start(periodMs, tick) {
    this.stop();
    this.#period = periodMs;
    this.#tick = tick;
    this.#follow();
  }

  stop() {
    clearInterval(this.#interval);
    this.#interval = null;
    this.#tick = null;
  }

  #follow() {
    clearInterval(this.#interval);
    this.#interval = null;
    if (this.#tick && !document.hidden) this.#interval = setInterval(this.#tick, this.#period);
  }
}

// ?testclock: time moves only by qelvoTest.advance(ms), so tests can time out a question
// without waiting for it.
class TestClock {
  #now = 0;
  #due = null;
  #period = 0;
  #tick = null;

  constructor() {
    window.qelvoTest = {
      advance: (ms) => this.advance(ms),
      running: () => this.#tick !== null,
      // The WebAssembly module's memory, for the memory benchmark.
      memoryBytes: () => page.core?.HEAP8.buffer.byteLength ?? 0,
    };
  }

  start(periodMs, tick) {
    this.#period = periodMs;
    this.#tick = tick;
    this.#due = this.#now + periodMs;
  }

  stop() {
    this.#tick = null;
  }

  advance(ms) {
    const until = this.#now + ms;
    while (this.#tick && this.#due <= until) {
      this.#now = this.#due;
      this.#due += this.#period;
      this.#tick();
    }
    this.#now = until;
  }
}

// ---- beep ----

let audio = null;
// Browsers allow sound only after a gesture; the first touch or key makes the context.
for (const type of ["pointerdown", "keydown"]) {
  document.addEventListener(type, () => {
    audio ??= window.AudioContext ? new AudioContext() : null;
  }, {once: true});
}

function beep() {
  if (!audio) return;
  const tone = audio.createOscillator();
  const gain = audio.createGain();
  tone.frequency.value = 880;
  gain.gain.value = 0.15;
  tone.connect(gain).connect(audio.destination);
  tone.start();
  tone.stop(audio.currentTime + 0.12);
}

// ---- message boxes ----

function showMessage(title, text, confirm) {
  const dialog = document.getElementById("message-template").content.firstElementChild
    .cloneNode(true);
  dialog.querySelector(".message-title").textContent = title;
  dialog.querySelector(".message-text").textContent = text.replace(/\r\n?/g, "\n");
  const cancel = dialog.querySelector("[value=cancel]");
  cancel.hidden = !confirm;
  document.body.append(dialog);
  dialog.showModal();
  (confirm ? cancel : dialog.querySelector("[value=ok]")).focus();
  return new Promise((resolve) => {
    dialog.addEventListener("close", () => {
      dialog.remove();
      // Esc answers a confirmation with Cancel and an information with OK.
      resolve(!confirm || dialog.returnValue === "ok");
    });
  });
}

const inform = (title, text) => showMessage(title, text, false);

// ---- storage notices, ranking file ----

async function tellStorageProblems() {
  if ((await page.store).problem === "blocked") await inform(...NOTICES.blocked);
  if (isSafariTabOnIPad() && !readFlag(HOME_SCREEN_HINT_SHOWN)) {
    await inform(...NOTICES.homeScreen);
    writeFlag(HOME_SCREEN_HINT_SHOWN);
  }
}

async function tellSaveProblem(outcome) {
  const [title, text] = NOTICES[outcome.problem] || NOTICES.failed;
  await inform(title, outcome.problem === "failed" && outcome.detail ?
    `${text}\n（${outcome.detail}）` : text);
}

function askToPersistOnce() {
  if (page.persistAsked) return;
  page.persistAsked = true;
  RankingStore.askToPersist();
}

function isSafariTabOnIPad() {
  const ios = /iPad|iPhone|iPod/.test(navigator.userAgent) ||
    (navigator.platform === "MacIntel" && navigator.maxTouchPoints > 1);
  const standalone = navigator.standalone === true ||
    window.matchMedia("(display-mode: standalone)").matches;
  return ios && !standalone;
}

async function downloadRanking() {
  const {bytes} = await (await page.store).load();
  if (bytes.length === 0) {
    await inform(...NOTICES.nothingToDownload);
    return;
  }
  const link = document.createElement("a");
  link.href = URL.createObjectURL(new Blob([bytes], {type: "application/octet-stream"}));
  link.download = RANKING_FILE_NAME;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 60_000);
}

async function loadRankingFile(event) {
  const input = event.target;
  const file = input.files[0];
  input.value = "";
  if (!file) return;
  const bytes = file.size <= MAX_LOADED_FILE_BYTES ?
    new Uint8Array(await file.arrayBuffer()) : null;
  if (!bytes || !isRankingFile(bytes)) {
    await inform(...NOTICES.notRankingFile);
    return;
  }
  if (!await showMessage(...NOTICES.replaceRanking, true)) return;
  const outcome = await (await page.store).replace(bytes);
  if (outcome.ok) await inform(...NOTICES.rankingLoaded);
  else await tellSaveProblem(outcome);
  refresh();
}

// The core reads the file as the desktop does and says whether it is a ranking file at all.
function isRankingFile(bytes) {
  const result = page.core.readRanking(bytes);
  return result === true || result?.valid === true;
}

// ---- small helpers ----

function registerServiceWorker() {
  if (!("serviceWorker" in navigator) || location.protocol === "file:") return;
  navigator.serviceWorker.register("sw.js").catch((error) => console.warn(error));
}

function element(tag, className, text) {
  const el = document.createElement(tag);
  if (className) el.className = className;
  if (text !== undefined) el.textContent = text;
  return el;
}

function px(twips) {
  return `${twips / TWIPS_PER_PX}px`;
}

function readFlag(key) {
  try {
    return localStorage.getItem(key) !== null;
  } catch {
    return false;
  }
}

function writeFlag(key) {
  try {
    localStorage.setItem(key, "1");
  } catch {
    // Told again next time; nothing is lost.
  }
}

// Last, so that every class and constant above is defined when it runs.
main();
