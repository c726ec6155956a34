# SPDX-FileCopyrightText: 2026 Qelvo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Rate limits by client address (each loopback address its own client) and the expiry of
classes, over real sockets."""
import json
import time

from harness import ServerCase, main


class RateLimits(ServerCase):
    def test_creating_classes_ten_a_minute(self):
        for i in range(10):
            self.assertEqual(self.server.request("POST", "/api/classes", {"name": "A"},
                                                 client="127.0.0.2")[0], 201, i)
        status, headers, body = self.server.request("POST", "/api/classes", {"name": "A"},
                                                    client="127.0.0.2")
        self.assertEqual(status, 429)
        self.assertTrue(1 <= int(headers["retry-after"]) <= 60)
        self.assertIn("error", json.loads(body))
        self.assertEqual(self.server.request("POST", "/api/classes", {"name": "A"},
                                             client="127.0.0.3")[0], 201)

    def test_wrong_codes_cost_and_right_ones_do_not(self):
        code = self.server.create_class()["code"]
        for _ in range(30):
            self.assertEqual(self.server.request("GET", f"/api/classes/{code}",
                                                 client="127.0.0.4")[0], 200)
        for i in range(20):
            self.assertEqual(self.server.request("GET", f"/api/classes/ZZZZZ{i % 10}",
                                                 client="127.0.0.4")[0], 404)
        status, headers, _ = self.server.request("GET", "/api/classes/ZZZZZZ",
                                                 client="127.0.0.4")
        self.assertEqual(status, 429)
        self.assertIn("retry-after", headers)
        self.assertEqual(self.server.request("GET", f"/api/classes/{code}",
                                             client="127.0.0.4")[0], 200)

    def test_results_in_bursts_of_two_hundred(self):
        code = self.server.create_class()["code"]
        connection = self.server.connection(client="127.0.0.5")
        statuses = []
        for i in range(350):
            body = json.dumps({"id": f"burst-result-{i}", "format": 0, "score": 1, "name": ""})
            connection.request("POST", f"/api/classes/{code}/results", body=body)
            answer = connection.getresponse()
            answer.read()
            statuses.append(answer.status)
        connection.close()
        # At 50 a second, the posts of a fast loop beyond the burst are refused in part.
        self.assertEqual(statuses[:200], [200] * 200)
        self.assertIn(429, statuses[200:])
        refused = statuses.index(429)
        time.sleep(1.1)
        again = self.server.post_result(code, f"burst-result-{refused}", 1, client="127.0.0.5")
        self.assertEqual(again[0], 200)


class Expiry(ServerCase):
    # 1.5 seconds.
    server_args = ("--class-days", str(1.5 / 86400))

    def test_a_class_goes_after_its_time_without_a_visit(self):
        kept = self.server.create_class()["code"]
        left = self.server.create_class()["code"]
        for _ in range(4):
            time.sleep(0.5)
            self.assertEqual(self.server.request("GET", f"/api/classes/{kept}")[0], 200)
        self.assertEqual(self.server.request("GET", f"/api/classes/{left}")[0], 404)
        self.assertEqual(self.server.request("GET", f"/api/classes/{left}/86725.rnk")[0], 404)


if __name__ == "__main__":
    main()
