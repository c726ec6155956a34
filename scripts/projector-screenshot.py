#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Qelvo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Takes the pictures of a class's projector view in headless Chromium, against the class server
the desktop build made serving the site the web build made: the teacher's view at 1280×800 (a
school projector) and the room's at 1920×1080.

    scripts/projector-screenshot.py [FOLDER]     default: docs/screenshots

Run after `cmake --build --preset ci` and `cmake --build --preset web`."""
import pathlib
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parent.parent
sys.path.insert(0, str(ROOT / "tests" / "web"))
import harness  # noqa: E402
from class_server import ClassServer  # noqa: E402

SITE = ROOT / "build" / "web" / "site"
SERVER = ROOT / "build" / "ci" / "src" / "server" / "qelvo-server"
RESULTS = [(0, 46, "たかはし"), (0, 41, "Sato"), (0, 38, "鈴木はな"), (0, 30, "やまだ"),
           (1, 50, "いとう"), (1, 27, "KENTA"), (1, 19, "")]
SHOTS = [("projector-1280x800.png", 1280, 800, True),
         ("projector-1920x1080.png", 1920, 1080, False)]


def main():
    folder = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ROOT / "docs" / "screenshots")
    harness.settings.update(server=SERVER)
    server = ClassServer(SITE).start()
    try:
        created = server.create_class("3年2組")
        code = created["code"]
        for index, (format, score, name) in enumerate(RESULTS):
            server.request("POST", f"/api/classes/{code}/results",
                           {"id": f"screenshot-{index}", "format": format, "score": score,
                            "name": name})
        with tempfile.TemporaryDirectory() as work:
            for name, width, height, teacher in SHOTS:
                shoot(server, created, folder / name, work, width, height, teacher)
    finally:
        server.close()


def shoot(server, created, path, work, width, height, teacher):
    driver = harness.start_chromium(work, width, height)
    try:
        fragment = f"#teacher={created['teacherKey']}" if teacher else ""
        driver.get(server.url(f"/?class={created['code']}&view=projector{fragment}"))
        harness.set_viewport(driver, width, height)
        harness.wait_for(driver, "return document.querySelector('.qr')?.naturalWidth > 0"
                         " && document.querySelector('.class-name')?.textContent !== ''")
        driver.save_screenshot(str(path))
        print(path)
    finally:
        driver.quit()


if __name__ == "__main__":
    main()
