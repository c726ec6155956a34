// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Message boxes, made from the page's template: an information with OK, a confirmation with OK
// and Cancel, a question with a text box. Each resolves when it is answered.
let promptCount = 0;

export class MessageBoxes {
  #template;

  constructor(template) {
    this.#template = template;
  }

  // Resolves true for OK. Esc answers a confirmation with Cancel and an information with OK.
  show(title, text, confirm) {
    const dialog = this.#template.content.firstElementChild.cloneNode(true);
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
        resolve(!confirm || dialog.returnValue === "ok");
      });
    });
  }

  /**
   * A question answered in a text box, with OK and Cancel: resolves the text for OK (Enter in
   * the box too), null for Cancel or Esc.
   */
  ask(title, text, initial = "") {
    const dialog = this.#template.content.firstElementChild.cloneNode(true);
    dialog.classList.add("prompt");
    dialog.querySelector(".message-title").textContent = title;
    const question = dialog.querySelector(".message-text");
    question.textContent = text.replace(/\r\n?/g, "\n");
    question.id = `prompt-${++promptCount}`;
    const box = document.createElement("input");
    box.type = "text";
    box.className = "prompt-text";
    box.value = initial;
    box.autocomplete = "off";
    box.setAttribute("aria-labelledby", question.id);
    question.after(box);
    document.body.append(dialog);
    dialog.showModal();
    box.focus();
    box.select();
    return new Promise((resolve) => {
      dialog.addEventListener("close", () => {
        dialog.remove();
        resolve(dialog.returnValue === "ok" ? box.value : null);
      });
    });
  }

  inform(title, text) {
    return this.show(title, text, false);
  }

  confirm(title, text) {
    return this.show(title, text, true);
  }

  isOpen() {
    return Boolean(document.querySelector("dialog.message"));
  }
}
