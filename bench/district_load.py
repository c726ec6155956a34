#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Qelvo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Loopback load on a district's set-up: one qelvo-server on SQLite, then one, two and four
instances on one PostgreSQL (started here in a temporary folder, as tests/server/postgres.py
does), all in the same run. Each configuration gets the same load: classes of 40 students saving
five results each at once, every student on one keep-alive connection to one instance (spread
over them as a proxy would), while a probe posts through the first instance every 100 ms and
times the event on a stream held by the last one. Every loop is bounded in count and in time.

    bench/district_load.py <qelvo-server> [classes] [instance counts, e.g. 1,2,4] [server_load]

With the C++ load client (bench/server_load.cpp, built by bench/server_load.sh) given last, the
students are its connections (`server_load --ports`, bounded in 60 s a phase) rather than
Python threads, which top out near 2,500 posts a second on their own; the probe stays Python.
"""
import http.client
import json
import os
import shutil
import socket
import statistics
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests",
                                "server"))
import postgres  # noqa: E402
from server_load import request  # noqa: E402

STUDENTS = 40
SAVES_PER_STUDENT = 5
TIME_LIMIT = 60
PROBE_PERIOD = 0.1
PROBES = 600


def start(server, store_args):
    process = subprocess.Popen([server, "--port", "0", *store_args], stdout=subprocess.PIPE,
                               text=True)
    line = process.stdout.readline()
    return process, int(line.rsplit(":", 1)[1].strip("/\n"))


def percentile(values, share):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(share * len(ordered)))] if ordered else float("nan")


def read_events(sock, seen, stop):
    """Records when each probe's score (its event) arrives on the stream."""
    buffered = b""
    sock.settimeout(0.5)
    while not stop.is_set():
        try:
            chunk = sock.recv(65536)
        except socket.timeout:
            continue
        except OSError:
            return
        if not chunk:
            return
        buffered += chunk
        while b"\n\n" in buffered:
            event, buffered = buffered.split(b"\n\n", 1)
            for line in event.split(b"\n"):
                if line.startswith(b"data: "):
                    state = json.loads(line[6:])
                    for entry in state["lists"][1]["best"]:
                        if entry["name"].startswith("P"):
                            seen.setdefault(entry["name"], time.monotonic())


def probe(ports, stop):
    """Posts through the first instance, reads the events on the last one: (latencies, lost)."""
    code = json.loads(request(ports[0], "POST", "/api/classes", {"name": "probe"},
                              client="127.3.0.1")[1])["code"]
    sock = socket.create_connection(("127.0.0.1", ports[-1]), timeout=30,
                                    source_address=("127.3.0.2", 0))
    sock.sendall(f"GET /api/classes/{code}/events HTTP/1.1\r\nHost: b\r\n\r\n".encode())
    seen, sent = {}, {}
    reader = threading.Thread(target=read_events, args=(sock, seen, stop))
    reader.start()
    time.sleep(0.2)
    for i in range(PROBES):
        if stop.is_set():
            break
        # Format 1 holds the probe's results only, each the best so far, so each shows.
        name = f"P{i}"
        sent[name] = time.monotonic()
        request(ports[0], "POST", f"/api/classes/{code}/results",
                {"id": f"probe-{i:06d}", "format": 1, "score": min(50, 1 + i // 12),
                 "name": name}, client="127.3.0.3")
        time.sleep(PROBE_PERIOD)
    time.sleep(1)
    stop.set()
    reader.join(5)
    sock.close()
    latencies = [seen[name] - at for name, at in sent.items() if name in seen]
    return latencies, len(sent) - len(latencies)


def load(ports, classes):
    codes = [json.loads(request(ports[c % len(ports)], "POST", "/api/classes", {"name": f"C{c}"},
                                client=f"127.1.{c // 10}.{1 + c % 10}")[1])["code"]
             for c in range(classes)]
    times = []
    lock = threading.Lock()

    def student(code, number, port, client):
        connection = http.client.HTTPConnection("127.0.0.1", port, timeout=30,
                                                source_address=(client, 0))
        for save in range(SAVES_PER_STUDENT):
            body = json.dumps({"id": f"s{number:05d}-{save}", "format": 0,
                               "score": (number + save) % 51, "name": "S"})
            began = time.monotonic()
            try:
                connection.request("POST", f"/api/classes/{code}/results", body=body)
                answer = connection.getresponse()
                answer.read()
                status = answer.status
            except OSError:
                status = None
            with lock:
                times.append((time.monotonic() - began, status))
        connection.close()

    threads = []
    for c, code in enumerate(codes):
        for s in range(STUDENTS):
            number = c * STUDENTS + s
            threads.append(threading.Thread(target=student, args=(
                code, number, ports[number % len(ports)], f"127.2.{c}.{1 + s}")))
    began = time.monotonic()
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join(TIME_LIMIT)
    return times, time.monotonic() - began


def load_with(client, ports, classes):
    """The students from the C++ client: its own line of figures."""
    finished = subprocess.run([client, "--ports", ",".join(map(str, ports)), str(classes), "4"],
                              capture_output=True, text=True, timeout=3 * TIME_LIMIT)
    if finished.returncode != 0:
        raise RuntimeError("server_load failed: " + finished.stderr)
    return finished.stdout.strip()


def measure(label, server, store_args_list, classes, client=None):
    processes = [start(server, args) for args in store_args_list]
    ports = [port for _, port in processes]
    try:
        stop = threading.Event()
        probed = {}
        prober = threading.Thread(target=lambda: probed.update(zip(("lat", "lost"),
                                                                   probe(ports, stop))))
        prober.start()
        time.sleep(0.5)
        if client:
            figures = load_with(client, ports, classes)
        else:
            times, elapsed = load(ports, classes)
            ok = [t for t, status in times if status == 200]
            figures = (f"{len(ok)} of {len(times)} posts answered 200 in {elapsed:.2f} s = "
                       f"{len(ok) / elapsed:.0f}/s, p50 {percentile(ok, 0.5) * 1000:.1f} ms, "
                       f"p99 {percentile(ok, 0.99) * 1000:.1f} ms")
        stop.set()
        prober.join(30)
        latencies = probed.get("lat", [])
        print(f"{label}: {figures}; post → event on "
              f"{'another' if len(ports) > 1 else 'the same'} instance: median "
              f"{statistics.median(latencies) * 1000 if latencies else float('nan'):.1f} ms, "
              f"p99 {percentile(latencies, 0.99) * 1000:.1f} ms ({len(latencies)} probes, "
              f"{probed.get('lost', 0)} not seen)", flush=True)
    finally:
        for process, _ in processes:
            os.kill(process.pid, 15)
            process.wait(timeout=30)


def main():
    server = sys.argv[1]
    classes = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    counts = [int(n) for n in (sys.argv[3] if len(sys.argv) > 3 else "1,2,4").split(",")]
    client = sys.argv[4] if len(sys.argv) > 4 else None
    folder = tempfile.mkdtemp(prefix="qelvo-bench-")
    try:
        measure("SQLite, 1 instance", server, [["--data", folder]], classes, client)
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    postgres.skip_unless_installed()
    database = postgres.Postgres().start()
    try:
        for count in counts:
            address = database.new_database()
            measure(f"PostgreSQL, {count} instance{'s' if count > 1 else ''}", server,
                    [["--database", address]] * count, classes, client)
    finally:
        database.remove()


if __name__ == "__main__":
    main()
