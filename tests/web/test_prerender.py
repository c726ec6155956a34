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
        self.watching_policy = True
        self.addCleanup(self.assert_no_policy_violation)
        self.addCleanup(harness.held.release)

    def open_held(self, *names):
        """The test page with the files `names` held back: the page as it is until they
        arrive."""
        harness.held.hold(*names)
        self.driver.execute_script("location.href = arguments[0]",
                                   self.server.url(harness.TEST_PAGE))
        harness.wait_for(self.driver, "return document.readyState !== 'loading' &&"
                                      " document.getElementById('Form1')")

    def settled(self):
        self.js(f"return new Promise((resolve) => {{ {TWO_FRAMES} }});")
        return self.driver.execute_script(BOXES), png_pixels(self.driver.get_screenshot_as_png())

    def take_over(self):
        harness.held.release()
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
                    # A browser of its own: a second visit finds the core in the worker's cache.
                    self.driver = harness.start_browser(self.work.name, width, height)
                try:
                    self.check_take_over()
                finally:
                    if self.driver is not first:
                        self.driver.quit()
                        self.driver = first

    def check_take_over(self):
        self.open_held("qelvo.wasm")
        # Before the core: drawn, fitted, and with nothing over it.
        harness.wait_for(self.driver, "return !document.querySelector('[data-unfitted]')")
        self.assertFalse(self.driver.execute_script(
            "return document.documentElement.dataset.ready"))
        self.assertTrue(self.driver.execute_script(
            "return document.fonts.check('1em \"Qelvo Gothic\"')"))
        self.assertFalse(self.driver.find_element("id", "loading").is_displayed())
        boxes, pixels = self.settled()
        after_boxes, after_pixels = self.take_over()
        self.assert_same_boxes(boxes, after_boxes)
        self.assert_same_pixels(pixels, after_pixels)
        self.assert_no_policy_violation()
