# SPDX-FileCopyrightText: 2026 Qelvo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""What the page does with whatever core it is given (here the stand-in of fake_core.js):
elements from the tables, the exponent after its x, message boxes, name entry, test clock."""
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

import harness
from site_case import SiteCase

TWIPS_PER_PX = 15
BOX = """
    const el = document.querySelector(arguments[0]);
    const r = el.getBoundingClientRect(), c = el.offsetParent.getBoundingClientRect();
    const scale = c.width / el.offsetParent.offsetWidth;
    return [(r.left - c.left) / scale, (r.top - c.top) / scale, r.width / scale,
            r.height / scale, scale];"""


class PageTest(SiteCase):
    fake_core = True

    def setUp(self):
        super().setUp()
        self.open("?testclock")

    def control(self, window, name):
        return self.driver.find_element(By.CSS_SELECTOR, f'#{window} [data-name="{name}"]')

    def caption(self, window, name):
        return self.control(window, name).get_attribute("textContent")

    def test_element_boxes_follow_the_table_at_every_viewport(self):
        for width, height in ((1366, 768), (1024, 768)):
            with self.subTest(viewport=(width, height)):
                self.driver.set_window_size(width, height)
                harness.sleep(0.3)
                left, top, w, h, scale = self.driver.execute_script(
                    BOX, '#Form1 [data-name="Command1"]')
                for got, twips in zip((left, top, w, h), (150, 900, 1935, 735)):
                    self.assertAlmostEqual(twips / TWIPS_PER_PX, got, delta=0.5)
                window = self.driver.execute_script(
                    "return document.getElementById('Form1').getBoundingClientRect().toJSON()")
                self.assertLessEqual(window["right"], self.driver.execute_script(
                    "return innerWidth") + 0.5)
                self.assertGreater(scale, 1)

    def test_exponent_sits_right_after_its_x(self):
        x_right, exponent_left = self.driver.execute_script("""
            const base = document.querySelector('[data-name="mondai"]');
            const range = document.createRange();
            range.setStart(base.firstChild, 0);
            range.setEnd(base.firstChild, 1);
            return [range.getBoundingClientRect().right,
                    document.querySelector('[data-name="nijyo"]').getBoundingClientRect().left];
        """)
        self.assertAlmostEqual(x_right, exponent_left, delta=1)

    def test_confirmation_defaults_to_cancel_and_answers_the_core(self):
        for key, answer in ((Keys.ENTER, "7:false"), (Keys.ESCAPE, "7:false")):
            with self.subTest(key=key):
                self.control("Form1", "Command1").click()
                dialog = self.driver.find_element(By.CSS_SELECTOR, "dialog.message[open]")
                self.assertEqual("消去しますか？", dialog.find_element(
                    By.CLASS_NAME, "message-text").text)
                self.driver.switch_to.active_element.send_keys(key)
                harness.wait_for(self.driver, "return !document.querySelector('dialog.message')")
                self.assertEqual(answer, self.caption("Form1", "Command1"))
        self.control("Form1", "Command1").click()
        self.driver.find_element(By.CSS_SELECTOR, "dialog.message [value=ok]").click()
        harness.wait_for(self.driver, "return !document.querySelector('dialog.message')")
        self.assertEqual("7:true", self.caption("Form1", "Command1"))

    def test_menu_items_and_check_marks_come_from_the_core(self):
        self.driver.find_element(By.CSS_SELECTOR, '.menu-title[data-name="m4"]').click()
        item = self.control("Form1", "en_0")
        self.assertEqual(("true", "(x+a)(x+b)"), (item.get_attribute("aria-checked"), item.get_attribute("textContent")))
        self.driver.find_element(By.CSS_SELECTOR, '.menu-title[data-name="m1"]').click()
        names = self.driver.execute_script(
            "return [...document.querySelectorAll('.menu-title[data-name=m1] + .menu-items "
            "[data-name]')].map((e) => e.dataset.name)")
        self.assertEqual(["m1a", "m1c", "rankingDownload", "rankingUpload"], names)

    def test_test_clock_ticks_only_when_advanced(self):
        self.driver.find_element(By.CSS_SELECTOR, '.menu-title[data-name="m1"]').click()
        self.control("Form1", "m1a").click()
        self.driver.execute_script("qelvoTest.advance(1999)")
        self.assertEqual("0", self.caption("Form1", "tokuten"))
        self.driver.execute_script("qelvoTest.advance(4001)")
        self.assertEqual("3", self.caption("Form1", "tokuten"))

    def test_name_box_filters_and_a_conversion_enter_does_not_submit(self):
        self.driver.find_element(By.CSS_SELECTOR, '.menu-title[data-name="m1"]').click()
        self.control("Form1", "m1c").click()
        box = self.control("Form3", "Text1")
        self.assertEqual(box, self.driver.switch_to.active_element)
        box.send_keys("ab〜cdefg")
        self.assertEqual("ab～cd", box.get_attribute("value"))
        # An input method's Enter that commits a conversion: composing, or keyCode 229 (Safari).
        self.driver.execute_script("""
            const box = arguments[0];
            box.dispatchEvent(new CompositionEvent('compositionstart'));
            box.dispatchEvent(new KeyboardEvent('keydown', {key: 'Enter', isComposing: true}));
            box.dispatchEvent(new CompositionEvent('compositionend'));
            const late = new KeyboardEvent('keydown', {key: 'Enter'});
            Object.defineProperty(late, 'keyCode', {value: 229});
            box.dispatchEvent(late);""", box)
        self.assertTrue(self.driver.execute_script("return document.getElementById('Form3').open"))
        box.send_keys(Keys.ENTER)
        harness.wait_for(self.driver, "return !document.getElementById('Form3').open")
        self.assertEqual("ab～cd", self.driver.execute_script("return fakeCore.fakeState.entered"))
