# SPDX-FileCopyrightText: 2026 Qelvo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The page in a class, against the real qelvo-server: the server detected after the first
paint and remembered, results played by clicks landing in the class, two browsers at once, the
outbox across a server stop and a reload, the class closed by its teacher."""
import json
import tempfile
import threading
import unittest

from selenium.webdriver.common.by import By
from selenium.common.exceptions import TimeoutException
from selenium.webdriver.common.keys import Keys

import harness
from class_server import ClassServer, server_program
from site_case import SiteCase
from test_game import PageDriving

CLASS_MENU = "mClass"
# The page's own answer to whether this site has a class server, once it has found out.
DETECTED = "return document.documentElement.dataset.classServer"
SCRIPTS_FETCHED = """
    return performance.getEntriesByType('resource').map((e) => new URL(e.name).pathname)
      .filter((path) => path.endsWith('.js')).sort();"""
REMEMBERED_SERVER = "return localStorage.getItem('qelvo.classServer')"
JOINED = "return localStorage.getItem('qelvo.class')"
WILL_SEND_LATER = "今回の成績は、まだクラスに送れていません。\nつながったときに送ります。"
CLASS_GONE = "このクラスは終わりました。\nクラスから出ました。"
# The device's own ranking file's first ten records (both best fives), straight from IndexedDB.
OWN_BEST_FIVES = """
    const db = await new Promise((resolve) => {
      const request = indexedDB.open('qelvo');
      request.onsuccess = () => resolve(request.result);
    });
    const bytes = await new Promise((resolve) => {
      const get = db.transaction('files').objectStore('files').get('ranking');
      get.onsuccess = () => resolve(new Uint8Array(get.result));
    });
    db.close();
    return Array.from(bytes.subarray(0, 120));"""
# The outbox's stored entries, straight from its database; none when the page has made none
# (and none is made here, where it would lack the page's store).
OUTBOX = """
    const db = await new Promise((resolve) => {
      const request = indexedDB.open('qelvo-class-outbox');
      request.onupgradeneeded = () => request.transaction.abort();
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => resolve(null);
    });
    if (!db) return [];
    const entries = await new Promise((resolve, reject) => {
      const all = db.transaction('results').objectStore('results').getAll();
      all.onsuccess = () => resolve(all.result);
      all.onerror = () => reject(all.error);
    });
    db.close();
    return entries;"""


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


class SubPathApi(harness.QuietHandler):
    """A proxy's view of a site under /school/: only /school/api/ is the class server's, every
    address asked is recorded."""
    asked = []

    def do_GET(self):
        SubPathApi.asked.append(self.path)
        if not self.path.startswith("/school/api/"):
            super().do_GET()
            return
        body = b'{"classes": true}' if self.path == "/school/api/" else b'{"error": "none"}'
        self.send_response(200 if self.path == "/school/api/" else 404)
        self.send_header("Content-Type", "application/json")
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

    def join_by_address(self, code, page=harness.TEST_PAGE):
        self.open(f"{page}?class={code}")
        harness.wait_for(self.driver, JOINED + f" === '{code}'")

    def best(self, code):
        """The class's best five of each format as (name, score) pairs, blanks left out."""
        status, state = self.classes.request("GET", f"/api/classes/{code}")
        self.assertEqual(200, status, state)
        return [[(entry["name"], entry["score"]) for entry in listed["best"] if entry["score"]]
                for listed in state["lists"]]

    def wait_for_best(self, code, fits, timeout=40):
        for _ in range(int(timeout / 0.2)):
            best = self.best(code)
            if fits(best):
                return best
            harness.sleep(0.2)
        self.fail(f"the class's lists stay {best}")

    def title(self, window):
        return self.driver.execute_script(
            "return document.getElementById(arguments[0] + '-caption').textContent", window)

    def assert_title(self, expected, window):
        """The window's title once its list has loaded (the list names the class)."""
        try:
            harness.wait_for(self.driver, "return document.getElementById(arguments[0] + "
                             "'-caption').textContent === arguments[1]", 5, window, expected)
        except TimeoutException:
            pass
        self.assertEqual(expected, self.title(window))

    def messages_told(self):
        """Answers every message box open now or opening in the next moment, the one on top
        first; their texts."""
        told = []
        for _ in range(10):
            harness.sleep(0.3)
            boxes = self.driver.find_elements(By.CSS_SELECTOR, "dialog.message[open]")
            if not boxes:
                if told:
                    return told
                continue
            top = boxes[-1]
            told.append(top.find_element(By.CLASS_NAME, "message-text").get_attribute(
                "textContent"))
            top.find_element(By.CSS_SELECTOR, "[value=ok]").click()
        return told

    def name_result(self, name):
        """Types the name in the ranking window of a game just played and saves it with Enter;
        the message boxes then told, answered."""
        self.control("Form3", "Text1").send_keys(name, Keys.ENTER)
        harness.wait_for(self.driver, "return !document.getElementById('Form3').open")
        return self.messages_told()

    def class_menu_shown(self):
        return self.driver.execute_script(
            "const title = document.querySelector(`.menu-title[data-name='${arguments[0]}']`);"
            "return Boolean(title && title.offsetParent !== null);", CLASS_MENU)


class DetectionTest(ClassPageCase):
    def test_the_class_server_is_detected_and_remembered(self):
        self.assertEqual(self.detected(), "yes")
        self.assertTrue(self.class_menu_shown())
        self.assertEqual(self.driver.execute_script(REMEMBERED_SERVER), "yes")

    def test_the_tests_own_host_shows_no_class_menu_and_fetches_no_class_part(self):
        self.assertEqual(self.detected(), "yes")
        with_server = set(self.driver.execute_script(SCRIPTS_FETCHED))
        self.open_static(harness.TEST_PAGE)
        self.assertEqual(self.detected(), "no")
        self.assertFalse(self.class_menu_shown())
        without = set(self.driver.execute_script(SCRIPTS_FETCHED))
        self.assertLess(without, with_server, "the class part's scripts are its server's alone")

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

    def test_a_site_under_a_folder_asks_its_own_folders_server(self):
        work = tempfile.mkdtemp(dir=self.work.name)
        harness.make_site(work, "school")
        SubPathApi.asked = []
        host = harness.SiteServer(work, SubPathApi).start()
        self.addCleanup(host.stop)
        self.open_on(host.url(f"school/{harness.TEST_PAGE}"))
        self.assertEqual(self.detected(), "yes")
        answer = self.js("""
            const modules = new URL('test/site_modules.js', document.baseURI);
            const { fetchForClass } = await import(modules);
            return fetchForClass({method: 'GET', path: '/api/classes/ABC123', headers: [],
                                  body: ''});""")
        self.assertEqual(404, answer["status"])
        api = [path for path in SubPathApi.asked if "api/" in path]
        self.assertEqual(["/school/api/", "/school/api/classes/ABC123"], api)


class ClassGameTest(ClassPageCase):
    def test_a_game_named_lands_in_the_class_and_in_the_devices_own_list(self):
        created = self.classes.create_class("3年2組")
        self.join_by_address(created["code"])
        self.assertNotIn("class=", self.driver.current_url, "the address is cleaned")
        self.play_rightly()
        self.assert_title("成績一覧 － 3年2組", "Form3")
        self.assertEqual([], self.name_result("はなこ")[:-1], "only the restart message")
        best = self.wait_for_best(created["code"], lambda best: any(best))
        self.assertIn([("はなこ", 50)], best)
        stored = self.js(OWN_BEST_FIVES)
        self.assertIn("はなこ".encode("cp932"), bytes(stored), "the device's own list has it")
        self.assertEqual([], self.js(OUTBOX))

    def test_an_outbox_the_browser_refuses_to_store_loses_neither_save(self):
        created = self.classes.create_class()
        self.open(f"{harness.TEST_PAGE}?failoutbox&class={created['code']}")
        harness.wait_for(self.driver, JOINED + f" === '{created['code']}'")
        self.play_rightly()
        self.assertEqual([], self.name_result("のこる")[:-1], "only the restart message")
        self.assertIn([("のこる", 50)], self.wait_for_best(created["code"], any))
        self.click("tokutenyo")
        harness.wait_for(self.driver, "return document.getElementById('Form3').open")
        self.assertEqual("のこる", self.caption("Form3", "namae_0").strip())
        stored = self.js(OWN_BEST_FIVES)
        self.assertIn("のこる".encode("cp932"), bytes(stored), "the device's own list has it")

    def test_two_browsers_saving_at_once_both_land_and_each_shows_both(self):
        created = self.classes.create_class()
        other = harness.start_browser(self.work.name, self.width, self.height)
        self.addCleanup(other.quit)
        drivers = [self.driver, other]
        for driver in drivers:
            self.driver = driver
            self.join_by_address(created["code"])
            self.play_rightly()
        self.driver = drivers[0]
        boxes = [d.find_element(By.CSS_SELECTOR, '#Form3 [data-name="Text1"]') for d in drivers]
        for box, name in zip(boxes, ("AKI", "MIO")):
            box.send_keys(name)
        # Both Enters at the same moment, each from a thread of its own.
        pressed = [threading.Thread(target=box.send_keys, args=(Keys.ENTER,)) for box in boxes]
        for thread in pressed:
            thread.start()
        for thread in pressed:
            thread.join()
        best = self.wait_for_best(created["code"], lambda best: sum(len(b) for b in best) == 2)
        self.assertEqual([("AKI", 50), ("MIO", 50)], sorted(best[0] + best[1]))
        # Each device's list, opened only to view, shows both.
        for driver in drivers:
            self.driver = driver
            harness.wait_for(driver, "return !document.getElementById('Form3').open")
            self.messages_told()
            self.click("tokutenyo")
            harness.wait_for(driver, "return document.getElementById('Form3').open")
            names = {self.caption("Form3", f"namae_{i}").strip() for i in range(5)}
            self.assertLessEqual({"AKI", "MIO"}, names)
        self.driver = drivers[0]

    def serve_test_page_as_the_site(self):
        """A server of this test's own whose site has the test page as its index.html, so
        that the service worker keeps it and serves it while the server is down."""
        site = harness.make_site(tempfile.mkdtemp(dir=self.work.name))
        (site / "index.html").write_bytes(harness.test_page_of(site / "index.html"))
        harness.restamp(site)
        self.classes = ClassServer(site).start()
        self.addCleanup(self.classes.close)

    def test_a_result_saved_while_the_server_is_down_is_sent_once_when_it_is_back(self):
        self.serve_test_page_as_the_site()
        for reload in (False, True):
            with self.subTest(reload_while_down=reload):
                created = self.classes.create_class()
                code = created["code"]
                self.open(f"?class={code}")
                harness.wait_for(self.driver, JOINED + f" === '{code}'")
                harness.wait_for(self.driver,
                                 "return navigator.serviceWorker.ready.then(() => true)")
                harness.wait_for(self.driver, "return navigator.serviceWorker.controller !== null")
                self.play_rightly()
                self.classes.stop()
                told = self.name_result("まつ")
                self.assertEqual(1, told.count(WILL_SEND_LATER), told)
                self.assertEqual(1, len(self.js(OUTBOX)))
                if reload:
                    self.driver.refresh()
                    harness.wait_for(self.driver, "return document.documentElement.dataset.ready")
                    harness.wait_for(self.driver, DETECTED)
                    self.assertEqual([], self.messages_told(), "told once, not at every visit")
                    self.assertEqual(1, len(self.js(OUTBOX)))
                self.classes.start()
                self.wait_for_best(code, lambda best: any(best))
                harness.wait_for(self.driver, "return (async () => {" + OUTBOX +
                                 "})().then((entries) => entries.length === 0)", 30)
                self.assertIn([("まつ", 50)], self.best(code))
                self.assertEqual(1, sum(len(b) for b in self.best(code)), "sent once")

    def test_a_list_only_viewed_shows_what_the_class_saves_meanwhile(self):
        created = self.classes.create_class()
        self.join_by_address(created["code"])
        self.click("tokutenyo")
        harness.wait_for(self.driver, "return document.getElementById('Form3').open")
        status, _ = self.classes.request(
            "POST", f"/api/classes/{created['code']}/results",
            {"id": "from-another-device", "format": 0, "score": 35, "name": "そら"})
        self.assertEqual(200, status)
        self.wait_for_caption("Form3", "namae_0", lambda text: text.strip() == "そら")

    def test_a_class_closed_by_its_teacher_is_told_and_left(self):
        created = self.classes.create_class()
        self.join_by_address(created["code"])
        status, _ = self.classes.request(
            "DELETE", f"/api/classes/{created['code']}",
            headers={"Authorization": f"Bearer {created['teacherKey']}"})
        self.assertEqual(204, status)
        harness.wait_for(self.driver, "return document.querySelector('dialog.message[open]')", 30)
        self.assertEqual(("クラス", CLASS_GONE), self.message())
        self.answer_message()
        self.assertIsNone(self.driver.execute_script(JOINED))
        self.driver.find_element(By.CSS_SELECTOR, '.menu-title[data-name="mClass"]').click()
        self.assertFalse(self.control("Form1", "classLeave").is_enabled())


class ClassMenuTest(ClassPageCase):
    def prompt(self):
        """The open text prompt's question and its box."""
        dialog = harness.wait_for(
            self.driver, "return document.querySelector('dialog.message.prompt[open]')")
        return (dialog.find_element(By.CLASS_NAME, "message-text").get_attribute("textContent"),
                dialog.find_element(By.CLASS_NAME, "prompt-text"))

    def test_a_code_typed_in_the_prompt_joins_and_leaving_asks_first(self):
        created = self.classes.create_class("1年1組")
        self.detected()
        self.pick(CLASS_MENU, "classJoin")
        question, box = self.prompt()
        self.assertEqual("クラスのコード（6文字）を入れて下さい。", question)
        box.send_keys(created["code"].lower(), Keys.ENTER)
        harness.wait_for(self.driver, JOINED + f" === '{created['code']}'")
        self.click("tokutenyo")
        harness.wait_for(self.driver, "return document.getElementById('Form3').open")
        self.assert_title("成績一覧 － 1年1組", "Form3")
        self.click("Command1", "Form3")
        self.pick(CLASS_MENU, "classLeave")
        self.assertEqual(("クラスから出る", "クラス「1年1組」から出ますか？"), self.message())
        self.answer_message("cancel")
        self.assertEqual(created["code"], self.driver.execute_script(JOINED))
        self.pick(CLASS_MENU, "classLeave")
        self.answer_message("ok")
        harness.wait_for(self.driver, JOINED + " === null")

    def test_a_class_made_here_opens_its_projector_view_with_the_key_kept(self):
        self.detected()
        self.pick(CLASS_MENU, "classCreate")
        question, box = self.prompt()
        self.assertEqual("クラスの名前を入れて下さい。\n（例：3年2組）", question)
        box.send_keys("2年3組", Keys.ENTER)
        # In a tab of its own, or in this one where the browser refused the tab.
        game = self.driver.current_window_handle
        for _ in range(100):
            opened = [handle for handle in self.driver.window_handles if handle != game]
            if opened or "view=projector" in self.driver.current_url:
                break
            harness.sleep(0.1)
        if opened:
            self.driver.switch_to.window(opened[0])
        harness.wait_for(self.driver, "return document.readyState === 'complete'"
                         " && location.search.includes('view=projector')")
        keys = json.loads(self.driver.execute_script(
            "return localStorage.getItem('qelvo-teacher-keys')"))
        [(code, key)] = keys.items()
        self.assertIn(f"class={code}", self.driver.execute_script("return location.search"))
        self.assertNotIn(key, self.driver.current_url)
        status, state = self.classes.request("GET", f"/api/classes/{code}")
        self.assertEqual((200, "2年3組"), (status, state["name"]))
        # The key is the teacher's: the server takes it for a clear.
        status, _ = self.classes.request("POST", f"/api/classes/{code}/clear",
                                         headers={"Authorization": f"Bearer {key}"})
        self.assertEqual(204, status)
        self.assertIsNone(self.driver.execute_script(JOINED), "making a class joins nothing")
        # Back to the test page, whose watch of the policy the test's end reads.
        if opened:
            self.driver.close()
            self.driver.switch_to.window(game)
        else:
            self.driver.back()
            harness.wait_for(self.driver, "return document.documentElement.dataset.ready")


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
