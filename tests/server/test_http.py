# SPDX-FileCopyrightText: 2026 Qelvo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The server over real sockets: body limits, the page's files and policy, the command line."""
import gzip
import importlib.util
import json
import pathlib
import shutil
import socket
import subprocess
import tempfile

from harness import SERVER, SOURCE, ServerCase, main, store_args


def page_policy():
    """The header scripts/web-site.py says a server sends, from the same policy file."""
    spec = importlib.util.spec_from_file_location(
        "web_site", pathlib.Path(SOURCE) / "scripts" / "web-site.py")
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module.policy_header()


class BodyLimits(ServerCase):
    def test_4096_bytes_are_read_and_4097_refused(self):
        padding = " " * (4096 - len(json.dumps({"name": "A"})))
        body = (json.dumps({"name": "A"}) + padding).encode()
        self.assertEqual(len(body), 4096)
        self.assertEqual(self.server.request("POST", "/api/classes", body)[0], 201)
        status, headers, answer = self.server.request("POST", "/api/classes", body + b" ")
        self.assertEqual(status, 413)
        self.assertIn("error", json.loads(answer))

    def test_a_chunked_body_past_the_limit_is_refused_too(self):
        with socket.create_connection(("127.0.0.1", self.server.port), timeout=10) as s:
            chunk = b"x" * 5000
            s.sendall(b"POST /api/classes HTTP/1.1\r\nHost: t\r\nTransfer-Encoding: chunked\r\n"
                      b"\r\n" + b"%x\r\n" % len(chunk) + chunk + b"\r\n0\r\n\r\n")
            self.assertTrue(s.recv(4096).startswith(b"HTTP/1.1 413"))

    def test_garbage_is_answered_400(self):
        with socket.create_connection(("127.0.0.1", self.server.port), timeout=10) as s:
            s.sendall(b"NOT HTTP AT ALL\r\n\r\n")
            self.assertTrue(s.recv(4096).startswith(b"HTTP/1.1 400"))

    def test_a_client_that_sends_nothing_is_let_go(self):
        with socket.create_connection(("127.0.0.1", self.server.port), timeout=30) as s:
            s.sendall(b"GET /api/classes/ABCDEF HTTP/1.1\r\n")
            # The read deadline (15 s) closes the connection.
            self.assertEqual(s.recv(4096), b"")


class Site(ServerCase):
    def setUp(self):
        scratch = pathlib.Path(tempfile.mkdtemp(prefix="qelvo-site-"))
        self.addCleanup(shutil.rmtree, scratch, True)
        self.site = scratch / "site"
        self.site.mkdir()
        (self.site / "index.html").write_text("<title>ミルカド</title>", encoding="utf-8")
        (self.site / "qelvo.js").write_text("x".join(["1"] * 100))
        (self.site / "qelvo.js.gz").write_bytes(gzip.compress(b"zipped", mtime=0))
        (self.site / "qelvo.js.br").write_bytes(b"brotli")
        (self.site / ".hidden").write_text("secret")
        (scratch / "outside.txt").write_text("outside")
        self.server_args = ("--site", str(self.site))
        super().setUp()

    def test_the_index_at_the_root_with_the_pages_policy(self):
        status, headers, body = self.server.request("GET", "/")
        self.assertEqual(status, 200)
        self.assertEqual(body.decode(), "<title>ミルカド</title>")
        self.assertEqual(headers["content-type"], "text/html; charset=utf-8")
        self.assertEqual(headers["content-security-policy"], page_policy())
        self.assertEqual(headers["x-content-type-options"], "nosniff")

    def test_every_answer_carries_the_policy(self):
        code = self.server.create_class()["code"]
        for path in ("/qelvo.js", "/missing", f"/api/classes/{code}", "/api/classes/ZZZZZZ"):
            headers = self.server.request("GET", path)[1]
            self.assertEqual(headers["content-security-policy"], page_policy(), path)

    def test_a_compressed_sibling_goes_to_a_client_that_takes_it(self):
        cases = [("br, gzip", "br", b"brotli"), ("gzip", "gzip", gzip.compress(b"zipped", mtime=0)),
                 ("br;q=0, gzip", "gzip", gzip.compress(b"zipped", mtime=0)), ("", None, None)]
        for accepted, coding, body in cases:
            headers = {"Accept-Encoding": accepted} if accepted else {}
            status, answer_headers, answer = self.server.request("GET", "/qelvo.js",
                                                                 headers=headers)
            self.assertEqual(status, 200)
            self.assertEqual(answer_headers.get("content-encoding"), coding, accepted)
            self.assertEqual(answer_headers["content-type"], "text/javascript; charset=utf-8")
            self.assertIn("Accept-Encoding", answer_headers["vary"])
            if body is not None:
                self.assertEqual(answer, body)
            else:
                self.assertEqual(answer, (self.site / "qelvo.js").read_bytes())

    def test_nothing_outside_the_folder_or_hidden_is_read(self):
        for path in ("/../outside.txt", "/%2e%2e/outside.txt", "/.hidden", "/./index.html",
                     "//etc/passwd", "/index.html/"):
            status, _, body = self.server.request("GET", path)
            self.assertEqual(status, 404, path)
            self.assertNotIn(b"outside", body)
            self.assertNotIn(b"secret", body)

    def test_files_are_only_read(self):
        status, headers, _ = self.server.request("POST", "/index.html", b"")
        self.assertEqual(status, 405)
        self.assertEqual(self.server.request("HEAD", "/index.html")[0], 200)


class CommandLine(ServerCase):
    def test_help_lists_every_option(self):
        done = subprocess.run([SERVER, "--help"], capture_output=True, text=True, check=True)
        for option in ("--listen", "--port", "--data", "--database", "--class-days",
                       "--trust-proxy", "--site", "--help", "--version"):
            self.assertIn(option, done.stdout)
        version = subprocess.run([SERVER, "--version"], capture_output=True, text=True,
                                 check=True)
        self.assertRegex(version.stdout, r"^qelvo-server \d+\.\d+")
        wrong = subprocess.run([SERVER, "--port", "x"], capture_output=True, text=True)
        self.assertEqual(wrong.returncode, 2)

    def test_a_port_in_use_is_told_and_not_taken(self):
        taken = subprocess.run([SERVER, "--port", str(self.server.port),
                                *store_args(self.server.data)], capture_output=True, text=True,
                               timeout=30)
        self.assertEqual(taken.returncode, 1)
        self.assertIn("qelvo-server:", taken.stderr)

    def test_the_join_qr_code_is_an_svg_image(self):
        code = self.server.create_class()["code"]
        status, headers, body = self.server.request("GET", f"/api/classes/{code}/qr.svg",
                                                    headers={"Host": "school.example:8090"})
        self.assertEqual(status, 200)
        self.assertEqual(headers["content-type"], "image/svg+xml")
        self.assertTrue(body.startswith(b"<svg "))


class TrustedProxy(ServerCase):
    server_args = ("--trust-proxy",)

    def test_clients_are_counted_by_the_forwarded_address(self):
        for i in range(10):
            headers = {"X-Forwarded-For": f"10.0.0.{i}, 192.0.2.1"}
            self.assertEqual(self.server.request("POST", "/api/classes", {"name": "A"},
                                                 headers)[0], 201)
        refused = self.server.request("POST", "/api/classes", {"name": "A"},
                                      {"X-Forwarded-For": "10.0.0.1, 192.0.2.1"})
        self.assertEqual(refused[0], 429)
        fresh = self.server.request("POST", "/api/classes", {"name": "A"},
                                    {"X-Forwarded-For": "192.0.2.2"})
        self.assertEqual(fresh[0], 201)


class Untrusted(ServerCase):
    def test_forwarded_addresses_are_ignored_without_the_option(self):
        for i in range(10):
            headers = {"X-Forwarded-For": f"10.0.0.{i}"}
            self.assertEqual(self.server.request("POST", "/api/classes", {"name": "A"},
                                                 headers, client="127.0.0.9")[0], 201)
        self.assertEqual(self.server.request("POST", "/api/classes", {"name": "A"},
                                             {"X-Forwarded-For": "10.9.9.9"},
                                             client="127.0.0.9")[0], 429)


if __name__ == "__main__":
    main()
