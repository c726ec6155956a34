# SPDX-FileCopyrightText: 2026 Qelvo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The service worker: the page loads again with the server gone, and a new build replaces the
cached one on the next visit."""
import harness
from site_case import SiteCase

CONTROLLED = "return navigator.serviceWorker.controller !== null"
CACHES = "return (await caches.keys()).filter((name) => name.startsWith('qelvo-'));"


class OfflineTest(SiteCase):
    def visit_until_controlled(self):
        self.driver.get(self.server.url())
        harness.wait_for(self.driver, "return navigator.serviceWorker.ready.then(() => true)")
        harness.wait_for(self.driver, CONTROLLED)

    def version(self):
        text = (self.site / "sw.js").read_text(encoding="utf-8")
        return "qelvo-" + text.split('"version": "', 1)[1].split('"', 1)[0]

    def test_page_and_every_file_load_without_the_server(self):
        self.visit_until_controlled()
        self.server.stop()
        self.driver.refresh()
        harness.wait_for(self.driver, "return document.readyState === 'complete'")
        self.assertEqual("ミルカド", self.driver.title)
        files = (self.site / "sw.js").read_text(encoding="utf-8").split('"files": ', 1)[1]
        files = files.split("]", 1)[0] + "]"
        missing = self.js("""
            const missing = [];
            for (const file of JSON.parse(arguments[0])) {
              try { if (!(await fetch(file)).ok) missing.push(file); }
              catch { missing.push(file); }
            }
            return missing;""", files)
        self.assertEqual([], missing)
        self.assertEqual([self.version()], self.js(CACHES))

    def test_new_build_replaces_the_cached_one_on_the_next_visit(self):
        self.visit_until_controlled()
        old = self.version()
        style = self.site / "style.css"
        style.write_text(style.read_text(encoding="utf-8") + "\n/* next build */\n",
                         encoding="utf-8")
        harness.restamp(self.site)
        new = self.version()
        self.assertNotEqual(old, new)
        self.driver.get(self.server.url())
        harness.wait_for(self.driver, f"return caches.has('{new}')")
        harness.wait_for(self.driver, f"return caches.has('{old}').then((has) => !has)")
        self.server.stop()
        self.driver.refresh()
        harness.wait_for(self.driver, "return document.readyState === 'complete'")
        self.assertIn("next build", self.js("return (await fetch('style.css')).text();"))
