#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Qelvo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Finishes a copied site folder: the web font, the install icons, the page's security policy, the
bundled scripts, the service worker's manifest and the precompressed files.

    scripts/web-site.py SITE_DIR [ENTRY...]

Run after the page's files and the WebAssembly build are copied into SITE_DIR, on each fresh copy
(a second run bundles the bundle again). Each ENTRY, a module's path in SITE_DIR, is bundled as
one more entry beside the page's own: the tests' pages, which import what they drive from the
page's modules, in a site of the tests' own. It
  - cuts the program's Japanese face down to the characters of its fixed texts (woff2) and puts
    the face's licence beside it; the subset carries its own family name, as the face's licence
    asks of a derived font;
  - renders the icons the web app manifest names from the desktop icon;
  - writes the Content-Security-Policy (src/web/content-security-policy.txt) into index.html;
  - bundles the page's modules with the esbuild that package.json pins: one file for each module
    script the page names (main.js, first_fit.js), the code two of them share in a chunk of its
    own, and what the page imports only when asked (classroom.js, projector_page.js, under their
    own names) in files a player's first load never fetches; minified, keeping the licence lines
    of the modules in it and no source map. The page's modules themselves leave the site. The
    module's script (qelvo.js) and the service worker are minified alone, each keeping its name.
    index.html preloads what its module scripts import;
  - writes the manifest of every file of the site as served (its size and SHA-256), and a version
    made from their bytes, into sw.js, so that a changed site installs as a new service worker on
    the next visit, and only once every file it fetched is the one built; the page is listed
    once, as the site's own address ("./"); the files a player's page never fetches (the
    install icons, the font's licence and notes, the projector view's own files) are listed
    apart, for the worker to keep when first asked for rather than download on every first
    visit;
  - puts a gzip and a brotli form beside each text file and the wasm (main.js.gz, main.js.br) for
    servers that send them to browsers that accept them; the manifest does not list them, since a
    browser never asks for them by name.
Needs Debian's fonttools, python3-brotli and librsvg2-bin, and node_modules (scripts/install-deps.sh
web).
"""
import base64
import gzip
import hashlib
import json
import pathlib
import re
import shutil
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
FACE = pathlib.Path("/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf")
FONT_FILE = "fonts/qelvo-gothic.woff2"
FONT_FAMILY = "Qelvo Gothic"
ICON_SIZES = (180, 192, 512)
POLICY_FILE = ROOT / "src" / "web" / "content-security-policy.txt"
# Directives a browser ignores in a meta element; only a header can carry them.
HEADER_ONLY_DIRECTIVES = ("frame-ancestors", "report-uri", "sandbox")
POLICY_META = re.compile(r'(<meta http-equiv="Content-Security-Policy" content=")[^"]*(">)')
MINIFIER = ROOT / "node_modules" / ".bin" / "esbuild"
# Scripts that are not ES modules, whose top-level names are seen by others.
CLASSIC_SCRIPTS = ("sw.js",)
# The WebAssembly module's script, which the page imports by this name: emscripten's build of it,
# not bundled with the page's modules.
CORE_SCRIPT = "qelvo.js"
# The page's own entry, which imports the rest of its code.
PAGE_ENTRY = "main.js"
# What the page imports only when asked, bundled as entries of their own so that they keep their
# names: the service worker knows the projector's files by theirs (ON_DEMAND).
LAZY_ENTRIES = ("classroom.js", "projector_page.js")
MODULE_SCRIPT_TAG = re.compile(r'<script type="module" src="([^"]+)"></script>')
# A preload of one of the page's own scripts, as write_preloads() writes it.
OWN_PRELOAD = re.compile(r'<link rel="modulepreload" href="(?!' + re.escape(CORE_SCRIPT)
                         + r'")[^"]*">\n\s*')
LICENCE_LINE = re.compile(r"^// SPDX-.*$", re.M)
# Where esbuild writes the bundle, in the site, before it takes the modules' place.
BUNDLE_FOLDER = ".bundle"
PRECACHE_LINE = re.compile(r"^const PRECACHE = .*;$", re.M)
# Lines a script keeps as written, at its top: its licence, and the manifest line that
# stamp_service_worker() fills in (and tests read back) in sw.js, which is its first statement.
KEPT_LINE = re.compile(f"{LICENCE_LINE.pattern}|{PRECACHE_LINE.pattern}", re.M)
COMPRESSED_SUFFIXES = (".html", ".js", ".css", ".webmanifest", ".json", ".txt", ".svg", ".wasm")
COMPRESSED_FORMS = (".gz", ".br")
# Files of the site that a player's page never fetches: the icons a browser or a home screen
# takes when the app is installed, the font's licence and notes, for people to read, and the
# projector view's scripts and style sheet, which only a class's projector opens.
ON_DEMAND = re.compile(r"^icons/.*\.png$|^fonts/.*\.txt$|^projector[^/]*\.(?:js|css)$")

# Narrow and wide forms of what a name, a number or a sign may need beyond the fixed texts.
EXTRA_CHARACTERS = (
    "".join(chr(c) for c in range(0x20, 0x7F))     # printable ASCII
    + "".join(chr(c) for c in range(0xFF01, 0xFF5F))  # full-width ASCII forms
    + "\u3000、。・「」〜～○×→【】"
)

CXX_LITERAL = re.compile(r'(?:u8|u|U|L)?"((?:[^"\\\n]|\\.)*)"')


def fixed_text_characters():
    """Every character of the program's own texts: C++ string literals, and the page's files."""
    chars = set(EXTRA_CHARACTERS)
    for path in sorted((ROOT / "src").rglob("*")):
        if path.suffix in (".cpp", ".h"):
            for literal in CXX_LITERAL.findall(path.read_text(encoding="utf-8")):
                chars.update(literal)
        elif path.suffix in (".js", ".html", ".webmanifest") and "site" in path.parts:
            chars.update(c for c in path.read_text(encoding="utf-8") if ord(c) > 0x7F)
    return "".join(sorted(c for c in chars if c.isprintable() or c == "\u3000"))


def make_font(site):
    target = site / FONT_FILE
    target.parent.mkdir(parents=True, exist_ok=True)
    text = fixed_text_characters()
    (site / "fonts" / "characters.txt").write_text(text + "\n", encoding="utf-8")
    subprocess.run(
        ["pyftsubset", str(FACE), f"--text={text}", "--flavor=woff2", f"--output-file={target}",
         "--layout-features=*", "--name-IDs=0,7,8,9,10,11,12,13,14", "--no-hinting"],
        check=True)
    rename_family(target)
    shutil.copy(ROOT / "LICENSES" / "IPA.txt", site / "fonts" / "LICENSE-IPA.txt")


def rename_family(path):
    """Gives the subset a family name of its own (the licence forbids the original's name). The
    face's own time stamp stays, so that the same sources make the same font, and so the same
    site version: a rebuild that changed nothing makes no browser fetch the site again."""
    from fontTools.ttLib import TTFont
    font = TTFont(path, recalcTimestamp=False)
    names = font["name"]
    for record in list(names.names):
        if record.nameID in (1, 3, 4, 6, 16, 17, 18, 21, 22):
            names.removeNames(nameID=record.nameID)
    for name_id, value in ((1, FONT_FAMILY), (2, "Regular"), (3, f"{FONT_FAMILY} subset"),
                           (4, FONT_FAMILY), (6, FONT_FAMILY.replace(" ", "") + "-Regular")):
        names.setName(value, name_id, 3, 1, 0x409)
        names.setName(value, name_id, 1, 0, 0)
    font.save(path)


def make_icons(site):
    (site / "icons").mkdir(exist_ok=True)
    svg = ROOT / "packaging" / "icons" / "qelvo.svg"
    shutil.copy(svg, site / "icons" / "qelvo.svg")
    for size in ICON_SIZES:
        subprocess.run(["rsvg-convert", "--width", str(size), "--height", str(size),
                        "--output", str(site / "icons" / f"qelvo-{size}.png"), str(svg)],
                       check=True)


def policy_directives():
    lines = POLICY_FILE.read_text(encoding="utf-8").splitlines()
    return [line.strip() for line in lines if line.strip() and not line.startswith("#")]


def policy_header():
    """The whole policy, as a server sends it in its Content-Security-Policy header."""
    return "; ".join(policy_directives())


def write_policy(site):
    page = site / "index.html"
    directives = [d for d in policy_directives() if d.split()[0] not in HEADER_ONLY_DIRECTIVES]
    stamped, count = POLICY_META.subn(lambda m: m[1] + "; ".join(directives) + m[2],
                                      page.read_text(encoding="utf-8"), count=1)
    if count != 1:
        sys.exit("index.html has no Content-Security-Policy meta element to fill")
    page.write_text(stamped, encoding="utf-8")


def minify_alone(path):
    source = path.read_text(encoding="utf-8")
    kept = KEPT_LINE.findall(source)
    module = [] if path.name in CLASSIC_SCRIPTS else ["--format=esm"]
    minified = subprocess.run(
        [str(MINIFIER), "--minify", "--charset=utf8", "--log-level=warning", *module],
        input=KEPT_LINE.sub("", source), capture_output=True, text=True, check=True).stdout
    path.write_text("".join(line + "\n" for line in kept) + minified, encoding="utf-8")


def page_entries(site):
    """The module scripts index.html runs, as paths in the site."""
    return MODULE_SCRIPT_TAG.findall((site / "index.html").read_text(encoding="utf-8"))


def run_bundler(site, entries):
    """Bundles the entries into the folder BUNDLE_FOLDER of the site; returns the files made, by
    their path in the site, each with the files it imports (and how: "import-statement" or
    "dynamic-import") and the modules its code comes from."""
    shutil.rmtree(site / BUNDLE_FOLDER, ignore_errors=True)  # what a failed run left
    # Run in the site, so that the chunks' names (hashes of what esbuild sees, the paths it
    # prints among them) are the same for the same sources wherever the site is built.
    subprocess.run(
        [str(MINIFIER), *entries, "--bundle", "--splitting", "--format=esm", "--minify",
         "--charset=utf8", "--legal-comments=none", "--log-level=warning",
         f"--outdir={BUNDLE_FOLDER}", "--outbase=.", "--entry-names=[dir]/[name]",
         "--chunk-names=chunk-[hash]", f"--external:./{CORE_SCRIPT}",
         f"--metafile={BUNDLE_FOLDER}/meta.json"],
        cwd=site, check=True)
    outputs = json.loads((site / BUNDLE_FOLDER / "meta.json").read_text(encoding="utf-8"))
    return {
        name_in_bundle(path): {
            "imports": [(name_in_bundle(i["path"]), i["kind"])
                        for i in output["imports"] if not i.get("external")],
            # A file that only passes on a chunk's exports names no input: its entry's then.
            "inputs": [*output["inputs"], *filter(None, [output.get("entryPoint")])]}
        for path, output in outputs["outputs"].items()}


def name_in_bundle(path):
    return pathlib.PurePosixPath(path).relative_to(BUNDLE_FOLDER).as_posix()


def licence_lines(site, modules):
    """The licence lines of the modules, each once, in the order first met."""
    lines = {}
    for module in modules:
        for line in LICENCE_LINE.findall((site / module).read_text(encoding="utf-8")):
            lines.setdefault(line)
    return "".join(line + "\n" for line in lines)


def bundle_scripts(site, extra_entries):
    """Replaces the page's modules by their bundle; returns the files of the bundle that the
    page's module scripts import as soon as they run, for index.html to preload."""
    if not MINIFIER.exists():
        sys.exit(f"{MINIFIER} is missing: run scripts/install-deps.sh web")
    entries = page_entries(site)
    # main.js always, so that the page's code stays in the site's own folder (where it finds the
    # core and names its storage) even when a test page in test/ is index.html's entry.
    lazy = [name for name in LAZY_ENTRIES if (site / name).exists()]
    made = run_bundler(site, list(dict.fromkeys([PAGE_ENTRY, *entries, *lazy, *extra_entries])))
    for name, output in made.items():
        bundled = (site / BUNDLE_FOLDER / name).read_text(encoding="utf-8")
        output["text"] = licence_lines(site, output["inputs"]) + bundled
    shutil.rmtree(site / BUNDLE_FOLDER)
    for module in list(site.glob("*.js")) + [site / entry for entry in extra_entries]:
        if module.name not in (CORE_SCRIPT, *CLASSIC_SCRIPTS):
            module.unlink()
    for name, output in made.items():
        (site / name).write_text(output["text"], encoding="utf-8")
    return statically_imported(made, entries)


def statically_imported(made, entries):
    """Every file the entries import, and those import in turn, before any of them runs."""
    found, waiting = [], list(entries)
    while waiting:
        for name, kind in made[waiting.pop(0)]["imports"]:
            if kind == "import-statement" and name not in found:
                found.append(name)
                waiting.append(name)
    return found


def write_preloads(site, chunks):
    """Preloads the chunks the page's module scripts import, before the core's script, so that
    none waits for the file that imports it. The lines of an earlier run go first."""
    page = site / "index.html"
    html = OWN_PRELOAD.sub("", page.read_text(encoding="utf-8"))
    core_line = f'<link rel="modulepreload" href="{CORE_SCRIPT}">'
    if html.count(core_line) != 1:
        sys.exit(f"index.html does not preload {CORE_SCRIPT} once")
    indent = html[:html.index(core_line)].rsplit("\n", 1)[1]
    lines = "".join(f'<link rel="modulepreload" href="{chunk}">\n{indent}' for chunk in chunks)
    page.write_text(html.replace(core_line, lines + core_line), encoding="utf-8")


def precompress(site):
    """The compressed forms of every text file and the wasm, made anew from the files as built."""
    for form in COMPRESSED_FORMS:
        for old in site.rglob("*" + form):
            old.unlink()
    import brotli
    for path in sorted(site.rglob("*")):
        if path.is_file() and path.suffix in COMPRESSED_SUFFIXES:
            data = path.read_bytes()
            path.with_name(path.name + ".gz").write_bytes(gzip.compress(data, 9, mtime=0))
            path.with_name(path.name + ".br").write_bytes(brotli.compress(data, quality=11))


def manifest_entry(url, path):
    """A file as the worker checks it: its size, and its SHA-256 in base64 (shorter than hex
    in every copy of sw.js a browser fetches)."""
    data = path.read_bytes()
    digest = base64.b64encode(hashlib.sha256(data).digest()).decode()
    return {"url": url, "size": len(data), "sha256": digest}


def stamp_service_worker(site):
    worker = site / "sw.js"
    files = sorted(p.relative_to(site).as_posix() for p in site.rglob("*")
                   if p.is_file() and p.name != "sw.js" and p.suffix not in COMPRESSED_FORMS)
    source = worker.read_text(encoding="utf-8")
    # The worker's own code counts too: a version whose only change is in sw.js must not
    # install into (and, failing, delete) the cache of the version it replaces.
    digest = hashlib.sha256(PRECACHE_LINE.sub("", source).encode())
    for name in files:
        digest.update(name.encode() + b"\0" + (site / name).read_bytes())
    # "./" is the page as the site's own address serves it: index.html, which the worker
    # answers under both names.
    entries = [manifest_entry("./", site / "index.html")]
    entries += [manifest_entry(name, site / name) for name in files
                if not ON_DEMAND.match(name) and name != "index.html"]
    on_demand = [manifest_entry(name, site / name) for name in files if ON_DEMAND.match(name)]
    precache = {"version": digest.hexdigest()[:16], "files": entries, "onDemand": on_demand}
    line = json.dumps(precache, ensure_ascii=False, separators=(",", ":"))
    stamped, count = PRECACHE_LINE.subn(lambda _: f"const PRECACHE = {line};", source, count=1)
    if count != 1:
        sys.exit("sw.js has no PRECACHE line to stamp")
    worker.write_text(stamped, encoding="utf-8")
    return precache["version"]


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    site = pathlib.Path(sys.argv[1]).resolve()
    make_font(site)
    make_icons(site)
    write_policy(site)
    write_preloads(site, bundle_scripts(site, sys.argv[2:]))
    for name in (CORE_SCRIPT, *CLASSIC_SCRIPTS):
        if (site / name).exists():
            minify_alone(site / name)
    version = stamp_service_worker(site)
    precompress(site)
    print(f"site {site}: version {version}, font {(site / FONT_FILE).stat().st_size} bytes")


if __name__ == "__main__":
    main()
