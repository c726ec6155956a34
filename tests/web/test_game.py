# SPDX-FileCopyrightText: 2026 Qelvo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The game itself in the page, from the WebAssembly core the build makes, played by clicks as a
player would: answers read off the problem, take-back, time-outs on the test clock, the format
change, help, the ranking window's openings, quitting, and the layout against the tables; and
by keyboard alone: Tab, the arrows through the answer grid, Space, the menus' shortcuts."""
import re
import unittest

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

import harness
from site_case import SiteCase

TWIPS_PER_PX = 15
PERIOD_MS = 2000
TIME_OUT_MS = 11 * PERIOD_MS
# "  ｘ   + 4ｘ - 5", "  ｘ   - ｘ - 6" and "  ｘ   - 9": x² + px + q.
PROBLEM = re.compile(r"ｘ(?:([+-])(\d*)ｘ)?([+-])(\d+)$")

BOX = """
    const el = arguments[0];
    const r = el.getBoundingClientRect(), c = el.offsetParent.getBoundingClientRect();
    const scale = c.width / el.offsetParent.offsetWidth;
    return [(r.left - c.left) / scale, (r.top - c.top) / scale, r.width / scale,
            r.height / scale];"""
# The right edge of the first x of an element's caption and the left edge of its exponent.
X_AND_EXPONENT = """
    const [base, exponent] = arguments;
    const text = base.querySelector('.shown').firstChild, at = text.data.search(/[xｘ]/);
    const range = document.createRange();
    range.setStart(text, at);
    range.setEnd(text, at + 1);
    return [range.getBoundingClientRect().right, exponent.getBoundingClientRect().left];"""

# A label draws its caption in a part of its own, beside the copy a screen reader reads.
CAPTION = "const el = arguments[0]; return (el.querySelector('.shown') ?? el).textContent;"


def countdown_text(points):
    """The countdown as it shows: "10" fills its box without the blank the others have."""
    return "10" if points == 10 else f" {points}"


def factor_pair(problem):
    """The a and b of x² + (a+b)x + ab shown as `problem`."""
    sign_p, digits_p, sign_q, digits_q = PROBLEM.search(problem.replace(" ", "")).groups()
    p = 0 if sign_p is None else int(digits_p or "1") * (1 if sign_p == "+" else -1)
    q = int(digits_q) * (1 if sign_q == "+" else -1)
    return next((a, p - a) for a in range(-abs(q), abs(q) + 1) if a * (p - a) == q)


class PageDriving(SiteCase):
    """Drives the page with the real core as a player would; the test clock keeps time still."""

    def setUp(self):
        if not harness.has_core(self.site):
            raise unittest.SkipTest("no WebAssembly build in the site (scripts/web.sh build)")
        super().setUp()
        self.open(harness.TEST_PAGE)

    # ---- driving the page ----

    def control(self, window, name):
        return self.driver.find_element(By.CSS_SELECTOR, f'#{window} [data-name="{name}"]')

    def caption(self, window, name):
        """The caption as drawn (a label's copy for screen readers left out)."""
        return self.driver.execute_script(CAPTION, self.control(window, name))

    def click(self, name, window="Form1"):
        self.control(window, name).click()

    def pick(self, menu, item):
        self.driver.find_element(By.CSS_SELECTOR, f'.menu-title[data-name="{menu}"]').click()
        self.click(item)

    def advance(self, ms):
        self.driver.execute_script("qelvoTest.advance(arguments[0])", ms)

    def is_open(self, window):
        return self.driver.execute_script(
            "const w = document.getElementById(arguments[0]);"
            "return w.tagName === 'DIALOG' ? w.open : !w.hidden;", window)

    def message(self):
        """The open message box's title and text."""
        dialog = self.driver.find_element(By.CSS_SELECTOR, "dialog.message[open]")
        return (dialog.find_element(By.CLASS_NAME, "message-title").get_attribute("textContent"),
                dialog.find_element(By.CLASS_NAME, "message-text").get_attribute("textContent"))

    def answer_message(self, button="ok"):
        self.driver.find_element(By.CSS_SELECTOR, f"dialog.message[open] [value={button}]").click()
        harness.wait_for(self.driver, "return !document.querySelector('dialog.message')")

    def has_message(self):
        return bool(self.driver.find_elements(By.CSS_SELECTOR, "dialog.message[open]"))

    def answer_buttons(self):
        """(index, value) of every shown answer button."""
        return [(i, int(c)) for i, c in self.driver.execute_script("""
            return [...document.querySelectorAll('#Form1 [data-name^="kotae_"]')]
              .filter((b) => !b.hidden).map((b) => [+b.dataset.name.slice(6), b.textContent]);
            """)]

    def buttons_for(self, a, b):
        shown = self.answer_buttons()
        first = next(i for i, value in shown if value == a)
        second = next(i for i, value in shown if value == b and i != first)
        return f"kotae_{first}", f"kotae_{second}"

    def underlined(self, name):
        return "underline" in self.driver.execute_script(
            "return getComputedStyle(arguments[0]).textDecorationLine",
            self.control("Form1", name))

    def answer_rightly(self):
        first, second = self.buttons_for(*factor_pair(self.caption("Form1", "mondai")))
        self.click(first)
        self.click(second)

    def play_rightly(self):
        """A whole game answered at once, a score of 50; waits for the ranking window's list."""
        self.click("Command1")
        for _ in range(5):
            self.answer_rightly()
        harness.wait_for(self.driver, "return document.getElementById('Form3').open")
        self.wait_for_caption("Form3", "Label6", lambda text: text != "")

    def wait_for_caption(self, window, name, fits):
        for _ in range(200):
            text = self.caption(window, name)
            if fits(text):
                return text
            harness.sleep(0.05)
        raise AssertionError(f"{window} {name} stays {self.caption(window, name)!r}")


class GameTest(PageDriving):
    # ---- the tests ----

    def test_whole_game_by_clicks_scores_the_countdown_and_asks_to_restart(self):
        self.click("Command1")
        for question in range(5):
            self.assertEqual(f"第 {question + 1}問", self.caption("Form1", "monbang"))
            self.advance(PERIOD_MS * question)
            self.assertEqual(countdown_text(10 - question), self.caption("Form1", "tokuten"))
            self.answer_rightly()
            self.assertTrue(self.caption("Form1", f"sikiyo_{question}").endswith("○"))
        self.assertEqual(" 40", self.caption("Form1", "tokutenyo"))
        # The ranking window is modal for the result; the restart message follows its close.
        harness.wait_for(self.driver, "return document.getElementById('Form3').open")
        self.assertEqual(" 40", self.caption("Form3", "jikan9"))
        self.assertFalse(self.has_message())
        self.click("Command1", "Form3")
        # The result waits for its list and its save, which the browser answers later.
        harness.wait_for(self.driver, "return !document.getElementById('Form3').open")
        self.assertEqual(("再スタート", "再スタートは，\n「スタート」ボタンをクリック!!"),
                         self.message())
        self.answer_message()
        self.assertFalse(self.driver.execute_script("return qelvoTest.running()"))

    def test_same_button_twice_takes_the_choice_back_and_a_wrong_pair_is_crossed(self):
        self.click("Command1")
        problem = self.caption("Form1", "mondai")
        a, b = factor_pair(problem)
        wrong = next(v for _, v in self.answer_buttons() if v not in (a, b))
        first, _ = self.buttons_for(a, b)
        self.click(first)
        self.assertTrue(self.underlined(first))
        self.click(first)
        self.assertFalse(self.underlined(first))
        self.assertEqual("", self.caption("Form1", "sikiyo_0"))
        self.assertEqual("第 1問", self.caption("Form1", "monbang"))
        wrong_button, _ = self.buttons_for(wrong, a)
        self.click(first)
        self.click(wrong_button)
        row = self.caption("Form1", "sikiyo_0")
        self.assertTrue(row.startswith(problem) and row.endswith("×"), row)
        self.assertEqual(("第 2問", " 0"),
                         (self.caption("Form1", "monbang"), self.caption("Form1", "tokutenyo")))

    def test_time_outs_cross_the_rows_and_the_last_one_asks_no_restart(self):
        self.click("Command1")
        self.advance(TIME_OUT_MS - 1)
        self.assertEqual(("第 1問", " 0"),
                         (self.caption("Form1", "monbang"), self.caption("Form1", "tokuten")))
        self.advance(1)
        self.assertTrue(self.caption("Form1", "sikiyo_0").endswith("×"))
        self.assertEqual(("第 2問", "10"),
                         (self.caption("Form1", "monbang"), self.caption("Form1", "tokuten")))
        self.advance(4 * TIME_OUT_MS)
        self.assertTrue(self.is_open("Form3"))
        self.click("Command1", "Form3")
        # The result waits for its list and its save, which the browser answers later.
        harness.wait_for(self.driver, "return !document.getElementById('Form3').open")
        self.assertFalse(self.has_message())

    def test_format_change_by_button_and_menu_tells_and_starts_a_game(self):
        self.click("Command3")
        self.assertEqual(("式の形の変更", "式を すべて の形で出題します。\nＯＫボタン でスタートです。"),
                         self.message())
        self.assertEqual("問題の表示欄！", self.caption("Form1", "mondai"))
        self.answer_message()
        self.assertEqual(("出題：すべて", "第 1問"),
                         (self.caption("Form1", "Command3"), self.caption("Form1", "monbang")))
        self.driver.find_element(By.CSS_SELECTOR, '.menu-title[data-name="m4"]').click()
        self.assertEqual(["false", "true"], [self.control("Form1", f"en_{i}").get_attribute(
            "aria-checked") for i in range(2)])
        self.assertEqual("すべて", self.caption("Form1", "en_1"))
        # The checked format changes nothing; the other one tells and starts afresh.
        self.click("en_1")
        self.assertFalse(self.has_message())
        self.answer_rightly()
        self.pick("m4", "en_0")
        self.assertEqual("式を (x+a)(x+b) の形で出題します。\nＯＫボタン でスタートです。",
                         self.message()[1])
        self.answer_message()
        self.assertEqual(("出題：(x+a)(x+b)", "", "第 1問"), (
            self.caption("Form1", "Command3"), self.caption("Form1", "sikiyo_0"),
            self.caption("Form1", "monbang")))

    def test_help_list_and_quit_open_and_close_their_windows(self):
        for open_help in (lambda: self.click("helpyo"), lambda: self.pick("m5", "m5c")):
            open_help()
            self.assertTrue(self.is_open("Form2"))
            self.assertIn("因数分解", self.caption("Form2", "Label2"))
            self.click("Command1", "Form2")
            self.assertFalse(self.is_open("Form2"))
        for open_list in (lambda: self.click("tokutenyo"), lambda: self.pick("m1", "m1c")):
            open_list()
            self.assertTrue(self.is_open("Form3"))
            self.assertEqual(("(x+a)(x+b)", " 0"), (self.caption("Form3", "enz0"),
                                                    self.caption("Form3", "jikan9")))
            self.driver.switch_to.active_element.send_keys(Keys.ESCAPE)
            harness.wait_for(self.driver, "return !document.getElementById('Form3').open")
        self.driver.find_element(By.CSS_SELECTOR, '.menu-title[data-name="m1"]').click()
        self.assertEqual(["m1a", "m1c", "rankingDownload", "rankingUpload", "m1d"],
                         self.driver.execute_script(
                             "return [...document.querySelectorAll('.menu-title[data-name=m1]"
                             " + .menu-items [data-name]')].map((e) => e.dataset.name)"))
        self.click("m1a")
        self.click("Command5")
        self.assertFalse(self.is_open("Form1"))
        self.assertTrue(self.driver.find_element(By.ID, "ended").is_displayed())
        self.assertFalse(self.driver.execute_script("return qelvoTest.running()"))
        self.driver.execute_script("window.beforeRestart = true")
        self.driver.find_element(By.ID, "restart").click()
        harness.wait_for(self.driver, "return window.beforeRestart === undefined"
                                      " && document.documentElement.dataset.ready")
        self.assertTrue(self.is_open("Form1"))

    def test_element_boxes_follow_the_table_at_both_viewports(self):
        self.click("Command1")
        table = self.js("""
            const {default: createQelvo} = await import('./qelvo.js');
            return (await createQelvo()).windows().find((w) => w.id === 'Form1');""")
        for width, height in ((1024, 768), (1366, 768)):
            with self.subTest(viewport=(width, height)):
                harness.set_viewport(self.driver, width, height)
                for control in table["controls"]:
                    el = self.control("Form1", control["name"])
                    # Exponents and fitted labels are placed by the face drawn; hidden ones
                    # have no box.
                    if control["raised"] or control["kind"] == "fittedLabel" or \
                            not el.is_displayed():
                        continue
                    got = self.driver.execute_script(BOX, el)
                    box = control["box"]
                    for value, twips in zip(got, (box["left"], box["top"], box["width"],
                                                  box["height"])):
                        self.assertAlmostEqual(twips / TWIPS_PER_PX, value, delta=0.5,
                                               msg=control["name"])
                window = self.driver.execute_script(
                    "return document.getElementById('Form1').getBoundingClientRect().toJSON()")
                self.assertGreaterEqual(window["left"], 0)
                self.assertGreaterEqual(window["top"], 0)
                self.assertLessEqual(window["right"], width + 0.5)
                self.assertLessEqual(window["bottom"], height + 0.5)

    def test_exponents_stand_right_after_their_x(self):
        self.click("Command1")
        self.answer_rightly()
        for base, exponent in (("mondai", "nijyo"), ("Label1", "Label2"),
                               ("sikiyo_0", "nijyo2_0")):
            with self.subTest(base=base):
                x_right, exponent_left = self.driver.execute_script(
                    X_AND_EXPONENT, self.control("Form1", base), self.control("Form1", exponent))
                self.assertAlmostEqual(x_right, exponent_left, delta=1.5)


class KeyboardTest(PageDriving):
    def press(self, *keys):
        ActionChains(self.driver).send_keys(*keys).perform()

    def chord(self, modifier, key):
        ActionChains(self.driver).key_down(modifier).send_keys(key).key_up(modifier).perform()

    def focused(self):
        return self.driver.execute_script("return document.activeElement.dataset.name ?? null")

    def first_answer(self):
        return f"kotae_{self.answer_buttons()[0][0]}"

    def box_of(self, name):
        return self.driver.execute_script(BOX, self.control("Form1", name))

    def arrow_to(self, name):
        """Arrow keys from the focused answer to `name`, a row at a time, then along it."""
        arrows = {(0, 1): Keys.DOWN, (0, -1): Keys.UP, (1, 0): Keys.RIGHT, (-1, 0): Keys.LEFT}
        for _ in range(12):
            here, there = self.box_of(self.focused()), self.box_of(name)
            if here[:2] == there[:2]:
                return
            rows = (there[1] > here[1]) - (there[1] < here[1])
            key = arrows[(0, rows)] if rows else arrows[((there[0] > here[0]) -
                                                         (there[0] < here[0]), 0)]
            before = self.focused()
            self.press(key)
            self.assertNotEqual(before, self.focused(), f"{key!r} stays on {before}")
            self.assertTrue(self.focused().startswith("kotae_"), self.focused())
        raise AssertionError(f"no way from {self.focused()} to {name}")

    def test_questions_played_by_keyboard_alone(self):
        # An idle window waits with スタート focused; the hidden answers are passed over.
        self.assertEqual("Command1", self.focused())
        self.press(Keys.TAB)
        self.assertEqual("tokutenyo", self.focused())
        self.chord(Keys.SHIFT, Keys.TAB)
        self.assertEqual("Command1", self.focused())
        self.press(Keys.SPACE)
        # Off スタート, so that a second Space answers instead of starting afresh.
        self.assertEqual("第 1問", self.caption("Form1", "monbang"))
        self.assertEqual(self.first_answer(), self.focused())
        ring = self.driver.execute_script(
            "const s = getComputedStyle(document.activeElement);"
            "return [s.outlineStyle, parseFloat(s.outlineWidth), s.outlineColor]")
        self.assertEqual(["solid", 3, "rgb(0, 0, 0)"], ring)
        for question in (1, 2):
            self.assertEqual(f"第 {question}問", self.caption("Form1", "monbang"))
            self.assertEqual(self.first_answer(), self.focused())
            for button in self.buttons_for(*factor_pair(self.caption("Form1", "mondai"))):
                self.arrow_to(button)
                self.press(Keys.SPACE)
            self.assertTrue(self.caption("Form1", f"sikiyo_{question - 1}").endswith("○"))
        self.assertEqual(self.first_answer(), self.focused())
        # A time-out gives the next question's first answer the focus too, even when the core
        # named the same button last time and the player has since tabbed away from it.
        self.press(Keys.TAB)
        self.assertNotEqual(self.first_answer(), self.focused())
        self.advance(TIME_OUT_MS)
        self.assertEqual(("第 4問", self.first_answer()),
                         (self.caption("Form1", "monbang"), self.focused()))

    def test_arrows_stop_at_the_grid_and_leave_other_controls_alone(self):
        self.click("Command1")
        self.control("Form1", self.first_answer()).send_keys(Keys.UP)
        self.assertEqual(self.first_answer(), self.focused())
        self.assertEqual(0, self.driver.execute_script("return window.scrollY"))
        self.control("Form1", "tokutenyo").send_keys(Keys.LEFT)
        self.assertEqual("tokutenyo", self.focused())

    def test_menu_items_show_the_pages_keys_and_each_key_picks_its_item(self):
        shown = self.driver.execute_script("""
            return Object.fromEntries(['m1a', 'm1c', 'm1d', 'm5c'].map((name) => {
              const item = document.querySelector(`[data-name=${name}]`);
              return [name, [getComputedStyle(item, '::after').content,
                             item.getAttribute('aria-keyshortcuts')]];
            }));""")
        self.assertEqual({"m1a": ['"Alt+S"', "Alt+S"], "m1c": ['"Alt+L"', "Alt+L"],
                          "m1d": ['"Alt+Q"', "Alt+Q"], "m5c": ['"Alt+H"', "Alt+H"]}, shown)
        self.assertEqual("スタート", self.caption("Form1", "m1a"))
        self.chord(Keys.ALT, "h")
        self.assertTrue(self.is_open("Form2"))
        self.click("Command1", "Form2")
        self.chord(Keys.ALT, "l")
        self.assertTrue(self.is_open("Form3"))
        # Not while the list has the keyboard: the key belongs to the window it is pressed in.
        self.chord(Keys.ALT, "h")
        self.assertFalse(self.is_open("Form2"))
        self.click("Command1", "Form3")
        self.chord(Keys.ALT, "s")
        self.assertEqual("第 1問", self.caption("Form1", "monbang"))
        # The desktop's keys are not the page's: Ctrl+N would open a browser window in a tab.
        self.press(Keys.F1)
        self.assertFalse(self.is_open("Form2"))
        self.chord(Keys.ALT, "q")
        self.assertFalse(self.is_open("Form1"))


if __name__ == "__main__":
    unittest.main()
