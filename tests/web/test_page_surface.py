# SPDX-FileCopyrightText: 2026 Qelvo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The page as a screen reader hears it (Chromium's accessibility tree; the attributes behind it
in both engines), its text while the core loads, and its message boxes and menus at the
windows' scale on a desktop screen, a projector's and a phone's."""
import unittest

from selenium.webdriver.common.by import By

import harness
from site_case import SiteCase
from test_game import CAPTION, factor_pair

# The main window's scale and the box of an element in viewport pixels.
SCALE = """
    const main = document.getElementById('Form1');
    return main.getBoundingClientRect().width / main.offsetWidth;"""
RECT = """
    const r = arguments[0].getBoundingClientRect();
    return [r.left, r.top, r.right, r.bottom];"""


class CorePage(SiteCase):
    def setUp(self):
        if not harness.has_core(self.site):
            raise unittest.SkipTest("no WebAssembly build in the site (scripts/web.sh build)")
        super().setUp()

    def control(self, name, window="Form1"):
        return self.driver.find_element(By.CSS_SELECTOR, f'#{window} [data-name="{name}"]')

    def caption(self, name):
        return self.driver.execute_script(CAPTION, self.control(name))

    def answer(self, right):
        """Answers the question shown, rightly or with a pair that is not its factors."""
        a, b = factor_pair(self.caption("mondai"))
        shown = self.driver.execute_script("""
            return [...document.querySelectorAll('#Form1 [data-name^="kotae_"]')]
              .filter((b) => !b.hidden).map((b) => [b.dataset.name, +b.textContent]);""")
        first = next(n for n, v in shown if v == a)
        if right:
            second = next(n for n, v in shown if v == b and n != first)
        else:
            second = next(n for n, v in shown if n != first and a + v != a + b)
        self.control(first).click()
        self.control(second).click()
        return a, b

    def told(self):
        return self.driver.find_element(By.CSS_SELECTOR, "#Form1 .announcer").get_attribute(
            "textContent")


class HeardGame(CorePage):
    """What the page gives a screen reader, from the core's spoken texts."""

    def setUp(self):
        super().setUp()
        self.open(harness.TEST_PAGE)

    def test_live_regions_roles_and_the_news_of_each_question(self):
        countdown = self.control("tokuten")
        attributes = ("role", "aria-live", "aria-atomic")
        self.assertEqual(["timer", "polite", "true"],
                         [countdown.get_attribute(a) for a in attributes])
        announcer = self.driver.find_element(By.CSS_SELECTOR, "#Form1 .announcer")
        self.assertEqual(["status", "true"],
                         [announcer.get_attribute(a) for a in ("role", "aria-atomic")])
        self.control("Command1").click()
        problem = self.control("mondai")
        # Read from its copy, not from a name a plain element may not be read by.
        self.assertIsNone(problem.get_attribute("aria-label"))
        spoken = problem.find_element(By.CLASS_NAME, "spoken").get_attribute("textContent")
        self.assertRegex(spoken, r"^ｘ² [+-]")
        self.assertEqual(f"第 1問 {spoken}", self.told())
        for exponent in ("nijyo", "nijyo2_0", "Label2"):
            self.assertEqual("true", self.control(exponent).get_attribute("aria-hidden"))
        self.answer(right=True)
        self.assertRegex(self.told(), r"^正解。第 2問 ｘ² ")
        row = self.control("sikiyo_0").find_element(By.CLASS_NAME, "spoken")
        self.assertRegex(row.get_attribute("textContent"), r"^ｘ² .* = \(x [+-] \d+\)\(x .*○$")
        a, b = self.answer(right=False)
        factors = [f"(x {'-' if v < 0 else '+'} {abs(v)})" for v in (a, b)]
        told = self.told()
        self.assertIn(told, [f"不正解。正しくは {first}{second}。第 3問 {self.spoken('mondai')}"
                             for first, second in (factors, factors[::-1])])

    def spoken(self, name):
        return self.control(name).find_element(By.CLASS_NAME, "spoken").get_attribute(
            "textContent")

    def test_chromium_accessibility_tree_names_the_game_as_a_reader_speaks_it(self):
        if harness.settings["browser"] != "chromium":
            self.skipTest("Chromium's accessibility tree through its DevTools protocol")
        self.control("Command1").click()
        self.answer(right=True)
        self.driver.execute_cdp_cmd("Accessibility.enable", {})
        nodes = self.driver.execute_cdp_cmd("Accessibility.getFullAXTree", {})["nodes"]
        shown = [n for n in nodes if not n.get("ignored")]

        def value(node, key):
            return node.get(key, {}).get("value")

        def prop(node, name):
            return next((p["value"].get("value") for p in node.get("properties", [])
                         if p["name"] == name), None)

        texts = [value(n, "name") for n in shown if value(n, "role") == "StaticText"]
        timers = [n for n in shown if value(n, "role") == "timer"]
        self.assertEqual(1, len(timers))
        self.assertEqual(("polite", True), (prop(timers[0], "live"), prop(timers[0], "atomic")))
        self.assertIn("10", texts)
        statuses = [n for n in shown if value(n, "role") == "status"]
        self.assertTrue(any(prop(n, "live") == "polite" for n in statuses))
        self.assertTrue(any(t.startswith("正解。第 2問 ｘ² ") for t in texts), texts)
        problems = [t for t in texts if t.startswith("ｘ² ") and "=" not in t]
        self.assertEqual(1, len(problems), texts)
        self.assertTrue(any(t.startswith("ｘ² ") and t.endswith("○") for t in texts), texts)
        # Neither the drawn caption with its gap for the square nor the square on its own: the
        # one "2" is the second row's number.
        self.assertFalse([t for t in texts if t.startswith("  ｘ")], texts)
        self.assertEqual(1, texts.count("2"), texts)
        # The ranking window's rows are its texts, read place by place.
        self.control("tokutenyo").click()
        harness.wait_for(self.driver, "return document.getElementById('Form3').open")
        nodes = self.driver.execute_cdp_cmd("Accessibility.getFullAXTree", {})["nodes"]
        texts = [value(n, "name") for n in nodes
                 if not n.get("ignored") and value(n, "role") == "StaticText"]
        at = texts.index("成績一覧")
        self.assertEqual(["式の形", "(x+a)(x+b)", "1"], [t.strip() for t in texts[at + 1:at + 4]])


class OneScaledSurface(CorePage):
    """Message boxes and menus drawn at the windows' scale, inside the viewport."""

    def message_at(self, width, height):
        harness.set_viewport(self.driver, width, height)
        self.open(harness.TEST_PAGE)
        scale = self.driver.execute_script(SCALE)
        self.control("Command3").click()
        dialog = self.driver.find_element(By.CSS_SELECTOR, "dialog.message[open]")
        sizes = self.driver.execute_script("""
            return [...arguments[0].querySelectorAll('.message-title, .message-text, button')]
              .filter((el) => !el.hidden)
              .map((el) => parseFloat(getComputedStyle(el).fontSize));""", dialog)
        return scale, sizes, self.driver.execute_script(RECT, dialog)

    def assert_inside(self, rect, width, height):
        left, top, right, bottom = rect
        self.assertTrue(left >= 0 and top >= 0 and right <= width and bottom <= height,
                        f"{rect} outside {width}×{height}")

    def test_message_boxes_scale_with_the_windows(self):
        scales = []
        for width, height in ((1366, 768), (1920, 1080)):
            with self.subTest(viewport=(width, height)):
                scale, sizes, rect = self.message_at(width, height)
                scales.append(scale)
                # The main window's face, 13.5 points (18 px), at the windows' scale.
                for size in sizes:
                    self.assertAlmostEqual(18 * scale, size, delta=0.5)
                self.assert_inside(rect, width, height)
        self.assertGreater(scales[1], scales[0] * 1.3)

    def test_a_phone_keeps_the_boxes_and_menus_inside_its_screen(self):
        # MiniBrowser's window is at least 447 pixels wide inside: a large phone's width.
        width, height = (390, 844) if harness.settings["browser"] == "chromium" else (450, 844)
        scale, sizes, rect = self.message_at(width, height)
        self.assertLess(scale, 1)
        self.assert_inside(rect, width, height)
        self.driver.find_element(By.CSS_SELECTOR, "dialog.message[open] [value=ok]").click()
        self.driver.find_element(By.CSS_SELECTOR, '.menu-title[data-name="m1"]').click()
        items = self.driver.find_element(By.CSS_SELECTOR, ".menu-items:not([hidden])")
        left, top, right, bottom = self.driver.execute_script(RECT, items)
        self.assert_inside((left, top, right, bottom), width, height)
        self.assertAlmostEqual(scale, (right - left) / items.get_property("offsetWidth"),
                               delta=0.01)


if __name__ == "__main__":
    unittest.main()
