// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The page's part of the class, loaded only where the site has a class server: the class-list
// client's services on the host (fetch, the outbox's storage, a timer, a secure random source),
// the joined class's event stream, and the joined class remembered so that a reload resumes it.
// `?class=CODE` in the address joins that class. What is sent when, and what the player is
// told, is the core's.
import { classInAddress } from "./class_server.js";
import { fetchForClass } from "./class_fetch.js";
import { StoredOutbox } from "./class_outbox.js";
import { ClassStream } from "./class_stream.js";
import { forgetLocal, readLocal, writeLocal } from "./local_values.js";
import { siteScoped } from "./storage.js";
import { rememberTeacherKey } from "./teacher_keys.js";

const JOINED = siteScoped("qelvo.class");

/**
 * Starts the class part of the page on a site with a class server, once the main window is
 * shown. `host` is the core's host object, given the class's calls here;
 * `showClassMenu(shown)` shows or hides the class menu, which waits until the client is ready.
 */
export async function startClassroom({ controller, host, showClassMenu }) {
  const asked = takeClassFromAddress();
  const outbox = new StoredOutbox();
  const stream = new ClassStream({
    onState: (data) => controller.send("classState", data),
    onOpened: () => controller.send("classSendWaiting"),
    onRefused: () => controller.send("classCheck"),
  });
  Object.assign(host, classHostCalls({ controller, outbox, stream }));
  window.addEventListener("online", () => {
    stream.reopenIfClosed();
    controller.send("classSendWaiting");
  });
  const entries = await outbox.entries();
  controller.send("classRestore", location.href, entries, readLocal(JOINED) ?? "");
  // Only now: an item picked before the client had its outbox could lose a result.
  showClassMenu(true);
  document.documentElement.dataset.classServer = "yes";
  if (asked !== null) controller.send("classJoin", asked);
}

// The code of ?class=CODE, taken out of the address so that a reload or a bookmark does not
// join again once the player has left.
function takeClassFromAddress() {
  const code = classInAddress();
  if (code === null) return null;
  const address = new URL(location.href);
  address.searchParams.delete("class");
  history.replaceState(history.state, "", address);
  return code;
}

function classHostCalls({ controller, outbox, stream }) {
  let retryTimer = null;
  return {
    classFetch(id, request) {
      fetchForClass(request).then((answer) => controller.send("classAnswered", id, answer));
    },
    outboxAdd: (entry) => outbox.add(entry),
    outboxRemove: (classCode, id) => outbox.remove(classCode, id),
    outboxRemoveClass: (classCode) => outbox.removeClass(classCode),
    startClassTimer(periodMs) {
      clearInterval(retryTimer);
      retryTimer = setInterval(() => controller.send("classRetryDue"), periodMs);
    },
    stopClassTimer() {
      clearInterval(retryTimer);
      retryTimer = null;
    },
    secureRandom,
    classJoined(code) {
      writeLocal(JOINED, code);
      stream.open(code);
    },
    classLeft() {
      forgetLocal(JOINED);
      stream.close();
    },
    classShown() {},
    classCreated: ({ code, teacherKey }) => openProjector(code, teacherKey),
  };
}

// The teacher's view of a class just made, in a new tab; where a blocker refuses the tab, in
// this one. The key stays in this browser, never in an address.
function openProjector(code, teacherKey) {
  rememberTeacherKey(code, teacherKey);
  const view = new URL("./", document.baseURI);
  view.search = new URLSearchParams({ class: code, view: "projector" }).toString();
  const opened = window.open(view, "_blank");
  if (opened) opened.opener = null;
  else location.assign(view);
}

// 53 random bits as a number in [0, 1).
function secureRandom() {
  const [high, low] = crypto.getRandomValues(new Uint32Array(2));
  return (high * 2 ** 21 + (low >>> 11)) / 2 ** 53;
}
