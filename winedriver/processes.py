"""Processes the driver starts, each stopped by its own id."""

import json
import os
import subprocess
import tempfile
import threading
import time

from . import reaper


class Process:
    """One started process. Output goes to a log file, or is read line by line.

    With read_lines, every stdout line is kept in .lines (parsed as JSON when
    it is JSON), so a test can wait for a line without the pipe filling up;
    with write_lines, send_line writes a line to its stdin.
    """

    def __init__(self, args, env, cwd, log_path, read_lines=False, name=None, popen_args=None,
                 write_lines=False):
        self.name = name or args[0]
        self.args = list(args)
        self.log_path = log_path
        self.lines = []
        self._taken = 0  # lines next_line returned
        self._condition = threading.Condition()
        self._how = (env, cwd, read_lines, popen_args, write_lines)
        self._start()

    def _start(self):
        env, cwd, read_lines, popen_args, write_lines = self._how
        self._log = open(self.log_path, "ab")
        self._popen = subprocess.Popen(
            self.args, env=env, cwd=cwd, stdin=subprocess.PIPE if write_lines else subprocess.DEVNULL,
            stdout=subprocess.PIPE if read_lines else self._log, stderr=self._log, **(popen_args or {}))
        self.pid = self._popen.pid
        self.started = time.monotonic()
        self._reaper_key = reaper.register(self.kill)
        self._reader = None
        if read_lines:
            self._reader = threading.Thread(target=self._read, daemon=True)
            self._reader.start()

    def restart(self):
        """Kills it and starts the same command again, in place: whoever holds
        this object holds the new process."""
        self.kill()
        self.lines = []
        self._taken = 0
        self._start()

    def _read(self):
        for raw in self._popen.stdout:
            text = raw.decode("utf-8", "replace").rstrip("\r\n")
            try:
                item = json.loads(text)
            except ValueError:
                item = text
            with self._condition:
                self.lines.append(item)
                self._condition.notify_all()
        with self._condition:
            self._condition.notify_all()

    def next_line(self, timeout):
        """The first output line (read_lines) no earlier call returned, once it is there."""
        deadline = time.monotonic() + timeout
        with self._condition:
            while len(self.lines) <= self._taken:
                remaining = deadline - time.monotonic()
                if remaining <= 0:
                    raise TimeoutError(f"{self.name}: no output line within {timeout} s")
                if self._popen.poll() is not None and not self._reader.is_alive():
                    raise RuntimeError(f"{self.name} ended (code {self._popen.returncode}) before "
                                       f"its next output line")
                self._condition.wait(min(remaining, 0.2))
            self._taken += 1
            return self.lines[self._taken - 1]

    def send_line(self, text):
        """Writes a line to the process's stdin (write_lines)."""
        self._popen.stdin.write(text.encode("utf-8") + b"\n")
        self._popen.stdin.flush()

    def wait_line(self, predicate, timeout):
        """Returns the first line for which predicate is true; fails after timeout."""
        deadline = time.monotonic() + timeout
        with self._condition:
            seen = 0
            while True:
                for item in self.lines[seen:]:
                    if predicate(item):
                        return item
                seen = len(self.lines)
                remaining = deadline - time.monotonic()
                if remaining <= 0:
                    raise TimeoutError(f"{self.name}: no expected output line within {timeout} s; "
                                       f"got {self.lines!r}")
                if self._popen.poll() is not None and (self._reader is None or not self._reader.is_alive()):
                    raise RuntimeError(f"{self.name} ended (code {self._popen.returncode}) before "
                                       f"the expected output line; got {self.lines!r}")
                self._condition.wait(min(remaining, 0.2))

    @property
    def returncode(self):
        return self._popen.poll()

    def running(self):
        return self._popen.poll() is None

    def wait(self, timeout):
        """The exit code; raises TimeoutError while it still runs after timeout."""
        try:
            code = self._popen.wait(timeout)
        except subprocess.TimeoutExpired:
            raise TimeoutError(f"{self.name} still runs after {timeout} s") from None
        self._finish()
        return code

    def kill(self):
        """Kills exactly this process (by its id) if it still runs."""
        if self._popen.poll() is None:
            self._popen.kill()
            try:
                self._popen.wait(10)
            except subprocess.TimeoutExpired:
                pass
        self._finish()

    def _finish(self):
        reaper.forget(self._reaper_key)
        if self._reader is not None:
            self._reader.join(5)
        if not self._log.closed:
            self._log.close()

    def log_text(self):
        with open(self.log_path, "rb") as f:
            return f.read().decode("utf-8", "replace")


def run(args, env, cwd, timeout, check=True, popen_args=None):
    """Runs a short command to its end and returns its CompletedProcess.

    popen_args (Account.popen_args()) starts it as another user.

    Output goes through temporary files, not pipes: the first Wine program of
    a prefix starts Wine's own services, which inherit its output handles and
    outlive it, so reading a pipe to its end would wait for them.
    """
    with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
        popen = subprocess.Popen(args, env=env, cwd=cwd, stdin=subprocess.DEVNULL, stdout=out, stderr=err,
                                 **(popen_args or {}))
        try:
            code = popen.wait(timeout)
        except subprocess.TimeoutExpired:
            popen.kill()
            popen.wait()
            raise TimeoutError(f"{' '.join(args)} did not end within {timeout} s") from None
        out.seek(0)
        err.seek(0)
        completed = subprocess.CompletedProcess(args, code, out.read(), err.read())
    if check and completed.returncode != 0:
        raise RuntimeError(f"{' '.join(args)} failed with code {completed.returncode}: "
                           f"{completed.stderr.decode('utf-8', 'replace').strip()}")
    return completed


def _prefix_processes(prefix):
    """(id, command line) of each process of a Wine prefix, read from /proc."""
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/environ", "rb") as f:
                environment = f.read().split(b"\0")
            with open(f"/proc/{entry}/cmdline", "rb") as f:
                command = f.read()
        except OSError:
            continue  # gone meanwhile, or not ours to read
        if b"WINEPREFIX=" + prefix.encode() in environment:
            yield int(entry), command


def prefix_programs(prefix, name):
    """Ids of the processes of a Wine prefix whose command line names a program.

    A copy the program starts with the "runas" verb is no child of it on the host.
    """
    return [pid for pid, command in _prefix_processes(prefix) if name.lower().encode() in command.lower()]


def process_state(pid):
    """"<id> <state> <what it waits in> cpu=<seconds>" of a process, from /proc; None once it is gone."""
    try:
        with open(f"/proc/{pid}/stat") as f:
            fields = f.read().rsplit(")", 1)[1].split()
        with open(f"/proc/{pid}/wchan") as f:
            waits_in = f.read().strip() or "-"
    except OSError:
        return None
    # User and system time, the 14th and 15th fields of stat (here after the name).
    cpu = (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")
    return f"{pid} {fields[0]} {waits_in} cpu={cpu:.2f}s"


def prefix_process_states(prefix):
    """A line per process of a Wine prefix: its state (process_state) and command line.

    For the report of a program that never showed its window."""
    lines = []
    for pid, command in _prefix_processes(prefix):
        state = process_state(pid)
        if state is None:
            continue
        shown = command.replace(b"\0", b" ").decode("utf-8", "replace").strip()
        lines.append(f"{state} {shown[:100]}")
    return lines
