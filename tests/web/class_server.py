# SPDX-FileCopyrightText: 2026 Qelvo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The real qelvo-server for the page's tests: on a free 127.0.0.1 port, serving a site folder
the test made, with a data folder of its own, stopped by its PID."""
import json
import os
import re
import shutil
import signal
import subprocess
import tempfile
import urllib.request

import harness

LISTENING = re.compile(r"listening on http://127\.0\.0\.1:(\d+)/")


def server_program():
    """The qelvo-server this build tests with (run.py --server), or None."""
    program = harness.settings.get("server")
    return str(program) if program and os.access(program, os.X_OK) else None


class ClassServer:
    def __init__(self, site, args=()):
        self.site = site
        self.args = list(args)
        self.data = tempfile.mkdtemp(prefix="qelvo-web-server-")
        self.process = None
        self.port = None

    def start(self):
        program = server_program()
        if program is None:
            raise RuntimeError("no qelvo-server to test with: run.py --server PATH")
        self.process = subprocess.Popen(
            [program, "--port", str(self.port or 0), "--data", self.data,
             "--site", str(self.site), *self.args],
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        found = LISTENING.search(self.process.stdout.readline())
        if not found:
            self.process.kill()
            self.process.wait()
            raise RuntimeError("qelvo-server did not start")
        self.port = int(found[1])
        return self

    def stop(self, sig=signal.SIGTERM):
        """Stops the server; started again, it keeps its port and its data."""
        if self.process and self.process.poll() is None:
            os.kill(self.process.pid, sig)
            self.process.wait(timeout=30)
        if self.process:
            self.process.stdout.close()
        self.process = None

    def close(self):
        self.stop()
        shutil.rmtree(self.data, ignore_errors=True)

    def url(self, path="/"):
        return f"http://127.0.0.1:{self.port}{path}"

    def request(self, method, path, body=None, headers=None):
        """(status, parsed JSON or None) of one API request."""
        data = json.dumps(body).encode() if body is not None else None
        request = urllib.request.Request(self.url(path), data=data, method=method,
                                         headers=headers or {})
        try:
            with urllib.request.urlopen(request, timeout=10) as answer:
                status, text = answer.status, answer.read()
        except urllib.error.HTTPError as error:
            status, text = error.code, error.read()
        try:
            return status, json.loads(text) if text else None
        except ValueError:
            return status, None

    def create_class(self, name="3年2組"):
        status, created = self.request("POST", "/api/classes", {"name": name})
        assert status == 201, (status, created)
        return created
