# SPDX-FileCopyrightText: 2026 Qelvo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The site as the build makes it carries no test hook: the tests' clock and its handle come
only from the test server's own page, never from the site's files or a query."""
import pathlib
import tempfile
import unittest

from selenium.webdriver.common.by import By

import harness

HOOKS = ("qelvoTest", "TestClock", "testclock", "test_entry", "cspViolations")
TEXT_SUFFIXES = (".html", ".js", ".css", ".webmanifest", ".json", ".txt")


class BuiltSiteTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.site = harness.settings["built_site"]
        if not cls.site or not harness.has_core(pathlib.Path(cls.site)):
            raise unittest.SkipTest("no built site (scripts/web.sh build)")
        cls.work = tempfile.TemporaryDirectory(prefix="qelvo-built-")
        cls.server = harness.SiteServer(pathlib.Path(cls.site)).start()

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()
        cls.work.cleanup()

    def test_no_file_of_the_site_names_a_test_hook(self):
        site = pathlib.Path(self.site)
        found = [f"{path.relative_to(site)}: {hook}" for path in sorted(site.rglob("*"))
                 if path.suffix in TEXT_SUFFIXES
                 for hook in HOOKS if hook in path.read_text(encoding="utf-8", errors="replace")]
        self.assertEqual([], found)
        self.assertFalse((site / "test").exists())

    def test_core_makes_no_code_from_text(self):
        # The page's policy allows compiling WebAssembly and nothing else made at run time.
        core = (pathlib.Path(self.site) / "qelvo.js").read_text(encoding="utf-8")
        self.assertEqual([], [made for made in ("new Function", "eval(") if made in core])

    def test_testclock_query_leaves_the_countdown_on_the_real_clock(self):
        driver = harness.start_browser(self.work.name)
        self.addCleanup(driver.quit)
        driver.get(self.server.url("?testclock"))
        harness.wait_for(driver, "return document.documentElement.dataset.ready")
        self.assertEqual("undefined", driver.execute_script("return typeof window.qelvoTest"))
        if harness.settings["browser"] == "webkit":
            # WebKitWebDriver's session keeps site data in memory, which the page tells first.
            harness.wait_for(driver, "return document.querySelector('dialog.message[open]')")
            driver.find_element(By.CSS_SELECTOR, "dialog.message[open] [value=ok]").click()
        countdown = driver.find_element(By.CSS_SELECTOR, '#Form1 [data-name="tokuten"] .shown')
        driver.find_element(By.CSS_SELECTOR, '#Form1 [data-name="Command1"]').click()
        self.assertEqual("10", countdown.get_attribute("textContent"))
        # One period of the countdown is two seconds.
        harness.wait_for(driver, "return arguments[0].textContent === ' 9'", 10, countdown)


if __name__ == "__main__":
    unittest.main()
