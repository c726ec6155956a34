# SPDX-FileCopyrightText: 2026 Qelvo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""A whole run through the accessibility bus: a game of right answers that reaches the best
five and is saved under a Japanese name, then a game of wrong answers that saves nothing."""

import os

from qelvo_e2e import (KEY_RETURN, PLACEHOLDER_NAME, Program, answer_restart_message, check,
                       is_focused, key, number_text, press, read_records,
                       right_pair, wait_for, wrong_pair)

NAME = "たろう"
# The name field as the file holds it: CP932, padded with blanks to 10 bytes.
NAME_FIELD_BYTES = bytes.fromhex("82BD82EB82A4") + b"    "


def play(window, choose, mark):
    window.start_game()
    check(window.total() == " 0", f"total at the start is {window.total()!r}")
    for number in range(1, 6):
        window.answer_question(number, choose, mark)
    return window.total()


def enter_name(program, total):
    ranking = program.ranking_window()
    texts = ranking.label_texts()
    check(" 1番です。名前を入力して下さい。" in texts, f"no rank-1 prompt among {texts}")
    check(PLACEHOLDER_NAME in texts, f"no placeholder row among {texts}")
    check(total in texts, f"this game's score {total!r} is not shown among {texts}")
    box = ranking.name_box()
    check(box is not None, "no showing name box")
    check(is_focused(box), "the name box does not have the keyboard focus")
    # Letter by letter, as an input method commits them: the placed row follows each change.
    editable = box.queryEditableText()
    for length in range(1, len(NAME) + 1):
        editable.insertText(length - 1, NAME[length - 1], 1)
        typed = NAME[:length]
        wait_for(f"the placed row to show {typed!r}", lambda: typed in ranking.label_texts())
    check(PLACEHOLDER_NAME not in ranking.label_texts(), "the placeholder is still shown")
    key(KEY_RETURN)
    program.wait_closed(ranking.acc, "the ranking window after Enter")


def check_saved(path, score):
    records = read_records(path)
    check(records[0] == (NAME_FIELD_BYTES, score),
          f"record 1 is {records[0]}, expected {(NAME_FIELD_BYTES, score)}")
    blank = (b" " * 10, 0)
    for number, record in enumerate(records[1:], start=2):
        check(record == blank, f"record {number} is {record}, expected blanks and 0")


def check_listed(program, window, score):
    """The list read back from the file shows the saved name, blanks and all, and its score."""
    press(window.button(number_text(score)))
    ranking = program.ranking_window()
    texts = ranking.label_texts()
    check(NAME + "    " in texts and str(score) in texts,
          f"the list does not show {NAME!r} with {score} among {texts}")
    check(ranking.name_box() is None, "the list for viewing shows a name box")
    press(ranking.button("戻る"))
    program.wait_closed(ranking.acc, "the list")


def close_without_name(program):
    ranking = program.ranking_window()
    texts = ranking.label_texts()
    check(ranking.name_box() is None, "a name box is shown for a score of 0")
    check(not any(text.endswith("番です。名前を入力して下さい。") for text in texts),
          f"a name prompt is shown for a score of 0: {texts}")
    check(number_text(0) in texts, f"this game's score ' 0' is not shown among {texts}")
    press(ranking.button("戻る"))
    program.wait_closed(ranking.acc, "the ranking window after 戻る")


def main():
    program = Program()
    window = program.main_window()
    path = program.rank_file()
    check(not os.path.exists(path) or os.path.getsize(path) == 0,
          "the ranking file holds records before the first game")

    total = play(window, right_pair, "○")
    score = int(total)
    check(0 < score <= 50, f"five right answers scored {total!r}")
    print(f"game of right answers: total {total!r}")
    enter_name(program, total)
    answer_restart_message(program)
    check_saved(path, score)
    check_listed(program, window, score)

    saved = open(path, "rb").read()
    saved_time = os.stat(path).st_mtime_ns
    check(play(window, wrong_pair, "×") == " 0", "wrong answers scored points")
    close_without_name(program)
    answer_restart_message(program)
    check(open(path, "rb").read() == saved, "the ranking file changed after a game of 0")
    check(os.stat(path).st_mtime_ns == saved_time, "the ranking file was rewritten for 0")

    press(window.button("終了"))


if __name__ == "__main__":
    main()
