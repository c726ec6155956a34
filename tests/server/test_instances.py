# SPDX-FileCopyrightText: 2026 Qelvo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Several instances on one PostgreSQL database, with real processes: a result saved through one
reaches the streams of another within a second; both keep results placed at once and a repeated
id counts once across them; a stream whose instance lost its database connection is sent what it
missed; a kill -9 of one instance while 40 clients save, a restart of PostgreSQL, and a lock held
on the lists lose nothing answered and leave nothing half-written."""
import http.client
import json
import signal
import subprocess
import threading
import time
import unittest

import postgres
from harness import ON_POSTGRES, Server, main, new_data, read_event, wait_until

CLIENTS = 40
SAVES_PER_CLIENT = 10


def database_of(address):
    return address.rsplit("/", 1)[1]


class Instances(unittest.TestCase):
    def setUp(self):
        if not ON_POSTGRES:
            self.skipTest("several instances share a PostgreSQL database")
        self.postgres = postgres.shared()
        self.database = new_data()
        self.servers = [self.start_instance() for _ in range(2)]

    def start_instance(self):
        server = Server(data=self.database).start()
        self.addCleanup(server.stop)
        return server

    def sql(self, query):
        return self.postgres.psql(query, database=database_of(self.database)).stdout.strip()

    def open_stream(self, server, code):
        connection = server.connection(timeout=10)
        self.addCleanup(connection.close)
        connection.request("GET", f"/api/classes/{code}/events")
        stream = connection.getresponse()
        self.assertEqual(stream.status, 200)
        return stream

    def scores(self, server, code, fmt=0):
        body = json.loads(server.request("GET", f"/api/classes/{code}")[2])
        return [entry["score"] for entry in body["lists"][fmt]["best"]]

    def test_a_save_through_one_reaches_the_streams_of_the_other_within_a_second(self):
        one, other = self.servers
        code = one.create_class()["code"]
        stream = self.open_stream(other, code)
        read_event(stream)
        for i, score in enumerate((30, 44, 12)):
            sent = time.monotonic()
            self.assertEqual(one.post_result(code, f"device-{i}", score)[0], 200)
            _, state, _ = read_event(stream)
            self.assertLess(time.monotonic() - sent, 1.0)
            self.assertIn(score, [entry["score"] for entry in state["lists"][0]["best"]])

        self.assertEqual(one.request("DELETE", f"/api/classes/{code}", headers={
            "Authorization": "Bearer " + "x"})[0], 403)

    def test_results_placed_at_once_through_both_all_stay_and_a_repeated_id_counts_once(self):
        code = self.servers[0].create_class()["code"]
        answers = {}

        def save(number):
            server = self.servers[number % 2]
            # The same id through both instances at once: one result.
            result_id = f"device-{number // 2}"
            status, _, body = server.post_result(code, result_id, 10 + number // 2)
            answers.setdefault(result_id, []).append((status, json.loads(body)["rank"]))

        threads = [threading.Thread(target=save, args=(n,)) for n in range(20)]
        for thread in threads:
            thread.start()
        for thread in threads:
            thread.join(timeout=60)
        for result_id, given in answers.items():
            self.assertEqual(len(given), 2)
            self.assertEqual(given[0], given[1], result_id)
            self.assertEqual(given[0][0], 200)
        self.assertEqual(self.scores(self.servers[1], code), [19, 18, 17, 16, 15])
        self.assertEqual(self.sql("SELECT count(*) FROM answers"), "10")

    def test_results_that_waited_on_the_class_lock_each_see_the_one_placed_before(self):
        # Both instances' reads start while the class is locked, so both wait; the one let in
        # second must see the list as the first left it, not as it was when it began to wait.
        code = self.servers[0].create_class()["code"]
        holder = subprocess.Popen(
            ["psql", "-X", "-q", "-A", "-t", "-d", self.database], stdin=subprocess.PIPE,
            stdout=subprocess.PIPE, text=True)
        self.addCleanup(holder.wait, 30)
        self.addCleanup(holder.stdin.close)
        holder.stdin.write(f"BEGIN; SELECT code FROM classes WHERE code = '{code}' FOR UPDATE;\n")
        holder.stdin.flush()
        self.assertEqual(holder.stdout.readline().strip(), code)
        statuses = []
        threads = [threading.Thread(target=lambda n=n: statuses.append(self.servers[n].post_result(
            code, f"waiting-{n}", 30 + 10 * n, client=f"127.0.5.{n + 1}")[0])) for n in range(2)]
        for thread in threads:
            thread.start()
        self.assertTrue(wait_until(lambda: self.sql(
            "SELECT count(*) FROM pg_stat_activity WHERE wait_event_type = 'Lock' "
            "AND query LIKE '%FROM classes%'") == "2", 10))
        holder.stdin.write("COMMIT;\n")
        holder.stdin.flush()
        for thread in threads:
            thread.join(timeout=30)
        self.assertEqual(statuses, [200, 200])
        self.assertEqual(self.scores(self.servers[0], code)[:2], [40, 30])

    def test_many_classes_saving_through_both_at_once_never_wait_on_each_other(self):
        # Each instance's transaction holds the classes it changed until it commits: taken in
        # different orders, two would wait for each other until one is refused.
        codes = [self.servers[0].create_class(f"組{c}")["code"] for c in range(8)]
        statuses = []

        def student(number):
            server = self.servers[number % 2]
            for save in range(5):
                code = codes[(number + save * 3) % len(codes)]
                statuses.append(server.post_result(code, f"s{number}-{save}-{code}", 1 + number,
                                                   client=f"127.0.3.{number + 1}")[0])

        threads = [threading.Thread(target=student, args=(n,)) for n in range(CLIENTS)]
        for thread in threads:
            thread.start()
        for thread in threads:
            thread.join(timeout=120)
        self.assertEqual(statuses, [200] * (CLIENTS * 5))

    def test_rate_limits_count_a_client_once_across_the_instances(self):
        # 10 classes a minute and 20 unknown codes a minute for one address, in all.
        created = [self.servers[i % 2].request("POST", "/api/classes", {"name": "組"},
                                               client="127.0.4.1")[0] for i in range(16)]
        self.assertEqual(created.count(201), 10, created)
        self.assertEqual(created.count(429), 6, created)
        tried = [self.servers[i % 2].request("GET", f"/api/classes/ZZZZ{i:02d}",
                                             client="127.0.4.2")[0] for i in range(30)]
        self.assertEqual(tried.count(404), 20, tried)
        self.assertEqual(tried.count(429), 10, tried)
        # No address is kept in the database, only a keyed hash of it.
        self.assertEqual(self.sql("SELECT count(*) FROM rate_buckets WHERE client LIKE '127.%'"),
                         "0")
        self.assertEqual(self.sql("SELECT count(DISTINCT client) FROM rate_buckets"), "2")

    def test_a_burst_of_results_from_one_client_through_both_at_once_is_counted_once(self):
        # 200 at once, then 50 a second, for one address in all: what one instance lets
        # through counts against the other's too.
        code = self.servers[0].create_class()["code"]
        statuses = []
        lock = threading.Lock()

        def sender(number):
            for save in range(15):
                status = self.servers[(number + save) % 2].post_result(
                    code, f"burst-{number}-{save}", 1, client="127.0.6.1")[0]
                with lock:
                    statuses.append(status)

        threads = [threading.Thread(target=sender, args=(n,)) for n in range(20)]
        began = time.monotonic()
        for thread in threads:
            thread.start()
        for thread in threads:
            thread.join(timeout=60)
        elapsed = time.monotonic() - began
        self.assertEqual(len(statuses), 300)
        self.assertEqual(statuses.count(200) + statuses.count(429), 300)
        self.assertGreaterEqual(statuses.count(200), 200)
        self.assertLessEqual(statuses.count(200), 200 + 50 * elapsed + 1)

    def test_a_stream_whose_instance_lost_its_connection_gets_what_it_missed(self):
        one, other = self.servers
        code = one.create_class()["code"]
        stream = self.open_stream(other, code)
        read_event(stream)
        for cut in ("query LIKE 'LISTEN%'", "true"):
            # The listening connections are cut, then every connection: a change made before
            # they listen again is heard of by no announcement, and the store that is to say
            # what changed must first connect again itself.
            self.sql("SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                     f"WHERE {cut} AND pid <> pg_backend_pid() AND backend_type = 'client backend'")
            score = 33 if cut == "true" else 30
            self.assertTrue(wait_until(
                lambda: one.post_result(code, f"while-deaf-{score}", score)[0] == 200, 10))
            sent = time.monotonic()
            _, state, _ = read_event(stream)
            self.assertEqual(state["lists"][0]["best"][0]["score"], score)
            self.assertLess(time.monotonic() - sent, 5)

    def test_a_kill_of_one_instance_while_40_clients_save_loses_no_answered_result(self):
        code = self.servers[0].create_class()["code"]
        answered = {}
        lock = threading.Lock()
        killed = threading.Event()
        deadline = time.monotonic() + 120

        def client(number):
            # An outbox: a save that got no answer, or a 5xx, is sent again, to the other
            # instance as a proxy would, until it is answered.
            outbox = [(f"client{number}-save{s}", 1 + (number * 7 + s) % 50)
                      for s in range(SAVES_PER_CLIENT)]
            prefer = number % 2
            while outbox and time.monotonic() < deadline:
                result_id, score = outbox[0]
                server = self.servers[prefer]
                try:
                    status, _, body = server.post_result(code, result_id, score,
                                                         client=f"127.0.1.{number + 1}")
                except OSError:
                    status = None
                if status == 200:
                    with lock:
                        answered.setdefault(result_id, []).append(json.loads(body)["rank"])
                    outbox.pop(0)
                elif killed.is_set():
                    prefer = 1

        threads = [threading.Thread(target=client, args=(n,)) for n in range(CLIENTS)]
        for thread in threads:
            thread.start()
        wait_until(lambda: len(answered) >= CLIENTS * SAVES_PER_CLIENT // 3, 60)
        killed.set()
        self.servers[0].stop(signal.SIGKILL)
        for thread in threads:
            thread.join(timeout=130)

        self.assertEqual(len(answered), CLIENTS * SAVES_PER_CLIENT)
        self.assertEqual(self.sql(f"SELECT count(*) FROM answers WHERE code = '{code}'"),
                         str(CLIENTS * SAVES_PER_CLIENT))
        survivor = self.servers[1]
        for number, (result_id, ranks) in enumerate(answered.items()):
            # Answered once, or answered again the same when resent.
            self.assertEqual(len(set(map(str, ranks))), 1, result_id)
            status, _, body = survivor.post_result(code, result_id, 0,
                                                   client=f"127.0.2.{number % 200 + 1}")
            self.assertEqual(json.loads(body)["rank"], ranks[0], result_id)
        all_scores = sorted((1 + (n * 7 + s) % 50 for n in range(CLIENTS)
                             for s in range(SAVES_PER_CLIENT)), reverse=True)
        self.assertEqual(self.scores(survivor, code), all_scores[:5])

    def test_a_restart_of_postgres_answers_503_meanwhile_and_the_instances_recover(self):
        one, other = self.servers
        code = one.create_class()["code"]
        stream = self.open_stream(other, code)
        read_event(stream)
        self.assertEqual(one.post_result(code, "saved-before", 20)[0], 200)
        read_event(stream)

        self.postgres.stop()
        for i, server in enumerate(self.servers):
            status, _, body = server.post_result(code, f"while-down-{i}", 40)
            self.assertEqual(status, 503, body)
            self.assertIn("error", json.loads(body))
        self.postgres.start()

        self.assertTrue(wait_until(lambda: one.post_result(code, "saved-after", 45)[0] == 200, 30))
        # The stream held on the other instance across the restart is sent the state it
        # missed, though nothing went through that instance since.
        self.assertTrue(wait_until(lambda: read_event(stream)[1]["lists"][0]["best"][0]["score"]
                                   == 45, 10))
        self.assertEqual(other.post_result(code, "while-down-1", 40)[0], 200)
        self.assertEqual(self.scores(one, code), [45, 40, 20, 0, 0])

    def test_a_lock_held_on_the_lists_answers_503_in_time_and_writes_nothing(self):
        one, _ = self.servers
        code = one.create_class()["code"]
        self.assertEqual(one.post_result(code, "saved-before", 20)[0], 200)
        holder = subprocess.Popen(
            ["psql", "-X", "-q", "-d", self.database, "-c",
             "BEGIN; LOCK TABLE entries IN ACCESS EXCLUSIVE MODE; SELECT pg_sleep(5); COMMIT;"],
            stdout=subprocess.DEVNULL)
        self.addCleanup(holder.wait, 30)
        self.assertTrue(wait_until(lambda: self.sql(
            "SELECT count(*) FROM pg_locks WHERE relation = 'entries'::regclass "
            "AND mode = 'AccessExclusiveLock' AND granted") == "1", 10))

        asked = time.monotonic()
        connection = http.client.HTTPConnection("127.0.0.1", one.port, timeout=10)
        connection.request("POST", f"/api/classes/{code}/results", body=json.dumps(
            {"id": "during-lock", "format": 0, "score": 30, "name": "B"}))
        answer = connection.getresponse()
        took = time.monotonic() - asked
        self.assertEqual(answer.status, 503)
        self.assertLess(took, 4.5)
        connection.close()

        holder.wait(timeout=30)
        self.assertEqual(self.sql("SELECT count(*) FROM answers WHERE id = 'during-lock'"), "0")
        self.assertEqual(self.scores(one, code), [20, 0, 0, 0, 0])
        self.assertEqual(json.loads(one.post_result(code, "during-lock", 30)[2])["rank"], 1)


if __name__ == "__main__":
    main()
