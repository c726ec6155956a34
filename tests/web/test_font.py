# SPDX-FileCopyrightText: 2026 Qelvo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The page's own Japanese face: it covers the program's texts and the browser draws with it."""
from fontTools.ttLib import TTFont

from site_case import SiteCase


class FontTest(SiteCase):
    def test_subset_covers_every_character_collected_from_the_texts(self):
        font = TTFont(self.site / "fonts" / "qelvo-gothic.woff2")
        covered = set(font.getBestCmap())
        wanted = (self.site / "fonts" / "characters.txt").read_text(encoding="utf-8").strip("\n")
        self.assertEqual("", "".join(c for c in wanted if ord(c) not in covered and c != " "))
        self.assertNotIn("IPA", font["name"].getDebugName(1))

    def test_subset_leaves_the_hinting_out(self):
        # Neither engine draws with it here, and it is about 21 KB of the page's first visit.
        font = TTFont(self.site / "fonts" / "qelvo-gothic.woff2")
        self.assertEqual([], [table for table in ("fpgm", "prep", "cvt ") if table in font])
        glyphs = font["glyf"]
        hinted = [name for name in font.getGlyphOrder()
                  if getattr(glyphs[name], "program", None) and glyphs[name].program.getBytecode()]
        self.assertEqual([], hinted[:5])

    def test_browser_loads_the_face_and_draws_with_it(self):
        self.open("test/storage.html")
        loaded = self.js("""
            await document.fonts.load('24px "Qelvo Gothic"', '成績一覧');
            return document.fonts.check('24px "Qelvo Gothic"', '成績一覧');""")
        self.assertTrue(loaded)
        # Two faces draw this text at two widths: the page's face against a monospace one.
        widths = self.js("""
            const canvas = document.createElement('canvas').getContext('2d');
            const width = (face) => { canvas.font = `24px ${face}`;
                                      return canvas.measureText('ミルカド(Qelvo) 12').width; };
            return [width('"Qelvo Gothic"'), width('monospace')];""")
        self.assertNotAlmostEqual(widths[0], widths[1], delta=0.5)
