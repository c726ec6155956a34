#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Qelvo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Takes the README's picture of the page in headless Chromium, mid-game as the desktop's
main.png: the first answer right, the second question counted down to 7 with one value chosen.

    scripts/web-screenshot.py [PNG]     default: docs/screenshots/web.png

Run after scripts/web.sh build; it serves build/web/site on 127.0.0.1 while it works."""
import pathlib
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parent.parent
sys.path.insert(0, str(ROOT / "tests" / "web"))
import harness  # noqa: E402
from test_game import CAPTION, factor_pair  # noqa: E402

WIDTH, HEIGHT = 1024, 768


def answer_buttons(driver, value):
    """Names of the shown answer buttons carrying `value`."""
    return driver.execute_script("""
        return [...document.querySelectorAll('#Form1 [data-name^="kotae_"]')]
          .filter((b) => !b.hidden && +b.textContent === arguments[0])
          .map((b) => b.dataset.name);""", value)


def play_into_second_question(driver):
    def click(name):
        driver.find_element("css selector", f'#Form1 [data-name="{name}"]').click()

    def problem():
        """The problem as drawn, without its copy for screen readers."""
        return driver.execute_script(
            CAPTION, driver.find_element("css selector", '#Form1 [data-name="mondai"]'))

    click("Command1")
    driver.execute_script("qelvoTest.advance(2000)")
    a, b = factor_pair(problem())
    first = answer_buttons(driver, a)[0]
    click(first)
    click(next(n for n in answer_buttons(driver, b) if n != first))
    driver.execute_script("qelvoTest.advance(6000)")
    a, _ = factor_pair(problem())
    click(answer_buttons(driver, a)[-1])


def main():
    target = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else
                          ROOT / "docs" / "screenshots" / "web.png").resolve()
    harness.settings.update(browser="chromium", built_site=ROOT / "build" / "web" / "site")
    with tempfile.TemporaryDirectory(prefix="qelvo-shot-") as work:
        site = harness.make_site(work)
        if not harness.has_core(site):
            sys.exit("no WebAssembly build: run scripts/web.sh build first")
        server = harness.SiteServer(site).start()
        driver = harness.start_browser(work, WIDTH, HEIGHT)
        try:
            driver.get(server.url(harness.TEST_PAGE))
            harness.wait_for(driver, "return document.documentElement.dataset.ready")
            harness.set_viewport(driver, WIDTH, HEIGHT)
            play_into_second_question(driver)
            target.parent.mkdir(parents=True, exist_ok=True)
            driver.save_screenshot(str(target))
        finally:
            driver.quit()
            server.stop()
    print(target)


if __name__ == "__main__":
    main()
