# SPDX-FileCopyrightText: 2026 Qelvo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""A first visit downloads each file of the site once: the page's preload of the core is the
core's one download, and the service worker fills its cache from what the page already fetched
(the HTTP cache) rather than downloading the site again."""
import collections
import functools
import os
import subprocess
import tempfile
import time

import harness
from site_case import SiteCase
from test_offline import cache_name, manifest

# Resolves once the worker's cache holds every file of the manifest.
HOLDS_THE_SITE = """
    const [name, count] = arguments;
    return caches.open(name).then((cache) => cache.keys()).then((keys) => keys.length === count);"""
# A file the page fetches twice, the second time from the HTTP cache when the browser keeps one.
CACHE_PROBE = "fonts/README.txt?http-cache-probe"


class CountingHandler(harness.QuietHandler):
    """Counts the answers with a whole body (200) per path, the page's apart from the service
    worker's (whose requests name sw.js as their referrer); a revalidation answered 304 sends
    no body and is no download."""

    def send_response(self, code, message=None):
        if code == 200:
            by = "worker" if self.headers.get("Referer", "").endswith("/sw.js") else "page"
            self.server.downloads[by][self.path] += 1
        super().send_response(code, message)


class FirstVisitTest(SiteCase):
    def setUp(self):
        self.use_own_site()  # a server of its own, counting from nothing
        self.server.httpd.RequestHandlerClass = functools.partial(
            CountingHandler, directory=str(self.site))
        self.server.httpd.downloads = {"page": collections.Counter(),
                                       "worker": collections.Counter()}
        super().setUp()

    def first_visit(self):
        """Visits once, until the worker controls the page and holds the site; returns the
        downloads of the page and of the worker."""
        self.driver.get(self.server.url())  # the site's own page, as a player opens it
        harness.wait_for(self.driver, "return document.documentElement.dataset.ready")
        harness.wait_for(self.driver, "return navigator.serviceWorker.controller !== null", 30)
        harness.wait_for(self.driver, HOLDS_THE_SITE, 30, cache_name(self.site),
                         len(manifest(self.site)["files"]))
        return self.server.httpd.downloads

    def keeps_an_http_cache(self):
        """False in a session that keeps no HTTP cache (WebKit's under automation is one)."""
        self.js("""
            for (let i = 0; i < 2; ++i) await (await fetch(arguments[0], {cache: 'force-cache'}))
              .arrayBuffer();""", CACHE_PROBE)
        return self.server.httpd.downloads["page"]["/" + CACHE_PROBE] == 1

    def test_page_downloads_each_file_once(self):
        page = self.first_visit()["page"]
        self.assertEqual(1, page["/qelvo.wasm"])
        self.assertEqual({}, {path: count for path, count in page.items() if count > 1})

    def test_worker_downloads_only_what_the_page_did_not(self):
        downloads = self.first_visit()
        page, worker = downloads["page"], downloads["worker"]
        # What only an install, a reader or a class's projector asks for (the install icons,
        # the font's licence, the projector view's files) comes not at all, and the page not
        # again under its file's name; the rest at most once.
        on_demand = {"/" + file["url"] for file in manifest(self.site)["onDemand"]}
        self.assertIn("/icons/qelvo-512.png", on_demand)
        self.assertIn("/fonts/LICENSE-IPA.txt", on_demand)
        self.assertIn("/projector.css", on_demand)
        self.assertEqual([], sorted(on_demand & (set(worker) | set(page))))
        self.assertEqual([], sorted({"/index.html"} & (set(worker) | set(page))))
        self.assertEqual({}, {path: count for path, count in worker.items() if count > 1})
        if not self.keeps_an_http_cache():
            self.skipTest("this browser session keeps no HTTP cache for the worker to read")
        self.assertEqual([], sorted(set(page) & set(worker)))

    def test_webkit_outside_webdriver_downloads_each_file_once(self):
        # MiniBrowser as a player runs it, with a data folder of its own and so an HTTP cache,
        # which a WebDriver session lacks: the worker's install reads what the page fetched.
        if harness.settings["browser"] != "webkit":
            self.skipTest("Chromium keeps its HTTP cache under WebDriver: checked above")
        downloads = self.server.httpd.downloads
        site = {"/" + file["url"].removeprefix("./") for file in manifest(self.site)["files"]}
        with open_minibrowser(self.server.url(), self.work.name):
            deadline = time.monotonic() + 30
            while not site <= set(downloads["page"]) | set(downloads["worker"]):
                self.assertLess(time.monotonic(), deadline, "the worker never held the site")
                time.sleep(0.2)
            time.sleep(1)  # anything the install would fetch twice
        page, worker = downloads["page"], downloads["worker"]
        self.assertIn("/qelvo.wasm", page)
        self.assertEqual([], sorted(set(page) & set(worker)))
        self.assertEqual({}, {path: count for path, count in (page + worker).items() if count > 1})


class open_minibrowser:
    """MiniBrowser on `url` outside WebDriver, on an Xvfb and with a fresh data folder of its
    own, until the block ends."""

    def __init__(self, url, work):
        self.url, self.work = url, work

    def __enter__(self):
        self.display = harness.PrivateDisplay()
        home = tempfile.mkdtemp(dir=self.work, prefix="minibrowser-")
        environment = {**os.environ, "DISPLAY": self.display.display, "HOME": home,
                       "XDG_DATA_HOME": f"{home}/data", "XDG_CACHE_HOME": f"{home}/cache",
                       "XDG_CONFIG_HOME": f"{home}/config"}
        self.browser = subprocess.Popen([harness.MINIBROWSER, self.url], env=environment,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return self

    def __exit__(self, *exception):
        self.browser.terminate()
        self.browser.wait(timeout=10)
        self.display.stop()
