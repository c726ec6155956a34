# SPDX-FileCopyrightText: 2026 Qelvo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""A test case with its own copy of the site, its server and a fresh browser per test. A test
that opened a test page fails when the page broke its Content-Security-Policy."""
import tempfile
import unittest

import harness


class SiteCase(unittest.TestCase):
    width, height = 1366, 768

    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.TemporaryDirectory(prefix="qelvo-web-")
        cls.site = harness.make_site(cls.work.name)
        cls.server = harness.SiteServer(cls.site).start()

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()
        cls.work.cleanup()

    def setUp(self):
        if self.server.httpd is None:
            self.server.start()
        self.driver = harness.start_browser(self.work.name, self.width, self.height)
        self.driver.set_script_timeout(30)
        self.addCleanup(self.driver.quit)

    def use_own_site(self):
        """A copy of the site and a server for this test alone, for a test that changes the
        site; called before setUp."""
        work = tempfile.mkdtemp(dir=self.work.name)
        self.site = harness.make_site(work)
        self.server = harness.SiteServer(self.site).start()
        self.addCleanup(self.server.stop)

    def open(self, path):
        if not hasattr(self, "watching_policy"):
            self.watching_policy = True
            self.addCleanup(self.assert_no_policy_violation)
        self.driver.get(self.server.url(path))
        harness.wait_for(self.driver, "return document.documentElement.dataset.ready")

    def assert_no_policy_violation(self):
        """Every violation the tab's pages recorded (pages/csp_watch.js), reloads included."""
        violations = self.driver.execute_script(
            "return typeof cspViolations === 'function' ? cspViolations() :"
            " [`${location.href} does not watch the policy`]")
        self.assertEqual([], violations)

    def js(self, body, *args):
        return harness.run_async(self.driver, body, *args)
