#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Qelvo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The page's first visit in Chromium and WebKit against the bare page, on loopback and on a slow
line, and the bytes it costs.

    bench/web_first_visit.py [rounds] [seconds] [before]
        (default 5 rounds, at most 900 s; before: a built site folder to compare with)
    bench/web_first_visit.py 0                       (the bytes alone)

Measures the site that the web build made (build/web/site), served from 127.0.0.1 on free ports:
  - the window on screen (two animation frames after the main window the build wrote shows its
    fitted captions; the bare page's label when it is ready), core ready (the page marks itself
    ready, then two frames) and first click answered (a click on the start button at the
    first moment the page takes one, then the frame after it), from the navigation's start, of
    the game and of the bare page (bench/web_bare.html, one label in the same web font, which
    answers a click by changing it); every load in a browser of its own (nothing cached, no
    service worker);
    rounds interleave game and bare page (and `before`, another built site such as main's,
    when one is given), alternating which goes first, and the ratios are taken per round,
    their median shown;
  - under three conditions: local; the CPU slowed 4x (Chromium's
    Emulation.setCPUThrottlingRate; WebKit's driver has nothing like it, so WebKit is measured
    instead drawing on the CPU, WEBKIT_SKIA_ENABLE_CPU_RENDERING=1, since on a machine without
    a graphics card its GL is Mesa's software one); a slow classroom line applied by this
    script's own server to every response, the service worker's included (1.6 Mbit/s shared by
    all connections, each response held 300 ms before its first byte), since a browser's
    network emulation does not slow a worker's fetches;
  - bytes (bodies sent, uncompressed) of a first visit, from the navigation until the service
    worker holds the whole site, against what the page itself fetched to start (Resource
    Timing), and of a repeat visit (the same browser, the page opened again); and in WebKit
    once more outside WebDriver (MiniBrowser with a fresh data folder of its own, for
    WEBKIT_ALONE_S), since a WebDriver session keeps no HTTP cache for the worker to read: the
    bodies the page's own requests and the worker's were sent, and any file sent twice;
  - the first tap: a click through the browser's input on the start button of a page just
    loaded (the tests' page, which asks nothing of the session first), from its pointerdown to
    the first animation frame after its click.
The timing hook is an inline script at the top of both pages' head, allowed by its hash in the
page's policy; the site's manifest is stamped again so the service worker installs as built.
Stops after the round that passes `seconds`.
"""
import base64
import brotli
import collections
import functools
import gzip
import hashlib
import http.server
import json
import os
import pathlib
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time

ROOT = pathlib.Path(__file__).resolve().parent.parent
BUILT_SITE = ROOT / "build" / "web" / "site"
sys.path.insert(0, str(ROOT / "tests" / "web"))
import harness  # noqa: E402
from web_load import WATCH_FIRST_TAP  # noqa: E402

ENGINES = ("chromium", "webkit")
# Each page measured: the site it is served from and its address there.
PAGES = {"game": ("site", ""), "bare": ("site", "bare.html"), "before": ("before", "")}
MEASURES = ("window on screen", "core ready", "click")
# The slow line: bits per second shared by every response, and each response's wait.
LINE_RATE = 1_600_000
LINE_DELAY_S = 0.300
CPU_SLOWDOWN = 4
CPU_DRAWING = {"WEBKIT_SKIA_ENABLE_CPU_RENDERING": "1"}
CHUNK = 4096
# How long MiniBrowser outside WebDriver is given for a first visit, its worker's install included.
WEBKIT_ALONE_S = 10

# Runs before anything of the page: notes when it marks itself ready, two frames on, and
# (opened with CLICK) clicks at the first moment it takes clicks (the start button, or the bare
# page's label).
HOOK = """window.benchTimes = {};
const twoFramesOn = (name) => requestAnimationFrame(() => requestAnimationFrame(() => {
  benchTimes[name] = performance.now();
}));
new MutationObserver((records, observer) => {
  const fitted = records.some((r) => r.attributeName === "data-unfitted" &&
                                     !r.target.hasAttribute("data-unfitted"));
  const ready = Boolean(document.documentElement.dataset.ready);
  if ((fitted || ready) && !benchTimes.fitted) {
    benchTimes.fitted = performance.now();
    twoFramesOn("shown");
  }
  if (!ready) return;
  observer.disconnect();
  benchTimes.ready = performance.now();
  twoFramesOn("painted");
  if (location.hash !== "#bench-click") return;
  setTimeout(() => {
    const target =
      document.querySelector('#Form1 [data-name="Command1"]') ?? document.body.firstElementChild;
    target.click();
    requestAnimationFrame(() => { benchTimes.clicked = performance.now(); });
  });
}).observe(document.documentElement,
           {attributeFilter: ["data-ready", "data-unfitted"], subtree: true});"""
CLICK = "#bench-click"
HOOK_SOURCE = "'sha256-" + base64.b64encode(hashlib.sha256(HOOK.encode()).digest()).decode() + "'"

# What the page fetched itself: each entry's name and body size.
PAGE_ENTRIES = """
    return [...performance.getEntriesByType('navigation'),
            ...performance.getEntriesByType('resource')]
      .map((e) => [new URL(e.name).pathname, e.decodedBodySize]);"""
HOLDS_THE_SITE = """
    const [count] = arguments;
    if (!navigator.serviceWorker.controller) return false;
    const names = (await caches.keys()).filter((name) => name.startsWith('qelvo '));
    if (names.length !== 1) return false;
    return (await (await caches.open(names[0])).keys()).length === count;"""


class Line:
    """A link of LINE_RATE shared by every response: each chunk waits for its turn on it."""

    def __init__(self, rate):
        self.seconds_per_byte = 8 / rate
        self.free_at = 0.0
        self.lock = threading.Lock()

    def send(self, data, write):
        for at in range(0, len(data), CHUNK):
            chunk = data[at:at + CHUNK]
            with self.lock:
                start = max(time.monotonic(), self.free_at)
                self.free_at = start + len(chunk) * self.seconds_per_byte
                done = self.free_at
            time.sleep(max(0.0, done - time.monotonic()))
            write(chunk)


class BenchHandler(harness.QuietHandler):
    """The tests' static server, with the hook's hash in its policy; it counts the bodies it
    sends and, on a slow line, holds and paces every response."""
    line = None  # set per server by serve()
    sent = None
    sent_to = None  # the same per (path, "page" or "worker")

    def send_response(self, code, message=None):
        if self.line:
            time.sleep(LINE_DELAY_S)
        super().send_response(code, message)

    def copyfile(self, source, destination):
        data = source.read()
        path = self.path.split("?", 1)[0]
        self.sent[path] += len(data)
        # The worker's requests name it as their referrer.
        by = "worker" if self.headers.get("Referer", "").endswith("/sw.js") else "page"
        self.sent_to[path, by] += len(data)
        if self.line:
            self.line.send(data, destination.write)
        else:
            destination.write(data)

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        policy = harness.POLICY.replace("script-src 'self'", f"script-src 'self' {HOOK_SOURCE}")
        self.send_header("Content-Security-Policy", policy)
        http.server.SimpleHTTPRequestHandler.end_headers(self)


def make_tests_site(work):
    """The tests' site, for the first tap on the tests' page, with the hook. Its bundle holds the
    tests' pages too, so the page is timed and its bytes counted on the built site instead."""
    harness.settings.update(built_site=BUILT_SITE)
    site = harness.make_site(work, "tests")
    if not harness.has_core(site):
        sys.exit("no WebAssembly build: run scripts/web.sh build first")
    add_hook(site)
    return site


def copy_built_site(work, built, name):
    """A built site (this build's, or another such as main's) as it was built, with the bare
    page and the hook."""
    site = pathlib.Path(work) / name
    shutil.copytree(built, site)
    if not harness.has_core(site):
        sys.exit(f"{built}: no WebAssembly build in it")
    add_hook(site)
    return site


def add_hook(site):
    """The hook in the site's page, and the bare page beside it; the manifest is stamped before
    the bare page is added, so that the service worker does not count it as part of the site."""
    hook_page(site / "index.html")
    harness.load_site_script().stamp_service_worker(site)
    for suffix in ("html", "css", "js"):
        (site / f"bare.{suffix}").write_bytes((ROOT / "bench" / f"web_bare.{suffix}").read_bytes())
    hook_page(site / "bare.html")


def hook_page(path):
    text = path.read_text(encoding="utf-8")
    text = text.replace("<head>", f"<head>\n  <script>{HOOK}</script>", 1)
    # The page's own policy (its meta element) allows the hook by its hash too.
    text = re.sub(r"script-src 'self'", f"script-src 'self' {HOOK_SOURCE}", text, count=1)
    path.write_text(text, encoding="utf-8")


def precache(site):
    """The service worker's manifest, as stamped into sw.js."""
    line = next(line for line in (site / "sw.js").read_text(encoding="utf-8").splitlines()
                if line.startswith("const PRECACHE = "))
    return json.loads(line.removeprefix("const PRECACHE = ").removesuffix(";"))


def serve(site, line):
    server = harness.SiteServer(site).start()
    handler = type("Handler", (BenchHandler,), {"line": line, "sent": collections.Counter(),
                                                "sent_to": collections.Counter()})
    server.httpd.RequestHandlerClass = functools.partial(handler, directory=str(site))
    server.sent, server.sent_to = handler.sent, handler.sent_to
    return server


def open_browser(engine, work):
    harness.settings["browser"] = engine
    driver = harness.start_browser(work, 1366, 768)
    driver.set_script_timeout(120)
    return driver


def load(engine, work, server, page, cpu=1, environment=None):
    """(window on screen, core ready + 2 frames, first click answered) in ms from the
    navigation, in a browser of its own (started with `environment` added to this one's)."""
    saved = {name: os.environ.get(name) for name in environment or {}}
    os.environ.update(environment or {})
    try:
        driver = open_browser(engine, work)
    finally:
        for name, value in saved.items():
            if value is None:
                os.environ.pop(name)
            else:
                os.environ[name] = value
    try:
        if cpu != 1:
            driver.execute_cdp_cmd("Emulation.setCPUThrottlingRate", {"rate": cpu})
        driver.get(server.url(PAGES[page][1] + CLICK))
        harness.wait_for(driver, "return window.benchTimes?.painted && benchTimes.clicked", 120)
        times = driver.execute_script("return benchTimes")
        return times["shown"], times["painted"], times["clicked"]
    finally:
        driver.quit()


def visit_bytes(engine, work, server, site):
    """Bytes sent for a first visit and for a repeat one, and what the page fetched to start."""
    files = len(precache(site)["files"])
    driver = open_browser(engine, work)
    try:
        server.sent.clear()
        driver.get(server.url())
        harness.wait_for(driver, "return window.benchTimes?.painted")
        needed = collections.Counter()
        for name, size in driver.execute_script(PAGE_ENTRIES):
            needed[name] += size
        harness.run_async(driver, "await navigator.serviceWorker.ready;")
        harness.wait_for(driver, "return (async () => {" + HOLDS_THE_SITE + "})()", 60, files)
        first = dict(server.sent)
        server.sent.clear()
        driver.get(server.url())
        harness.wait_for(driver, "return window.benchTimes?.painted")
        time.sleep(1)  # the worker's update check and repair, which run after the paint
        return first, dict(server.sent), needed
    finally:
        driver.quit()


def webkit_outside_webdriver(work, server, seconds=WEBKIT_ALONE_S):
    """The bodies sent per file in the first `seconds` of a first visit by MiniBrowser run as a
    player runs it: not under WebDriver, whose session keeps no HTTP cache, but with a data
    folder of its own (fresh, so nothing is cached), as a browser keeps one."""
    display = harness.PrivateDisplay()
    home = pathlib.Path(tempfile.mkdtemp(dir=work, prefix="minibrowser-"))
    environment = {**os.environ, "DISPLAY": display.display, "HOME": str(home),
                   "XDG_DATA_HOME": str(home / "data"),
                   "XDG_CACHE_HOME": str(home / "cache"), "XDG_CONFIG_HOME": str(home / "config")}
    server.sent.clear()
    server.sent_to.clear()
    browser = subprocess.Popen([harness.MINIBROWSER, server.url()], env=environment,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        time.sleep(seconds)
    finally:
        browser.terminate()
        browser.wait(timeout=10)
        display.stop()
    return dict(server.sent), dict(server.sent_to)


def print_webkit_outside_webdriver(site, sent, sent_to):
    total = sum(sent.values())
    page = sum(size for (_, by), size in sent_to.items() if by == "page")
    by_worker = sorted(path for path, by in sent_to if by == "worker")
    twice = sorted(path for path, size in sent.items()
                   if size > (site / (path.lstrip("/") or "index.html")).stat().st_size)
    print(f"webkit, outside WebDriver: first visit {total} bytes sent in {WEBKIT_ALONE_S} s, "
          f"the page's own requests {page} ({total / page:.3f}x); the worker's: "
          f"{', '.join(by_worker) or 'none'}; sent twice: {', '.join(twice) or 'none'}")


def first_tap(engine, work, server):
    # On the tests' page, which does not ask whether the session keeps its storage: WebKit's
    # driver gives it one that does not, and the page would say so in a message box first.
    driver = open_browser(engine, work)
    try:
        driver.get(server.url(harness.TEST_PAGE))
        harness.wait_for(driver, "return window.benchTimes?.painted")
        driver.execute_script(WATCH_FIRST_TAP)
        driver.find_element("css selector", '#Form1 [data-name="Command1"]').click()
        harness.wait_for(driver, "return window.firstTap.frame")
        return driver.execute_script("return firstTap.frame - firstTap.down")
    finally:
        driver.quit()


def conditions(engine):
    """(name, line, CPU slowdown, environment of the browser) of each condition measured."""
    yield "local", "local", 1, None
    if engine == "chromium":
        yield f"CPU {CPU_SLOWDOWN}x", "local", CPU_SLOWDOWN, None
    else:
        # This machine has no graphics card: WebKitGTK's Skia on Mesa's software GL compiles
        # its shaders at the first frame, which no device with a GPU does. Drawn on the CPU
        # instead, the frame costs what the page asks of it.
        yield "CPU drawing", "local", 1, CPU_DRAWING
    yield "slow line", "slow", 1, None


def compressed_sizes(site, needed):
    """What the files the page fetched to start come to gzipped and brotli'd, as the site's
    precompressed forms are made (scripts/web-site.py)."""
    gz = br = 0
    for name in needed:
        path = site / (name.lstrip("/") or "index.html")
        if not path.is_file():  # the class server's address, which a plain site lacks
            continue
        data = path.read_bytes()
        gz += len(gzip.compress(data, 9, mtime=0))
        br += len(brotli.compress(data, quality=11))
    return gz, br


def print_bytes(engine, site, first, repeat, needed):
    total, page = sum(first.values()), sum(needed.values())
    gz, br = compressed_sizes(site, needed)
    twice = sorted(name for name, size in first.items()
                   if needed.get(name) and size > needed[name])
    print(f"{engine}: first visit {total} bytes sent, the page fetched {page} to start "
          f"({total / page:.3f}x); repeat visit {sum(repeat.values())} bytes "
          f"({', '.join(f'{n} {s}' for n, s in sorted(repeat.items())) or 'none'})")
    print(f"  the page's {len(needed)} files: {page} bytes, {gz} gzip, {br} brotli; of them "
          + ", ".join(f"{n} {s}" for n, s in sorted(needed.items(), key=lambda i: -i[1])[:4]))
    if twice:
        print(f"  sent more than the page fetched: {', '.join(twice)}")


def main():
    rounds = int(sys.argv[1]) if len(sys.argv) > 1 else 5
    budget = float(sys.argv[2]) if len(sys.argv) > 2 else 900
    engines = [e for e in ENGINES if not harness.missing_programs(e)]
    started = time.monotonic()
    with tempfile.TemporaryDirectory(prefix="qelvo-bench-") as work:
        sites = {"site": copy_built_site(work, BUILT_SITE, "site")}
        if len(sys.argv) > 3:
            sites["before"] = copy_built_site(work, pathlib.Path(sys.argv[3]), "before")
        pages = [page for page, (name, _) in PAGES.items() if name in sites]
        # A site of its own for the bytes, whose worker no timed load shares.
        plain = copy_built_site(work, BUILT_SITE, "plain")
        line = Line(LINE_RATE)
        servers = {(name, speed): serve(site, line if speed == "slow" else None)
                   for name, site in sites.items() for speed in ("local", "slow")}
        servers["plain"] = serve(plain, None)
        servers["tests"] = serve(make_tests_site(work), None)
        try:
            for engine in engines:
                print_bytes(engine, plain, *visit_bytes(engine, work, servers["plain"], plain))
            if "webkit" in engines:
                print_webkit_outside_webdriver(
                    plain, *webkit_outside_webdriver(work, servers["plain"]))
            if rounds == 0:
                return
            times = collections.defaultdict(list)  # (engine, condition, page) -> [MEASURES]
            done = 0
            for i in range(rounds):
                for engine in engines:
                    for condition, line, cpu, environment in conditions(engine):
                        order = pages if i % 2 == 0 else list(reversed(pages))
                        for page in order:
                            server = servers[PAGES[page][0], line]
                            times[engine, condition, page].append(
                                load(engine, work, server, page, cpu, environment))
                done += 1
                if time.monotonic() - started > budget:
                    break
            print(f"{done} rounds; {', '.join(MEASURES)}: ms from the navigation (median), "
                  "page / bare (median of the rounds' ratios):")
            for engine in engines:
                for condition, *_ in conditions(engine):
                    bare = times[engine, condition, "bare"]
                    for page in (p for p in pages if p != "bare"):
                        game = times[engine, condition, page]
                        cells = []
                        for k, label in enumerate(MEASURES):
                            ratio = statistics.median(g[k] / b[k] for g, b in zip(game, bare))
                            cells.append(f"{label} {statistics.median(g[k] for g in game):.0f} / "
                                         f"{statistics.median(b[k] for b in bare):.0f} = "
                                         f"{ratio:.2f}")
                        print(f"  {engine:8} {condition:10} {page:6} " + ";  ".join(cells))
            for engine in engines:
                taps = [first_tap(engine, work, servers["tests"]) for _ in range(done)]
                print(f"{engine}: first tap -> next frame median {statistics.median(taps):.1f} ms,"
                      f" worst {max(taps):.1f} ms, of {done} fresh pages")
        finally:
            for server in servers.values():
                server.stop()
            harness.stop_display()


if __name__ == "__main__":
    main()
