# SPDX-FileCopyrightText: 2026 Qelvo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The desktop in a class, through the accessibility bus and against the real class server:
the join address typed into 「クラスに入る…」, a game of right answers named in the ranking
window that the class's name titles, and the server listing the result in the class's best
five. The server runs on a free loopback port and is stopped at the end."""

import json
import os
import re
import select
import signal
import subprocess
import tempfile
import time
import urllib.request

import pyatspi

from qelvo_e2e import (RANKING_HEADING, Program, answer_restart_message, check, children,
                       descendants, fail, name_of, named, of_role, press, right_pair,
                       wait_for)

CLASS_NAME = "3年2組"
PLAYER = "みな"
LISTENING = re.compile(r"listening on (http://127\.0\.0\.1:\d+/)")


def start_server(data):
    server = subprocess.Popen([os.environ["QELVO_SERVER_BINARY"], "--port", "0", "--data", data],
                              stdout=subprocess.PIPE, text=True)
    deadline = time.monotonic() + 20
    said = ""
    while time.monotonic() < deadline:
        ready, _, _ = select.select([server.stdout], [], [], 0.5)
        if ready:
            said += server.stdout.readline()
            match = LISTENING.search(said)
            if match:
                return server, match.group(1)
    server.kill()
    fail(f"the class server did not say where it listens: {said!r}")


def request(method, url, body=None):
    data = json.dumps(body).encode() if body is not None else None
    call = urllib.request.Request(url, data=data, method=method,
                                  headers={"Content-Type": "application/json"})
    with urllib.request.urlopen(call, timeout=10) as answer:
        return json.loads(answer.read() or b"null")


def menu_item(window, menu_name, item_name):
    bars = of_role(descendants(window, showing_only=False), pyatspi.ROLE_MENU_BAR)
    check(bars, "the main window has no menu bar")
    menus = named(children(bars[0]), menu_name)
    check(menus, f"no menu {menu_name!r}")
    items = named(descendants(menus[0], showing_only=False), item_name)
    check(items, f"no item {item_name!r} in the menu {menu_name!r}")
    return items[0]


def join_by_prompt(program, window, address):
    press(menu_item(window.acc, "クラス", "クラスに入る…"))
    prompt = program.window("クラスに入る")
    boxes = of_role(descendants(prompt), pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY)
    check(boxes, "the prompt has no text box")
    boxes[0].queryEditableText().insertText(0, address, len(address))
    oks = [b for b in of_role(descendants(prompt), pyatspi.ROLE_PUSH_BUTTON)
           if name_of(b).replace("&", "") == "OK"]
    check(oks, "the prompt has no OK button")
    press(oks[0])
    program.wait_closed(prompt, "the prompt")


def class_best(url, code):
    state = request("GET", f"{url}api/classes/{code}")
    return [(place["name"], place["score"]) for place in state["lists"][0]["best"]]


def main():
    with tempfile.TemporaryDirectory() as data:
        server, url = start_server(data)
        try:
            code = request("POST", f"{url}api/classes", {"name": CLASS_NAME})["code"]
            program = Program()
            window = program.main_window()
            join_by_prompt(program, window, f"{url}?class={code}")
            leave = menu_item(window.acc, "クラス", "クラスから出る")
            wait_for("「クラスから出る」 to be enabled",
                     lambda: leave.getState().contains(pyatspi.STATE_ENABLED))

            window.start_game()
            for number in range(1, 6):
                window.answer_question(number, right_pair, "○")
            score = int(window.total())
            ranking = program.window(f"成績一覧 － {CLASS_NAME}", containing=RANKING_HEADING)
            boxes = of_role(descendants(ranking), pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY)
            check(boxes, "no name box in the class's ranking window")
            boxes[0].queryEditableText().insertText(0, PLAYER, len(PLAYER))
            wait_for("the placed row to show the name",
                     lambda: PLAYER in [name_of(a) for a in descendants(ranking)])
            press(named(of_role(descendants(ranking), pyatspi.ROLE_PUSH_BUTTON), "戻る")[0])
            program.wait_closed(ranking, "the ranking window")
            answer_restart_message(program)

            wait_for("the class to list the result",
                     lambda: class_best(url, code)[0] == (PLAYER, score))
            press(window.button("終了"))
        finally:
            server.send_signal(signal.SIGTERM)
            server.wait(timeout=10)


if __name__ == "__main__":
    main()
