# SPDX-FileCopyrightText: 2026 Qelvo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""What the page does with a core it is given, where the real one cannot show it yet: the name
box, which the ranking window offers only once it reads and saves through the page's ranking
store. Here the stand-in of fake_core.js asks for a name; test_game.py plays the real core."""
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

import harness
from site_case import SiteCase


class PageTest(SiteCase):
    fake_core = True

    def setUp(self):
        super().setUp()
        self.open("?testclock")

    def control(self, window, name):
        return self.driver.find_element(By.CSS_SELECTOR, f'#{window} [data-name="{name}"]')

    def caption(self, window, name):
        return self.control(window, name).get_attribute("textContent")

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
