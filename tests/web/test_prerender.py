# SPDX-FileCopyrightText: 2026 Qelvo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The main window the build writes into the page: drawn before the core has loaded, at the
page's scale to its viewport, with its captions fitted, and taken over by the page without a
box or a pixel moving."""
import struct
import unittest
import zlib

import harness
from site_case import SiteCase

# Every drawn element of the main window and the window itself, by a name of its own: its box
# in CSS pixels of the viewport.
BOXES = """
const root = document.getElementById('Form1');
const boxes = {window: root.getBoundingClientRect().toJSON()};
root.querySelectorAll('[data-name], .titlebar, .menubar, .client').forEach((el, i) => {
  const r = el.getBoundingClientRect();
  if (r.width || r.height) boxes[el.dataset.name ?? `${el.className} ${i}`] = r.toJSON();
});
return boxes;"""
# Two frames on, so whatever the last change was is on screen.
TWO_FRAMES = "requestAnimationFrame(() => requestAnimationFrame(() => resolve(true)));"
BOX_TOLERANCE_PX = 0.5
VIEWPORTS = ((SiteCase.width, SiteCase.height), (1024, 768), (1920, 1080))


def png_pixels(data):
    """The rows of an 8-bit RGB or RGBA PNG as bytes, one bytes object a row."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n"
    at, chunks, header = 8, [], None
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            chunks.append(body)
        at += 12 + length
    width, height, depth, colour, _, _, interlace = header
    assert depth == 8 and colour in (2, 6) and interlace == 0, header
    step = 3 if colour == 2 else 4
    raw = zlib.decompress(b"".join(chunks))
    stride = width * step
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for x in range(stride):
            left = line[x - step] if x >= step else 0
            up = previous[x]
            corner = previous[x - step] if x >= step else 0
            if kind == 1:
                line[x] = (line[x] + left) & 0xFF
            elif kind == 2:
                line[x] = (line[x] + up) & 0xFF
            elif kind == 3:
                line[x] = (line[x] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                nearest = left if pa <= pb and pa <= pc else up if pb <= pc else corner
                line[x] = (line[x] + nearest) & 0xFF
        rows.append(bytes(line))
        previous = line
    return rows


class PrerenderedWindow(SiteCase):
    def setUp(self):
        if not harness.has_core(self.site):
            raise unittest.SkipTest("no WebAssembly build in the site (scripts/web.sh build)")
        super().setUp()

    def open_before_the_core(self, page):
        """A test page without the page's entry: the window as it is until the core is ready."""
        if not hasattr(self, "watching_policy"):
            self.watching_policy = True
            self.addCleanup(self.assert_no_policy_violation)
        self.driver.get(self.server.url(page))
        self.js("await document.fonts.load('1em \"Qelvo Gothic\"'); return true;")

    def settled(self):
        self.js(f"return new Promise((resolve) => {{ {TWO_FRAMES} }});")
        return self.driver.execute_script(BOXES), png_pixels(self.driver.get_screenshot_as_png())

    def take_over(self):
        """The page's own start, as the entry the page left out would have made it."""
        self.driver.execute_script("""
            const entry = document.createElement('script');
            entry.type = 'module';
            entry.src = 'test/test_entry.js';
            document.head.append(entry);""")
        harness.wait_for(self.driver, "return document.documentElement.dataset.ready")
        return self.settled()

    def assert_same_boxes(self, before, after):
        self.assertEqual(sorted(before), sorted(after))
        for name, box in before.items():
            for side in ("left", "top", "right", "bottom"):
                self.assertAlmostEqual(box[side], after[name][side], delta=BOX_TOLERANCE_PX,
                                       msg=f"{name} {side}")

    def assert_same_pixels(self, before, after):
        self.assertEqual(len(before), len(after))
        differing = [y for y, (a, b) in enumerate(zip(before, after)) if a != b]
        self.assertEqual([], differing[:10], f"{len(differing)} rows differ")

    def test_taken_over_without_a_box_or_a_pixel_moving(self):
        first = self.driver
        for width, height in VIEWPORTS:
            with self.subTest(viewport=(width, height)):
                if (width, height) != (self.width, self.height):
                    # A browser of its own: each a first visit.
                    self.driver = harness.start_browser(self.work.name, width, height)
                try:
                    self.check_take_over()
                finally:
                    if self.driver is not first:
                        self.assert_no_policy_violation()
                        self.driver.quit()
                        self.driver = first

    def check_take_over(self):
        self.open_before_the_core(harness.NO_ENTRY_PAGE)
        # Before the core: drawn, its captions fitted, and nothing over it.
        harness.wait_for(self.driver, "return !document.querySelector('[data-unfitted]')")
        self.assertFalse(self.driver.find_element("id", "loading").is_displayed())
        self.assertTrue(self.driver.execute_script(
            "return document.querySelector('#Form1 [data-name=Command1]').textContent"))
        boxes, pixels = self.settled()
        after_boxes, after_pixels = self.take_over()
        self.assert_same_boxes(boxes, after_boxes)
        self.assert_same_pixels(pixels, after_pixels)

    def test_drawn_in_its_place_and_scale_without_any_script(self):
        # With no script at all the window stands where and as large as the page puts it; its
        # captions wait, hidden, for their fitting.
        self.open_before_the_core(harness.NO_SCRIPT_PAGE)
        visibility = """
            return [...document.querySelectorAll('#Form1 .client .shown')]
              .filter((el) => el.textContent).map((el) => getComputedStyle(el).visibility);"""
        self.assertEqual(["hidden"], sorted(set(self.driver.execute_script(visibility))))
        before = self.driver.execute_script(BOXES)
        after, _ = self.take_over()
        self.assertEqual(["visible"], sorted(set(self.driver.execute_script(visibility))))
        # A label sized to its text and an exponent are placed by the fitting.
        fitted = self.driver.execute_script("""
            return [...document.querySelectorAll('#Form1 .fittedLabel, #Form1 .raised')]
              .map((el) => el.dataset.name);""")
        for name in fitted:
            before.pop(name, None)
            after.pop(name, None)
        self.assertGreater(len(before), 20)
        self.assert_same_boxes(before, after)
