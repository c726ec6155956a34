# SPDX-FileCopyrightText: 2026 Qelvo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""What a screen reader finds: every control a player uses has a name worth reading aloud, the
menus carry their captions and check marks, and no code name leaks into a name or description."""

import re

import pyatspi

from qelvo_e2e import (KEY_RETURN, SIDE_TITLE, Program,
                       answer_restart_message, check, children, descendants, fail, key,
                       name_of, named, number_text, of_role, parse_problem, press, right_pair,
                       role_of, wait_for)

# The controls' names in the code; a screen reader must never say them.
CODE_NAME = re.compile(
    r"(?<![A-Za-z])(Form[1-3]|kotae|sikiyo|bango|nijyo2?|tokuten(yo)?|monbang|mondai|Frame1|"
    r"Command[1-5]|Label[1-7]|Text1|Timer1|helpyo|jyun1?|namae|jikan[19]?|enz0|Line[1-3]|"
    r"m1[acd]?|m4|m5c?|s[12]|en|mClass|sClass|class(Create|Join|Leave))(_\d+)?(?![A-Za-z])")
OPERATED = (pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_MENU_ITEM, pyatspi.ROLE_CHECK_MENU_ITEM,
            pyatspi.ROLE_RADIO_MENU_ITEM, pyatspi.ROLE_MENU, pyatspi.ROLE_TEXT,
            pyatspi.ROLE_ENTRY)
RULE = "x²+(a+b)x+ab=(x+a)(x+b)"
CHOSEN = "選択中"
MENUS = {
    "ゲーム": ["スタート", "一覧", "終了"],
    "出題形式": ["(x+a)(x+b)", "すべて"],
    "クラス": ["クラスを作る…", "クラスに入る…", "クラスから出る"],
    "ヘルプ": ["説明"],
}

problems = []


def problem(message):
    problems.append(message)


def description_of(acc):
    try:
        return acc.description or ""
    except Exception:
        return ""


def review(window, where):
    """Records every unnamed operated control and every code name in the window's tree."""
    window.clear_cache()
    for acc in [window] + descendants(window, showing_only=False):
        for text in (name_of(acc), description_of(acc)):
            if CODE_NAME.search(text):
                problem(f"{where}: {acc.getRoleName()} {text!r} reads out a code name")
    for acc in of_role(descendants(window), *OPERATED):
        if not name_of(acc).strip():
            problem(f"{where}: a showing {acc.getRoleName()} has no accessible name")


def review_menus(window):
    bars = of_role(descendants(window), pyatspi.ROLE_MENU_BAR)
    check(bars, "the main window has no menu bar")
    menus = children(bars[0])
    check([name_of(m) for m in menus] == list(MENUS),
          f"the menu bar reads {[name_of(m) for m in menus]}")
    for menu in menus:
        check(name_of(menu) in MENUS, f"unexpected menu {name_of(menu)!r}")
        items = menu_items(menu)
        check([name_of(i) for i in items] == MENUS[name_of(menu)],
              f"menu {name_of(menu)!r} reads {[name_of(i) for i in items]}")
    checked = [name_of(i) for i in menu_items(menus[1])
               if i.getState().contains(pyatspi.STATE_CHECKED)]
    check(checked == ["(x+a)(x+b)"], f"the checked format items are {checked}")


def menu_items(menu):
    """The items of a menu-bar entry: the children of its popup, separators left out."""
    popups = of_role(children(menu), pyatspi.ROLE_POPUP_MENU, pyatspi.ROLE_MENU)
    check(popups, f"menu {name_of(menu)!r} has no popup")
    return [i for i in children(popups[0]) if role_of(i) != pyatspi.ROLE_SEPARATOR]


def review_help(program, main):
    press(main.button("説明"))
    window = program.window(SIDE_TITLE, containing="戻る")
    review(window, "help window")
    press(named(of_role(descendants(window), pyatspi.ROLE_PUSH_BUTTON), "戻る")[0])
    program.wait_closed(window, "the help window")


def review_list(program, main):
    press(main.button("得点"))
    ranking = program.ranking_window()
    review(ranking.acc, "ranking window for viewing")
    check(ranking.name_box() is None, "the list for viewing shows a name box")
    for name in ("戻る", "初期化"):
        ranking.button(name)
    press(ranking.button("戻る"))
    program.wait_closed(ranking.acc, "the list")


def review_numbers(main):
    """The bare numbers on the board say what they count, and the rule is read with its square."""
    labels = of_role(main.controls(), pyatspi.ROLE_LABEL)
    check(RULE in [name_of(acc) for acc in labels], f"the rule is not read as {RULE!r}")
    countdowns = [acc for acc in labels if description_of(acc) == "この問題の点数"]
    check(len(countdowns) == 1 and name_of(countdowns[0]).strip().isdigit(),
          f"the countdown is read as {[name_of(acc) for acc in countdowns]}")
    totals = [acc for acc in of_role(main.controls(), pyatspi.ROLE_PUSH_BUTTON)
              if description_of(acc) == "得点"]
    check([name_of(acc) for acc in totals] == [main.total()],
          f"the buttons described as the total read {[name_of(acc) for acc in totals]}")


def review_chosen_answer(main):
    """A chosen answer, shown by underlining alone, is described as chosen until taken back."""
    buttons = main.answer_buttons()
    (_, chosen), _ = right_pair(buttons, *parse_problem(main.problem()))
    press(chosen)
    wait_for("the chosen answer to be described", lambda: description_of(chosen) == CHOSEN)
    others = [name_of(b) for _, b in buttons if b != chosen and description_of(b)]
    check(not others, f"answers not chosen are described: {others}")
    press(chosen)
    wait_for("the answer taken back to lose its description",
             lambda: description_of(chosen) == "")


def review_game(program, main):
    main.start_game()
    review(main.acc, "main window during a game")
    check(all(name_of(b) == number_text(v) for v, b in main.answer_buttons()),
          "an answer button is not named by its value")
    review_numbers(main)
    review_chosen_answer(main)
    for number in range(1, 6):
        main.answer_question(number, right_pair, "○")
    ranking = program.ranking_window()
    review(ranking.acc, "ranking window with the name box")
    box = ranking.name_box()
    check(box is not None, "no name box after a winning game")
    check(name_of(box) == "名前", f"the name box is read as {name_of(box)!r}")
    key(KEY_RETURN)
    program.wait_closed(ranking.acc, "the ranking window")
    answer_restart_message(program)


def main():
    program = Program()
    main = program.main_window()
    review(main.acc, "main window at start")
    review_menus(main.acc)
    review_help(program, main)
    review_list(program, main)
    review_game(program, main)
    press(main.button("終了"))
    if problems:
        fail("accessibility problems:\n  " + "\n  ".join(problems))


if __name__ == "__main__":
    main()
