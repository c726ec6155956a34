# SPDX-FileCopyrightText: 2026 Qelvo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Driving the running game from outside over the accessibility bus (AT-SPI), as a screen
reader or a test robot does: controls are found by role, text and showing state, never by
their code names, which the toolkit does not publish and a screen reader must not read."""

import os
import re
import struct
import subprocess
import time

import pyatspi
from gi.repository import GLib

MAIN_TITLE = "ミルカド（Qelvo)"
SIDE_TITLE = "ミルカド(Qelvo)"  # the ranking and the help window
RANKING_HEADING = "成績一覧"
ANSWER_FRAME = "ａ，ｂの値は？"
RESTART_TITLE = "再スタート"
RESTART_TEXT = re.compile("再スタートは，(\r\n|\r|\n)「スタート」ボタンをクリック!!")
PLACEHOLDER_NAME = "ここです！"

RANK_FILE = "86725.rnk"
RECORD_SIZE = 12
NAME_FIELD = 10
SAVED_RECORDS = 75

KEY_TAB = 0xFF09
KEY_RETURN = 0xFF0D
KEY_SPACE = 0x20
KEY_LEFT = 0xFF51
KEY_UP = 0xFF52
KEY_RIGHT = 0xFF53
KEY_DOWN = 0xFF54

# A press that opens a modal window gets no reply until that window closes; the bus must give
# up quickly, and the driver looks for the new window instead.
pyatspi.setTimeout(3000, 15000)


def fail(message):
    raise AssertionError(message)


def check(condition, message):
    if not condition:
        fail(message)


def wait_for(what, probe, timeout=20.0):
    deadline = time.monotonic() + timeout
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() > deadline:
            fail(f"timed out after {timeout:.0f}s waiting for {what}")
        time.sleep(0.05)


# ---- the accessible tree -------------------------------------------------------------------

def is_showing(acc):
    try:
        return acc.getState().contains(pyatspi.STATE_SHOWING)
    except GLib.GError:
        return False  # gone while we looked


def is_focused(acc):
    try:
        return acc.getState().contains(pyatspi.STATE_FOCUSED)
    except GLib.GError:
        return False


def is_active(window):
    window.clear_cache()
    try:
        return window.getState().contains(pyatspi.STATE_ACTIVE)
    except GLib.GError:
        return False


def children(acc):
    try:
        return [child for child in acc if child is not None]
    except GLib.GError:
        return []


def descendants(root, showing_only=True):
    """Every descendant in tree order; hidden subtrees are left out unless asked for."""
    found = []
    pending = children(root)
    while pending:
        acc = pending.pop(0)
        if showing_only and not is_showing(acc):
            continue
        found.append(acc)
        pending[0:0] = children(acc)
    return found


def role_of(acc):
    try:
        return acc.getRole()
    except GLib.GError:
        return None


def name_of(acc):
    try:
        return acc.name or ""
    except GLib.GError:
        return ""


def of_role(accs, *roles):
    return [acc for acc in accs if role_of(acc) in roles]


def named(accs, name):
    return [acc for acc in accs if name_of(acc) == name]


def press(acc):
    action = acc.queryAction()
    for index in range(action.nActions):
        if action.getName(index) == "Press":
            try:
                action.doAction(index)
            except GLib.GError:
                pass  # the press opened a modal window, which holds the reply back
            return
    fail(f"{role_of(acc)} {name_of(acc)!r} has no Press action")


def key(keysym):
    pyatspi.Registry.generateKeyboardEvent(keysym, None, pyatspi.KEY_SYM)


def type_text(text):
    for char in text:
        key(ord(char))


class Program:
    """The running program, found on the bus by its process id."""

    def __init__(self):
        self.pid = int(os.environ["QELVO_E2E_PID"])
        self.folder = os.path.dirname(os.environ["QELVO_E2E_PROGRAM"])
        self.app = wait_for("the program on the accessibility bus", self._find_app, timeout=60)

    def _find_app(self):
        check(self.running(), "the program ended before it reached the accessibility bus")
        desktop = pyatspi.Registry.getDesktop(0)
        for app in children(desktop):
            try:
                if app.get_process_id() == self.pid:
                    return app
            except GLib.GError:
                continue
        return None

    def running(self):
        try:
            with open(f"/proc/{self.pid}/stat") as stat:
                return stat.read().rsplit(")", 1)[1].split()[0] != "Z"
        except FileNotFoundError:
            return False

    def windows(self, title):
        self.app.clear_cache()
        return [w for w in named(children(self.app), title) if is_showing(w)]

    def window(self, title, containing=None, timeout=20.0):
        def probe():
            for window in self.windows(title):
                if containing is None or named(descendants(window), containing):
                    return window
            return None
        return wait_for(f"a showing window {title!r}", probe, timeout)

    def main_window(self):
        return MainWindow(self.window(MAIN_TITLE, timeout=60))

    def ranking_window(self):
        return RankingWindow(self.window(SIDE_TITLE, containing=RANKING_HEADING))

    def wait_closed(self, window, what):
        wait_for(f"{what} to close", lambda: not is_showing(window))

    def focus_main_window(self):
        """Gives the main window the keyboard focus, as a desktop's window manager does; the
        private X server has none. Under Wayland the compositor activates the game's windows
        itself: the keyboard only has to reach the compositor's window on the X server."""
        if os.environ.get("QT_QPA_PLATFORM") == "wayland":
            target = ["--class", "^Weston Compositor$"]
        else:
            target = ["--pid", str(self.pid), "--name", MAIN_TITLE]
        subprocess.run(["xdotool", "search", "--onlyvisible", *target, "windowfocus", "--sync"],
                       check=True, timeout=10)

    def rank_file(self):
        """Beside the program, or where the runner says an installed copy keeps it."""
        return os.environ.get("QELVO_E2E_RANK_FILE") or os.path.join(self.folder, RANK_FILE)


# ---- texts of the game ---------------------------------------------------------------------

def number_text(n):
    return f" {n}" if n >= 0 else f"-{-n}"


def sign_text(n):
    return " -" if n < 0 else " +"


# The problem as a screen reader reads it: the square that the window draws as a raised "2"
# is in the text, and the layout's runs of blanks are read as one.
PROBLEM = re.compile(r"ｘ²(?: ([+-]) (\d*)ｘ)? ([+-]) (\d+)")


def parse_problem(text):
    """(coefficient, constant) of "ｘ² + 5ｘ + 6" and its shortened forms."""
    match = PROBLEM.fullmatch(text)
    check(match, f"not a problem text: {text!r}")
    coefficient = 0
    if match[1]:
        coefficient = int(match[2] or "1") * (-1 if match[1] == "-" else 1)
    constant = int(match[4]) * (-1 if match[3] == "-" else 1)
    return coefficient, constant


def result_line(problem, first, second, mark):
    """A result row as a screen reader reads it, after the spoken `problem`."""
    return (f"{problem} = (x{sign_text(first)}{number_text(abs(first))})"
            f"(x{sign_text(second)}{number_text(abs(second))}) {mark}")


def is_right(first, second, coefficient, constant):
    return first + second == coefficient and first * second == constant


def right_pair(buttons, coefficient, constant):
    return _pair(buttons, lambda u, w: is_right(u, w, coefficient, constant))


def wrong_pair(buttons, coefficient, constant):
    return _pair(buttons, lambda u, w: not is_right(u, w, coefficient, constant))


def _pair(buttons, wanted):
    for i, first in enumerate(buttons):
        for second in buttons[i + 1:]:
            if wanted(first[0], second[0]):
                return first, second
    fail(f"no suitable pair among {[value for value, _ in buttons]}")


# ---- the windows ---------------------------------------------------------------------------

class Window:
    """A top-level window of the game as the accessibility tree shows it."""
    what = "the window"

    def __init__(self, acc):
        self.acc = acc

    def controls(self):
        self.acc.clear_cache()
        return descendants(self.acc)

    def button(self, name):
        found = named(of_role(self.controls(), pyatspi.ROLE_PUSH_BUTTON), name)
        check(found, f"no showing button {name!r} in {self.what}")
        return found[0]

    def label_texts(self):
        return [name_of(acc) for acc in of_role(self.controls(), pyatspi.ROLE_LABEL)]


class MainWindow(Window):
    what = "the main window"

    def problem(self):
        problems = [text for text in self.label_texts()
                    if text.startswith("ｘ²") and "=" not in text]
        check(len(problems) == 1, f"expected one problem text, found {problems}")
        return problems[0]

    def question_number_shown(self, number):
        return f"第{number_text(number)}問" in self.label_texts()

    def result_rows(self):
        return [text for text in self.label_texts() if text.endswith(("○", "×"))]

    def answer_frame(self):
        frames = named(self.controls(), ANSWER_FRAME)
        check(frames, f"no showing group {ANSWER_FRAME!r} around the answer buttons")
        return frames[0]

    def answer_buttons(self):
        """(value, button) for every showing answer button, in tree order."""
        buttons = of_role(descendants(self.answer_frame()), pyatspi.ROLE_PUSH_BUTTON)
        return [(int(name_of(b)), b) for b in buttons]

    def total(self):
        frame_buttons = of_role(descendants(self.answer_frame()), pyatspi.ROLE_PUSH_BUTTON)
        totals = [name_of(b) for b in of_role(self.controls(), pyatspi.ROLE_PUSH_BUTTON)
                  if b not in frame_buttons and re.fullmatch(r"[ -]\d+", name_of(b))]
        check(len(totals) == 1, f"expected one total button, found {totals}")
        return totals[0]

    def start_game(self):
        press(self.button("スタート"))
        wait_for("the first question", lambda: self.question_number_shown(1))

    def answer_question(self, number, choose, mark):
        """Answers question `number` with the pair `choose` picks; checks the written row."""
        problem = self.problem()
        buttons = wait_for("the answer buttons", self.answer_buttons)
        (first, first_button), (second, second_button) = choose(buttons, *parse_problem(problem))
        press(first_button)
        press(second_button)
        expected = result_line(problem, first, second, mark)
        wait_for(f"row {number} {expected!r}", lambda: len(self.result_rows()) == number)
        rows = self.result_rows()
        check(rows[-1] == expected, f"row {number} is {rows[-1]!r}, expected {expected!r}")
        if number < 5:
            wait_for(f"question {number + 1}", lambda: self.question_number_shown(number + 1))


class RankingWindow(Window):
    what = "the ranking window"

    def name_box(self):
        boxes = of_role(self.controls(), pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY)
        return boxes[0] if boxes else None


def answer_restart_message(program, keysym=None):
    """Checks the restart message and answers it: its OK button, or a key when given."""
    message = program.window(RESTART_TITLE)
    texts = [name_of(acc) for acc in descendants(message)]
    check(any(RESTART_TEXT.fullmatch(text) for text in texts),
          f"restart message texts are {texts}")
    buttons = of_role(descendants(message), pyatspi.ROLE_PUSH_BUTTON)
    check([name_of(b) for b in buttons] == ["OK"],
          f"the restart message has the buttons {[name_of(b) for b in buttons]}")
    if keysym is None:
        press(buttons[0])
    else:
        key(keysym)
    program.wait_closed(message, "the restart message")


# ---- the ranking file ----------------------------------------------------------------------

def read_records(path):
    with open(path, "rb") as file:
        data = file.read()
    check(len(data) == SAVED_RECORDS * RECORD_SIZE,
          f"{path} is {len(data)} bytes, expected {SAVED_RECORDS * RECORD_SIZE}")
    return [(data[i:i + NAME_FIELD], struct.unpack("<h", data[i + NAME_FIELD:i + RECORD_SIZE])[0])
            for i in range(0, len(data), RECORD_SIZE)]


def name_field(name):
    return name.encode("cp932").ljust(NAME_FIELD, b" ")
