// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The projector view's elements: made once, then only their texts and visibility change, so
// that an update moves nothing on the board. Every text is set as text, never as HTML.
import { element } from "./dom.js";

const FORMAT_COUNT = 2;
const PLACES = 5;

export class ProjectorBoard {
  #parts;
  #rows = [];
  #lists = [];

  // texts: the core's fixed texts; onControl(control, format, rank) for a teacher's click.
  constructor(root, texts, onControl) {
    const code = element("p", "class-code");
    const qr = element("img", "qr");
    qr.setAttribute("alt", texts.qrDescription);
    const address = element("p", "join-address");
    const join = element("section", "join");
    join.append(
      element("p", "code-label", texts.codeLabel),
      code,
      qr,
      element("p", "join-hint", texts.joinHint),
      address,
    );

    const name = element("h1", "class-name");
    const lists = element("div", "lists");
    for (let format = 0; format < FORMAT_COUNT; ++format) {
      lists.append(this.#makeList(format, texts, onControl));
    }
    const status = element("p", "status");
    status.setAttribute("role", "status");
    const clear = element("button", "clear-lists", texts.clear);
    const close = element("button", "close-class", texts.close);
    clear.type = close.type = "button";
    clear.addEventListener("click", () => onControl("clear"));
    close.addEventListener("click", () => onControl("close"));
    const controls = element("div", "teacher-controls");
    controls.append(clear, close);

    const board = element("div", "board");
    board.append(name, lists);
    root.append(join, board, status, controls);
    this.#parts = { root, join, board, code, qr, address, name, status, controls };
  }

  #makeList(format, texts, onControl) {
    const list = element("section", "list");
    list.dataset.format = String(format);
    const heading = element("h2", "format-name");
    const table = element("table", "best-five");
    const head = element("tr");
    head.append(
      element("th", "rank", texts.rankHeading),
      element("th", "name", texts.nameHeading),
      element("th", "score", texts.scoreHeading),
      element("th", "remove"),
    );
    table.append(element("thead"), element("tbody"));
    table.tHead.append(head);
    const rows = [];
    for (let rank = 1; rank <= PLACES; ++rank) {
      const row = element("tr");
      row.dataset.rank = String(rank);
      const remove = element("button", "remove-entry", texts.remove);
      remove.type = "button";
      remove.addEventListener("click", () => onControl("remove", format, rank));
      const control = element("td", "remove");
      control.append(remove);
      const name = element("span", "name-text");
      const nameCell = element("td", "name");
      nameCell.append(name);
      row.append(element("td", "rank"), nameCell, element("td", "score"), control);
      table.tBodies[0].append(row);
      rows.push({ row, cells: row.cells, name, remove });
    }
    list.append(heading, table);
    this.#rows.push(rows);
    this.#lists.push({ list, heading });
    return list;
  }

  draw(view) {
    const parts = this.#parts;
    parts.root.dataset.link = view.link;
    parts.root.classList.toggle("teacher", view.controlsShown);
    parts.join.hidden = parts.board.hidden = !view.boardShown;
    parts.controls.hidden = !view.controlsShown;
    parts.code.textContent = view.code;
    fitToBox(parts.code, parts.join);
    if (view.qrPath && parts.qr.getAttribute("src") !== view.qrPath) {
      parts.qr.setAttribute("src", view.qrPath);
    }
    parts.address.textContent = view.joinAddress;
    parts.name.textContent = view.className;
    parts.status.textContent = view.status;
    parts.status.hidden = view.status === "";
    view.lists.forEach((list, format) => {
      this.#lists[format].heading.textContent = list.heading;
      list.rows.forEach((shown, index) => {
        const { row, cells, name, remove } = this.#rows[format][index];
        row.classList.toggle("filled", shown.filled);
        cells[0].textContent = shown.rank;
        name.textContent = shown.name;
        fitToBox(name, cells[1]);
        cells[2].textContent = shown.score;
        remove.hidden = !shown.removable;
        remove.setAttribute("aria-label", shown.removeLabel);
      });
    });
  }
}

// A text wider than its box (a name of ten wide letters, a code of six) is drawn smaller
// rather than cut. Text does not narrow exactly in proportion to its size (glyphs are placed on
// whole pixels at some sizes), so a size that still overflows is taken down a pixel at a time.
function fitToBox(text, box) {
  text.style.fontSize = "";
  const room = box.clientWidth;
  const width = text.getBoundingClientRect().width;
  if (width <= room) return;
  let size = Math.floor((parseFloat(getComputedStyle(text).fontSize) * room) / width);
  text.style.fontSize = `${size}px`;
  while (size > 1 && text.getBoundingClientRect().width > room) {
    size -= 1;
    text.style.fontSize = `${size}px`;
  }
}
