# SPDX-FileCopyrightText: 2026 Qelvo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Every caption of the three windows inside its box, in the face the page draws, at a small and
a large viewport and through a game: each character's ink (its place from a Range, its glyph's
extent from the face's own measure) against its element's client rect. And the help paragraphs
broken line for line as the desktop breaks them, with the example's exponent on its x."""
from selenium.webdriver.common.keys import Keys

import harness
from test_game import PERIOD_MS, TIME_OUT_MS, PageDriving

VIEWPORTS = ((1024, 768), (1920, 1080))
# Ink may reach this far (CSS pixels of the viewport) past its box: less than any pixel it
# could hide.
TOLERANCE_PX = 0.5

# [window, element, character, overflow in CSS px] for every drawn character whose ink leaves
# its element's client area by more than arguments[1]. A glyph's ink is its advance box from
# the Range (with every transform the page applies) and, inside it, the face's measure of the
# glyph, grown by any stroke that makes it bold.
INK_OUTSIDE = """
const [ids, tolerance] = arguments;
const canvas = document.createElement("canvas").getContext("2d");
const outside = [];
const shown = (win) => win && (win.tagName === "DIALOG" ? win.open : !win.hidden);
for (const win of ids.map((id) => document.getElementById(id)).filter(shown)) {
  for (const el of win.querySelectorAll(".client [data-name]")) {
    if (el.offsetParent === null || el.tagName === "INPUT") continue;
    const holder = el.querySelector(":scope > .shown, :scope > .legend") ?? el;
    const text = [...holder.childNodes].find((node) => node.nodeType === Node.TEXT_NODE);
    if (!text) continue;
    const style = getComputedStyle(holder);
    canvas.font = `${style.fontStyle} ${style.fontWeight} ${style.fontSize} ${style.fontFamily}`;
    const grow = parseFloat(style.webkitTextStrokeWidth) / 2 || 0;
    const rect = el.getBoundingClientRect();
    const scale = rect.width / el.offsetWidth;
    const left = rect.left + el.clientLeft * scale, top = rect.top + el.clientTop * scale;
    const right = left + el.clientWidth * scale, bottom = top + el.clientHeight * scale;
    let at = 0;
    for (const c of text.data) {
      const range = document.createRange();
      range.setStart(text, at);
      range.setEnd(text, (at += c.length));
      const r = [...range.getClientRects()].find((box) => box.width > 0);
      if (!c.trim() || !r) continue;
      const m = canvas.measureText(c);
      const sx = r.width / m.width;
      const sy = r.height / (m.fontBoundingBoxAscent + m.fontBoundingBoxDescent);
      const baseline = r.top + m.fontBoundingBoxAscent * sy;
      const over = Math.max(
        left - (r.left - (m.actualBoundingBoxLeft + grow) * sx),
        r.left + (m.actualBoundingBoxRight + grow) * sx - right,
        top - (baseline - (m.actualBoundingBoxAscent + grow) * sy),
        baseline + (m.actualBoundingBoxDescent + grow) * sy - bottom);
      if (over > tolerance) outside.push([win.id, el.dataset.name, c, Math.round(over * 10) / 10]);
    }
  }
}
return outside;"""

# The lines of a wrapped caption as drawn: the text of each, by the tops of its characters.
LINES = """
const text = arguments[0].querySelector(".shown").firstChild;
const lines = [];
let top = null, at = 0;
for (const c of text.data) {
  const range = document.createRange();
  range.setStart(text, at);
  range.setEnd(text, (at += c.length));
  const r = [...range.getClientRects()].find((box) => box.width > 0);
  if (r && (top === null || r.top > top + r.height / 2)) {
    lines.push("");
    top = r.top;
  }
  if (lines.length) lines[lines.length - 1] += c;
}
return lines.map((line) => line.trim());"""

# How each help paragraph begins its lines in the desktop's window (docs/screenshots/help.png).
DESKTOP_LINE_STARTS = {
    "Label2": ["中学校", "しくマ", "フトで"],
    "Label3": ["「スタ", "－１８", "（ｘ＋", "します", "示され"],
    "Label4": ["問題が", "が下が", "いです", "されま", "す。そ", "開され"],
    "Label6": ["出題形", "ａ）（", "す。す", "も表示", "ａ）（", "せる意"],
}

# The box of the "ｘ" at arguments[1] of an element's caption, and of its exponent.
X_AND_EXPONENT = """
const [base, at, exponent] = arguments;
const range = document.createRange();
range.setStart(base.querySelector(".shown").firstChild, at);
range.setEnd(base.querySelector(".shown").firstChild, at + 1);
return [range.getBoundingClientRect().toJSON(), exponent.getBoundingClientRect().toJSON()];"""


class CaptionFitTest(PageDriving):
    def assert_inside(self, *windows):
        self.assertEqual([], self.driver.execute_script(INK_OUTSIDE, list(windows),
                                                        TOLERANCE_PX))

    def open_help(self):
        self.click("helpyo")
        harness.wait_for(self.driver, "return document.getElementById('Form2').open")

    def close_help(self):
        self.click("Command1", "Form2")
        harness.wait_for(self.driver, "return !document.getElementById('Form2').open")

    def test_every_caption_inside_its_box_at_both_viewports_and_through_a_game(self):
        for width, height in VIEWPORTS:
            with self.subTest(viewport=(width, height), shown="idle and help"):
                harness.set_viewport(self.driver, width, height)
                self.assert_inside("Form1")
                self.open_help()
                self.assert_inside("Form1", "Form2")
                self.close_help()
        self.click("Command1")
        # The countdown's widest figure stands for the first period of each question.
        self.assertEqual("10", self.caption("Form1", "tokuten"))
        for width, height in VIEWPORTS:
            with self.subTest(viewport=(width, height), shown="the countdown at 10"):
                harness.set_viewport(self.driver, width, height)
                self.assert_inside("Form1")
        # Rows of both kinds: two answered, three timed out (each with its right answer).
        for _ in range(2):
            self.answer_rightly()
        self.advance(3 * TIME_OUT_MS)
        harness.wait_for(self.driver, "return document.getElementById('Form3').open")
        # The widest name the box takes: five full-width W.
        self.control("Form3", "Text1").send_keys("ＷＷＷＷＷ", Keys.ENTER)
        harness.wait_for(self.driver, "return !document.getElementById('Form3').open")
        self.click("tokutenyo")
        harness.wait_for(self.driver, "return document.getElementById('Form3').open")
        self.wait_for_caption("Form3", "namae_0", lambda text: text == "ＷＷＷＷＷ")
        for width, height in VIEWPORTS:
            with self.subTest(viewport=(width, height), shown="a finished game and its list"):
                harness.set_viewport(self.driver, width, height)
                self.assert_inside("Form1", "Form3")

    def test_the_countdown_is_bold_by_a_stroke_and_keeps_its_figures_whole(self):
        self.click("Command1")
        look = self.driver.execute_script(
            "const s = getComputedStyle(arguments[0].querySelector('.shown'));"
            "return [s.fontWeight, parseFloat(s.webkitTextStrokeWidth) / parseFloat(s.fontSize)]",
            self.control("Form1", "tokuten"))
        self.assertEqual("400", look[0])
        self.assertAlmostEqual(1 / 24, look[1], delta=0.002)
        for points in (10, 9, 8):
            with self.subTest(countdown=points):
                self.assert_inside("Form1")
            self.advance(PERIOD_MS)

    def test_a_chosen_answer_underlines_its_caption_as_drawn(self):
        # The underline is drawn by whatever holds the caption's text: a fitted button draws
        # its caption in a part of its own, which draws none of the button's decoration.
        self.click("Command1")
        first = "kotae_0"
        drawn_decoration = (
            "const el = arguments[0], text = [...el.querySelectorAll('*'), el].find((part) =>"
            "  [...part.childNodes].some((n) => n.nodeType === Node.TEXT_NODE && n.data.trim()));"
            "return getComputedStyle(text).textDecorationLine;")
        self.click(first)
        self.assertIn("underline", self.driver.execute_script(
            drawn_decoration, self.control("Form1", first)))
        self.click(first)
        self.assertNotIn("underline", self.driver.execute_script(
            drawn_decoration, self.control("Form1", first)))

    def test_help_paragraphs_break_as_on_the_desktop_with_the_exponent_on_its_x(self):
        harness.set_viewport(self.driver, 1920, 1080)
        self.open_help()
        for name, starts in DESKTOP_LINE_STARTS.items():
            with self.subTest(paragraph=name):
                lines = self.driver.execute_script(LINES, self.control("Form2", name))
                self.assertEqual(starts, [line[:3] for line in lines], lines)
        x, exponent = self.driver.execute_script(
            X_AND_EXPONENT, self.control("Form2", "Label3"), 22, self.control("Form2", "Label7"))
        self.assertEqual("ｘ", self.caption("Form2", "Label3")[22])
        self.assertAlmostEqual(x["right"], exponent["left"], delta=1.5)
        # Raised: the exponent's middle well above its x's, so x² does not read as x₂.
        middle = (exponent["top"] + exponent["bottom"]) / 2
        self.assertLess(middle + x["height"] / 10, (x["top"] + x["bottom"]) / 2)
