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

    # ---- a store that comes back ----

    def delete_from_another_tab(self, version=None):
        """Another tab deletes the database, or upgrades it to `version`, as a newer page or a
        cleared site would; this tab's connection must let it and open again afterwards."""
        mine = self.driver.current_window_handle
        self.driver.switch_to.new_window("tab")
        self.driver.get(self.server.url("test/storage.html"))
        self.js("""
            const [version] = arguments;
            await new Promise((resolve, reject) => {
              const request = version ? indexedDB.open('qelvo', version) :
                indexedDB.deleteDatabase('qelvo');
              request.onsuccess = () => { if (version) request.result.close(); resolve(); };
              request.onerror = () => reject(request.error);
              request.onblocked = () => reject(new Error('blocked by the first tab'));
            });""", version)
        self.driver.close()
        self.driver.switch_to.window(mine)

    def clear_site_data(self):
        """Site data cleared during the visit: through the DevTools protocol in Chromium, by
        another tab deleting the database in WebKit (the same connection closed under it)."""
        if harness.settings["browser"] == "chromium":
            self.driver.execute_cdp_cmd("Storage.clearDataForOrigin", {
                "origin": self.server.url().rstrip("/"), "storageTypes": "all"})
        else:
            self.delete_from_another_tab()

    def test_a_database_taken_away_is_opened_again_and_its_loss_told_once(self):
        for take_away in (self.clear_site_data, self.delete_from_another_tab):
            with self.subTest(take_away=take_away.__name__):
                self.open_store()
                self.js("return storageTest.save('OLD', 9);")
                self.assertEqual("OLD", self.js("return (await storageTest.load()).rows[0].name;"))
                take_away()
                self.assertEqual([True, False],
                                 self.js("return [(await storageTest.load()).lost,"
                                         " (await storageTest.load()).lost];"))
                self.assertTrue(self.js("return (await storageTest.save('NEW', 7)).ok;"))
                take_away()
                outcome = self.js("return storageTest.save('AFTER', 5);")
                self.assertEqual((True, True), (outcome["ok"], outcome["lost"]),
                                 "a save into a database made afresh tells the loss")
                rows = self.js("return (await storageTest.load()).rows;")
                self.assertEqual([("AFTER", 5)], [(r["name"], r["score"]) for r in rows])

    def test_a_newer_database_is_told_as_such_not_as_private_browsing(self):
        self.open_store()
        self.js("return storageTest.save('OLD', 9);")
        self.delete_from_another_tab(version=2)
        self.assertEqual({"ok": False, "problem": "failed", "loaded": "VersionError"},
                         self.js("return storageTest.outcomes();"))
        self.assertEqual("newer", self.open_store())

    def test_an_open_that_never_answers_fails_by_its_deadline(self):
        self.assertIsNone(self.open_store("?stuckopen&deadline=300"),
                          "not told as storage switched off: the next use tries again")
        self.assertEqual({"ok": False, "problem": "failed", "loaded": "TimeoutError"},
                         self.js("return storageTest.outcomes();"))

    def test_a_stored_value_that_is_not_the_file_is_read_as_far_as_it_goes(self):
        self.open_store()
        # The value is made in the page (the page's policy allows no eval): a view twelve bytes
        # into its buffer, holding one record, or a string.
        put = """
            const value = arguments[0] === 'view' ? (() => {
              const b = new Uint8Array(24);
              b.fill(0x20, 0, 12);
              b.set([0x41, 0x42], 12);
              b[22] = 7;
              b.fill(0x20, 14, 22);
              return new Uint8Array(b.buffer, 12, 12);
            })() : 'not a file';
            const db = await new Promise((resolve) => {
              const request = indexedDB.open('qelvo');
              request.onsuccess = () => resolve(request.result);
            });
            await new Promise((resolve, reject) => {
              const t = db.transaction('files', 'readwrite');
              t.objectStore('files').put(value, 'ranking');
              t.oncomplete = resolve;
              t.onerror = () => reject(t.error);
            });
            db.close();
            return storageTest.load();"""
        loaded = self.js(put, "view")
        self.assertEqual((12, True, [{"name": "AB", "score": 7}]),
                         (loaded["length"], loaded["whole"], loaded["rows"]),
                         "a view is read from its own offset")
        loaded = self.js(put, "string")
        self.assertEqual((0, False, False), (loaded["length"], loaded["whole"], loaded["lost"]))
