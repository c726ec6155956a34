# SPDX-FileCopyrightText: 2026 Qelvo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The page in a class, against the real qelvo-server: the server detected after the first
paint and remembered, results played by clicks landing in the class, two browsers at once, the
outbox across a server stop and a reload, the class closed by its teacher."""
import unittest

import harness
from class_server import ClassServer, server_program
from site_case import SiteCase
from test_game import PageDriving

CLASS_MENU = "mClass"
# The page's own answer to whether this site has a class server, once it has found out.
DETECTED = "return document.documentElement.dataset.classServer"
REMEMBERED_SERVER = "return localStorage.getItem('qelvo.classServer')"


class ApiAnswers(harness.QuietHandler):
    """The site as a host without a class server answers it; api/ as the test sets."""
    api = None  # (status, content type, body), or None to drop the connection

    def do_GET(self):
        if not self.path.startswith("/api/"):
            super().do_GET()
            return
        if ApiAnswers.api is None:
            self.close_connection = True
            self.connection.shutdown(2)
            return
        status, kind, body = ApiAnswers.api
        self.send_response(status)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)


class ClassPageCase(PageDriving):
    """The page served by the class server; self.server stays the tests' own static host."""

    @classmethod
    def setUpClass(cls):
        if server_program() is None:
            raise unittest.SkipTest("no qelvo-server to test with (run.py --server)")
        super().setUpClass()
        harness.write_test_page(cls.site)
        cls.classes = ClassServer(cls.site).start()

    @classmethod
    def tearDownClass(cls):
        cls.classes.close()
        super().tearDownClass()

    def setUp(self):
        if self.classes.process is None:
            self.classes.start()
        super().setUp()

    def open(self, path):
        """The test page as the class server serves it."""
        self.open_on(self.classes.url("/" + path))

    def open_static(self, path):
        """The test page as a host without the class server serves it."""
        self.open_on(self.server.url(path))

    def open_on(self, url):
        if not hasattr(self, "watching_policy"):
            self.watching_policy = True
            self.addCleanup(self.assert_no_policy_violation)
        self.driver.get(url)
        harness.wait_for(self.driver, "return document.documentElement.dataset.ready")

    def detected(self):
        return harness.wait_for(self.driver, DETECTED)

    def class_menu_shown(self):
        return self.driver.execute_script(
            "const title = document.querySelector(`.menu-title[data-name='${arguments[0]}']`);"
            "return Boolean(title && title.offsetParent !== null);", CLASS_MENU)


class DetectionTest(ClassPageCase):
    def test_the_class_server_is_detected_and_remembered(self):
        self.assertEqual(self.detected(), "yes")
        self.assertEqual(self.driver.execute_script(REMEMBERED_SERVER), "yes")

    def test_a_host_without_the_server_shows_no_class_menu_whatever_it_answers(self):
        cases = [
            ("404", (404, "text/html", b"<h1>Not Found</h1>")),
            ("the index page for every address", (200, "text/html", b"<!DOCTYPE html><p>")),
            ("JSON of something else", (200, "application/json", b'{"classes": false}')),
            ("JSON that is not JSON", (200, "application/json", b"{")),
        ]
        host = harness.SiteServer(self.site, ApiAnswers).start()
        self.addCleanup(host.stop)
        for label, answer in cases:
            with self.subTest(label):
                ApiAnswers.api = answer
                self.open_on(host.url(harness.TEST_PAGE))
                self.assertEqual(self.detected(), "no")
                self.assertFalse(self.class_menu_shown())
                self.assertEqual(self.driver.execute_script(REMEMBERED_SERVER), "no")
                # The next case starts from a device that last found a server here.
                self.driver.execute_script("localStorage.setItem('qelvo.classServer', 'yes')")

    def test_a_server_not_reached_keeps_the_last_answer(self):
        host = harness.SiteServer(self.site, ApiAnswers).start()
        self.addCleanup(host.stop)
        ApiAnswers.api = (200, "application/json", b'{"classes": true}')
        self.open_on(host.url(harness.TEST_PAGE))
        self.assertEqual(self.detected(), "yes")
        ApiAnswers.api = None
        self.open_on(host.url(harness.TEST_PAGE))
        self.assertEqual(self.detected(), "yes")
        ApiAnswers.api = (502, "text/html", b"<h1>Bad Gateway</h1>")
        self.open_on(host.url(harness.TEST_PAGE))
        self.assertEqual(self.detected(), "yes")
        self.assertEqual(self.driver.execute_script(REMEMBERED_SERVER), "yes")


class OutboxStoreTest(SiteCase):
    """The outbox's own database (class_outbox.js), through the test page pages/outbox.html."""

    def ids(self):
        return self.js("return outboxTest.ids();")

    def test_entries_keep_their_order_across_a_reload_and_leave_only_when_removed(self):
        self.open("test/outbox.html")
        for code, id_ in [("AAAAAA", "first-result"), ("BBBBBB", "second-result"),
                          ("AAAAAA", "third-result"), ("AAAAAA", "fourth-result")]:
            self.assertTrue(self.js("return outboxTest.add(...arguments);", code, id_))
        self.assertTrue(self.js("return outboxTest.remove('AAAAAA', 'third-result');"))
        # What matches nothing removes nothing: another class's id, an unknown one.
        self.js("return outboxTest.remove('BBBBBB', 'first-result');")
        self.js("return outboxTest.remove('AAAAAA', 'no-such-result');")
        self.open("test/outbox.html")
        self.assertEqual(["AAAAAA/first-result", "BBBBBB/second-result",
                          "AAAAAA/fourth-result"], self.ids())
        self.js("return outboxTest.removeClass('AAAAAA');")
        self.assertEqual(["BBBBBB/second-result"], self.ids())

    def test_a_database_deleted_under_it_is_made_again_at_the_next_change(self):
        self.open("test/outbox.html")
        self.js("return outboxTest.add('AAAAAA', 'before-delete');")
        self.js("return outboxTest.deleteDatabase();")
        self.assertEqual([], self.ids())
        self.assertTrue(self.js("return outboxTest.add('AAAAAA', 'after-delete');"))
        self.assertEqual(["AAAAAA/after-delete"], self.ids())

    def test_without_indexeddb_nothing_is_kept_and_nothing_throws(self):
        self.open("test/outbox.html?noidb")
        self.assertFalse(self.js("return outboxTest.add('AAAAAA', 'kept-nowhere');"))
        self.assertFalse(self.js("return outboxTest.remove('AAAAAA', 'kept-nowhere');"))
        self.assertEqual([], self.ids())


if __name__ == "__main__":
    unittest.main()
