# SPDX-FileCopyrightText: 2026 Qelvo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""A whole game with the keyboard alone: Tab to the start button and Space to press it; each
question's first answer has the focus, and the answers are reached by the arrow keys and by Tab;
letters and Enter in the name box, Enter on the restart message, and Tab and Space on the quit
button."""

import time

from qelvo_e2e import (KEY_DOWN, KEY_LEFT, KEY_RETURN, KEY_RIGHT, KEY_SPACE, KEY_TAB, KEY_UP,
                       Program, answer_restart_message, check, descendants, fail, is_active,
                       is_focused, key, name_field, name_of, parse_problem, read_records,
                       right_pair, role_of, type_text, wait_for)

NAME = "ken"
# More than every focusable control of the main window, so a missing one shows as a failure.
MAX_TABS = 60


def focused_control(window):
    window.clear_cache()
    focused = [acc for acc in descendants(window) if is_focused(acc)]
    return focused[0] if focused else None


def describe(acc):
    return f"{role_of(acc)} {name_of(acc)!r}" if acc is not None else "nothing"


def tab_to(window, wanted, what):
    """Presses Tab until `wanted` holds for the focused control."""
    current = focused_control(window)
    for _ in range(MAX_TABS):
        if current is not None and wanted(current):
            return current
        key(KEY_TAB)
        previous = current
        current = wait_for(f"the focus to move on from {describe(previous)}",
                           lambda: _moved(window, previous), timeout=5)
    fail(f"Tab never reached {what}; the focus stays on {describe(current)}")


def _moved(window, previous):
    current = focused_control(window)
    return current if current is not None and current != previous else None


def grid_place(slot):
    """(row, column) of an answer slot: two columns in each of two blocks of six rows."""
    return (slot % 12) // 2, 2 * (slot // 12) + slot % 2


def focused_answer(buttons):
    """The slot of the one answer button with the focus, or None."""
    focused = [slot for slot, (_, button) in enumerate(buttons) if is_focused(button)]
    return focused[0] if len(focused) == 1 else None


def arrows_to(buttons, target):
    """Presses the arrow keys, one row or column at a time, until `target` has the focus."""
    wanted_row, wanted_column = grid_place(target)
    # Slots are wrapped in a list, as slot 0 would read as "not yet" to wait_for.
    slot, = wait_for("an answer button with the focus",
                     lambda: (s := focused_answer(buttons)) is not None and [s], timeout=5)
    for _ in range(MAX_TABS):
        if slot == target:
            return
        row, column = grid_place(slot)
        if row != wanted_row:
            key(KEY_DOWN if row < wanted_row else KEY_UP)
        else:
            key(KEY_RIGHT if column < wanted_column else KEY_LEFT)
        previous = slot
        # The old button may lose the focus before the new one reports it.
        slot, = wait_for(f"an arrow key to move the focus on from answer {previous}",
                         lambda: (s := focused_answer(buttons)) not in (None, previous) and [s],
                         timeout=5)
    fail(f"the arrow keys never reached answer {target}")


def answer_by_keyboard(main, number):
    problem = main.problem()
    buttons = wait_for("the answer buttons", main.answer_buttons)
    wait_for(f"question {number}'s first answer to have the focus",
             lambda: is_focused(buttons[0][1]), timeout=5)
    (first, first_button), (second, second_button) = right_pair(buttons, *parse_problem(problem))
    # Both ways through the grid: the odd questions by the arrow keys, the even ones by Tab.
    by_arrows = number % 2 == 1
    for value, button in ((first, first_button), (second, second_button)):
        if by_arrows:
            arrows_to(buttons, [b for _, b in buttons].index(button))
        else:
            tab_to(main.acc, lambda acc, b=button: acc == b, f"the answer button {value}")
        key(KEY_SPACE)
    wait_for(f"row {number}", lambda: len(main.result_rows()) == number)
    check(main.result_rows()[-1].endswith("○"), f"row {number}: {main.result_rows()[-1]!r}")
    if number < 5:
        wait_for(f"question {number + 1}", lambda: main.question_number_shown(number + 1))


def enter_name_by_keyboard(program):
    ranking = program.ranking_window()
    box = wait_for("the name box with the focus",
                   lambda: (b := ranking.name_box()) is not None and is_focused(b) and b)
    check(box is not None, "no name box")
    type_text(NAME)
    wait_for(f"the placed row to show {NAME!r}", lambda: NAME in ranking.label_texts())
    key(KEY_RETURN)
    program.wait_closed(ranking.acc, "the ranking window after Enter")


def give_main_window_the_focus(program, main, timeout=20.0):
    """Focuses the main window until it is active. A compositor still busy mapping the window
    (a loaded machine) may let the first focus pass, so it is given again every second."""
    deadline = time.monotonic() + timeout
    while True:
        program.focus_main_window()
        try:
            wait_for("the main window to take the keyboard focus", lambda: is_active(main.acc),
                     timeout=1.0)
            return
        except AssertionError:
            if time.monotonic() > deadline:
                raise


def main():
    program = Program()
    main = program.main_window()
    give_main_window_the_focus(program, main)

    tab_to(main.acc, lambda acc: name_of(acc) == "スタート", "the start button")
    key(KEY_SPACE)
    wait_for("the first question", lambda: main.question_number_shown(1))
    for number in range(1, 6):
        answer_by_keyboard(main, number)
    score = int(main.total())
    check(score > 0, f"five right answers scored {score}")

    enter_name_by_keyboard(program)
    answer_restart_message(program, KEY_RETURN)
    records = read_records(program.rank_file())
    check(records[0] == (name_field(NAME), score),
          f"record 1 is {records[0]}, expected {(name_field(NAME), score)}")

    # A desktop's window manager gives the focus back to the main window when the message
    # closes; the private X server has none.
    program.focus_main_window()
    tab_to(main.acc, lambda acc: name_of(acc) == "終了", "the quit button")
    key(KEY_SPACE)


if __name__ == "__main__":
    main()
