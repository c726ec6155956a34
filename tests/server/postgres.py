# SPDX-FileCopyrightText: 2026 Qelvo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""A PostgreSQL server of the tests' own: initdb in a temporary folder, the postmaster on a free
127.0.0.1 port, run as an unprivileged user (nobody, when the tests run as root), stopped by its
PID and the folder removed at the end. Without PostgreSQL installed, a test exits with SKIP."""
import glob
import itertools
import os
import pwd
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time

SKIP = 77  # CTest's SKIP_RETURN_CODE for these tests
UNPRIVILEGED = "nobody"
_databases = itertools.count()


def binaries():
    """The folder of initdb and postgres, or None where PostgreSQL is not installed."""
    found = sorted(glob.glob("/usr/lib/postgresql/*/bin/initdb"))
    return os.path.dirname(found[-1]) if found else None


def skip_unless_installed():
    if binaries() is None:
        print("PostgreSQL is not installed (scripts/install-deps.sh installs it): skipped")
        sys.exit(SKIP)


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def _as_owner():
    """setpriv's words that run a command as the unprivileged user, when we are root."""
    if os.getuid() != 0:
        return []
    return ["setpriv", f"--reuid={UNPRIVILEGED}", f"--regid={pwd.getpwnam(UNPRIVILEGED).pw_gid}",
            "--clear-groups", "--"]


class Postgres:
    def __init__(self):
        self.bin = binaries()
        self.folder = tempfile.mkdtemp(prefix="qelvo-postgres-")
        self.data = os.path.join(self.folder, "data")
        self.port = free_port()
        self.process = None
        if os.getuid() == 0:
            account = pwd.getpwnam(UNPRIVILEGED)
            os.chown(self.folder, account.pw_uid, account.pw_gid)
        subprocess.run(
            [*_as_owner(), os.path.join(self.bin, "initdb"), "-D", self.data, "-U", "qelvo",
             "-A", "trust", "-E", "UTF8", "--locale=C", "--no-sync"],
            check=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
            env={**os.environ, "HOME": self.folder}, cwd=self.folder)

    def start(self):
        # The free port may be taken by another program before the postmaster binds it: then
        # another is tried, a few times.
        for _ in range(3):
            if self._started():
                return self
            self.port = free_port()
        raise RuntimeError("PostgreSQL did not start: " + self.log())

    def _started(self):
        with open(os.path.join(self.folder, "log"), "a") as log:
            self.process = subprocess.Popen(
                [*_as_owner(), os.path.join(self.bin, "postgres"), "-D", self.data,
                 "-p", str(self.port), "-k", self.folder, "-c", "listen_addresses=127.0.0.1",
                 "-c", "fsync=on", "-c", "max_connections=200"],
                stdout=subprocess.DEVNULL, stderr=log, cwd=self.folder)
        deadline = time.monotonic() + 30
        # Asked through its own socket in the folder: a server of someone else's on the same
        # port cannot answer for it.
        while subprocess.run(["psql", "-X", "-q", "-h", self.folder, "-p", str(self.port),
                              "-U", "qelvo", "-d", "postgres", "-c", "SELECT 1"],
                             capture_output=True).returncode != 0:
            if self.process.poll() is not None or time.monotonic() > deadline:
                self.stop()
                return False
            time.sleep(0.1)
        return True

    def stop(self, sig=signal.SIGINT):
        """SIGINT is PostgreSQL's fast shutdown: clients are disconnected, nothing is lost."""
        if self.process and self.process.poll() is None:
            os.kill(self.process.pid, sig)
            self.process.wait(timeout=60)
        self.process = None

    def remove(self):
        self.stop()
        shutil.rmtree(self.folder, ignore_errors=True)

    def log(self):
        with open(os.path.join(self.folder, "log"), errors="replace") as log:
            return log.read()

    def address(self, database):
        return f"postgresql://qelvo@127.0.0.1:{self.port}/{database}"

    def psql(self, sql, database="postgres", check=True):
        return subprocess.run(
            ["psql", "-X", "-q", "-A", "-t", "-v", "ON_ERROR_STOP=1", "-d", self.address(database),
             "-c", sql], check=check, capture_output=True, text=True)

    def new_database(self):
        """A new empty database's postgresql:// address."""
        name = f"qelvo_{next(_databases)}"
        self.psql(f"CREATE DATABASE {name}")
        return self.address(name)


_shared = None


def shared():
    """One PostgreSQL for the whole test program, stopped when it ends."""
    global _shared
    if _shared is None:
        skip_unless_installed()
        _shared = Postgres().start()
        import atexit
        atexit.register(_shared.remove)
    return _shared


def run_with_postgres(command):
    """Runs `command` with QELVO_TEST_POSTGRES set to a new database's address."""
    server = shared()
    environment = {**os.environ, "QELVO_TEST_POSTGRES": server.new_database()}
    return subprocess.run(command, env=environment).returncode


if __name__ == "__main__":
    # python3 postgres.py COMMAND...: the C++ tests over a PostgreSQL of their own.
    sys.exit(run_with_postgres(sys.argv[1:]))
