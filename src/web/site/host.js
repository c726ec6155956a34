// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the core calls: the page's windows, message boxes and prompts, timer, bell, ranking store
// and the player's files (classroom.js adds the class's calls). An answer that comes later (a
// message box closed, a tick, a ranking read or saved, a file picked) goes back to the core
// through the controller, as any event does.
export function makeHost({ windows, controller, clock, dialogs, beeper, ranking, files }) {
  const answerRanking = (id, answer) => {
    answer.then((value) => controller.send("rankingAnswered", id, value));
  };
  const answerFile = (id, answer) => {
    answer.then((value) => controller.send("rankingFileAnswered", id, value));
  };
  return {
    showWindow: (id, modal) => windows.show(id, modal),
    hideWindow: (id) => windows.hide(id),
    message({ id, title, text, kind }) {
      dialogs
        .show(title, text, kind === "confirm")
        .then((ok) => controller.send("answered", id, ok));
    },
    askText(id, { title, prompt, initial }) {
      dialogs.ask(title, prompt, initial).then((text) => controller.send("textAnswered", id, text));
    },
    startTimer: (periodMs) => clock.start(periodMs, () => controller.send("tick")),
    stopTimer: () => clock.stop(),
    beep: () => beeper.beep(),
    // The ranking window's store: the page moves the bytes, the core reads and changes them.
    // Each request is answered later through rankingAnswered(id, answer).
    loadRanking: (id) => answerRanking(id, ranking.load()),
    saveRanking: (id, result) => answerRanking(id, ranking.save(result)),
    clearRanking: (id) => answerRanking(id, ranking.clear()),
    // The ranking file to and from the player's files, answered through rankingFileAnswered.
    offerRankingDownload: (id, fileName) => answerFile(id, files.offerDownload(fileName)),
    pickRankingFile: (id) => answerFile(id, files.pickFile()),
    replaceRanking: (id, bytes) => answerFile(id, files.replace(bytes)),
  };
}
