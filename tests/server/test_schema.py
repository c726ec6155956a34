# SPDX-FileCopyrightText: 2026 Qelvo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The server creates its schema and upgrades an older one in place: the first schema's database
(fixtures/classes-schema1.sql, as the server wrote it then) keeps its classes, lists and answers,
and its teacher keys go on working but are kept only as their SHA-256, with no plain copy left
in its files. A database of a newer schema is refused with a clear message and left as it was."""
import hashlib
import json
import os
import signal
import sqlite3
import subprocess
import tempfile
import threading
import unittest

import postgres
from harness import ON_POSTGRES, SERVER, SOURCE, Server, main, new_data, store_args

FIXTURE = os.path.join(SOURCE, "tests", "server", "fixtures", "classes-schema1.sql")
# The fixture's classes were last visited on the day it was made: keep them alive.
KEEP = ("--class-days", "1000000")
KEYS = {"9640T5": "5Ci5SnBohkOmkW5n-Di7Bg", "WZC97T": "yM3tqpkiabJUBl5U6s9lVg"}
SCHEMA_VERSION = 2


def refused_start(data):
    """(exit status, error text) of a server that is expected not to start."""
    ended = subprocess.run([SERVER, "--port", "0", *store_args(data)], capture_output=True,
                           text=True, timeout=60)
    return ended.returncode, ended.stderr


def set_version(data, version):
    if ON_POSTGRES:
        postgres.shared().psql(f"UPDATE schema_version SET version = {version}",
                               database=data.rsplit("/", 1)[1])
    else:
        with sqlite3.connect(os.path.join(data, "classes.sqlite3")) as db:
            db.execute("UPDATE schema_version SET version = ?", (version,))


def version_of(data):
    if ON_POSTGRES:
        return int(postgres.shared().psql("SELECT version FROM schema_version",
                                          database=data.rsplit("/", 1)[1]).stdout)
    with sqlite3.connect(os.path.join(data, "classes.sqlite3")) as db:
        return db.execute("SELECT version FROM schema_version").fetchone()[0]


@unittest.skipIf(ON_POSTGRES, "the first schema was only ever written to SQLite files")
class UpgradeOfTheFirstSchema(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="qelvo-schema-")
        self.file = os.path.join(self.folder, "classes.sqlite3")
        with open(FIXTURE, encoding="utf-8") as sql, sqlite3.connect(self.file) as db:
            db.executescript(sql.read())
        self.server = Server(data=self.folder, args=KEEP).start()
        self.addCleanup(self.server.stop)

    def test_classes_lists_and_answers_stay(self):
        status, _, body = self.server.request("GET", "/api/classes/9640T5")
        self.assertEqual(status, 200)
        state = json.loads(body)
        self.assertEqual(state["name"], "3年2組")
        self.assertEqual([(e["name"], e["score"]) for e in state["lists"][0]["best"][:3]],
                         [("じろう", 42), ("たろう", 42), ("はなこ", 37)])
        self.assertEqual([(e["name"], e["score"]) for e in state["lists"][1]["best"][:2]],
                         [("ケン", 50), ("", 12)])
        # A repeated id still answers as the first time, whatever its body.
        for result_id, rank in (("device-a-1", 2), ("device-a-late", None)):
            status, _, body = self.server.post_result("9640T5", result_id, 50)
            self.assertEqual((status, json.loads(body)["rank"]), (200, rank))
        self.assertEqual(json.loads(self.server.request("GET", "/api/classes/9640T5")[2]), state)

    def test_teacher_keys_work_and_are_kept_only_hashed(self):
        for code, key in KEYS.items():
            path = f"/api/classes/{code}/clear"
            self.assertEqual(self.server.request(
                "POST", path, headers={"Authorization": "Bearer " + key[:-1] + "A"})[0], 403)
            self.assertEqual(self.server.request(
                "POST", path, headers={"Authorization": "Bearer " + key})[0], 204)
        # Killed, so that SQLite leaves its write-ahead log as it was.
        self.server.stop(signal.SIGKILL)

        with sqlite3.connect(self.file) as db:
            stored = dict(db.execute("SELECT code, teacher_key_hash FROM classes"))
            self.assertEqual(db.execute("PRAGMA user_version").fetchone()[0], SCHEMA_VERSION)
        self.assertEqual(stored, {code: hashlib.sha256(key.encode()).hexdigest()
                                  for code, key in KEYS.items()})
        for name in os.listdir(self.folder):
            with open(os.path.join(self.folder, name), "rb") as kept:
                content = kept.read()
            for key in KEYS.values():
                self.assertFalse(key.encode() in content, f"{name} holds a plain key")


class NewerSchema(unittest.TestCase):
    def test_is_refused_with_a_clear_message_and_left_as_it_was(self):
        data = new_data()
        server = Server(data=data).start()
        code = server.create_class()["code"]
        server.stop()
        set_version(data, SCHEMA_VERSION + 1)

        status, error = refused_start(data)
        self.assertEqual(status, 1)
        self.assertIn(f"schema is version {SCHEMA_VERSION + 1}, newer than this server's "
                      f"{SCHEMA_VERSION}", error)
        self.assertEqual(version_of(data), SCHEMA_VERSION + 1)

        set_version(data, SCHEMA_VERSION)
        server = Server(data=data).start()
        self.addCleanup(server.stop)
        self.assertEqual(server.request("GET", f"/api/classes/{code}")[0], 200)


@unittest.skipUnless(ON_POSTGRES, "only a shared database has instances starting together")
class InstancesStartingTogether(unittest.TestCase):
    def test_create_the_schema_once(self):
        data = new_data()
        servers = [Server(data=data) for _ in range(4)]
        threads = [threading.Thread(target=server.start) for server in servers]
        for thread in threads:
            thread.start()
        for thread in threads:
            thread.join(timeout=60)
        for server in servers:
            self.addCleanup(server.stop)
            self.assertIsNotNone(server.port)
        code = servers[0].create_class()["code"]
        self.assertEqual(servers[3].request("GET", f"/api/classes/{code}")[0], 200)
        self.assertEqual(version_of(data), SCHEMA_VERSION)


if __name__ == "__main__":
    main()
