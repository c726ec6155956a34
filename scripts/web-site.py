#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Qelvo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Finishes a copied site folder: the web font, the install icons, the page's security policy, the
minified scripts, the service worker's manifest and the precompressed files.

    scripts/web-site.py SITE_DIR

Run after the page's files and the WebAssembly build are copied into SITE_DIR, on each fresh copy:
a second run would minify the scripts again, under other names. It
  - cuts the program's Japanese face down to the characters of its fixed texts (woff2) and puts
    the face's licence beside it; the subset carries its own family name, as the face's licence
    asks of a derived font;
  - renders the icons the web app manifest names from the desktop icon;
  - writes the Content-Security-Policy (src/web/content-security-policy.txt) into index.html;
  - minifies the site's scripts (the page's and the module's, not the tests' pages in test/) with
    the esbuild that package.json pins, keeping each file's licence lines and no source map;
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
# Lines a script keeps as written, at its top: its licence, and the manifest line that
# stamp_service_worker() fills in (and tests read back) in sw.js, which is its first statement.
KEPT_LINE = re.compile(r"^// SPDX-.*$|^const PRECACHE = .*;$", re.M)
PRECACHE_LINE = re.compile(r"^const PRECACHE = .*;$", re.M)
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


def minify_scripts(site):
    if not MINIFIER.exists():
        sys.exit(f"{MINIFIER} is missing: run scripts/install-deps.sh web")
    for path in sorted(site.glob("*.js")):
        source = path.read_text(encoding="utf-8")
        kept = KEPT_LINE.findall(source)
        module = [] if path.name in CLASSIC_SCRIPTS else ["--format=esm"]
        minified = subprocess.run(
            [str(MINIFIER), "--minify", "--charset=utf8", "--log-level=warning", *module],
            input=KEPT_LINE.sub("", source), capture_output=True, text=True, check=True).stdout
        path.write_text("".join(line + "\n" for line in kept) + minified, encoding="utf-8")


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
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    site = pathlib.Path(sys.argv[1])
    make_font(site)
    make_icons(site)
    write_policy(site)
    minify_scripts(site)
    version = stamp_service_worker(site)
    precompress(site)
    print(f"site {site}: version {version}, font {(site / FONT_FILE).stat().st_size} bytes")


if __name__ == "__main__":
    main()
