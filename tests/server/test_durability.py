# SPDX-FileCopyrightText: 2026 Qelvo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""A result answered 200 is on disk: kill -9 right after the answers, and during saves from
several devices at once, loses none; the server binds its port again at once."""
import json
import signal
import threading

from harness import Server, ServerCase, main

ROUNDS = 5
DEVICES = 8
SAVES_PER_DEVICE = 15


class KillNine(ServerCase):
    def restart_on_same_port(self):
        port = self.server.port
        self.server.stop(signal.SIGKILL)
        self.server = Server(data=self.server.data, args=("--port", str(port))).start()
        self.addCleanup(self.server.stop)
        self.assertEqual(self.server.port, port)

    def test_a_kill_right_after_the_answers_loses_none(self):
        for round_number in range(ROUNDS):
            code = self.server.create_class(f"組{round_number}")["code"]
            for fmt in (0, 1):
                for place in range(5):
                    status, _, _ = self.server.post_result(
                        code, f"round{round_number}-{fmt}-{place}", 10 + place, fmt=fmt,
                        name=f"P{place}")
                    self.assertEqual(status, 200)
            self.restart_on_same_port()
            status, _, body = self.server.request("GET", f"/api/classes/{code}")
            self.assertEqual(status, 200)
            lists = json.loads(body)["lists"]
            for fmt in (0, 1):
                self.assertEqual([e["score"] for e in lists[fmt]["best"]], [14, 13, 12, 11, 10])

    def test_a_kill_during_saves_of_many_devices_loses_no_answered_one(self):
        code = self.server.create_class()["code"]
        answered = {}
        lock = threading.Lock()
        enough = threading.Event()

        def device(number):
            for save in range(SAVES_PER_DEVICE):
                result_id = f"device{number}-save{save}"
                try:
                    status, _, body = self.server.post_result(code, result_id,
                                                              1 + (number * 7 + save) % 50)
                except OSError:
                    return
                if status == 200:
                    with lock:
                        answered[result_id] = json.loads(body)["rank"]
                        if len(answered) >= DEVICES * SAVES_PER_DEVICE // 2:
                            enough.set()

        threads = [threading.Thread(target=device, args=(n,)) for n in range(DEVICES)]
        for thread in threads:
            thread.start()
        enough.wait(timeout=60)
        with lock:
            kept = dict(answered)
            self.server.stop(signal.SIGKILL)
        for thread in threads:
            thread.join(timeout=60)
        self.assertGreater(len(kept), 0)

        self.server = Server(data=self.server.data).start()
        self.addCleanup(self.server.stop)
        for result_id, rank in kept.items():
            # A repeated id answers as the first time: the answer was kept with its result.
            status, _, body = self.server.post_result(code, result_id, 0)
            self.assertEqual((status, json.loads(body)["rank"]), (200, rank), result_id)


if __name__ == "__main__":
    main()
