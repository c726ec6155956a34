# SPDX-FileCopyrightText: 2026 Qelvo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Storage that ends with the session: a private window is told before any name is asked and
the ranking window then asks for none; a profile that keeps its data is not taken for one."""
import http.server
import os
import subprocess
import tempfile
import threading
import unittest

import harness
from test_game import PageDriving

SESSION_ONLY = "return (await import('./test/site_modules.js')).StoredRankingFile.open()" \
    ".then((store) => store.sessionOnly);"
REPORT_PAGE = """<!doctype html><meta charset="utf-8"><script type="module">
import { StoredRankingFile } from "./site_modules.js";
const store = await StoredRankingFile.open();
await fetch("report", { method: "POST", body: String(store.sessionOnly) });
</script>"""


class PrivateSessionTest(PageDriving):
    def setUp(self):
        super().setUp()
        self.open(harness.TEST_PAGE + "?probesession")

    def test_private_session_is_told_before_the_game_and_no_name_is_asked(self):
        if harness.settings["browser"] != "webkit":
            self.skipTest("only WebKit's private storage can be told apart (storage.js)")
        harness.wait_for(self.driver, "return document.querySelector('dialog.message[open]')")
        self.assertEqual(("成績の保存", "このブラウザーの設定（プライベートブラウズなど）では、"
                          "ページを閉じると成績が消えます。\n成績一覧に名前を残すことはできません。"),
                         self.message())
        self.answer_message()
        self.play_rightly()
        self.assertEqual("この記録は保存できません。", self.caption("Form3", "Label6"))
        self.assertFalse(self.control("Form3", "Text1").is_displayed())


class LastingProfileTest(unittest.TestCase):
    """The probe in profiles that keep their data: Chromium's own profile, whose incognito the
    page cannot tell, and MiniBrowser without automation, whose data lasts (WebKitWebDriver
    gives none of those)."""

    def test_chromium_profile_and_its_incognito_are_both_taken_to_last(self):
        if harness.settings["browser"] != "chromium":
            self.skipTest("Chromium only")
        with tempfile.TemporaryDirectory(prefix="qelvo-web-") as work:
            site = harness.make_site(work)
            server = harness.SiteServer(site).start()
            self.addCleanup(server.stop)
            for incognito in (False, True):
                driver = harness.start_chromium(work, 800, 600, incognito=incognito)
                try:
                    driver.get(server.url("index.html"))
                    self.assertIs(False, harness.run_async(driver, SESSION_ONLY), incognito)
                finally:
                    driver.quit()

    def test_minibrowser_with_lasting_data_is_not_taken_for_a_private_window(self):
        if harness.settings["browser"] != "webkit":
            self.skipTest("WebKit only")
        for private, expected in ((False, "false"), (True, "true")):
            with self.subTest(private=private):
                self.assertEqual(expected, self.probe_in_minibrowser(private))

    def probe_in_minibrowser(self, private):
        """What the store says of its session in a MiniBrowser started as a player starts it."""
        with tempfile.TemporaryDirectory(prefix="qelvo-web-") as work:
            site = harness.make_site(work)
            (site / "test" / "report.html").write_text(REPORT_PAGE, encoding="utf-8")
            reported = {}
            got = threading.Event()

            class Reports(http.server.SimpleHTTPRequestHandler):
                def do_POST(self):
                    length = int(self.headers["Content-Length"])
                    reported["body"] = self.rfile.read(length).decode()
                    self.send_response(204)
                    self.end_headers()
                    got.set()

                def log_message(self, *args):
                    pass

            server = http.server.ThreadingHTTPServer(
                ("127.0.0.1", 0), lambda *a, **k: Reports(*a, directory=str(site), **k))
            threading.Thread(target=server.serve_forever, daemon=True).start()
            harness.start_webkit(800, 600).quit()  # makes the private display
            home = os.path.join(work, "home")
            env = dict(os.environ, HOME=home, XDG_DATA_HOME=f"{home}/data",
                       XDG_CACHE_HOME=f"{home}/cache", XDG_CONFIG_HOME=f"{home}/config")
            url = f"http://127.0.0.1:{server.server_address[1]}/test/report.html"
            browser = subprocess.Popen([harness.MINIBROWSER] + (["--private"] if private else [])
                                       + [url], env=env, stderr=subprocess.DEVNULL)
            try:
                self.assertTrue(got.wait(30), "the page never reported")
            finally:
                browser.terminate()
                browser.wait(timeout=10)
                server.shutdown()
                server.server_close()
            return reported["body"]
