# SPDX-FileCopyrightText: 2026 Qelvo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The real qelvo-server on a free 127.0.0.1 port, with its own data folder, stopped by its PID.

Every test program is run as `python3 test_x.py <qelvo-server> <source folder>`, with
QELVO_TEST_STORE=postgresql to keep its classes in a PostgreSQL database of its own instead
(postgres.py starts that server) and SQLite otherwise.
"""
import http.client
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

import postgres

SERVER = sys.argv[1] if len(sys.argv) > 1 else "qelvo-server"
SOURCE = sys.argv[2] if len(sys.argv) > 2 else "."
LISTENING = re.compile(r"listening on http://127\.0\.0\.1:(\d+)/")
ON_POSTGRES = os.environ.get("QELVO_TEST_STORE") == "postgresql"


def new_data():
    """Where a server keeps its classes: a new folder, or a new PostgreSQL database's address."""
    if ON_POSTGRES:
        return postgres.shared().new_database()
    return tempfile.mkdtemp(prefix="qelvo-server-")


def store_args(data):
    return ["--database", data] if data.startswith("postgresql://") else ["--data", data]


class Server:
    def __init__(self, data=None, args=()):
        self.own_data = data is None
        self.data = data or new_data()
        self.args = list(args)
        self.process = None
        self.port = None

    def start(self):
        self.process = subprocess.Popen(
            [SERVER, "--port", "0", *store_args(self.data), *self.args],
            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        line = self.process.stdout.readline()
        found = LISTENING.search(line)
        if not found:
            self.process.kill()
            raise RuntimeError("the server did not start: " + line + self.process.stderr.read())
        self.port = int(found[1])
        return self

    def stop(self, sig=signal.SIGTERM):
        if self.process and self.process.poll() is None:
            os.kill(self.process.pid, sig)
            self.process.wait(timeout=30)
        if self.process:
            self.process.stdout.close()
            self.process.stderr.close()
        self.process = None

    def remove_data(self):
        # A database goes with its PostgreSQL server at the end of the test program.
        if self.own_data and not ON_POSTGRES:
            shutil.rmtree(self.data, ignore_errors=True)

    def connection(self, client="127.0.0.1", timeout=10):
        return http.client.HTTPConnection("127.0.0.1", self.port, timeout=timeout,
                                          source_address=(client, 0))

    def request(self, method, path, body=None, headers=None, client="127.0.0.1"):
        """(status, headers, body bytes) of one request on a connection of its own."""
        if isinstance(body, (dict, list)):
            body = json.dumps(body).encode()
        connection = self.connection(client)
        try:
            connection.request(method, path, body=body, headers=headers or {})
            answer = connection.getresponse()
            return answer.status, {k.lower(): v for k, v in answer.getheaders()}, answer.read()
        finally:
            connection.close()

    def create_class(self, name="3年2組", client="127.0.0.1"):
        status, _, body = self.request("POST", "/api/classes", {"name": name}, client=client)
        assert status == 201, (status, body)
        return json.loads(body)

    def post_result(self, code, result_id, score, fmt=0, name="A", client="127.0.0.1"):
        return self.request("POST", f"/api/classes/{code}/results",
                            {"id": result_id, "format": fmt, "score": score, "name": name},
                            client=client)


class ServerCase(unittest.TestCase):
    """A test case with a server started for each test."""
    server_args = ()

    def setUp(self):
        self.server = Server(args=self.server_args).start()
        self.addCleanup(self.server.remove_data)
        self.addCleanup(self.server.stop)


def read_event(stream):
    """The next event of a text/event-stream as (id, data, comments seen before it)."""
    event_id, data, comments = None, None, []
    while True:
        line = stream.readline()
        if not line:
            raise EOFError("the stream ended")
        line = line.decode().rstrip("\n")
        if line == "":
            if data is not None:
                return event_id, json.loads(data), comments
            continue
        if line.startswith(":"):
            comments.append(line)
        elif line.startswith("id: "):
            event_id = int(line[4:])
        elif line.startswith("data: "):
            data = line[6:]


def main():
    if ON_POSTGRES:
        # Before unittest, which would count the exit as an error of each test.
        postgres.skip_unless_installed()
    unittest.main(argv=[sys.argv[0]], verbosity=2)


def wait_until(condition, seconds):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if condition():
            return True
        time.sleep(0.05)
    return condition()
