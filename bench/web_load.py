#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Qelvo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The page's first load and its response to a click, in headless Chromium (Debian's).

    bench/web_load.py [rounds]       (default 9)

Measures the site that scripts/web.sh build made (build/web/site), served from 127.0.0.1:
  - bytes of the first visit: every response body the server sends, uncompressed, from the
    navigation until the service worker holds the site (so its whole precache is counted too),
    and what the page itself fetched to start (Resource Timing);
  - navigation -> interactive (the page marks itself ready: windows built, core started) and
    -> first paint of the whole window (the second animation frame after that), against a bare
    page with one label in the same web font (bench/web_bare.html), in interleaved rounds, each
    in a fresh browser profile; the ratios are taken per round, their median shown;
  - click -> repaint: a click on an answer or the start button until the second animation
    frame after it, and the part of it spent in the click's own handler;
  - the first tap: a real click (through the browser's input) on the start button of a page
    just loaded, from its pointerdown to the first animation frame after its click, which is
    the frame that shows the game started;
  - memory after 1 and after 100 games played to their time-outs on the tests' clock, the
    ranking window closed after each: the JS heap in use after a forced garbage collection
    (CDP Runtime.getHeapUsage), the WebAssembly module's memory, and the page's DOM nodes and
    event listeners (CDP Memory.getDOMCounters).
"""
import functools
import pathlib
import shutil
import statistics
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parent.parent
sys.path.insert(0, str(ROOT / "tests" / "web"))
import harness  # noqa: E402

# Set in the page before its own scripts run: when it marks itself ready, and two frames on.
TIMING_HOOK = """
    window.benchTimes = {};
    new MutationObserver((_, observer) => {
      if (!document.documentElement?.dataset.ready) return;
      observer.disconnect();
      benchTimes.ready = performance.now();
      requestAnimationFrame(() => requestAnimationFrame(() => {
        benchTimes.painted = performance.now();
      }));
    }).observe(document, {subtree: true, attributeFilter: ["data-ready"]});"""

CLICK = """
    const [name, done] = arguments;
    const button = document.querySelector(`#Form1 [data-name="${name}"]`);
    const start = performance.now();
    button.click();
    const handled = performance.now();
    requestAnimationFrame(() => requestAnimationFrame(() =>
      done([handled - start, performance.now() - start])));"""


class CountingHandler(harness.QuietHandler):
    served = 0

    def copyfile(self, source, destination):
        start = source.tell()
        super().copyfile(source, destination)
        CountingHandler.served += source.tell() - start


def make_site(work):
    harness.settings.update(browser="chromium", built_site=ROOT / "build" / "web" / "site")
    site = harness.make_site(work)
    if not harness.has_core(site):
        sys.exit("no WebAssembly build: run scripts/web.sh build first")
    for suffix in ("html", "css", "js"):
        shutil.copy(ROOT / "bench" / f"web_bare.{suffix}", site / f"bare.{suffix}")
    return site


def serve(site):
    server = harness.SiteServer(site)
    server.start()
    # The same server, counting what it sends.
    server.httpd.RequestHandlerClass = functools.partial(CountingHandler, directory=str(site))
    return server


def open_browser(work):
    driver = harness.start_browser(work, 1366, 768)
    driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": TIMING_HOOK})
    return driver


def load(work, server, path):
    """navigation -> ready and -> painted in ms, in a browser of its own."""
    driver = open_browser(work)
    try:
        driver.get(server.url(path))
        harness.wait_for(driver, "return window.benchTimes && benchTimes.painted")
        times = driver.execute_script("return benchTimes")
        return times["ready"], times["painted"]
    finally:
        driver.quit()


def first_visit_bytes(work, server):
    driver = open_browser(work)
    try:
        CountingHandler.served = 0
        driver.get(server.url())
        harness.wait_for(driver, "return navigator.serviceWorker.ready.then(() => true)")
        harness.wait_for(driver, "return navigator.serviceWorker.controller !== null")
        page = driver.execute_script("""
            const entries = [...performance.getEntriesByType('navigation'),
                             ...performance.getEntriesByType('resource')];
            return entries.map((e) => [e.name.split('/').pop() || 'index.html',
                                       e.decodedBodySize]);""")
        return CountingHandler.served, page
    finally:
        driver.quit()


def click_times(work, server, clicks=40):
    driver = open_browser(work)
    try:
        driver.get(server.url(harness.TEST_PAGE))
        harness.wait_for(driver, "return window.benchTimes && benchTimes.painted")
        starts, answers = [], []
        for _ in range(clicks):
            starts.append(driver.execute_async_script(CLICK, "Command1"))
            # The first answer button: a first choice, underlined.
            answers.append(driver.execute_async_script(CLICK, "kotae_0"))
            driver.execute_async_script(CLICK, "kotae_0")  # taken back
        return starts, answers
    finally:
        driver.quit()


# Before the tap: the pointerdown's time stamp, then the first frame after the click.
WATCH_FIRST_TAP = """
    window.firstTap = {};
    addEventListener('pointerdown', (e) => { firstTap.down = e.timeStamp; },
                     {capture: true, once: true});
    addEventListener('click', () => requestAnimationFrame(() => {
      firstTap.frame = performance.now();
    }), {once: true});"""


def first_tap(work, server):
    """pointerdown -> the frame after the click, in ms, for the first tap of a fresh page."""
    driver = open_browser(work)
    try:
        driver.get(server.url())
        harness.wait_for(driver, "return window.benchTimes && benchTimes.painted")
        driver.execute_script(WATCH_FIRST_TAP)
        driver.find_element("css selector", '#Form1 [data-name="Command1"]').click()
        harness.wait_for(driver, "return window.firstTap.frame")
        return driver.execute_script("return firstTap.frame - firstTap.down")
    finally:
        driver.quit()


# One game left to time out on the test clock; resolves when its ranking window has closed.
PLAY_GAMES = """
    const [games, done] = arguments;
    const until = (test) => new Promise((resolve) => {
      const poll = () => test() ? resolve() : setTimeout(poll, 1);
      poll();
    });
    const form3 = () => document.getElementById('Form3');
    (async () => {
      for (let i = 0; i < games; ++i) {
        document.querySelector('#Form1 [data-name="Command1"]').click();
        qelvoTest.advance(5 * 22000);
        await until(() => form3()?.open);
        form3().querySelector('[data-name="Command1"]').click();
        await until(() => !form3().open);
      }
      done(true);
    })();"""

HEAP_GAMES = (1, 100)


def memory_after_games(work, server):
    """(games, JS heap bytes in use, module memory bytes, DOM nodes, listeners) per count."""
    driver = open_browser(work)
    try:
        driver.set_script_timeout(600)
        driver.get(server.url(harness.TEST_PAGE))
        harness.wait_for(driver, "return window.benchTimes && benchTimes.painted")
        rows, played = [], 0
        for games in HEAP_GAMES:
            driver.execute_async_script(PLAY_GAMES, games - played)
            played = games
            driver.execute_cdp_cmd("HeapProfiler.collectGarbage", {})
            heap = driver.execute_cdp_cmd("Runtime.getHeapUsage", {})
            dom = driver.execute_cdp_cmd("Memory.getDOMCounters", {})
            module = driver.execute_script("return qelvoTest.memoryBytes()")
            rows.append((games, heap["usedSize"], module, dom["nodes"],
                         dom["jsEventListeners"]))
        return rows
    finally:
        driver.quit()


def median_pair(pairs):
    return statistics.median(p[0] for p in pairs), statistics.median(p[1] for p in pairs)


def main():
    rounds = int(sys.argv[1]) if len(sys.argv) > 1 else 9
    with tempfile.TemporaryDirectory(prefix="qelvo-bench-") as work:
        site = make_site(work)
        server = serve(site)
        try:
            served, page = first_visit_bytes(work, server)
            fetched = sum(size for _, size in page)
            print(f"first visit: {served} bytes served ({served / 1024:.0f} KiB), "
                  f"of which the page fetched {fetched} bytes to start:")
            for name, size in sorted(page, key=lambda entry: -entry[1]):
                print(f"  {size:>8}  {name}")
            games, bares, ratios = [], [], []
            for i in range(rounds):
                order = [("game", ""), ("bare", "bare.html")]
                if i % 2:
                    order.reverse()
                got = {name: load(work, server, path) for name, path in order}
                games.append(got["game"])
                bares.append(got["bare"])
                ratios.append((got["game"][0] / got["bare"][0],
                               got["game"][1] / got["bare"][1]))
            for label, values in (("game", games), ("bare", bares)):
                ready, painted = median_pair(values)
                print(f"{label}: interactive {ready:.0f} ms, whole window painted {painted:.0f} ms")
            ready, painted = median_pair(ratios)
            print(f"game / bare (median of {rounds} rounds): interactive {ready:.2f}, "
                  f"painted {painted:.2f}")
            starts, answers = click_times(work, server)
            for label, values in (("start button", starts), ("answer button", answers)):
                handler, repaint = median_pair(values)
                print(f"click -> repaint, {label}: {repaint:.1f} ms "
                      f"(handler {handler:.2f} ms), median of {len(values)}")
            taps = [first_tap(work, server) for _ in range(rounds)]
            print(f"first tap -> next frame: median {statistics.median(taps):.1f} ms, worst "
                  f"{max(taps):.1f} ms, of {rounds} fresh pages")
            for games, heap, module, nodes, listeners in memory_after_games(work, server):
                print(f"after {games:>3} games: JS heap {heap / 1024:.0f} KiB, module memory "
                      f"{module / 1024:.0f} KiB, {nodes} DOM nodes, {listeners} listeners")
        finally:
            server.stop()


if __name__ == "__main__":
    main()
