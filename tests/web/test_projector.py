# SPDX-FileCopyrightText: 2026 Qelvo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The projector view of a class (?class=CODE&view=projector) against the real class server: the
board a room reads, live; the teacher's controls, only with the class's key; a class that is gone
or was never there; nothing outside its box on a projector's screen."""
import re
import tempfile
import unittest

from selenium.common.exceptions import TimeoutException
from selenium.webdriver.support import expected_conditions
from selenium.webdriver.support.ui import WebDriverWait

import harness
import site_case
from class_server import ClassServer

TEXTS_HEADER = harness.SOURCE / "src" / "screens" / "projector_texts.h"
TEXT_LINE = re.compile(r'inline constexpr std::string_view (\w+) =\s*"((?:[^"\\]|\\.)*)";')
FORMAT_NAMES = ["(x+a)(x+b)", "すべて"]
WAIT = 10  # seconds for the view to show what the server has; its own bound is the server's


def core_texts():
    """The view's texts as the core holds them, by their names in projector_texts.h."""
    source = TEXTS_HEADER.read_text(encoding="utf-8")
    return {name: text.replace("\\n", "\n") for name, text in TEXT_LINE.findall(source)}


TEXTS = core_texts()

# What the view shows: its state line, the board's parts and each list's rows as drawn.
VIEW = """
    const shown = (el) => el !== null && el.getClientRects().length > 0;
    const text = (selector) => document.querySelector(selector)?.textContent ?? null;
    return {
      ready: document.documentElement.dataset.ready === 'true',
      status: shown(document.querySelector('.status')) ? text('.status') : '',
      board: shown(document.querySelector('.board')),
      code: text('.class-code'), name: text('.class-name'), address: text('.join-address'),
      qr: document.querySelector('.qr')?.getAttribute('src'),
      qrLoaded: document.querySelector('.qr')?.naturalWidth > 0,
      controls: shown(document.querySelector('.teacher-controls')),
      headings: [...document.querySelectorAll('.format-name')].map((h) => h.textContent),
      lists: [...document.querySelectorAll('.list')].map((list) =>
        [...list.querySelectorAll('tbody tr')].map((row) => ({
          rank: row.cells[0].textContent, name: row.cells[1].textContent,
          score: row.cells[2].textContent, removable: shown(row.querySelector('button'))}))),
    };"""

# Every drawn text of the view, with its box and the box it must stay in.
BOXES = """
    const rect = (el) => { const r = el.getBoundingClientRect();
      return {left: r.left, top: r.top, right: r.right, bottom: r.bottom}; };
    const drawn = (el) => el.getClientRects().length > 0 && el.textContent !== '';
    const parts = [];
    const add = (what, el, box) => { if (drawn(el)) parts.push({what: `${what} ${el.textContent}`,
      rect: rect(el), box: rect(box),
      overflow: el.scrollWidth > el.clientWidth || el.scrollHeight > el.clientHeight + 1}); };
    add('code', document.querySelector('.class-code'), document.querySelector('.join'));
    add('address', document.querySelector('.join-address'), document.querySelector('.join'));
    add('class name', document.querySelector('.class-name'), document.querySelector('.board'));
    for (const el of document.querySelectorAll('.format-name, .best-five th'))
      add('heading', el, el);
    for (const el of document.querySelectorAll('td .name-text')) add('name', el, el.parentElement);
    for (const el of document.querySelectorAll('td.rank, td.score')) add('cell', el, el);
    for (const el of document.querySelectorAll('.projector button')) add('button', el, el);
    add('qr', document.querySelector('.qr'), document.querySelector('.join'));
    return {parts, viewport: [innerWidth, innerHeight]};"""


class ProjectorCase(site_case.SiteCase):
    width, height = 1280, 800

    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.TemporaryDirectory(prefix="qelvo-web-projector-")
        cls.site = harness.make_site(cls.work.name)
        watch_policy(cls.site)
        cls.server = ClassServer(cls.site).start()

    @classmethod
    def tearDownClass(cls):
        cls.server.close()
        cls.work.cleanup()

    def setUp(self):
        if self.server.process is None:
            self.server.start()
        self.driver = harness.start_browser(self.work.name, self.width, self.height)
        self.driver.set_script_timeout(30)
        self.addCleanup(self.driver.quit)

    def open_view(self, code, key=None):
        self.open(f"?class={code}&view=projector" + (f"#teacher={key}" if key else ""))

    def view(self):
        return self.driver.execute_script(VIEW)

    def open_as_teacher(self, created):
        self.open_view(created["code"], created["teacherKey"])
        return self.wait_for_view(lambda v: v["controls"], "the teacher's controls")

    def wait_for_view(self, check, what):
        """Waits until check(view) holds; fails with the view as last seen."""
        seen = {}

        def holds(_):
            seen["view"] = self.view()
            return check(seen["view"])
        try:
            WebDriverWait(self.driver, WAIT, poll_frequency=0.1).until(holds)
        except TimeoutException:
            self.fail(f"{what}: the view stays {seen.get('view')}")
        return seen["view"]

    def post(self, code, result_id, format, score, name):
        status, answer = self.server.request(
            "POST", f"/api/classes/{code}/results",
            {"id": result_id, "format": format, "score": score, "name": name})
        self.assertEqual(200, status, answer)

    def class_state(self, code):
        return self.server.request("GET", f"/api/classes/{code}")

    def answer_dialog(self, button):
        """Answers the open message box; returns its text."""
        dialog = harness.wait_for(
            self.driver, "return document.querySelector('dialog.message[open]')")
        text = self.driver.execute_script(
            "return arguments[0].querySelector('.message-text').textContent", dialog)
        dialog.find_element("css selector", f"[value={button}]").click()
        WebDriverWait(self.driver, WAIT).until(expected_conditions.staleness_of(dialog))
        return text

    def click(self, selector):
        self.driver.find_element("css selector", selector).click()


def watch_policy(site):
    """The site's own page, with the recorder of policy violations first in its head."""
    index = site / "index.html"
    page = index.read_text(encoding="utf-8")
    assert page.count(harness.HEAD) == 1
    index.write_text(page.replace(harness.HEAD, harness.WATCHED_HEAD), encoding="utf-8")
    # The server prefers a compressed form, which still holds the page without the recorder.
    for form in ("index.html.gz", "index.html.br"):
        (site / form).unlink(missing_ok=True)


def rows(*entries):
    """Five rows as the board draws them: the entries given, then empty places."""
    drawn = [{"rank": str(rank + 1), "name": name, "score": str(score)}
             for rank, (name, score) in enumerate(entries)]
    return drawn + [{"rank": str(rank + 1), "name": "", "score": ""}
                    for rank in range(len(entries), 5)]


def without_controls(lists):
    return [[{key: value for key, value in row.items() if key != "removable"} for row in drawn]
            for drawn in lists]


class ProjectorBoardTest(ProjectorCase):
    def test_the_board_shows_the_class_and_follows_each_post(self):
        created = self.server.create_class("3年2組")
        code = created["code"]
        self.post(code, "result-one", 0, 30, "たなか")
        self.post(code, "result-two", 1, 12, "")
        self.open_view(code.lower())
        view = self.wait_for_view(lambda v: v["lists"] and v["lists"][0][0]["score"] == "30",
                                  "the class's state")
        self.assertEqual(code, view["code"])
        self.assertEqual("3年2組", view["name"])
        self.assertEqual(self.server.url(f"/?class={code}"), view["address"])
        self.assertEqual(f"api/classes/{code}/qr.svg", view["qr"])
        self.assertEqual(FORMAT_NAMES, view["headings"])
        self.assertEqual([rows(("たなか", 30)), rows(("", 12))], without_controls(view["lists"]))
        self.assertEqual("", view["status"])
        self.wait_for_view(lambda v: v["qrLoaded"], "the QR code")
        # Nobody's key: no control anywhere.
        self.assertFalse(view["controls"])
        self.assertFalse(any(row["removable"] for list_ in view["lists"] for row in list_))

        self.post(code, "result-three", 0, 41, "すずき")
        view = self.wait_for_view(lambda v: v["lists"][0][0]["score"] == "41", "a new best")
        self.assertEqual(rows(("すずき", 41), ("たなか", 30)), without_controls(view["lists"])[0])

    def test_a_lost_connection_is_told_quietly_and_the_view_comes_back(self):
        code = self.server.create_class("2組")["code"]
        self.open_view(code)
        self.wait_for_view(lambda v: v["name"] == "2組" and v["status"] == "", "the class")
        self.server.stop()
        view = self.wait_for_view(lambda v: v["status"] == TEXTS["Lost"], "the lost connection")
        self.assertTrue(view["board"])
        self.assertEqual("2組", view["name"])
        self.server.start()
        self.post(code, "after-the-break", 0, 20, "もどった")
        WebDriverWait(self.driver, 30, poll_frequency=0.2).until(
            lambda _: self.view()["lists"][0][0]["name"] == "もどった")
        self.assertEqual("", self.view()["status"])

    def test_a_class_that_is_not_there_or_went_is_told(self):
        unknown = "ZZZZZZ"
        self.assertEqual(404, self.class_state(unknown)[0])
        self.open_view(unknown)
        view = self.wait_for_view(lambda v: v["status"] == TEXTS["NoSuchClass"], "an unknown code")
        self.assertFalse(view["board"])

        self.open_view("ABC")
        view = self.wait_for_view(lambda v: v["status"] == TEXTS["CodeUnreadable"], "a bad code")
        self.assertFalse(view["board"])

        created = self.server.create_class("閉じる組")
        self.open_view(created["code"])
        self.wait_for_view(lambda v: v["name"] == "閉じる組", "the class")
        teacher = {"Authorization": f"Bearer {created['teacherKey']}"}
        status, _ = self.server.request("DELETE", f"/api/classes/{created['code']}",
                                        headers=teacher)
        self.assertEqual(204, status)
        view = self.wait_for_view(lambda v: v["status"] == TEXTS["ClassClosed"], "a closed class")
        self.assertFalse(view["board"])


class ProjectorTeacherTest(ProjectorCase):
    def test_the_handed_key_is_kept_and_leaves_the_address(self):
        created = self.server.create_class()
        self.open_as_teacher(created)
        self.assertEqual("", self.driver.execute_script("return location.hash"))
        self.assertNotIn(created["teacherKey"], self.driver.current_url)
        stored = self.driver.execute_script(
            "return JSON.parse(localStorage.getItem('qelvo-teacher-keys'))")
        self.assertEqual(created["teacherKey"], stored.get(created["code"]))
        # The next visit, without the fragment, is the teacher's too.
        self.open_view(created["code"])
        self.wait_for_view(lambda v: v["controls"], "the remembered key")
        # Another class's view is not.
        other = self.server.create_class("別の組")
        self.open_view(other["code"])
        view = self.wait_for_view(lambda v: v["name"] == "別の組", "the other class")
        self.assertFalse(view["controls"])

    def test_teacher_keys_survive_a_storage_that_fails_or_holds_other_things(self):
        self.open_view("ZZZZZZ")
        found = self.js("""
            const { teacherKeys: keys } = await import('./test/site_modules.js');
            const found = {};
            for (const stored of ['not json', '[1]', 'null', '"text"', '{"K7K7K7": 5}']) {
              localStorage.setItem('qelvo-teacher-keys', stored);
              found[stored] = keys.teacherKeyFor('K7K7K7');
            }
            localStorage.setItem('qelvo-teacher-keys', '{}');
            found.prototype = keys.teacherKeyFor('constructor');
            keys.rememberTeacherKey('K7K7K7', 'key-one');
            keys.rememberTeacherKey('A1A1A1', 'key-two');
            keys.forgetTeacherKey('K7K7K7');
            found.kept = [keys.teacherKeyFor('K7K7K7'), keys.teacherKeyFor('A1A1A1')];
            const { getItem, setItem } = Storage.prototype;
            const refuse = (name) => () => { throw new DOMException('refused', name); };
            Storage.prototype.setItem = refuse('QuotaExceededError');
            keys.rememberTeacherKey('B2B2B2', 'key-three');
            keys.forgetTeacherKey('A1A1A1');
            Storage.prototype.getItem = refuse('SecurityError');
            found.throwing = keys.teacherKeyFor('A1A1A1');
            Storage.prototype.getItem = getItem;
            Storage.prototype.setItem = setItem;
            found.after = [keys.teacherKeyFor('A1A1A1'), keys.teacherKeyFor('B2B2B2')];
            return found;""")
        self.assertEqual({"not json": None, "[1]": None, "null": None, '"text"': None,
                          '{"K7K7K7": 5}': None, "prototype": None, "kept": [None, "key-two"],
                          "throwing": None, "after": ["key-two", None]}, found)

    def test_removing_an_entry_asks_and_removes_that_one(self):
        created = self.server.create_class()
        code = created["code"]
        for index, (score, name) in enumerate([(40, "あおき"), (30, "いとう"), (20, "うえだ")]):
            self.post(code, f"result-{index:03}", 0, score, name)
        view = self.open_as_teacher(created)
        self.assertEqual([True, True, True, False, False],
                         [row["removable"] for row in view["lists"][0]])
        self.assertFalse(any(row["removable"] for row in view["lists"][1]))

        self.click('.list[data-format="0"] tr[data-rank="2"] button')
        question = self.answer_dialog("cancel")
        self.assertIn("いとう", question)
        self.assertIn("2位", question)
        self.assertEqual(30, self.class_state(code)[1]["lists"][0]["best"][1]["score"])

        self.click('.list[data-format="0"] tr[data-rank="2"] button')
        self.answer_dialog("ok")
        view = self.wait_for_view(lambda v: v["lists"][0][1]["name"] == "うえだ", "the removal")
        self.assertEqual(rows(("あおき", 40), ("うえだ", 20)), without_controls(view["lists"])[0])
        best = self.class_state(code)[1]["lists"][0]["best"]
        self.assertEqual(["あおき", "うえだ", ""], [entry["name"] for entry in best[:3]])

    def test_clearing_asks_then_blanks_both_lists(self):
        created = self.server.create_class()
        code = created["code"]
        self.post(code, "result-a0", 0, 25, "あ")
        self.post(code, "result-b1", 1, 35, "い")
        self.open_as_teacher(created)
        self.click(".clear-lists")
        self.assertIn(FORMAT_NAMES[1], self.answer_dialog("cancel"))
        self.assertEqual(25, self.class_state(code)[1]["lists"][0]["best"][0]["score"])
        self.click(".clear-lists")
        self.answer_dialog("ok")
        view = self.wait_for_view(lambda v: v["lists"][1][0]["score"] == "", "the cleared lists")
        self.assertEqual([rows(), rows()], without_controls(view["lists"]))
        lists = self.class_state(code)[1]["lists"]
        self.assertEqual([0] * 10, [entry["score"] for list_ in lists for entry in list_["best"]])

    def test_closing_asks_then_the_class_is_gone(self):
        created = self.server.create_class("3年4組")
        code = created["code"]
        self.open_as_teacher(created)
        self.click(".close-class")
        self.assertIn("3年4組", self.answer_dialog("ok"))
        view = self.wait_for_view(lambda v: v["status"] == TEXTS["ClassClosed"], "the closed class")
        self.assertFalse(view["board"])
        self.assertFalse(view["controls"])
        self.assertEqual(404, self.class_state(code)[0])
        stored = self.driver.execute_script(
            "return JSON.parse(localStorage.getItem('qelvo-teacher-keys') || '{}')")
        self.assertNotIn(code, stored)

    def test_a_wrong_key_is_told_and_changes_nothing(self):
        created = self.server.create_class()
        code = created["code"]
        self.post(code, "result-kept", 0, 33, "のこる")
        wrong = "A" * 22
        self.assertNotEqual(wrong, created["teacherKey"])
        self.open_as_teacher({"code": code, "teacherKey": wrong})
        self.click(".clear-lists")
        self.answer_dialog("ok")
        self.assertEqual(TEXTS["KeyRefused"], self.answer_dialog("ok"))
        self.assertEqual(33, self.class_state(code)[1]["lists"][0]["best"][0]["score"])
        self.assertEqual("のこる", self.view()["lists"][0][0]["name"])


class ProjectorFitTest(ProjectorCase):
    def test_nothing_leaves_its_box_on_a_projector(self):
        # The widest a class name (20 bytes) and player names (10 bytes) can be.
        created = self.server.create_class("ＷＷＷＷＷＷＷＷＷＷ")
        code = created["code"]
        names = ["WWWWWWWWWW", "ＷＷＷＷＷ", "MMMMMMMMMM", "たかはしゆ", "@@@@@@@@@@"]
        for format in (0, 1):
            for index, name in enumerate(names):
                self.post(code, f"wide-{format}-{index}", format, 50 - index, name)
        self.open_as_teacher(created)
        for width, height in ((1280, 800), (1920, 1080), (1024, 768), (768, 1024)):
            with self.subTest(size=(width, height)):
                harness.set_viewport(self.driver, width, height)
                self.wait_for_view(lambda v: v["lists"][1][4]["name"] == "@@@@@@@@@@", "the names")
                self.assert_inside_boxes(self.driver.execute_script(BOXES))

    def assert_inside_boxes(self, drawn):
        width, height = drawn["viewport"]
        slack = 0.5
        for part in drawn["parts"]:
            rect, box = part["rect"], part["box"]
            with self.subTest(part=part["what"]):
                self.assertFalse(part["overflow"], part)
                self.assertGreaterEqual(rect["left"], box["left"] - slack, part)
                self.assertLessEqual(rect["right"], box["right"] + slack, part)
                self.assertGreaterEqual(rect["left"], -slack, part)
                self.assertGreaterEqual(rect["top"], -slack, part)
                self.assertLessEqual(rect["right"], width + slack, part)
                self.assertLessEqual(rect["bottom"], height + slack, part)


if __name__ == "__main__":
    unittest.main()
