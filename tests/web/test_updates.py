# SPDX-FileCopyrightText: 2026 Qelvo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""A new version of the site takes over between games, never during a game or its name entry;
found before the player did anything, it is in use at once; its first visit says so, once."""

from selenium.webdriver.common.keys import Keys

import harness
from test_game import PageDriving
from test_offline import CONTROLLED, next_build

UPDATED = ("ミルカド", "ミルカドを新しい版に更新しました。")
# Asks for an update check and resolves once the new version waits or has taken over.
FIND_UPDATE = """
    const registration = await navigator.serviceWorker.getRegistration();
    await registration.update();
    for (let i = 0; i < 200 && registration.installing; i++) {
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
    return Boolean(registration.waiting || registration.active);"""
WAITING = "return navigator.serviceWorker.getRegistration().then((r) => r.waiting !== null)"
RUNS_NEXT_BUILD = ("return fetch('style.css').then((r) => r.text())"
                   ".then((text) => text.includes('next build'))")


class UpdateTest(PageDriving):
    def setUp(self):
        self.use_own_site()  # each test publishes a new version
        super().setUp()
        harness.wait_for(self.driver, CONTROLLED)

    def still_waiting(self):
        harness.sleep(0.5)
        return self.driver.execute_script(WAITING)

    def reopen(self):
        self.driver.get(self.server.url(harness.TEST_PAGE))
        harness.wait_for(self.driver, "return document.documentElement.dataset.ready")

    def test_version_published_during_a_game_waits_for_the_game_and_its_name(self):
        self.click("Command1")
        self.answer_rightly()
        next_build(self.site)
        self.assertTrue(self.js(FIND_UPDATE))
        self.assertTrue(self.still_waiting(), "taken over during the game")
        for _ in range(4):
            self.answer_rightly()
        harness.wait_for(self.driver, "return document.getElementById('Form3').open")
        self.wait_for_caption("Form3", "Label6", lambda text: text != "")
        self.assertTrue(self.still_waiting(), "taken over during the name entry")
        self.driver.execute_script("window.sameVisit = true")
        self.control("Form3", "Text1").send_keys("NEW", Keys.ENTER)
        harness.wait_for(self.driver, "return !document.getElementById('Form3').open")
        harness.wait_for(self.driver, "return navigator.serviceWorker.getRegistration()"
                                      ".then((r) => r.waiting === null)")
        # Taken over without a reload: the visit keeps its game's score.
        self.assertTrue(self.driver.execute_script("return window.sameVisit === true"))
        self.assertEqual("50", self.caption("Form1", "tokutenyo").strip())
        if self.has_message():
            self.answer_message()
        self.assert_told_once_on_the_next_visits()

    def test_version_found_before_the_player_does_anything_is_in_use_at_once(self):
        next_build(self.site)
        self.assert_told_once_on_the_next_visits(timeout=30)

    def assert_told_once_on_the_next_visits(self, timeout=20):
        self.reopen()
        harness.wait_for(self.driver, "return document.querySelector('dialog.message[open]')",
                         timeout)
        self.assertEqual(UPDATED, self.message())
        self.assertTrue(self.js(RUNS_NEXT_BUILD))
        self.answer_message()
        self.reopen()
        harness.sleep(1)
        self.assertFalse(self.has_message())
