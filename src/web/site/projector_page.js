// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The projector view of a class (?class=CODE&view=projector): the board a room reads, live
// from the class's event stream, and in the teacher's browser the controls to clear the lists,
// remove an entry and close the class. What to show and to ask is the core's
// (ProjectorScreen); this module draws it and forwards the clicks and the answers.
import { MessageBoxes } from "./dialogs.js";
import { element } from "./dom.js";
import { ProjectorBoard } from "./projector_board.js";
import { ProjectorStream } from "./projector_stream.js";
import { forgetTeacherKey, rememberTeacherKey, teacherKeyFor } from "./teacher_keys.js";

const CORE_MISSING = ["ミルカド", "読み込めませんでした。ページを再読み込みしてください。"];

export async function startProjector() {
  const typedCode = new URLSearchParams(location.search).get("class") ?? "";
  // First of all, so that the key is in no history entry or bookmark made from now on.
  const handedKey = takeTeacherFragment();
  if (handedKey) rememberTeacherKey(typedCode, handedKey);
  const [root, styled] = showOnlyTheView();
  const dialogs = new MessageBoxes(document.getElementById("message-template"));
  // The names are fitted to their columns as drawn: in the view's own sizes and face.
  const [core] = await Promise.all([loadCore(), styled.then(() => document.fonts.ready)]);
  if (!core) {
    await dialogs.inform(...CORE_MISSING);
    return;
  }
  const screen = new core.ProjectorScreen(location.origin + location.pathname, typedCode);
  const code = screen.code();
  if (handedKey) settleHandedKey(core, typedCode, code, handedKey);
  const texts = JSON.parse(core.projectorTexts());
  document.title = texts.title;
  const teacherKey = code ? teacherKeyFor(code) : null;
  screen.teacherKnown(teacherKey !== null);

  let board = null;
  const redraw = () => board.draw(JSON.parse(screen.view()));
  const stream = new ProjectorStream(screen.eventsPath(), screen.classPath(), {
    state: (body) => {
      screen.stateArrived(body);
      redraw();
    },
    lost: () => {
      screen.lost();
      redraw();
    },
    gone: () => {
      screen.notFound();
      redraw();
    },
  });
  const teacher = { screen, dialogs, texts, key: teacherKey, redraw, stream, code };
  board = new ProjectorBoard(root, texts, (control, format = 0, rank = 0) =>
    useControl(teacher, control, format, rank),
  );
  redraw();
  window.addEventListener("resize", redraw);
  document.fonts.addEventListener("loadingdone", redraw);
  if (code) stream.open();
  document.documentElement.dataset.ready = "true";
}

// The key a desktop handed over in #teacher=KEY, taken out of the address.
function takeTeacherFragment() {
  const key = new URLSearchParams(location.hash.slice(1)).get("teacher");
  if (location.hash) history.replaceState(history.state, "", location.pathname + location.search);
  return key;
}

// Kept at once under the code as the address spelled it, so that nothing is lost before the
// core has read the code; then under the code as the server keeps it, when it is a key at all.
function settleHandedKey(core, typedCode, code, key) {
  if (code !== typedCode) forgetTeacherKey(typedCode);
  if (code && core.isTeacherKey(key)) rememberTeacherKey(code, key);
  else if (code === typedCode) forgetTeacherKey(typedCode);
}

// The page's other parts (the game's windows, its loading line) stay out of the view.
function showOnlyTheView() {
  document.documentElement.dataset.view = "projector";
  const style = element("link");
  style.rel = "stylesheet";
  style.href = "projector.css";
  const styled = new Promise((resolve) => {
    style.addEventListener("load", resolve);
    style.addEventListener("error", resolve);
  });
  document.head.append(style);
  for (const child of document.body.children) {
    if (child.tagName !== "TEMPLATE") child.hidden = true;
  }
  const root = element("main", "projector");
  document.body.append(root);
  return [root, styled];
}

async function useControl(
  { screen, dialogs, texts, key, redraw, stream, code },
  control,
  format,
  rank,
) {
  const question = screen.ask(control, format, rank);
  if (!question || !(await dialogs.confirm(texts.confirmTitle, question))) return;
  const step = JSON.parse(screen.confirmed());
  let notice = step.notice;
  if (step.request) {
    const status = await sendAsTeacher(step.request, key);
    notice = screen.answered(status);
    if (control === "close" && status === 204) {
      stream.stop();
      forgetTeacherKey(code);
    }
  }
  redraw();
  if (notice) await dialogs.inform(texts.confirmTitle, notice);
}

// The answer's status, or 0 when none came.
async function sendAsTeacher({ method, path }, key) {
  try {
    const answer = await fetch(path, {
      method,
      headers: { Authorization: `Bearer ${key}` },
      cache: "no-store",
    });
    return answer.status;
  } catch {
    return 0;
  }
}

async function loadCore() {
  try {
    const { default: createQelvo } = await import("./qelvo.js");
    return await createQelvo();
  } catch (error) {
    console.error(error);
    return null;
  }
}
