// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Starts the page: makes its parts, hands each what it needs, and starts the core. The page
// creates the three windows from the core's tables, forwards every event to the core and copies
// the state the core returns onto the elements; the game's positions, captions, colours and
// rules all come from the core.
import { Beeper } from "./beep.js";
import { PageController } from "./controller.js";
import { MessageBoxes } from "./dialogs.js";
import { coreInstantiation } from "./core_file.js";
import { makeHost } from "./host.js";
import { listenForShortcuts } from "./keys.js";
import { PlayerFiles } from "./ranking_file.js";
import { RankingRequests } from "./ranking_requests.js";
import { StoredRankingFile } from "./storage.js";
import { StorageNotices } from "./storage_notices.js";
import { VersionUpdates } from "./updates.js";
import { Windows } from "./windows.js";

const CORE_MISSING = ["ミルカド", "ゲームを読み込めませんでした。ページを再読み込みしてください。"];
// The menu item a file given to the page's file input stands for.
const UPLOAD_ITEM = "rankingUpload";
// The menu shown only on a site that has a class server.
const CLASS_MENU = "mClass";

// `clock` is the countdown's timer: start(periodMs, tick), stop() and `running`, which is true
// exactly while a question counts down. `probeSession: false` takes the browser's storage to
// last beyond the session without asking it. Resolves to the page's controller once the page
// is ready, or to null when the core could not be loaded.
export async function startPage({ clock, probeSession = true }) {
  let windows = null;
  // A question counts down, or the ranking window waits for the name of the game just ended.
  const updates = new VersionUpdates(() => clock.running || Boolean(windows?.modalIsShown()));
  updates.register();
  const beeper = new Beeper();
  const dialogs = new MessageBoxes(document.getElementById("message-template"));
  // The store opens while the core and the face load; the window waits only for those two.
  const store = StoredRankingFile.open(undefined, { probeSession });
  const [core] = await Promise.all([loadCore(), document.fonts.ready]);
  if (!core) {
    await dialogs.inform(...CORE_MISSING);
    return null;
  }
  windows = new Windows(document.getElementById("ended"), core.windows());
  const controller = new PageController(core, windows, () => updates.takeOverIfQuiet());
  const notices = new StorageNotices(dialogs, core.notices());
  const files = new PlayerFiles({
    store,
    input: document.getElementById("ranking-file"),
    onUnaskedFile: () => controller.send("click", windows.main().id, UPLOAD_ITEM),
  });
  // A listener, not an inline handler: the page's policy allows no inline script.
  document.getElementById("restart").addEventListener("click", () => location.reload());
  window.addEventListener("resize", () => controller.relayout());
  listenForShortcuts(windows, dialogs);
  document.fonts.addEventListener("loadingdone", () => controller.refresh());
  const ranking = new RankingRequests(store, core, notices);
  const host = makeHost({ windows, controller, clock, dialogs, beeper, ranking, files });
  core.start(host);
  controller.refresh();
  document.documentElement.dataset.ready = "true";
  startClassroomSoon({
    controller,
    host,
    showClassMenu: (shown) => windows.showMenu(CLASS_MENU, shown),
  });
  store.then(async (opened) => {
    if (updates.takeUpdatedNotice()) await notices.tellUpdated();
    await notices.tellAtStart(opened);
  });
  return controller;
}

// The page asks the server whether it is one after the first paint, never before it; at once
// when the address asks to join a class. Only a class server's page fetches the class part.
function startClassroomSoon(parts) {
  const start = async () => {
    try {
      const { hasClassServer } = await import("./class_server.js");
      if (!(await hasClassServer())) {
        document.documentElement.dataset.classServer = "no";
        return;
      }
      const { startClassroom } = await import("./classroom.js");
      await startClassroom(parts);
    } catch (error) {
      console.error(error);
    }
  };
  const query = new URLSearchParams(location.search);
  if (query.has("class") && !query.has("view")) start();
  else requestAnimationFrame(() => setTimeout(start, 0));
}

async function loadCore() {
  try {
    const { default: createQelvo } = await import("./qelvo.js");
    const { instantiateWasm, failed } = coreInstantiation();
    return await Promise.race([createQelvo({ instantiateWasm }), failed]);
  } catch (error) {
    console.error(error);
    return null;
  }
}
