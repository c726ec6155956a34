# SPDX-FileCopyrightText: 2026 Qelvo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""What the browser tests share: the site they run against, a 127.0.0.1 static server, and the
two browsers (Debian's Chromium headless, WebKitGTK's MiniBrowser under a private Xvfb)."""
import functools
import http.server
import importlib.util
import os
import pathlib
import shutil
import socket
import subprocess
import sys
import tempfile
import threading
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service as ChromeService
from selenium.webdriver.support.ui import WebDriverWait

SOURCE = pathlib.Path(__file__).resolve().parents[2]
CHROMIUM = "/usr/bin/chromium"
CHROMEDRIVER = "/usr/bin/chromedriver"
WEBKIT_DRIVER = "/usr/bin/WebKitWebDriver"
MINIBROWSER = "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser"
BROWSERS = {"chromium": (CHROMIUM, CHROMEDRIVER), "webkit": (MINIBROWSER, WEBKIT_DRIVER)}
# Set by run.py from the command line.
settings = {"browser": "chromium", "built_site": None, "server": None}
# The site's page on the tests' own clock: index.html with its entry module swapped for
# pages/test_entry.js (in the site copy's test/ folder), served only by the test server.
TEST_PAGE = "test-clock.html"
SITE_ENTRY = '<script type="module" src="main.js"></script>'
TEST_ENTRY = '<script type="module" src="test/test_entry.js"></script>'
# The same page with no entry (the window the build wrote, before the page takes it over: a test
# adds the entry itself), and with no script of the site at all.
NO_ENTRY_PAGE = "test-no-entry.html"
NO_SCRIPT_PAGE = "test-no-script.html"
FIRST_FIT = '<script type="module" src="first_fit.js"></script>'
TEST_PAGES = {TEST_PAGE: {SITE_ENTRY: TEST_ENTRY},
              NO_ENTRY_PAGE: {SITE_ENTRY: ""},
              NO_SCRIPT_PAGE: {SITE_ENTRY: "", FIRST_FIT: ""}}
# The test page also records every violation of the page's policy, from before the first element
# the policy could block (pages/csp_watch.js).
HEAD = "<head>"
WATCHED_HEAD = '<head>\n  <script src="test/csp_watch.js"></script>'
# The test pages' modules, bundled with the page's (scripts/web-site.py), so that they share its
# chunks and the site holds no module of the page unbundled, as the built site holds none;
# csp_watch.js is a classic script that imports nothing.
TEST_PAGES_SOURCE = SOURCE / "tests" / "web" / "pages"
TEST_MODULES = sorted(f"test/{path.name}" for path in TEST_PAGES_SOURCE.glob("*.js")
                      if path.name != "csp_watch.js")


def load_site_script():
    spec = importlib.util.spec_from_file_location("web_site", SOURCE / "scripts" / "web-site.py")
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


# Sent with every answer, as a host of the site sends it (the page's meta element cannot carry
# all of it).
POLICY = load_site_script().policy_header()


def missing_programs(browser):
    return [p for p in BROWSERS[browser] if not os.access(p, os.X_OK)]


def make_site(work_dir, name="site"):
    """A site folder as scripts/web.sh makes it, plus the test pages under test/."""
    site = pathlib.Path(work_dir) / name
    shutil.copytree(SOURCE / "src" / "web" / "site", site)
    built = settings["built_site"]
    if built:
        # The core, and the windows the build wrote into the page with their style sheet.
        for name in ("qelvo.js", "qelvo.wasm", "index.html", "windows.css"):
            if (built / name).exists():
                shutil.copy(built / name, site / name)
    shutil.copytree(TEST_PAGES_SOURCE, site / "test")
    restamp(site)
    return site


def restamp(site):
    subprocess.run(["/usr/bin/python3", str(SOURCE / "scripts" / "web-site.py"), str(site),
                    *TEST_MODULES], check=True, stdout=subprocess.DEVNULL)


def has_core(site):
    return (site / "qelvo.js").exists() and (site / "qelvo.wasm").exists()


class HeldRequests:
    """Requests for some files that a test keeps waiting until it lets them go: the page as it
    looks before the files arrive."""

    def __init__(self):
        self.names = ()
        self.released = threading.Event()

    def hold(self, *names):
        self.released.clear()
        self.names = names

    def release(self):
        self.names = ()
        self.released.set()

    def wait_if_held(self, path):
        if any(path.endswith("/" + name) for name in self.names):
            self.released.wait(timeout=60)


held = HeldRequests()


def test_page_of(index, replacements=TEST_PAGES[TEST_PAGE]):
    """The bytes of the test page made from the site's index.html `index`, each of its lines
    `replacements` names replaced, or None when that does not load main.js as its one entry."""
    page = index.read_text(encoding="utf-8")
    if any(page.count(line) != 1 for line in replacements) or page.count(HEAD) != 1:
        return None
    for line, replacement in replacements.items():
        page = page.replace(line, replacement)
    return page.replace(HEAD, WATCHED_HEAD).encode()


def write_test_page(site):
    """The test page as a file of the site, for a server other than the tests' own."""
    (site / TEST_PAGE).write_bytes(test_page_of(site / "index.html"))


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".js": "text/javascript", ".wasm": "application/wasm",
                      ".webmanifest": "application/manifest+json", ".woff2": "font/woff2",
                      ".rnk": "application/octet-stream"}

    def do_GET(self):
        path = self.path.split("?", 1)[0]
        held.wait_if_held(path)
        name = path.rsplit("/", 1)[-1]
        if name in TEST_PAGES:
            self.send_test_page(pathlib.Path(self.translate_path(path)).parent / "index.html",
                                TEST_PAGES[name])
        else:
            super().do_GET()

    def send_test_page(self, index, replacements):
        """A test page of the site whose index.html is `index` (a copy may sit in a folder)."""
        body = test_page_of(index, replacements)
        if body is None:
            self.send_error(500, "index.html does not load main.js as its one entry")
            return
        self.send_response(200)
        self.send_header("Content-Type", "text/html; charset=utf-8")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        self.send_header("Content-Security-Policy", POLICY)
        super().end_headers()

    def log_message(self, *args):
        pass


class QuietServer(http.server.ThreadingHTTPServer):
    allow_reuse_address = True

    def handle_error(self, request, client_address):
        # A browser drops the requests of a worker it gave up on; that is no fault of the test.
        if not isinstance(sys.exc_info()[1], ConnectionError):
            super().handle_error(request, client_address)


class SiteServer:
    """Serves a folder on 127.0.0.1; stop() and start() again keep the port (and so the origin)."""

    def __init__(self, folder, handler=None):
        self.folder = folder
        self.handler = handler or QuietHandler
        self.port = 0
        self.httpd = None

    def start(self):
        handler = functools.partial(self.handler, directory=str(self.folder))
        self.httpd = QuietServer(("127.0.0.1", self.port), handler)
        self.port = self.httpd.server_address[1]
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()
        return self

    def stop(self):
        if self.httpd:
            self.httpd.shutdown()
            self.httpd.server_close()
            self.httpd = None

    def url(self, path=""):
        return f"http://127.0.0.1:{self.port}/{path}"


class PrivateDisplay:
    """An Xvfb of its own for MiniBrowser, on a display number the server picks."""

    def __init__(self):
        read_end, write_end = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1920x1080x24", "-nolisten",
             "tcp"], pass_fds=(write_end,), stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as pipe:
            self.display = ":" + pipe.readline().strip()

    def stop(self):
        self.process.terminate()
        self.process.wait(timeout=10)


def start_browser(work_dir, width=1366, height=768):
    if settings["browser"] == "chromium":
        return start_chromium(work_dir, width, height)
    return start_webkit(width, height)


def start_chromium(work_dir, width, height, incognito=False):
    options = webdriver.ChromeOptions()
    options.binary_location = CHROMIUM
    profile = tempfile.mkdtemp(dir=work_dir, prefix="chromium-")
    downloads = pathlib.Path(work_dir) / "downloads"
    downloads.mkdir(exist_ok=True)
    for argument in ("--headless=new", "--disable-gpu", "--no-first-run",
                     "--disable-background-networking", "--disable-component-update",
                     "--disable-sync", f"--user-data-dir={profile}",
                     f"--window-size={width},{height}"):
        options.add_argument(argument)
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    if incognito:
        options.add_argument("--incognito")
    options.add_experimental_option("prefs", {"download.default_directory": str(downloads),
                                              "download.prompt_for_download": False})
    driver = webdriver.Chrome(service=ChromeService(CHROMEDRIVER), options=options)
    driver.downloads = downloads
    return driver


_display = None


def start_webkit(width, height):
    global _display
    if _display is None:
        _display = PrivateDisplay()
    os.environ["DISPLAY"] = _display.display
    options = webdriver.WebKitGTKOptions()
    options.binary_location = MINIBROWSER
    options.add_argument("--automation")
    options.add_argument(f"--geometry={width}x{height}")
    driver = webdriver.WebKitGTK(executable_path=WEBKIT_DRIVER, options=options)
    driver.set_window_size(width, height)
    driver.downloads = None
    return driver


def stop_display():
    global _display
    if _display:
        _display.stop()
        _display = None


# Records the size of each resize the page handles (after its own listener, added earlier,
# has placed the windows); returns the size the page has now.
WATCH_RESIZES = """
    window.handledResize = null;
    if (!window.watchingResizes) {
      window.watchingResizes = true;
      addEventListener('resize', () => { window.handledResize = [innerWidth, innerHeight]; });
    }
    return [innerWidth, innerHeight];"""


def set_viewport(driver, width, height):
    """Sizes the window so that the page itself gets width × height CSS pixels (the browser's
    own bars take the rest), and waits until the page has handled the resize to that size: a
    browser reports the new size in innerWidth before it dispatches the resize event."""
    inner = driver.execute_script(WATCH_RESIZES)
    if inner == [width, height]:
        return
    driver.set_window_size(width, height)
    for _ in range(3):
        inner = driver.execute_script("return [innerWidth, innerHeight]")
        if inner == [width, height]:
            break
        size = driver.get_window_size()
        driver.set_window_size(size["width"] + width - inner[0],
                               size["height"] + height - inner[1])
        sleep(0.2)
    else:
        raise AssertionError(f"viewport stays {inner}, not {[width, height]}")
    wait_for(driver, "const [w, h] = arguments;"
             "return window.handledResize?.[0] === w && window.handledResize?.[1] === h;",
             20, width, height)


def wait_for(driver, script, timeout=20, *args):
    """Waits until the script returns something true; returns it."""
    return WebDriverWait(driver, timeout, poll_frequency=0.1).until(
        lambda d: d.execute_script(script, *args))


def run_async(driver, body, *args):
    """Runs `body` (the text of an async function taking `args`) and returns what it resolves to;
    a rejection comes back as a failed assertion with its message."""
    result = driver.execute_async_script(
        "const done = arguments[arguments.length - 1];"
        f"(async (...args) => {{ {body} }})(...Array.from(arguments).slice(0, -1))"
        ".then((value) => done({value}), (error) => done({error: String(error)}));", *args)
    assert "error" not in result, result.get("error")
    return result["value"]


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def sleep(seconds):
    time.sleep(seconds)
