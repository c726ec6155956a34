# SPDX-FileCopyrightText: 2026 Qelvo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The core's WebAssembly as the page fetches it itself: compiled whatever type the host gives
it, and a core that is missing or is not WebAssembly told in a message, not left loading; the
core loaded even where the page's face is not."""
import functools

import harness
from site_case import SiteCase

CORE_MISSING = "ゲームを読み込めませんでした。ページを再読み込みしてください。"
# What the page came to: ready, or the text of the message it shows.
OUTCOME = """
    if (document.documentElement.dataset.ready) return 'ready';
    return document.querySelector('dialog.message[open] .message-text')?.textContent;"""


class UntypedCoreHandler(harness.QuietHandler):
    """A host that knows no type for .wasm."""
    extensions_map = {**harness.QuietHandler.extensions_map, ".wasm": "application/octet-stream"}


class CoreFileTest(SiteCase):
    def setUp(self):
        self.use_own_site()  # each test spoils the core its own way
        super().setUp()

    def outcome(self):
        """What a first visit comes to, in a browser of its own: a worker that an earlier case
        installed would serve the core it cached."""
        driver = harness.start_browser(self.work.name, self.width, self.height)
        try:
            driver.get(self.server.url(harness.TEST_PAGE))
            return harness.wait_for(driver, OUTCOME, 30)
        finally:
            driver.quit()

    def test_core_loads_or_is_told_missing(self):
        core = self.site / "qelvo.wasm"
        built = core.read_bytes()
        cases = (
            ("served as built", built, harness.QuietHandler, "ready"),
            ("served without its type", built, UntypedCoreHandler, "ready"),
            ("the host's page in its place", (self.site / "index.html").read_bytes(),
             harness.QuietHandler, CORE_MISSING),
            ("missing", None, harness.QuietHandler, CORE_MISSING),
        )
        for name, body, handler, expected in cases:
            with self.subTest(core=name):
                if body is None:
                    core.unlink(missing_ok=True)
                else:
                    core.write_bytes(body)
                self.server.httpd.RequestHandlerClass = functools.partial(
                    handler, directory=str(self.site))
                self.assertEqual(expected, self.outcome())

    def test_core_loads_when_the_face_does_not(self):
        # The page waits for the face before it takes the window over, and the window's first
        # fitting waits for it too: a face that fails to load must keep neither waiting.
        (self.site / "fonts" / "qelvo-gothic.woff2").unlink()
        self.assertEqual("ready", self.outcome())
