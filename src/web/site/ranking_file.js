// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The ranking file between the browser's storage and the player's own files, as mechanics only:
// the stored file offered as a download, a file picked through the page's file input, the
// stored file replaced. What follows each answer, and what the player is told, is the core's.

const MAX_PICKED_FILE_BYTES = 64 * 1024; // far above any ranking file; refused without reading
const URL_LIFETIME_MS = 60_000;

export class PlayerFiles {
  #store;
  #input;
  #onUnaskedFile;
  #answerPick = null; // resolves the pick the core waits for
  #unaskedFile = null; // a file given to the input while no pick was asked

  // `store` is the promise of the opened StoredRankingFile; `input` the page's file input.
  // A file can reach the input without a pick asked (put there by a script): `onUnaskedFile`
  // then starts the upload as its menu item does, and the pick that follows takes that file.
  constructor({ store, input, onUnaskedFile }) {
    this.#store = store;
    this.#input = input;
    this.#onUnaskedFile = onUnaskedFile;
    input.addEventListener("change", () => this.#chosen());
    input.addEventListener("cancel", () => this.#answer(null));
  }

  // Resolves true when the stored file was offered, or why not: false when nothing is stored,
  // "lost" when a list stored before has gone, "unreadable" when the store did not give it.
  async offerDownload(fileName) {
    let stored;
    try {
      stored = await (await this.#store).load();
    } catch (error) {
      console.warn(error);
      return "unreadable";
    }
    const { bytes, lost } = stored;
    if (lost) return "lost";
    if (bytes.length === 0) return false;
    const link = document.createElement("a");
    link.href = URL.createObjectURL(new Blob([bytes], { type: "application/octet-stream" }));
    link.download = fileName;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), URL_LIFETIME_MS);
    return true;
  }

  // Resolves the picked file's bytes (none for a file too large to be a ranking file), or null
  // when the player cancelled. The browser's file dialog opens at once, still inside the
  // player's click, or the browser would refuse it.
  pickFile() {
    if (this.#unaskedFile) {
      const file = this.#unaskedFile;
      this.#unaskedFile = null;
      return bytesOf(file);
    }
    this.#answer(null); // a dialog the browser closed without telling counts as cancelled
    const picked = new Promise((resolve) => {
      this.#answerPick = resolve;
    });
    this.#input.click();
    return picked;
  }

  // Resolves the store's outcome: {ok} or {ok: false, problem, detail}.
  async replace(bytes) {
    return (await this.#store).replace(bytes);
  }

  #chosen() {
    const file = this.#input.files[0] ?? null;
    this.#input.value = "";
    if (this.#answerPick) {
      this.#answer(file && bytesOf(file));
    } else if (file) {
      this.#unaskedFile = file;
      this.#onUnaskedFile();
    }
  }

  #answer(picked) {
    const answer = this.#answerPick;
    this.#answerPick = null;
    answer?.(picked);
  }
}

async function bytesOf(file) {
  if (file.size > MAX_PICKED_FILE_BYTES) return new Uint8Array(0);
  return new Uint8Array(await file.arrayBuffer());
}
