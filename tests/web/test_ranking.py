# SPDX-FileCopyrightText: 2026 Qelvo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The ranking window on the browser's storage, from the real core: name entry with its filter
and an input method's conversion, the list kept across a reload, two tabs saving at once, the
ranking file downloaded and loaded back, bad files and a corrupt stored ranking, clearing."""
import pathlib

from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

import harness
from test_game import PageDriving

RECORD = 12
FILE_SIZE = 75 * RECORD

# The stored ranking file's bytes, straight from IndexedDB (null when there is none), and the
# same written straight in.
STORED = """
    const db = await new Promise((resolve, reject) => {
      const request = indexedDB.open('qelvo');
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
    });
    const value = await new Promise((resolve, reject) => {
      const t = db.transaction('files', arguments[0] ? 'readwrite' : 'readonly');
      const files = t.objectStore('files');
      const got = arguments[0] ? files.put(new Uint8Array(arguments[0]).buffer, 'ranking') :
        files.get('ranking');
      t.oncomplete = () => resolve(got.result);
      t.onerror = () => reject(t.error);
    });
    db.close();
    return value instanceof ArrayBuffer ? Array.from(new Uint8Array(value)) : null;"""
# Picks a file in the page's file input as the player would in its dialog.
PICK_FILE = """
    const input = document.getElementById('ranking-file');
    const transfer = new DataTransfer();
    transfer.items.add(new File([new Uint8Array(arguments[0])], arguments[1]));
    input.files = transfer.files;
    input.dispatchEvent(new Event('change'));"""


def record(name, score):
    data = name.encode("cp932").ljust(10, b" ")
    return data + (score & 0xFFFF).to_bytes(2, "little")


def ranking_file(*entries):
    """A 75-record file whose first slots hold these (name, score) entries."""
    records = [record(name, score) for name, score in entries]
    return b"".join(records) + record("", 0) * (75 - len(records))


class RankingTest(PageDriving):
    # ---- helpers ----

    def stored(self):
        bytes_ = self.js(STORED, None)
        return None if bytes_ is None else bytes(bytes_)

    def store_directly(self, data):
        self.js(STORED, list(data))

    def names(self):
        return [self.caption("Form3", f"namae_{i}") for i in range(5)]

    def open_list(self, first_name=""):
        """Opens the list and waits for its first name (an empty list shows no change: a short
        wait then stands for it)."""
        self.click("tokutenyo")
        harness.wait_for(self.driver, "return document.getElementById('Form3').open")
        if first_name:
            self.wait_for_caption("Form3", "namae_0", lambda text: text == first_name)
        else:
            harness.sleep(0.3)

    def save_name(self, name):
        """Types `name` in the open ranking window and saves it with Enter."""
        box = self.control("Form3", "Text1")
        box.send_keys(name, Keys.ENTER)
        harness.wait_for(self.driver, "return !document.getElementById('Form3').open")
        self.answer_message()  # the restart message

    def pick_menu_item(self, name):
        self.driver.find_element(By.CSS_SELECTOR, '.menu-title[data-name="m1"]').click()
        self.driver.find_element(By.CSS_SELECTOR, f'#Form1 [data-name="{name}"]').click()

    def load_file(self, data, name="86725.rnk"):
        self.driver.execute_script(PICK_FILE, list(data), name)
        harness.wait_for(self.driver, "return document.querySelector('dialog.message[open]')")

    def replace_from_file(self, data):
        """Loads `data` as a ranking file, confirms the replacement and answers its notice."""
        self.load_file(data)
        self.driver.find_element(By.CSS_SELECTOR, "dialog.message[open] [value=ok]").click()
        harness.wait_for(self.driver, "return document.querySelector('dialog.message[open]')"
                                      "?.textContent.includes('読み込みました')")
        self.answer_message()

    def caret(self, box):
        return self.driver.execute_script("return arguments[0].selectionStart", box)

    # ---- the tests ----

    def test_name_follows_the_row_through_a_conversion_and_a_reload_keeps_it(self):
        self.play_rightly()
        self.assertEqual((" 50", " 1番です。名前を入力して下さい。", "ここです！"), (
            self.caption("Form3", "jikan9"), self.caption("Form3", "Label6"), self.names()[0]))
        box = self.control("Form3", "Text1")
        self.assertEqual(box, self.driver.switch_to.active_element)
        # An input method converting: the row follows the text being converted; the Enter that
        # commits the conversion (composing, or keyCode 229 after it on Safari) saves nothing.
        self.driver.execute_script("""
            const box = arguments[0];
            box.dispatchEvent(new CompositionEvent('compositionstart'));
            box.value = 'やま';
            box.dispatchEvent(new InputEvent('input', {isComposing: true, data: 'やま'}));""", box)
        self.assertEqual("やま", self.names()[0])
        self.driver.execute_script("""
            const box = arguments[0];
            box.dispatchEvent(new KeyboardEvent('keydown', {key: 'Enter', isComposing: true}));
            box.dispatchEvent(new CompositionEvent('compositionend', {data: 'やま'}));
            const late = new KeyboardEvent('keydown', {key: 'Enter'});
            Object.defineProperty(late, 'keyCode', {value: 229});
            box.dispatchEvent(late);""", box)
        self.assertTrue(self.is_open("Form3"))
        # The filter: 〜 stored as ～, ten bytes at most, what was just typed giving way.
        box.send_keys(Keys.END, "だ〜abcdefg")
        self.assertEqual(("やまだ～ab", 6), (box.get_attribute("value"), self.caret(box)))
        box.send_keys(Keys.HOME, Keys.ARROW_RIGHT, "Z")
        self.assertEqual(("やまだ～ab", 1), (box.get_attribute("value"), self.caret(box)))
        self.assertEqual("やまだ～ab", self.names()[0])
        self.save_name("")
        self.assertEqual(FILE_SIZE, len(self.stored()))
        self.driver.refresh()
        harness.wait_for(self.driver, "return document.documentElement.dataset.ready")
        self.open_list("やまだ～ab")
        self.assertEqual(("やまだ～ab", "50"),
                         (self.names()[0], self.caption("Form3", "jikan_0").strip()))

    def test_two_tabs_saving_at_the_same_moment_keep_both_results(self):
        first = self.driver.current_window_handle
        self.play_rightly()
        self.driver.switch_to.new_window("tab")
        self.open(harness.TEST_PAGE)
        second = self.driver.current_window_handle
        self.play_rightly()
        # Both lists were read empty; both saves wait while this tab holds the ranking's lock,
        # then run one after the other, each placing its result into what the other left.
        self.driver.execute_script("""
            window.held = new Promise((resolve) => { window.release = resolve; });
            navigator.locks.request('qelvo-ranking', () => window.held);""")
        self.control("Form3", "Text1").send_keys("SECOND", Keys.ENTER)
        self.driver.switch_to.window(first)
        self.control("Form3", "Text1").send_keys("FIRST", Keys.ENTER)
        self.assertEqual("保存しています…", self.caption("Form3", "Label6"))
        self.driver.switch_to.window(second)
        self.assertEqual("保存しています…", self.caption("Form3", "Label6"))
        self.driver.execute_script("window.release()")
        harness.wait_for(self.driver, "return !document.getElementById('Form3').open")
        self.driver.switch_to.window(first)
        harness.wait_for(self.driver, "return !document.getElementById('Form3').open")
        self.answer_message()
        self.open_list()
        self.wait_for_caption("Form3", "namae_1", lambda text: text != "")
        self.assertEqual({"FIRST     ", "SECOND    "}, set(self.names()[:2]))

    def test_download_and_load_back_keep_the_bytes_and_a_bad_file_changes_nothing(self):
        self.play_rightly()
        self.save_name("さくら")
        stored = self.stored()
        if self.driver.downloads:
            self.pick_menu_item("rankingDownload")
            path = pathlib.Path(self.driver.downloads) / "86725.rnk"
            for _ in range(100):
                if path.exists() and path.stat().st_size == len(stored):
                    break
                harness.sleep(0.1)
            self.assertEqual(stored, path.read_bytes())
        elsewhere = ranking_file(("先生", 48), ("ゆう", 12))
        bad_files = {"a text file": b"not a ranking\n", "one record short": elsewhere[:-RECORD],
                     "a score no game gives": ranking_file(("X", 51)),
                     "a negative score": ranking_file(("X", -1))}
        for what, data in bad_files.items():
            with self.subTest(bad=what):
                self.load_file(data, "bad.rnk")
                self.assertEqual("成績一覧の読み込み", self.message()[0])
                self.assertIn("成績一覧のファイルではないため", self.message()[1])
                self.answer_message()
                self.assertEqual(stored, self.stored())
        # A file from elsewhere replaces the stored list only when confirmed, byte for byte.
        self.load_file(elsewhere)
        self.answer_message("cancel")
        self.assertEqual(stored, self.stored())
        self.replace_from_file(elsewhere)
        self.assertEqual(elsewhere, self.stored())
        self.open_list("先生      ")
        self.assertEqual(["先生      ", "ゆう      "] + [" " * 10] * 3, self.names())
        self.driver.switch_to.active_element.send_keys(Keys.ESCAPE)
        harness.wait_for(self.driver, "return !document.getElementById('Form3').open")
        self.replace_from_file(stored)
        self.assertEqual(stored, self.stored())

    def test_a_corrupt_stored_ranking_is_read_as_far_as_it_goes(self):
        self.store_directly(record("ABC", 30) + record("DEF", 20)[:7])
        self.driver.refresh()
        harness.wait_for(self.driver, "return document.documentElement.dataset.ready")
        self.play_to_the_list()
        harness.wait_for(self.driver, "return document.querySelector('dialog.message[open]')")
        damaged = ("成績一覧",
                   "保存されていた成績一覧が壊れていました。\n読み取れたところまでを成績一覧として使います。")
        self.assertEqual(damaged, self.message())
        self.answer_message()
        self.wait_for_caption("Form3", "Label6", lambda text: text != "")
        self.assertEqual(["ここです！", "ABC       ", "", "", ""], self.names())
        self.save_name("NEW")
        stored = self.stored()
        self.assertEqual((FILE_SIZE, record("NEW", 50), record("ABC", 30), record("", 0)),
                         (len(stored), stored[:RECORD], stored[RECORD:2 * RECORD],
                          stored[2 * RECORD:3 * RECORD]))

    def test_clearing_asks_with_cancel_the_default_and_blanks_the_list_when_confirmed(self):
        self.play_rightly()
        self.save_name("KEEP")
        for answer, names in ((Keys.ENTER, ["KEEP      "]), ("ok", [" " * 10])):
            with self.subTest(answer=answer):
                self.open_list()
                self.click("Command2", "Form3")
                self.assertEqual(("確認", "成績一覧の名前と時間を消去しますか？"), self.message())
                if answer == "ok":
                    self.answer_message("ok")
                else:
                    self.driver.switch_to.active_element.send_keys(answer)
                    harness.wait_for(self.driver,
                                     "return !document.querySelector('dialog.message')")
                harness.wait_for(self.driver, "return !document.getElementById('Form3').open")
                self.open_list(names[0])
                self.assertEqual(names, self.names()[:1])
                self.driver.switch_to.active_element.send_keys(Keys.ESCAPE)
                harness.wait_for(self.driver, "return !document.getElementById('Form3').open")
        self.assertEqual(record("", 0) * 11, self.stored()[:11 * RECORD])

    # ---- a store that comes back ----

    def take_site_data_away(self):
        """Site data cleared during the visit: through the DevTools protocol in Chromium, by
        another window deleting the database in WebKit."""
        if harness.settings["browser"] == "chromium":
            self.driver.execute_cdp_cmd("Storage.clearDataForOrigin", {
                "origin": self.server.url().rstrip("/"), "storageTypes": "all"})
            return
        mine = self.driver.current_window_handle
        self.driver.switch_to.new_window("window")
        self.driver.get(self.server.url("test/storage.html"))
        self.js("""await new Promise((resolve, reject) => {
                     const request = indexedDB.deleteDatabase('qelvo');
                     request.onsuccess = resolve;
                     request.onerror = request.onblocked = () => reject(request.error);
                   });""")
        self.driver.close()
        self.driver.switch_to.window(mine)

    def answer_messages_until_closed(self, seconds=40):
        """Answers every message box until the ranking window has closed and none is open;
        returns each box's title and first line."""
        told = []
        for _ in range(int(seconds / 0.1)):
            boxes = self.driver.find_elements(By.CSS_SELECTOR, "dialog.message[open]")
            if boxes:
                box = boxes[-1]
                told.append(tuple(box.find_element(By.CLASS_NAME, part).get_attribute(
                    "textContent").split("\n")[0] for part in ("message-title", "message-text")))
                box.find_element(By.CSS_SELECTOR, "[value=ok]").click()
                harness.sleep(0.3)
            elif not self.is_open("Form3"):
                return told
            harness.sleep(0.1)
        raise AssertionError(f"the ranking window stays open; told {told}")

    def play_to_the_list(self):
        """A game of 50 up to its ranking window, not waiting for the list."""
        self.click("Command1")
        for _ in range(5):
            self.answer_rightly()
        harness.wait_for(self.driver, "return document.getElementById('Form3').open")

    def test_site_data_cleared_between_games_is_told_lost_and_the_next_save_works(self):
        self.play_rightly()
        self.save_name("ONE")
        self.take_site_data_away()
        self.play_to_the_list()
        harness.wait_for(self.driver, "return document.querySelector('dialog.message[open]')")
        self.assertIn("前に保存した成績一覧が見つかりません。", self.message()[1])
        self.answer_message()
        self.wait_for_caption("Form3", "Label6", lambda text: text != "")
        self.assertEqual(["ここです！", "", "", "", ""], self.names())
        self.save_name("TWO")
        stored = self.stored()
        self.assertEqual((FILE_SIZE, record("TWO", 50), record("", 0)),
                         (len(stored), stored[:RECORD], stored[RECORD:2 * RECORD]))

    def test_a_database_that_never_answers_lets_the_window_go_and_keeps_the_result(self):
        self.open(harness.TEST_PAGE + "?stuckidb")
        self.play_to_the_list()
        self.click("Command1", "Form3")  # left while the list still loads
        self.assertEqual("保存しています…", self.caption("Form3", "Label6"))
        told = self.answer_messages_until_closed()
        self.assertIn(("成績一覧", "成績一覧に保存できませんでした。"), told)
        self.click("tokutenyo")
        harness.wait_for(self.driver, "return document.querySelector("
                                      "'#Form3 [data-name=Label6]').textContent !== ''", 30)
        self.assertEqual((" " * 10, "50", "成績一覧を読み込めませんでした。"),
                         (self.names()[0], self.caption("Form3", "jikan_0").strip(),
                          self.caption("Form3", "Label6")))
        self.driver.switch_to.active_element.send_keys(Keys.ESCAPE)
        harness.wait_for(self.driver, "return !document.getElementById('Form3').open")
