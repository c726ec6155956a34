# SPDX-FileCopyrightText: 2026 Qelvo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Two copies of the site under /a/ and /b/ of one server (one origin) keep their caches and
their rankings apart; a copy in a folder takes the ranking that versions before kept in the
origin's one database over once."""
import tempfile
import unittest

import harness
from test_offline import manifest, next_build

CACHES = "return (await caches.keys()).filter((name) => name.startsWith('qelvo ')).sort();"
# Writes a ranking straight into the database that versions before shared across the origin.
WRITE_UNSCOPED = """
    const db = await new Promise((resolve, reject) => {
      const request = indexedDB.open('qelvo', 1);
      request.onupgradeneeded = () => {
        request.result.createObjectStore('files');
        request.result.createObjectStore('markers');
      };
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
    });
    await new Promise((resolve, reject) => {
      const t = db.transaction(['files', 'markers'], 'readwrite');
      t.objectStore('files').put(new Uint8Array(arguments[0]).buffer, 'ranking');
      t.objectStore('markers').put({savedAt: 1}, 'ranking');
      t.oncomplete = resolve;
      t.onerror = () => reject(t.error);
    });
    db.close();"""


def ranking_of(name, score):
    record = name.encode("ascii").ljust(10, b" ") + score.to_bytes(2, "little")
    return record + (b" " * 10 + b"\0\0") * 74


class TwoSitesTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.TemporaryDirectory(prefix="qelvo-web-")
        cls.sites = {folder: harness.make_site(cls.work.name, folder) for folder in "ab"}
        cls.server = harness.SiteServer(cls.work.name).start()

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()
        cls.work.cleanup()

    def setUp(self):
        self.driver = harness.start_browser(self.work.name)
        self.driver.set_script_timeout(30)
        self.addCleanup(self.driver.quit)

    def js(self, body, *args):
        return harness.run_async(self.driver, body, *args)

    def visit_until_controlled(self, folder):
        self.driver.get(self.server.url(f"{folder}/"))
        harness.wait_for(self.driver, "return navigator.serviceWorker.ready.then(() => true)")
        harness.wait_for(self.driver, "return navigator.serviceWorker.controller !== null")

    def cache_of(self, folder):
        return f"qelvo /{folder}/ {manifest(self.sites[folder])['version']}"

    def open_store(self, folder):
        self.driver.get(self.server.url(f"{folder}/test/storage.html"))
        harness.wait_for(self.driver, "return document.documentElement.dataset.ready")
        self.assertIsNone(self.js("return storageTest.open();"))

    def stored_names(self, folder):
        self.open_store(folder)
        return [row["name"] for row in self.js("return (await storageTest.load()).rows;")]

    def test_caches_and_rankings_of_two_folders_keep_apart(self):
        for folder in "ab":
            self.visit_until_controlled(folder)
        self.assertEqual(sorted([self.cache_of("a"), self.cache_of("b")]), self.js(CACHES))
        # A new build under /a/ drops the old cache of /a/ alone.
        old_a = self.cache_of("a")
        next_build(self.sites["a"])
        self.driver.get(self.server.url("a/"))
        harness.wait_for(self.driver, f"return caches.has('{old_a}').then((has) => !has)")
        self.assertEqual(sorted([self.cache_of("a"), self.cache_of("b")]), self.js(CACHES))
        self.open_store("a")
        self.assertTrue(self.js("return (await storageTest.save('ALPHA', 30)).ok;"))
        self.assertEqual([], self.stored_names("b"))
        self.assertEqual(["ALPHA"], self.stored_names("a"))

    def test_folder_takes_the_ranking_of_the_shared_database_over_once(self):
        self.driver.get(self.server.url("a/test/storage.html"))
        harness.wait_for(self.driver, "return document.documentElement.dataset.ready")
        self.js(WRITE_UNSCOPED, list(ranking_of("BEFORE", 40)))
        self.assertEqual(["BEFORE"], self.stored_names("a"))
        # Once: a later change of the shared database does not reach /a/ again, and the shared
        # database itself is left as it was for the other copies.
        self.js(WRITE_UNSCOPED, list(ranking_of("LATER", 20)))
        self.assertEqual(["BEFORE"], self.stored_names("a"))
        self.assertEqual(["LATER"], self.stored_names("b"))


if __name__ == "__main__":
    unittest.main()
