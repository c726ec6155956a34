// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The ranking file between this browser and a desktop: the stored list downloaded as the
// desktop's file, and such a file loaded back in place of the stored list, after asking.
import { menuItem, menuList } from "./menus.js";
import { RANKING_FILE_ITEMS, RANKING_FILE_MESSAGES, RANKING_FILE_NAME } from "./page_rules.js";

const MAX_LOADED_FILE_BYTES = 64 * 1024; // far above any ranking file; refuse without reading
const URL_LIFETIME_MS = 60_000;

export class RankingFileTransfer {
  #store;
  #core;
  #dialogs;
  #notices;
  #input;
  #onLoaded;

  // `store` is the promise of the opened StoredRankingFile; `input` the page's file input;
  // `onLoaded` runs once a loaded file has been stored, or its storing has failed.
  constructor({ store, core, dialogs, notices, input, onLoaded }) {
    this.#store = store;
    this.#core = core;
    this.#dialogs = dialogs;
    this.#notices = notices;
    this.#input = input;
    this.#onLoaded = onLoaded;
    input.addEventListener("change", () => this.#loadChosenFile());
  }

  // The two items join the game menu of the main window `root`, after its list item.
  addMenuItems(root) {
    const list = menuList(root, RANKING_FILE_ITEMS.menu);
    if (!list) return;
    const items = [
      menuItem({ separator: true }),
      menuItem(RANKING_FILE_ITEMS.download, () => this.#download()),
      menuItem(RANKING_FILE_ITEMS.upload, () => this.#input.click()),
    ];
    const after = list.querySelector(`[data-name="${RANKING_FILE_ITEMS.after}"]`);
    if (after) after.after(...items);
    else list.append(...items);
  }

  async #download() {
    const { bytes } = await (await this.#store).load();
    if (bytes.length === 0) {
      await this.#dialogs.inform(...RANKING_FILE_MESSAGES.nothingToDownload);
      return;
    }
    const link = document.createElement("a");
    link.href = URL.createObjectURL(new Blob([bytes], { type: "application/octet-stream" }));
    link.download = RANKING_FILE_NAME;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), URL_LIFETIME_MS);
  }

  async #loadChosenFile() {
    const file = this.#input.files[0];
    this.#input.value = "";
    if (!file) return;
    const bytes =
      file.size <= MAX_LOADED_FILE_BYTES ? new Uint8Array(await file.arrayBuffer()) : null;
    if (!bytes || !this.#isRankingFile(bytes)) {
      await this.#dialogs.inform(...RANKING_FILE_MESSAGES.notRankingFile);
      return;
    }
    if (!(await this.#dialogs.confirm(...RANKING_FILE_MESSAGES.replaceRanking))) return;
    const outcome = await (await this.#store).replace(bytes);
    if (outcome.ok) await this.#dialogs.inform(...RANKING_FILE_MESSAGES.rankingLoaded);
    else await this.#notices.tellSaveProblem(outcome);
    this.#onLoaded();
  }

  // The core reads the file as the desktop does and says whether it is a ranking file at all.
  #isRankingFile(bytes) {
    const result = this.#core.readRanking(bytes);
    return result === true || result?.valid === true;
  }
}
