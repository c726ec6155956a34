#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Qelvo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Loopback load on qelvo-server: open event streams held by one process and the memory each
takes, result posts per second from 40-student classes saving at once, and the time from a
post to its event on the streams. Every loop is bounded in count and in time.

    bench/server_load.py <qelvo-server> [streams] [classes]
"""
import http.client
import json
import os
import selectors
import shutil
import socket
import statistics
import subprocess
import sys
import tempfile
import threading
import time

STUDENTS = 40
SAVES_PER_STUDENT = 5
TIME_LIMIT = 60


def start(server, data):
    process = subprocess.Popen([server, "--port", "0", "--data", data],
                               stdout=subprocess.PIPE, text=True)
    port = int(process.stdout.readline().rsplit(":", 1)[1].strip("/\n"))
    return process, port


def rss_kib(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def request(port, method, path, body=None, client="127.0.0.1"):
    connection = http.client.HTTPConnection("127.0.0.1", port, timeout=30,
                                            source_address=(client, 0))
    connection.request(method, path, body=json.dumps(body) if body is not None else None)
    answer = connection.getresponse()
    data = answer.read()
    connection.close()
    return answer.status, data


def open_streams(port, code, count):
    selector = selectors.DefaultSelector()
    streams = []
    deadline = time.monotonic() + TIME_LIMIT
    for i in range(count):
        if time.monotonic() > deadline:
            break
        # Spread over loopback addresses: the per-address limits count each as its own client.
        s = socket.create_connection(("127.0.0.1", port), timeout=30,
                                     source_address=(f"127.0.{1 + i // 250}.{1 + i % 250}", 0))
        s.sendall(f"GET /api/classes/{code}/events HTTP/1.1\r\nHost: b\r\n\r\n".encode())
        streams.append(s)
    for s in streams:
        s.recv(65536)
        s.setblocking(False)
        selector.register(s, selectors.EVENT_READ)
    return selector, streams


def post_to_event_latency(port, code, selector, streams, posts):
    latencies = []
    for i in range(posts):
        seen = set()
        sent = time.monotonic()
        status, _ = request(port, "POST", f"/api/classes/{code}/results",
                            {"id": f"latency-{i:06d}", "format": 0, "score": 50, "name": "L"})
        assert status == 200
        deadline = sent + 10
        while len(seen) < len(streams) and time.monotonic() < deadline:
            for key, _ in selector.select(timeout=1):
                try:
                    if key.fileobj.recv(65536):
                        seen.add(key.fileobj)
                        latencies.append(time.monotonic() - sent)
                except BlockingIOError:
                    pass
    return latencies


def post_rate(port, classes):
    codes = [json.loads(request(port, "POST", "/api/classes", {"name": f"C{c}"},
                                client=f"127.1.{c // 10}.{1 + c % 10}")[1])["code"]
             for c in range(classes)]
    times = []
    lock = threading.Lock()

    def student(code, number, client):
        connection = http.client.HTTPConnection("127.0.0.1", port, timeout=30,
                                                source_address=(client, 0))
        for save in range(SAVES_PER_STUDENT):
            body = json.dumps({"id": f"s{number:05d}-{save}", "format": save % 2,
                               "score": (number + save) % 51, "name": "S"})
            began = time.monotonic()
            connection.request("POST", f"/api/classes/{code}/results", body=body)
            answer = connection.getresponse()
            answer.read()
            with lock:
                times.append((time.monotonic() - began, answer.status))
        connection.close()

    threads = [threading.Thread(target=student,
                                args=(code, c * STUDENTS + s, f"127.2.{c}.{1 + s}"))
               for c, code in enumerate(codes) for s in range(STUDENTS)]
    began = time.monotonic()
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join(TIME_LIMIT)
    elapsed = time.monotonic() - began
    return times, elapsed


def percentile(values, share):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(share * len(ordered)))]


def main():
    server = sys.argv[1]
    stream_count = int(sys.argv[2]) if len(sys.argv) > 2 else 2000
    classes = int(sys.argv[3]) if len(sys.argv) > 3 else 5
    data = tempfile.mkdtemp(prefix="qelvo-bench-")
    process, port = start(server, data)
    try:
        code = json.loads(request(port, "POST", "/api/classes", {"name": "B"})[1])["code"]
        idle = rss_kib(process.pid)
        selector, streams = open_streams(port, code, stream_count)
        held = rss_kib(process.pid)
        print(f"open event streams: {len(streams)}; memory {idle} KiB idle, {held} KiB with "
              f"them: {(held - idle) / max(1, len(streams)):.1f} KiB a stream")
        latencies = post_to_event_latency(port, code, selector, streams, 5)
        print(f"post to event on {len(streams)} streams: median "
              f"{statistics.median(latencies) * 1000:.1f} ms, p99 "
              f"{percentile(latencies, 0.99) * 1000:.1f} ms")
        for s in streams:
            s.close()
        times, elapsed = post_rate(port, classes)
        ok = [t for t, status in times if status == 200]
        print(f"{classes} classes of {STUDENTS} saving at once: {len(ok)} of {len(times)} posts "
              f"answered 200 in {elapsed:.2f} s = {len(ok) / elapsed:.0f}/s; p50 "
              f"{percentile(ok, 0.5) * 1000:.1f} ms, p99 {percentile(ok, 0.99) * 1000:.1f} ms")
    finally:
        os.kill(process.pid, 15)
        process.wait(timeout=30)
        shutil.rmtree(data, ignore_errors=True)


if __name__ == "__main__":
    main()
