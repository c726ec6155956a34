# SPDX-FileCopyrightText: 2026 Qelvo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The site's files as the build makes them: the scripts minified with their licence lines and no
source map, a gzip and a brotli form beside each text file and the wasm that give its bytes back,
and a service worker manifest that describes the files as served and lists no compressed form."""
import gzip
import json
import pathlib
import re
import tempfile
import unittest

import brotli

import harness

COMPRESSED = (".html", ".js", ".css", ".webmanifest", ".json", ".txt", ".svg", ".wasm")
FORMS = {".gz": gzip.decompress, ".br": brotli.decompress}
SITE_SCRIPT = harness.load_site_script()
# Split, so that licence checkers do not read it as this file's own.
LICENCE_LINE = "// SPDX-" "License-Identifier: GPL-3.0-or-later"


def manifest(site):
    line = next(line for line in (site / "sw.js").read_text(encoding="utf-8").splitlines()
                if line.startswith("const PRECACHE = "))
    return json.loads(line.removeprefix("const PRECACHE = ").removesuffix(";"))


# How a bundled script imports another of the site (esbuild's minified forms).
STATIC_IMPORT = re.compile(r'(?:from|import)\s*"\./([\w.-]+\.js)"')
ANY_IMPORT = re.compile(r'(?:from|import)\s*\(?"\./([\w.-]+\.js)"')


def imports(site, scripts, form):
    """The scripts of the site that the scripts import in the given form, and those in turn."""
    found, waiting = set(), list(scripts)
    while waiting:
        source = (site / waiting.pop()).read_text(encoding="utf-8")
        for name in form.findall(source):
            if name not in found:
                found.add(name)
                if name != "qelvo.js":
                    waiting.append(name)
    return found


def site_files(site):
    return sorted(p.relative_to(site).as_posix() for p in site.rglob("*") if p.is_file())


class SiteFilesTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        built = harness.settings["built_site"]
        if not built or not harness.has_core(pathlib.Path(built)):
            raise unittest.SkipTest("no built site (scripts/web.sh build)")
        cls.site = pathlib.Path(built)

    def test_scripts_are_minified_keeping_their_licence_and_no_source_map(self):
        for path in sorted(self.site.glob("*.js")):
            with self.subTest(path.name):
                lines = path.read_text(encoding="utf-8").splitlines()
                comments = [line for line in lines if line.lstrip().startswith(("//", "/*"))]
                if path.name != "qelvo.js":  # the module's glue has no licence lines of its own
                    self.assertIn(LICENCE_LINE, comments)
                self.assertEqual([], [c for c in comments if not c.startswith("// SPDX-")])
                self.assertNotIn("sourceMappingURL", "\n".join(lines))
        self.assertEqual([], list(self.site.rglob("*.map")))

    def test_each_text_file_and_the_wasm_has_compressed_forms_of_its_bytes(self):
        originals = [p for p in self.site.rglob("*") if p.is_file() and p.suffix in COMPRESSED]
        self.assertIn(self.site / "qelvo.wasm", originals)
        for path in originals:
            for form, decompress in FORMS.items():
                with self.subTest(path.relative_to(self.site).as_posix() + form):
                    compressed = path.with_name(path.name + form).read_bytes()
                    self.assertEqual(path.read_bytes(), decompress(compressed))
        # None for a file that is not there, or a form of a form.
        for form in FORMS:
            for path in self.site.rglob("*" + form):
                with self.subTest(path.name):
                    original = path.with_name(path.name.removesuffix(form))
                    self.assertTrue(original.suffix in COMPRESSED and original.exists())

    def test_manifest_describes_the_files_as_served_and_no_compressed_form(self):
        # Every file once: precached, or (what a player's page never fetches: the install
        # icons, the font's licence and notes, the projector view's own files) kept when first
        # asked for. The page once, under the site's own address.
        files, on_demand = manifest(self.site)["files"], manifest(self.site)["onDemand"]
        listed = sorted(file["url"] for file in files + on_demand)
        expected = sorted("./" if name == "index.html" else name
                          for name in site_files(self.site)
                          if name != "sw.js" and not name.endswith(tuple(FORMS)))
        self.assertEqual(expected, listed)
        projector = sorted(name for name in expected if name.startswith("projector"))
        self.assertIn("projector.css", projector)
        self.assertEqual(["fonts/LICENSE-IPA.txt", "fonts/README.txt", "fonts/characters.txt",
                          "icons/qelvo-180.png", "icons/qelvo-192.png", "icons/qelvo-512.png",
                          *projector], sorted(file["url"] for file in on_demand))
        for file in files + on_demand:
            path = self.site / ("index.html" if file["url"] == "./" else file["url"])
            with self.subTest(file["url"]):
                self.assertEqual(SITE_SCRIPT.manifest_entry(file["url"], path), file)

    def test_every_file_the_page_imports_is_preloaded_by_the_first_html(self):
        # Else a file first found in an import waits for the one that imports it. The files
        # the page's module scripts reach by their static imports; a view that main.js imports
        # when asked (the projector's) brings its own, which the game never fetches, and what
        # the page imports only after its first paint (the class's) is not waited for: neither
        # is preloaded.
        index = (self.site / "index.html").read_text(encoding="utf-8")
        preloaded = re.findall(r'<link rel="modulepreload" href="([^"]+)">', index)
        entries = re.findall(r'<script type="module" src="([^"]+)"></script>', index)
        self.assertEqual(["first_fit.js", "main.js"], sorted(entries))
        imported = {"qelvo.js"} | imports(self.site, entries, STATIC_IMPORT)
        # The code first_fit.js shares with the page is a chunk of its own.
        self.assertTrue(imports(self.site, ["first_fit.js"], STATIC_IMPORT))
        self.assertEqual(sorted(imported), sorted(preloaded))

    def test_scripts_are_the_bundle_and_the_page_reaches_each_of_them(self):
        # No module of the page is left beside its bundle, and no chunk of an earlier build: every
        # script the site holds is run by the page, imported by it (at once or when asked), the
        # core's or the service worker.
        index = (self.site / "index.html").read_text(encoding="utf-8")
        entries = re.findall(r'<script type="module" src="([^"]+)"></script>', index)
        reached = set(entries) | imports(self.site, entries, ANY_IMPORT)
        scripts = {p.relative_to(self.site).as_posix() for p in self.site.rglob("*.js")}
        self.assertEqual(sorted(scripts - {"sw.js", "qelvo.js"}), sorted(reached - {"qelvo.js"}))
        for module in ("page.js", "storage.js", "class_fetch.js", "projector_board.js"):
            self.assertNotIn(module, scripts)
        # The class's code and the projector's (known by texts of their own) are in files that
        # the page imports only when asked.
        lazy = reached - imports(self.site, entries, STATIC_IMPORT) - set(entries)
        for text in ('"qelvo.class"', "projector.css"):
            with self.subTest(text):
                holders = {name for name in reached - {"qelvo.js"}
                           if text in (self.site / name).read_text(encoding="utf-8")}
                self.assertTrue(holders)
                self.assertLessEqual(holders, lazy)

    def test_the_same_files_make_the_same_site(self):
        # So that a rebuild that changed nothing is the same version, which no browser fetches.
        with tempfile.TemporaryDirectory(prefix="qelvo-files-") as work:
            made = [harness.make_site(work, name) for name in ("one", "two")]
            files = [{name: (site / name).read_bytes() for name in site_files(site)}
                     for site in made]
        self.assertEqual(sorted(files[0]), sorted(files[1]))
        self.assertEqual([], sorted(name for name in files[0] if files[0][name] != files[1][name]))

    def test_a_change_to_the_worker_alone_is_a_new_version(self):
        # Else the new worker would install into the cache the running version plays from,
        # and delete it when its install fails.
        with tempfile.TemporaryDirectory(prefix="qelvo-files-") as work:
            site = harness.make_site(work)
            version = manifest(site)["version"]
            worker = site / "sw.js"
            worker.write_text(worker.read_text(encoding="utf-8") + "\n// changed\n",
                              encoding="utf-8")
            self.assertNotEqual(version, SITE_SCRIPT.stamp_service_worker(site))
            # Stamping again changes nothing: the manifest's own line is not part of it.
            self.assertEqual(manifest(site)["version"], SITE_SCRIPT.stamp_service_worker(site))


if __name__ == "__main__":
    unittest.main()
