# SPDX-FileCopyrightText: 2026 Qelvo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The stored ranking file (storage.js) in a real browser, through the test page
pages/storage.html."""
import harness
from site_case import SiteCase


class StoredRankingFileTest(SiteCase):
    def open_store(self, query=""):
        self.open("test/storage.html" + query)
        return self.js("return storageTest.open();")

    def test_two_tabs_saving_at_once_keep_both_results(self):
        self.open_store()
        first = self.driver.current_window_handle
        self.driver.switch_to.new_window("tab")
        self.open_store()
        second = self.driver.current_window_handle
        # The second tab's save is due while the first tab holds its merge. A store that read
        # and wrote in separate steps would write over one of the two results.
        self.driver.execute_script(
            "window.saved = null; setTimeout(() => storageTest.save('SECOND', 20)"
            ".then((outcome) => { window.saved = outcome.ok; }), 700);")
        self.driver.switch_to.window(first)
        self.assertTrue(self.js("return (await storageTest.save('FIRST', 30, 2500)).ok;"))
        self.driver.switch_to.window(second)
        harness.wait_for(self.driver, "return window.saved === true")
        rows = self.js("return (await storageTest.load()).rows;")
        self.assertEqual([("FIRST", 30), ("SECOND", 20)], [(r["name"], r["score"]) for r in rows])

    def test_ranking_kept_across_reload(self):
        self.open_store()
        self.js("return storageTest.save('KEPT', 7);")
        self.driver.refresh()
        harness.wait_for(self.driver, "return document.documentElement.dataset.ready")
        self.open_store()
        loaded = self.js("return storageTest.load();")
        self.assertEqual((900, False, "KEPT"),
                         (loaded["length"], loaded["lost"], loaded["rows"][0]["name"]))

    def test_vanished_ranking_is_told_once(self):
        self.open_store()
        self.assertFalse(self.js("return (await storageTest.load()).lost;"),
                         "a store never saved to is a fresh start, not a loss")
        self.js("return storageTest.save('GONE', 9);")
        self.js("return storageTest.wipeDatabase();")
        self.open_store()
        self.assertEqual([True, False],
                         self.js("return [(await storageTest.load()).lost,"
                                 " (await storageTest.load()).lost];"))

    def test_refused_write_is_reported_and_keeps_the_stored_file(self):
        self.open_store()
        self.js("return storageTest.save('SAFE', 5);")
        for error, problem in (("QuotaExceededError", "full"), ("InvalidStateError", "blocked"),
                               ("TypeError", "failed")):
            with self.subTest(error=error):
                self.assertEqual({"ok": False, "problem": problem},
                                 self.js("return storageTest.failingSave(arguments[0]);", error))
        rows = self.js("return (await storageTest.load()).rows;")
        self.assertEqual([("SAFE", 5)], [(r["name"], r["score"]) for r in rows])

    def test_without_indexeddb_the_visit_keeps_its_ranking_and_says_blocked(self):
        self.assertEqual("blocked", self.open_store("?noidb"))
        outcome = self.js("return storageTest.save('MEM', 3);")
        self.assertEqual((False, "blocked"), (outcome["ok"], outcome["problem"]))
        self.assertEqual("MEM", self.js("return (await storageTest.load()).rows[0].name;"))
