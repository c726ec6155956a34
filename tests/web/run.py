#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Qelvo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Runs the page's tests in one browser.

    tests/web/run.py chromium|webkit [--site BUILT_SITE] [--server QELVO_SERVER] [unittest names...]

BUILT_SITE is the folder scripts/web.sh builds (default build/web/site): its qelvo.js and
qelvo.wasm join a fresh copy of the page; without them the tests of the game itself skip.
Exits 77 (CTest's skip) when the browser or its driver is not installed."""
import argparse
import pathlib
import sys
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import harness  # noqa: E402

SKIP = 77


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("browser", choices=sorted(harness.BROWSERS))
    parser.add_argument("--site", type=pathlib.Path,
                        default=harness.SOURCE / "build" / "web" / "site")
    parser.add_argument("--server", type=pathlib.Path,
                        help="the qelvo-server the class tests start")
    parser.add_argument("tests", nargs="*")
    args = parser.parse_args()
    missing = harness.missing_programs(args.browser)
    if missing:
        print(f"skipped: {', '.join(missing)} not installed (scripts/install-deps.sh)")
        return SKIP
    harness.settings.update(browser=args.browser, built_site=args.site, server=args.server)
    here = pathlib.Path(__file__).resolve().parent
    loader = unittest.TestLoader()
    suite = (loader.loadTestsFromNames(args.tests) if args.tests else
             loader.discover(str(here), pattern="test_*.py", top_level_dir=str(here)))
    try:
        result = unittest.TextTestRunner(verbosity=2).run(suite)
    finally:
        harness.stop_display()
    return 0 if result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
