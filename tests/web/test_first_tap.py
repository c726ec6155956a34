# SPDX-FileCopyrightText: 2026 Qelvo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The bell's audio context, which takes tens of milliseconds to make: never made within the
first tap's or key's own handlers but after them, and running when a beep sounds after that."""
import unittest

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.keys import Keys

import harness
from test_game import PageDriving, factor_pair

# Installed after the page is ready and before any gesture; the page makes its context when it
# needs one, so it gets this one. `during` is the event being handled when it was made. With
# `startSuspended` it starts as WebKit starts one made outside a gesture, where the engine says so
# (an iPad's; MiniBrowser lets one made just after a gesture run).
WATCH_CONTEXTS = """
    window.madeContexts = [];
    const Made = window.AudioContext;
    window.AudioContext = class extends Made {
      constructor(...args) {
        super(...args);
        if (window.startSuspended) this.suspend();
        this.tones = 0;
        madeContexts.push({during: window.event ? window.event.type : null, context: this});
      }
      createOscillator() {
        ++this.tones;
        return super.createOscillator();
      }
    };"""
MADE = "return madeContexts.map((m) => [m.during, m.context.tones])"
RUNNING = "return madeContexts[0]?.context.state === 'running'"
SUSPENDED = "return madeContexts[0]?.context.state === 'suspended'"


class FirstTapTest(PageDriving):
    def setUp(self):
        super().setUp()
        if not self.driver.execute_script("return 'AudioContext' in window"):
            raise unittest.SkipTest("this browser has no Web Audio")
        self.driver.execute_script(WATCH_CONTEXTS)

    def made(self):
        return self.driver.execute_script(MADE)

    def test_first_gesture_starts_a_game_and_the_context_is_made_after_it(self):
        gestures = {
            "tap": lambda: self.click("Command1"),
            # The page's own key for スタート.
            "key": lambda: ActionChains(self.driver).key_down(Keys.ALT).send_keys("s")
                                                    .key_up(Keys.ALT).perform(),
        }
        for gesture, perform in gestures.items():
            with self.subTest(gesture):
                self.open(harness.TEST_PAGE)
                self.driver.execute_script(WATCH_CONTEXTS)
                self.assertEqual([], self.made())
                perform()
                self.assertEqual("第 1問", self.caption("Form1", "monbang"))
                harness.wait_for(self.driver, "return madeContexts.length > 0")
                # Made in a task of its own, not in a handler of the gesture's events.
                self.assertEqual([[None, 0]], self.made())

    def test_beep_after_a_gesture_plays_on_a_running_context(self):
        self.click("Command1")
        harness.wait_for(self.driver, "return madeContexts.length > 0")
        self.answer_rightly()  # the judged answer rings
        harness.wait_for(self.driver, RUNNING)
        self.assertEqual([[None, 1]], self.made())

    def test_context_that_starts_suspended_is_resumed_by_the_next_gesture(self):
        self.driver.execute_script("window.startSuspended = true")
        self.click("Command1")
        harness.wait_for(self.driver, SUSPENDED)
        self.answer_rightly()
        harness.wait_for(self.driver, RUNNING)
        self.assertEqual([[None, 1]], self.made())

    def test_beep_in_the_first_gesture_makes_the_context_it_needs(self):
        # Started by a script's click, which is no gesture: a question timed out before any
        # gesture stays silent, as every browser would keep it.
        self.driver.execute_script("document.querySelector('#Form1 [data-name=\"Command1\"]')"
                                   ".click()")
        self.advance(11 * 2000)
        self.assertEqual("第 2問", self.caption("Form1", "monbang"))
        self.assertEqual([], self.made())
        # The first gesture completes an answer, which rings at once: that beep cannot wait.
        first, second = self.buttons_for(*factor_pair(self.caption("Form1", "mondai")))
        self.driver.execute_script("arguments[0].click()", self.control("Form1", first))
        self.click(second)
        harness.wait_for(self.driver, RUNNING)
        self.assertEqual([["click", 1]], self.made())


if __name__ == "__main__":
    unittest.main()
