"""The X display Wine draws on: a private Xvfb with openbox, or the user's.

A private display always runs a window manager. Without one, Wine's X11
driver waits 2 s for a confirmation that never comes each time a window is
hidden (every answered message box), screenshots have no title bars, and
focus does not behave as on a desktop.

Private displays take the first free number of a range, :90 to :299 unless
TOLMARIN_DISPLAYS says otherwise ("100-149"). DISPLAY is given only to the
processes the driver starts; the caller's own environment is left alone.
"""

import os
import re
import shutil
import subprocess
import time

from . import processes, reaper

SCREEN = "1024x768x24"
DEFAULT_DISPLAYS = (90, 299)


class DisplayError(RuntimeError):
    pass


def display_range(environ=os.environ):
    """(first, last) display number for private displays, from TOLMARIN_DISPLAYS."""
    text = environ.get("TOLMARIN_DISPLAYS", "").strip()
    if not text:
        return DEFAULT_DISPLAYS
    match = re.fullmatch(r"(\d+)(?:-(\d+))?", text)
    if not match:
        raise DisplayError(f"TOLMARIN_DISPLAYS={text!r}: give a display number or a range such as 100-149")
    first = int(match.group(1))
    last = int(match.group(2) or first)
    if last < first:
        raise DisplayError(f"TOLMARIN_DISPLAYS={text!r}: the range ends before it starts")
    return first, last


def lock_holder(number):
    """The process id in the display's lock file; None when there is none, or
    none to read yet."""
    try:
        with open(f"/tmp/.X{number}-lock") as f:
            return int(f.read().strip())
    except (OSError, ValueError):
        return None


def display_in_use(number):
    """True unless display number is free. A lock left by a server that is gone
    does not count: Xvfb takes such a display over."""
    if not os.path.exists(f"/tmp/.X{number}-lock"):
        return os.path.exists(f"/tmp/.X11-unix/X{number}")
    pid = lock_holder(number)
    if pid is None:
        return True  # a lock that cannot be read is held all the same
    try:
        os.kill(pid, 0)
    except ProcessLookupError:
        return False
    except PermissionError:
        pass
    return True


def stop_process(popen):
    """Ends a server so that it cleans up after itself; kills it if it hangs."""
    if popen.poll() is None:
        popen.terminate()
        try:
            popen.wait(10)
        except subprocess.TimeoutExpired:
            popen.kill()
            popen.wait()


def display_reachable(display, timeout=5, popen_args=None, authority=None):
    """True when an X server answers on display (for the given user, when popen_args say so)."""
    env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "DISPLAY": display}
    if authority:
        env["XAUTHORITY"] = authority
    try:
        result = subprocess.run(["xdotool", "getdisplaygeometry"], env=env, capture_output=True,
                                timeout=timeout, stdin=subprocess.DEVNULL, cwd="/", **(popen_args or {}))
    except (subprocess.TimeoutExpired, OSError):
        return False
    return result.returncode == 0


def window_manager_running(display):
    """True once a window manager has announced itself on the display's root window."""
    result = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"],
                            env=dict(os.environ, DISPLAY=display), capture_output=True, timeout=10,
                            stdin=subprocess.DEVNULL, cwd="/")
    return result.returncode == 0 and b"window id" in result.stdout


class Display:
    """One X display. Use Display.start_private() or Display.existing()."""

    def __init__(self, name, authority=None):
        self.name = name
        self._authority = authority
        self._cookie_copy = None  # the Wine user's copy of the display's cookie, removed at stop
        self._servers = []  # (popen, reaper key), started last first to stop

    @property
    def private(self):
        """True for a display the driver started (and will stop)."""
        return bool(self._servers)

    @classmethod
    def existing(cls, name, account=None, folder=None):
        """The user's display: used as it is, never stopped.

        When Wine runs as another user, that user gets a copy of the display's
        cookie in folder (its own), so it may draw there; None when it cannot.
        """
        authority = os.environ.get("XAUTHORITY")
        if account is None or not account.switch:
            return cls(name, authority)
        copy = cls._copy_cookie(name, authority or os.path.expanduser("~/.Xauthority"), account, folder)
        display = cls(name, copy)
        display._cookie_copy = copy
        if not display_reachable(name, popen_args=account.popen_args(), authority=copy):
            display.stop()
            return None
        return display

    @staticmethod
    def _copy_cookie(name, authority, account, folder):
        copy = os.path.join(folder, "xauthority")
        if os.path.lexists(copy):
            os.unlink(copy)
        extracted = subprocess.run(["xauth", "-f", authority, "extract", "-", name], capture_output=True,
                                   stdin=subprocess.DEVNULL, timeout=10)
        # An empty cookie list is no error: the display may let local users in without one.
        with open(copy, "wb"):
            pass
        os.chmod(copy, 0o600)
        if extracted.returncode == 0 and extracted.stdout:
            subprocess.run(["xauth", "-f", copy, "merge", "-"], input=extracted.stdout, capture_output=True,
                           timeout=10, check=True)
        account.own(copy)
        return copy

    @classmethod
    def start_private(cls, log_dir, numbers=None, timeout=15, screen=SCREEN):
        """Xvfb on a free display number, with openbox running on it; screen is
        "WIDTHxHEIGHTxDEPTH"."""
        for tool in ("Xvfb", "openbox", "xprop", "xdotool"):
            if shutil.which(tool) is None:
                raise DisplayError(f"{tool} is missing: run scripts/install-deps.sh as root")
        first, last = numbers or display_range()
        os.makedirs(log_dir, exist_ok=True)
        for number in range(first, last + 1):
            if display_in_use(number):
                continue
            display = cls._start_xvfb(number, log_dir, timeout, screen)
            if display is not None:
                try:
                    display._start_window_manager(log_dir, timeout)
                except BaseException:
                    display.stop()
                    raise
                return display
        raise DisplayError(f"no free display in :{first}..:{last} for Xvfb (set TOLMARIN_DISPLAYS "
                           f"to another range); see {log_dir}/xvfb.log")

    @classmethod
    def _start_xvfb(cls, number, log_dir, timeout, screen=SCREEN):
        with open(os.path.join(log_dir, "xvfb.log"), "ab") as log:
            popen = subprocess.Popen(
                ["Xvfb", f":{number}", "-screen", "0", screen, "-nolisten", "tcp", "-noreset", "-br"],
                stdin=subprocess.DEVNULL, stdout=log, stderr=log)
        key = reaper.register(lambda: stop_process(popen))
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if popen.poll() is not None:
                break  # another server took the number first
            # Two starts may try the same number at once: the display is ours
            # only if the lock names our server (the other one ends).
            if (lock_holder(number) == popen.pid and os.path.exists(f"/tmp/.X11-unix/X{number}")
                    and display_reachable(f":{number}")):
                display = cls(f":{number}")
                display._servers.append((popen, key))
                return display
            time.sleep(0.05)
        stop_process(popen)
        reaper.forget(key)
        return None

    def _start_window_manager(self, log_dir, timeout):
        self._log_dir = log_dir
        # openbox keeps its cache and session files below HOME: a folder of the display's own.
        home = os.path.join(log_dir, "openbox-home")
        os.makedirs(home, exist_ok=True)
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": home, "DISPLAY": self.name,
               "LANG": "C.UTF-8"}
        with open(os.path.join(log_dir, "openbox.log"), "ab") as log:
            popen = subprocess.Popen(["openbox", "--sm-disable"], env=env, cwd=home,
                                     stdin=subprocess.DEVNULL, stdout=log, stderr=log)
        key = reaper.register(lambda: stop_process(popen))
        self._servers.append((popen, key))
        self._window_manager = popen
        deadline = time.monotonic() + timeout
        while not window_manager_running(self.name):
            if popen.poll() is not None or time.monotonic() > deadline:
                raise DisplayError(f"openbox did not start on {self.name}; see {log_dir}/openbox.log")
            time.sleep(0.05)

    def window_manager_state(self):
        """The private display's openbox as processes.process_state gives it, or why not."""
        popen = getattr(self, "_window_manager", None)
        if popen is None:
            return "window manager: not ours"
        return f"window manager: {processes.process_state(popen.pid) or f'{popen.pid} ended'}"

    def restart_window_manager(self, timeout=15):
        """Ends the private display's openbox and starts another on it.

        A window asks the window manager to map it, so a window manager that
        stopped answering leaves every new window of every program unshown,
        while Wine holds them shown. The windows already there are taken over
        by the new one."""
        popen = getattr(self, "_window_manager", None)
        if popen is None:
            return
        for index, (server, key) in enumerate(self._servers):
            if server is popen:
                del self._servers[index]
                stop_process(server)
                reaper.forget(key)
                break
        self._start_window_manager(self._log_dir, timeout)

    def stop(self):
        """Stops the window manager, then the server, each by its process id."""
        while self._servers:
            popen, key = self._servers.pop()
            stop_process(popen)
            reaper.forget(key)
        if self._cookie_copy and os.path.lexists(self._cookie_copy):
            os.unlink(self._cookie_copy)

    def client_env(self):
        """What X clients the driver starts get in their environment."""
        env = {"DISPLAY": self.name}
        if self._authority:
            env["XAUTHORITY"] = self._authority
        return env

    def xdotool(self, *args, timeout=10, check=True):
        env = dict(os.environ, LANG="C.UTF-8", **self.client_env())
        env.pop("LC_ALL", None)
        return processes.run(["xdotool", *args], env=env, cwd="/", timeout=timeout, check=check)

    def screenshot(self, path, window=None):
        """The whole screen (or one X window) as a PNG."""
        env = dict(os.environ, **self.client_env())
        target = str(window) if window is not None else "root"
        processes.run(["import", "-display", self.name, "-window", target, path],
                      env=env, cwd="/", timeout=30)
        return path


def pixel(path, x, y):
    """The (red, green, blue) of one pixel of a picture file, 0 to 255 each."""
    result = processes.run(["convert", path, "-crop", f"1x1+{x}+{y}", "-depth", "8", "txt:-"],
                           env=os.environ.copy(), cwd="/", timeout=30)
    match = re.search(r"#([0-9A-Fa-f]{6})", result.stdout.decode("ascii", "replace"))
    if not match:
        raise ValueError(f"no pixel at {x},{y} in {path}")
    value = match.group(1)
    return tuple(int(value[i:i + 2], 16) for i in (0, 2, 4))
