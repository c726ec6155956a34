# SPDX-FileCopyrightText: 2026 Qelvo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The event streams: the state at once, every change within a second, Last-Event-ID, the end
of a closed class's streams."""
import json
import socket
import time

from harness import ServerCase, main, read_event


def newest_text(state):
    """How the event of `state` ends, as the server sends it."""
    return json.dumps(state, ensure_ascii=False, separators=(",", ":")).encode() + b"\n\n"


class EventStreams(ServerCase):
    def open_stream(self, code, headers=None):
        connection = self.server.connection(timeout=10)
        connection.request("GET", f"/api/classes/{code}/events", headers=headers or {})
        answer = connection.getresponse()
        self.addCleanup(connection.close)
        return answer

    def test_the_state_at_once_then_each_change_within_a_second(self):
        created = self.server.create_class()
        code = created["code"]
        stream = self.open_stream(code)
        self.assertEqual(stream.status, 200)
        self.assertEqual(stream.getheader("Content-Type"), "text/event-stream")
        first_id, first, _ = read_event(stream)
        self.assertEqual(first, json.loads(self.server.request("GET", f"/api/classes/{code}")[2]))

        last_id = first_id
        for i, score in enumerate((30, 45, 20)):
            sent = time.monotonic()
            self.assertEqual(self.server.post_result(code, f"device-{i}-game", score)[0], 200)
            event_id, state, _ = read_event(stream)
            self.assertLess(time.monotonic() - sent, 1.0)
            self.assertGreater(event_id, last_id)
            last_id = event_id
            self.assertIn(score, [entry["score"] for entry in state["lists"][0]["best"]])

        headers = {"Authorization": "Bearer " + created["teacherKey"]}
        self.server.request("POST", f"/api/classes/{code}/clear", headers=headers)
        _, cleared, _ = read_event(stream)
        self.assertEqual([e["score"] for e in cleared["lists"][0]["best"]], [0] * 5)

    def test_two_streams_of_one_class_both_see_a_change(self):
        code = self.server.create_class()["code"]
        streams = [self.open_stream(code) for _ in range(2)]
        for stream in streams:
            read_event(stream)
        self.server.post_result(code, "device-a-game", 33, fmt=1, name="Ren")
        for stream in streams:
            _, state, _ = read_event(stream)
            self.assertEqual(state["lists"][1]["best"][0], {"name": "Ren", "score": 33})

    def test_a_reconnect_with_last_event_id_gets_the_current_state_at_once(self):
        code = self.server.create_class()["code"]
        stream = self.open_stream(code)
        seen, _, _ = read_event(stream)
        stream.close()
        self.server.post_result(code, "while-away-1", 40)
        again = self.open_stream(code, {"Last-Event-ID": str(seen)})
        event_id, state, _ = read_event(again)
        self.assertGreater(event_id, seen)
        self.assertEqual(state["lists"][0]["best"][0]["score"], 40)

    def test_a_result_that_places_nowhere_sends_nothing(self):
        code = self.server.create_class()["code"]
        stream = self.open_stream(code)
        read_event(stream)
        self.server.post_result(code, "no-place-1", 0)
        self.server.post_result(code, "placed-one", 12)
        _, state, _ = read_event(stream)
        self.assertEqual(state["lists"][0]["best"][0]["score"], 12)

    def test_a_reader_that_falls_behind_gets_whole_events_and_the_newest_state(self):
        code = self.server.create_class()["code"]
        # A small receive window and no reading: the server's writes soon stop fitting.
        stream = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        self.addCleanup(stream.close)
        stream.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 2048)
        stream.settimeout(10)
        stream.connect(("127.0.0.1", self.server.port))
        stream.sendall(f"GET /api/classes/{code}/events HTTP/1.1\r\nHost: t\r\n\r\n".encode())
        posts = 800
        for i in range(posts):
            # Each address may post 200 at once; every state differs from the ones before.
            status, _, _ = self.server.post_result(code, f"behind-{i:04d}", 50,
                                                   name=f"名前{i:04d}",
                                                   client=f"127.0.3.{1 + i // 200}")
            self.assertEqual(status, 200, i)
        newest = json.loads(self.server.request("GET", f"/api/classes/{code}")[2])

        received = b""
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline and not received.endswith(newest_text(newest)):
            chunk = stream.recv(65536)
            if not chunk:
                break
            received += chunk
        header, _, body = received.partition(b"\r\n\r\n")
        self.assertIn(b"200 OK", header)
        events = [block for block in body.split(b"\n\n") if block]
        ids = []
        for block in events:
            lines = block.decode().split("\n")
            self.assertEqual(len(lines), 2, block[:80])
            self.assertTrue(lines[0].startswith("id: "), block[:80])
            self.assertTrue(lines[1].startswith("data: "), block[:80])
            ids.append(int(lines[0][4:]))
            self.assertEqual(set(json.loads(lines[1][6:])), {"name", "lists"})
        self.assertEqual(ids, sorted(set(ids)))
        self.assertEqual(json.loads(events[-1].decode().split("\n")[1][6:]), newest)
        # Older states waiting behind a full socket were dropped for the newer ones.
        self.assertLess(len(events), posts)

    def test_closing_the_class_ends_its_streams(self):
        created = self.server.create_class()
        stream = self.open_stream(created["code"])
        read_event(stream)
        headers = {"Authorization": "Bearer " + created["teacherKey"]}
        self.assertEqual(self.server.request("DELETE", f"/api/classes/{created['code']}",
                                             headers=headers)[0], 204)
        with self.assertRaises(EOFError):
            read_event(stream)
        self.assertEqual(self.open_stream(created["code"]).status, 404)

    def test_an_unknown_code_has_no_stream(self):
        answer = self.open_stream("ZZZZZZ")
        self.assertEqual(answer.status, 404)
        self.assertIn("error", json.loads(answer.read()))


if __name__ == "__main__":
    main()
