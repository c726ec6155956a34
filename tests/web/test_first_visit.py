# SPDX-FileCopyrightText: 2026 Qelvo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""A first visit downloads each file of the site once: the page's preload of the core is the
core's one download, and the service worker fills its cache from what the page already fetched
(the HTTP cache) rather than downloading the site again."""
import collections
import functools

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
        if not self.keeps_an_http_cache():
            self.skipTest("this browser session keeps no HTTP cache for the worker to read")
        page, worker = downloads["page"], downloads["worker"]
        self.assertEqual([], sorted(set(page) & set(worker)))
        # What the page did not need comes once, and what only an install or a reader asks
        # for (the install icons, the font's licence) not at all.
        self.assertEqual({}, {path: count for path, count in worker.items() if count > 1})
        on_demand = {"/" + file["url"] for file in manifest(self.site)["onDemand"]}
        self.assertIn("/icons/qelvo-512.png", on_demand)
        self.assertIn("/fonts/LICENSE-IPA.txt", on_demand)
        self.assertEqual([], sorted(on_demand & (set(worker) | set(page))))
