# SPDX-FileCopyrightText: 2026 Qelvo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The service worker: the page loads again with the server gone; a new build replaces the
cached one on the next visit, but only once every file the host serves is the file built and the
core compiles; a cache that lost or spoilt a file is filled again at the next visit."""
import json
import shutil

import harness
from site_case import SiteCase

CONTROLLED = "return navigator.serviceWorker.controller !== null"
OWN_CACHES = "return (await caches.keys()).filter((name) => name.startsWith('qelvo '));"
# Asks for an update now and resolves to what became of the worker it installs.
UPDATE = """
    const registration = await navigator.serviceWorker.getRegistration();
    await registration.update();
    const worker = registration.installing || registration.waiting;
    if (!worker) return 'nothing new';
    return new Promise((resolve) => {
      const settled = () => {
        if (['activated', 'redundant'].includes(worker.state)) resolve(worker.state);
      };
      worker.addEventListener('statechange', settled);
      settled();
    });"""
# The cached copy of a file: its size, or null when the cache has none.
CACHED_SIZE = """
    const response = await (await caches.open(arguments[0])).match(arguments[1]);
    return response ? (await response.arrayBuffer()).byteLength : null;"""
CACHED_SIZE_IS = ("return (async () => {" + CACHED_SIZE + "})()"
                  ".then((size) => size === arguments[2]);")
# The size of a file as the page gets it.
FETCHED_SIZE = "return (await (await fetch(arguments[0])).arrayBuffer()).byteLength;"
UNSCOPED_CACHES = """
    const ours = await caches.open('qelvo-00000000000000aa');
    await ours.put(new URL('./', location.href).href, new Response('the page'));
    const theirs = await caches.open('qelvo-00000000000000bb');
    await theirs.put(new URL('/elsewhere/', location.href).href, new Response('the page'));"""
NEXT_BUILD = "\n/* next build */\n"


def manifest(site):
    line = next(line for line in (site / "sw.js").read_text(encoding="utf-8").splitlines()
                if line.startswith("const PRECACHE = "))
    return json.loads(line.removeprefix("const PRECACHE = ").removesuffix(";"))


def cache_name(site):
    return f"qelvo / {manifest(site)['version']}"


def next_build(site):
    """Makes a new build of the site: one changed file, the manifest written again."""
    style = site / "style.css"
    style.write_text(style.read_text(encoding="utf-8") + NEXT_BUILD, encoding="utf-8")
    harness.restamp(site)


class OfflineTest(SiteCase):
    def setUp(self):
        self.use_own_site()  # each test changes the site
        super().setUp()

    def visit_until_controlled(self):
        self.driver.get(self.server.url())
        harness.wait_for(self.driver, "return navigator.serviceWorker.ready.then(() => true)")
        harness.wait_for(self.driver, CONTROLLED)

    def reload_offline(self):
        """Reloads with the server gone; returns the style sheet the page then has."""
        self.server.stop()
        self.driver.refresh()
        harness.wait_for(self.driver, "return document.documentElement.dataset.ready")
        self.assertEqual("ミルカド", self.driver.title)
        return self.js("return (await fetch('style.css')).text();")

    def test_page_and_every_file_load_without_the_server(self):
        self.visit_until_controlled()
        self.reload_offline()
        # The page is cached once, under the site's address, and opens by its file's name too.
        self.driver.get(self.server.url("index.html?from=bookmark"))
        harness.wait_for(self.driver, "return document.documentElement.dataset.ready")
        self.assertEqual("ミルカド", self.driver.title)
        missing = self.js("""
            const missing = [];
            for (const file of arguments[0]) {
              try { if (!(await fetch(file)).ok) missing.push(file); }
              catch { missing.push(file); }
            }
            return missing;""", [file["url"] for file in manifest(self.site)["files"]])
        self.assertEqual([], missing)
        self.assertEqual([cache_name(self.site)], self.js(OWN_CACHES))

    def test_file_kept_when_first_asked_for_loads_offline_in_this_version_and_the_next(self):
        # An install icon: no first visit downloads it, but once the browser has fetched it to
        # install the app, the installed app shows it without the server, after updates too.
        icon = "icons/qelvo-192.png"
        size = {file["url"]: file["size"] for file in manifest(self.site)["onDemand"]}[icon]
        self.visit_until_controlled()
        old = cache_name(self.site)
        self.assertIsNone(self.js(CACHED_SIZE, old, icon))
        self.assertEqual(size, self.js(FETCHED_SIZE, icon))
        harness.wait_for(self.driver, CACHED_SIZE_IS, 20, old, icon, size)
        next_build(self.site)
        new = cache_name(self.site)
        self.driver.get(self.server.url())
        harness.wait_for(self.driver, f"return caches.has('{old}').then((has) => !has)")
        self.assertEqual(size, self.js(CACHED_SIZE, new, icon))
        self.assertIn("next build", self.reload_offline())
        self.assertEqual(size, self.js(FETCHED_SIZE, icon))

    def test_projector_view_opened_once_loads_without_the_server(self):
        # No player's visit downloads the view's files; the first opening keeps them.
        projector = [file for file in manifest(self.site)["onDemand"]
                     if file["url"].startswith("projector")]
        self.assertIn("projector.css", [file["url"] for file in projector])
        self.visit_until_controlled()
        self.assertEqual([None] * len(projector),
                         [self.js(CACHED_SIZE, cache_name(self.site), f["url"]) for f in projector])
        self.driver.get(self.server.url("?class=ABC123&view=projector"))
        harness.wait_for(self.driver, "return document.documentElement.dataset.ready")
        for file in projector:
            harness.wait_for(self.driver, CACHED_SIZE_IS, 20, cache_name(self.site), file["url"],
                             file["size"])
        self.server.stop()
        self.driver.refresh()
        harness.wait_for(self.driver, "return document.documentElement.dataset.ready")
        # The board drawn, in the view's own style sheet.
        self.assertEqual([True, True], self.driver.execute_script("""
            return [document.querySelector('.board') !== null,
                    [...document.styleSheets].some((sheet) =>
                      sheet.href?.endsWith('/projector.css') && sheet.cssRules.length > 0)];"""))

    def test_file_kept_on_demand_is_kept_only_as_built(self):
        # A host that answers the icon with other bytes (its index page) gets nothing cached.
        icon = "icons/qelvo-192.png"
        self.visit_until_controlled()
        (self.site / icon).write_bytes((self.site / "index.html").read_bytes())
        self.js(FETCHED_SIZE, icon)
        self.assertIsNone(self.js(CACHED_SIZE, cache_name(self.site), icon))

    def test_new_build_replaces_the_cached_one_on_the_next_visit(self):
        self.visit_until_controlled()
        old = cache_name(self.site)
        # Caches of versions that named them without their scope: one of this site, one of a
        # copy in another folder, which only that copy's worker may delete.
        self.js(UNSCOPED_CACHES)
        next_build(self.site)
        new = cache_name(self.site)
        self.assertNotEqual(old, new)
        self.driver.get(self.server.url())
        harness.wait_for(self.driver, f"return caches.has('{new}')")
        harness.wait_for(self.driver, f"return caches.has('{old}').then((has) => !has)")
        self.assertEqual([False, True], self.js(
            "return [await caches.has('qelvo-00000000000000aa'),"
            " await caches.has('qelvo-00000000000000bb')];"))
        self.assertIn("next build", self.reload_offline())

    def assert_update_refused_and_old_version_kept(self, spoil_build):
        """Visits, makes a new build that `spoil_build` spoils as a host could, and checks that
        the new version is not installed and the old one still plays offline."""
        self.visit_until_controlled()
        old = cache_name(self.site)
        spoil_build(self.site)
        self.driver.get(self.server.url())
        self.assertEqual("redundant", self.js(UPDATE))
        self.assertEqual([old], self.js(OWN_CACHES))
        self.assertNotIn("next build", self.reload_offline())
        return old

    def test_core_answered_with_the_hosts_index_page_is_not_installed_until_it_is_right(self):
        core = self.site / "qelvo.wasm"
        built_core = core.read_bytes()

        def index_page_for_the_core(site):
            next_build(site)
            shutil.copy(site / "index.html", core)

        old = self.assert_update_refused_and_old_version_kept(index_page_for_the_core)
        # The host is put right with the same build: the update installs at a later visit.
        core.write_bytes(built_core)
        self.server.start()
        self.driver.get(self.server.url())
        new = cache_name(self.site)
        harness.wait_for(self.driver, f"return caches.has('{new}')")
        harness.wait_for(self.driver, f"return caches.has('{old}').then((has) => !has)")
        self.assertIn("next build", self.reload_offline())

    def test_core_cut_short_by_an_upload_is_not_installed(self):
        def cut_core_short(site):
            next_build(site)
            core = site / "qelvo.wasm"
            core.write_bytes(core.read_bytes()[: core.stat().st_size // 2])

        self.assert_update_refused_and_old_version_kept(cut_core_short)

    def test_build_whose_core_does_not_compile_is_not_installed(self):
        def build_with_a_broken_core(site):
            # The manifest agrees with these bytes: only compiling them shows the fault.
            core = site / "qelvo.wasm"
            core.write_bytes(core.read_bytes()[:8] + b"\xff" * 64)
            next_build(site)

        self.assert_update_refused_and_old_version_kept(build_with_a_broken_core)

    def test_cache_that_lost_or_spoilt_a_file_is_filled_again_at_the_next_visit(self):
        self.visit_until_controlled()
        cache = cache_name(self.site)
        self.js("""
            const cache = await caches.open(arguments[0]);
            await cache.delete('qelvo.wasm');
            await cache.put('style.css', new Response('/* not the style sheet */'));""", cache)
        self.driver.get(self.server.url())
        sizes = {file["url"]: file["size"] for file in manifest(self.site)["files"]}
        for name in ("qelvo.wasm", "style.css"):
            harness.wait_for(self.driver, CACHED_SIZE_IS, 20, cache, name, sizes[name])
        self.assertNotIn("not the style sheet", self.reload_offline())
