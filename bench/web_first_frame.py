#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Qelvo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""What WebKit's first frame of a page of text costs, on small pages that stand for the main
window, with Skia painting on the GL of the machine and on the CPU.

    bench/web_first_frame.py [rounds]        (default 5; needs the web build's face)

Each page is loaded in a MiniBrowser of its own under Xvfb; its animation frames are noted from
an inline script at the top, and the page counts as settled at the first frame after the last
gap longer than two frames. The pages:
  - one label in the game's face, no other family (as the bare page);
  - the window's texts in 13 sizes and three weights and styles in the game's face: the face
    alone, with the page's family list (style.css: six families before IPAPGothic, none of them
    installed on a Debian machine with the game's packages) and with IPAPGothic moved up after
    the two Hiragino families: while the face loads, WebKit looks up every family before the
    first installed one at each size and weight;
  - the same texts in IPAPGothic alone (no web face), and inside a box drawn as the window is
    (scaled by 1.4 from a fixed place, with a shadow and a stroked large text);
  - without text in the web face: the engine's own buttons, a frame's box with an inset shadow
    (as style.css draws a frame), and both inside the window's box.
"GL" is WebKitGTK as it starts here (Skia on Mesa's software GL without a graphics card; every
new kind of drawing compiles its shaders on first use); "CPU" is the same with
WEBKIT_SKIA_ENABLE_CPU_RENDERING=1.
"""
import http.server
import os
import pathlib
import statistics
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parent.parent
sys.path.insert(0, str(ROOT / "tests" / "web"))
import harness  # noqa: E402

FACE = ROOT / "build" / "web" / "site" / "fonts" / "qelvo-gothic.woff2"
CPU_RENDERING = "WEBKIT_SKIA_ENABLE_CPU_RENDERING"
# The page's list after its face (style.css), and the same with IPAPGothic moved up.
MISSING_FIRST = ('"Hiragino Sans", "Hiragino Kaku Gothic ProN", "Noto Sans CJK JP", '
                 '"Noto Sans JP", "Yu Gothic", "Meiryo", "IPAPGothic", sans-serif')
IPA_AFTER_HIRAGINO = ('"Hiragino Sans", "Hiragino Kaku Gothic ProN", "IPAPGothic", '
                      '"Noto Sans CJK JP", "Noto Sans JP", "Yu Gothic", "Meiryo", sans-serif')
# The main window's sizes in points and a few of its texts.
SIZES = (9, 9.75, 10.5, 12, 13.5, 14.25, 15.75, 18, 20.25, 21.75, 24, 27.75, 48)
TEXTS = ("問題の表示欄！", "ａ，ｂの値は？", "スタート", "得点", "出題：(x+a)(x+b)", "番  号")
STYLES = ("font-weight:normal", "font-weight:bold", "font-style:italic")
SETTLE_GAP_MS = 33

HOOK = """<script>window.frames_ = [];
(function tick() { requestAnimationFrame(() => { const t = performance.now(); frames_.push(t);
  if (t < 700) tick(); else window.framesDone = true; }); })();</script>"""
FACE_RULE = ('@font-face { font-family: "Qelvo Gothic"; src: url("face.woff2") format("woff2");'
             ' font-display: block; }')
WINDOW_LOOK = (".window { position: fixed; left: 40px; top: 20px; width: 600px; height: 500px;"
               " transform: scale(1.4); transform-origin: 0 0; background: #008000;"
               " box-shadow: 0 4px 16px rgb(0 0 0 / 40%); }"
               " .big { font-size: 120pt; -webkit-text-stroke: 0.04em currentColor;"
               " color: #00ff00; }")
PRELOAD = '<link rel="preload" href="face.woff2" as="font" type="font/woff2" crossorigin>'
BUTTONS = "".join(f"<button>{text}</button>" for text in TEXTS[:5])
FRAME = (".frame { position: relative; width: 300px; height: 100px; margin: 20px; }"
         " .frame::before { content: ''; position: absolute; inset: 0.6em 0 0 0;"
         " border: 1px solid #808080; box-shadow: inset 1px 1px 0 #fff; }")


def document(body, family, style="", web_face=False):
    head = HOOK + (PRELOAD + "<style>" + FACE_RULE if web_face else "<style>")
    return (f'<!DOCTYPE html><html lang="ja"><head><meta charset="utf-8">{head}'
            f" body {{ margin: 0; background: #404040; font-family: {family}; }} {style}"
            f"</style></head><body>{body}</body></html>")


def texts(window=False):
    """The window's texts, one a size; in the window's box with its largest text."""
    labels = "".join(f'<div style="font-size:{size}pt;{STYLES[i % len(STYLES)]}">'
                     f'{TEXTS[i % len(TEXTS)]}</div>' for i, size in enumerate(SIZES))
    return f'<div class="window">{labels}<div class="big">点</div></div>' if window else labels


PAGES = {
    # As the bare page (web_bare.css): the face alone.
    "one label in the face": document("<div>スタート</div>", '"Qelvo Gothic"', web_face=True),
    "texts in the face, no other family": document(texts(), '"Qelvo Gothic"', web_face=True),
    "texts in the face, 6 missing families first": document(
        texts(), '"Qelvo Gothic", ' + MISSING_FIRST, web_face=True),
    "texts in the face, 2 missing families first": document(
        texts(), '"Qelvo Gothic", ' + IPA_AFTER_HIRAGINO, web_face=True),
    "texts in IPAPGothic alone": document(texts(), '"IPAPGothic"'),
    "texts in IPAPGothic in a window's box": document(texts(True), '"IPAPGothic"', WINDOW_LOOK),
    "five buttons as the engine draws them": document(BUTTONS, '"IPAPGothic"'),
    "a frame's box with an inset shadow": document('<div class="frame"></div>', '"IPAPGothic"',
                                                   FRAME),
    "the buttons in the frame, in a window's box": document(
        f'<div class="window"><div class="frame"></div>{BUTTONS}</div>', '"IPAPGothic"',
        FRAME + WINDOW_LOOK),
}


class PlainHandler(harness.QuietHandler):
    """The tests' static server without the site's policy: the pages are inline."""

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        http.server.SimpleHTTPRequestHandler.end_headers(self)


def settled(frames):
    gaps = [(b - a, b) for a, b in zip(frames, frames[1:])]
    long = [at for gap, at in gaps if gap > SETTLE_GAP_MS]
    return long[-1] if long else frames[0]


def load(work, server, name):
    driver = harness.start_browser(work, 1366, 768)
    try:
        driver.get(server.url(name))
        harness.wait_for(driver, "return window.framesDone", 30)
        return settled(driver.execute_script("return frames_"))
    finally:
        driver.quit()


def main():
    rounds = int(sys.argv[1]) if len(sys.argv) > 1 else 5
    if harness.missing_programs("webkit"):
        sys.exit("needs MiniBrowser and WebKitWebDriver")
    if not FACE.exists():
        sys.exit(f"no {FACE}: build the web preset first")
    harness.settings["browser"] = "webkit"
    with tempfile.TemporaryDirectory(prefix="qelvo-frame-") as work:
        folder = pathlib.Path(work) / "pages"
        folder.mkdir()
        (folder / "face.woff2").write_bytes(FACE.read_bytes())
        names = {}
        for i, (title, html) in enumerate(PAGES.items()):
            names[title] = f"page{i}.html"
            (folder / names[title]).write_text(html, encoding="utf-8")
        server = harness.SiteServer(folder, PlainHandler).start()
        times = {}
        try:
            for rendering in ("GL", "CPU"):
                if rendering == "CPU":
                    os.environ[CPU_RENDERING] = "1"
                for i in range(rounds):
                    order = list(PAGES) if i % 2 == 0 else list(reversed(PAGES))
                    for title in order:
                        times.setdefault((rendering, title), []).append(
                            load(work, server, names[title]))
        finally:
            os.environ.pop(CPU_RENDERING, None)
            server.stop()
            harness.stop_display()
    print(f"{rounds} rounds: ms from the navigation to the first frame after the last gap "
          f"longer than {SETTLE_GAP_MS} ms (median; fastest and slowest)")
    for title in PAGES:
        cells = []
        for rendering in ("GL", "CPU"):
            t = times[rendering, title]
            cells.append(f"{rendering} {statistics.median(t):.0f} ({min(t):.0f}–{max(t):.0f})")
        print(f"  {title:46} " + "   ".join(cells))


if __name__ == "__main__":
    main()
