# SPDX-FileCopyrightText: 2026 Qelvo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The page's Content-Security-Policy: written into the page, sent by the server, enforced, and
watched. Every test that opens a test page fails on a violation (site_case.py); here the watch
itself is shown to catch one, so that a silent watch cannot pass those tests."""
import harness
from site_case import SiteCase

META = ("return document.querySelector('meta[http-equiv=\"Content-Security-Policy\"]')"
        "?.content ?? null")
# What the policy forbids: an inline style attribute, an inline handler, an inline script.
BREAK_THE_POLICY = """
    document.body.setAttribute('style', 'color: red');
    const button = document.createElement('button');
    button.setAttribute('onclick', 'window.inlineRan = true');
    document.body.append(button);
    button.click();
    button.remove();
    const script = document.createElement('script');
    script.textContent = 'window.inlineRan = true';
    document.head.append(script);
    await new Promise((resolve) => setTimeout(resolve, 200));
    return [window.inlineRan === true, document.body.style.color,
            cspViolations().map((v) => v.split(' ')[0])];"""


class PolicyTest(SiteCase):
    def test_page_and_server_carry_the_policy_and_the_meta_leaves_out_frame_ancestors(self):
        self.open(harness.TEST_PAGE)
        directives = harness.POLICY.split("; ")
        self.assertIn("frame-ancestors 'none'", directives)
        self.assertIn("script-src 'self' 'wasm-unsafe-eval'", directives)
        header = self.js("return (await fetch('./')).headers.get('Content-Security-Policy');")
        self.assertEqual(harness.POLICY, header)
        meta = [d for d in directives if not d.startswith("frame-ancestors")]
        self.assertEqual("; ".join(meta), self.driver.execute_script(META))
        # Before anything the policy governs, or a browser applies it to what comes after only.
        self.assertTrue(self.driver.execute_script(
            "const meta = document.querySelector('meta[http-equiv]');"
            "return !meta.previousElementSibling || meta.previousElementSibling.matches("
            "'meta[charset]');"))

    def test_what_the_policy_forbids_is_blocked_and_each_block_is_caught(self):
        self.open(harness.TEST_PAGE)
        inline_ran, color, violated = self.js(BREAK_THE_POLICY)
        self.assertEqual((False, ""), (inline_ran, color))
        self.assertEqual({"style-src-attr", "script-src-attr", "script-src-elem"}, set(violated))
        # Caught as it should be: the test's own end check would fail on these.
        self.driver.execute_script("sessionStorage.clear()")
