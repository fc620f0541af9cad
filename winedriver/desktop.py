"""Windows of one Wine session on one X display: find, read, press, answer.

Window titles and mouse presses go through xdotool. A captioned Win32
window's own X window is its client area (the window manager draws the
frame around it), so the coordinates sent are client coordinates. Message
boxes and dialogs are read
and answered with winhelper.exe, which runs in the same prefix and sees
every window of the session, with the exact texts of their controls.
"""

import json
import re
import subprocess
import time

from . import processes

POLL_SECONDS = 0.1
# How long an answered dialog may stay before it is answered again.
ANSWER_AGAIN_SECONDS = 3
# How long a process just started may take to show its first window.
START_SECONDS = 90
MESSAGE_BOX_CLASS = "#32770"
LEFT, MIDDLE, RIGHT = 1, 2, 3


class NoWindowShown(AssertionError):
    """A started program still runs but has shown no window in its time."""


def ere_escape(text):
    """text as a POSIX extended regular expression that matches it literally."""
    return re.sub(r"([.\[\](){}*+?|^$\\])", r"\\\1", text)


class Desktop:
    def __init__(self, prefix, display, winhelper):
        self.prefix = prefix
        self.display = display
        self.winhelper = winhelper
        self._server = None  # winhelper serve, started at the first look

    # X windows, by title.

    def find_windows(self, title=None, pid=None):
        """X ids of the visible windows with exactly this title (and unix pid)."""
        args = ["search", "--onlyvisible"]
        if pid is not None:
            args += ["--pid", str(pid)]
        args += ["--name", "^" + ere_escape(title) + "$" if title is not None else ""]
        result = self.display.xdotool(*args, check=False)
        ids = [int(line) for line in result.stdout.split()]
        if title is None:
            return ids
        # xdotool matches a regular expression; keep exact matches only.
        return [i for i in ids if self.window_title(i) == title]

    def window_title(self, window):
        result = self.display.xdotool("getwindowname", str(window), check=False)
        return result.stdout.decode("utf-8", "replace").rstrip("\n") if result.returncode == 0 else None

    def visible_titles(self, pid=None):
        return [self.window_title(i) for i in self.find_windows(pid=pid)]

    def wait_window(self, title, timeout=30, process=None, answer=None):
        """Waits until a visible window has this exact title; returns its X id.

        process: fail at once when this Process ends first. answer: a dict of
        dialog titles to callables, each called when that dialog shows on the
        way (a language question, a folder dialog), and again while it stays:
        a press that reaches a dialog still being made, as on a busy machine,
        can be lost. The window is returned once none of those dialogs shows.
        """
        answer = dict(answer or {})
        answered = {}
        refused = None  # the last press that found its dialog gone or not yet made
        deadline = time.monotonic() + timeout
        if process is not None:
            # A process's first window waits for the start of Wine too, which
            # with scenarios and a build sharing the cores has been seen to
            # take longer than a window is given.
            deadline = max(deadline, process.started + START_SECONDS)
        while True:
            found = self.find_windows(title)
            # A dialog to answer still on the screen comes first: the window
            # under a modal one shows, but takes no input until it is answered.
            shown = [dialog for dialog in answer if self.find_windows(dialog)]
            if found and not shown:
                return found[0]
            for dialog in shown:
                if time.monotonic() - answered.get(dialog, -ANSWER_AGAIN_SECONDS) < ANSWER_AGAIN_SECONDS:
                    continue
                try:
                    answer[dialog](self)
                except RuntimeError as error:
                    # The screen showed it, Wine no longer (or not yet) knows it: looked at again.
                    refused = error
                    continue
                answered[dialog] = time.monotonic()
            if process is not None and not process.running():
                raise AssertionError(f"{process.name} ended (code {process.returncode}) before a "
                                     f"window {title!r} appeared; visible: {self.visible_titles()!r}")
            if time.monotonic() > deadline:
                pressed = f"; the last press refused: {refused}" if refused else ""
                if found:
                    raise AssertionError(f"window {title!r} shown, but {shown!r} still there after "
                                         f"{timeout} s{pressed}")
                failure = NoWindowShown if process is not None else AssertionError
                raise failure(f"no window {title!r} within {timeout} s; visible: "
                              f"{self.visible_titles()!r}{pressed}" + self._session_report(process))
            time.sleep(POLL_SECONDS)

    def _session_report(self, process):
        """What the session held when a started program showed no window: its
        processes and Wine's own windows, for a failure that is rare and read
        only in a test's output."""
        if process is None:
            return ""
        lines = processes.prefix_process_states(self.prefix.path) + [self.display.window_manager_state()]
        try:
            lines += [f"window {w['exe']} {w['class']} {w['title']!r} visible={w['visible']}"
                      for w in self.list_windows()]
        except (RuntimeError, TimeoutError, ValueError) as error:
            lines.append(f"windows: {error}")
        return "".join(f"\n  {line}" for line in lines)

    def wait_title(self, window, expected, timeout=10):
        """Waits until the X window's title is expected; returns it."""
        deadline = time.monotonic() + timeout
        while True:
            title = self.window_title(window)
            if title == expected:
                return title
            if time.monotonic() > deadline:
                raise AssertionError(f"title is {title!r}, not {expected!r}, after {timeout} s")
            time.sleep(POLL_SECONDS)

    def click(self, window, x, y, button=LEFT):
        """Presses and releases a mouse button at client coordinates of a window."""
        self.display.xdotool("mousemove", "--window", str(window), str(x), str(y),
                             "click", str(button))

    def move(self, window, x, y):
        self.display.xdotool("mousemove", "--window", str(window), str(x), str(y))

    def key(self, window, *keys):
        """Types keys ("Return", "y") into a window, activated first as a user's click would.

        The keys go through the server's own input, press and release alike:
        sent to one window with xdotool's --window, a key that closes that
        window can stay pressed for the whole display and repeat into the
        next window that gets the focus.
        """
        self.display.xdotool("windowactivate", "--sync", str(window), "key", *keys)

    def screenshot(self, path, window=None):
        return self.display.screenshot(path, window)

    # Win32 windows, through winhelper.

    # What winhelper's serve mode answers: the looks a wait repeats ten times a
    # second, and the presses between them.
    SERVED = ("list", "click", "close")

    def _helper(self, *args, check=True):
        if args[0] not in self.SERVED:
            return self.prefix.run([self.winhelper, *args], timeout=30, check=check)
        completed = self._served(args)
        if check and completed.returncode != 0:
            raise RuntimeError(f"winhelper {' '.join(args)} failed with code {completed.returncode}: "
                               f"{completed.stderr.decode('utf-8', 'replace').strip()}")
        return completed

    def _served(self, args, timeout=30):
        """Asks one winhelper, kept running in the session, instead of starting one per look:
        under Wine each start costs about as much as the test's own program does.
        A server the session ended is started again."""
        for attempt in (1, 2):
            if self._server is None or not self._server.running():
                self._server = self.prefix.start([self.winhelper, "serve"], name="winhelper-serve",
                                                 read_lines=True, write_lines=True)
            try:
                self._server.send_line("\t".join(args))
                answer = self._server.next_line(timeout)
                break
            except TimeoutError:
                # Its late answer would be taken for the next question's.
                self._server.kill()
                self._server = None
                raise
            except (BrokenPipeError, RuntimeError):  # it ended on the way
                if attempt == 2:
                    raise
                self._server = None
        if not isinstance(answer, dict):
            raise RuntimeError(f"winhelper serve answered {answer!r}")
        return subprocess.CompletedProcess(["winhelper", *args], answer["code"], answer["out"].encode("utf-8"),
                                           answer["err"].encode("utf-8"))

    def list_windows(self):
        """Every top-level window of the session, as winhelper describes it."""
        return json.loads(self._helper("list").stdout.decode("utf-8"))

    def find_dialog(self, title, window_class=None):
        """The visible top-level window with this title (and class), with its controls; or None."""
        for window in self.list_windows():
            if (window["visible"] and window["title"] == title
                    and window_class in (None, window["class"])):
                return window
        return None

    def wait_dialog(self, title, timeout=30, process=None, window_class=None):
        deadline = time.monotonic() + timeout
        while True:
            dialog = self.find_dialog(title, window_class)
            if dialog is not None:
                return dialog
            if process is not None and not process.running():
                raise AssertionError(f"{process.name} ended (code {process.returncode}) before "
                                     f"a dialog {title!r} appeared")
            if time.monotonic() > deadline:
                shown = [(w["title"], w["class"]) for w in self.list_windows() if w["visible"]]
                raise AssertionError(f"no dialog {title!r} (class {window_class or 'any'}) within "
                                     f"{timeout} s; visible: {shown!r}")
            time.sleep(POLL_SECONDS)

    def wait_message_box(self, title, timeout=30, process=None):
        """Waits for a message box; returns {'text', 'buttons', 'hwnd', ...}. A window of
        another class with the same title (a main window named after its page) is no box."""
        box = self.wait_dialog(title, timeout, process, MESSAGE_BOX_CLASS)
        box["buttons"] = [c["text"].replace("&", "") for c in box["children"]
                          if c["class"].lower() == "button" and c["visible"]]
        return box

    def press_button(self, window, button):
        """Clicks a button of a window (handle or exact title) by its text or id."""
        self._helper("click", str(window), str(button))

    def answer_message_box(self, title, button, timeout=30, process=None):
        """Waits for a message box, answers it with a button; returns its text."""
        box = self.wait_message_box(title, timeout, process)
        self.press_button(box["hwnd"], button)
        self.wait_gone(box["hwnd"], timeout)
        return box["text"]

    def wait_gone(self, hwnd, timeout=30):
        deadline = time.monotonic() + timeout
        while any(w["hwnd"] == hwnd and w["visible"] for w in self.list_windows()):
            if time.monotonic() > deadline:
                raise AssertionError(f"window {hwnd} still shown {timeout} s after it was answered")
            time.sleep(POLL_SECONDS)

    def accessible(self, window):
        """What a screen reader finds in a window's controls (handle or exact title): each as
        {hwnd, class, name, role, role_text, state}, in the order of the window's children."""
        return json.loads(self._helper("accessible", str(window)).stdout.decode("utf-8"))

    def close(self, window):
        """Asks a window (handle or exact title) to close, as its close box does."""
        self._helper("close", str(window))

    def watch(self, interval_ms=10):
        """A Watcher that records windows shown, retitled, hidden and destroyed."""
        return Watcher(self, interval_ms)


class Watcher:
    """winhelper watch, running while a test does something.

        with desktop.watch() as watcher:
            ...
        watcher.events  # dicts: event, ms, hwnd, exe, class, title, ...
    """

    def __init__(self, desktop, interval_ms):
        self._desktop = desktop
        self._interval_ms = interval_ms
        self._process = None
        self.events = []

    def __enter__(self):
        self._process = self._desktop.prefix.start(
            [self._desktop.winhelper, "watch", str(self._interval_ms)], name="winhelper-watch",
            read_lines=True)
        self._process.wait_line(lambda line: isinstance(line, dict) and line.get("event") == "ready", 30)
        return self

    def __exit__(self, *exc):
        self.stop()
        return False

    def stop(self):
        if self._process is not None:
            # One more poll interval so that the last changes are seen.
            time.sleep(max(self._interval_ms, 10) * 3 / 1000)
            self._process.kill()
            self.events = [line for line in self._process.lines
                           if isinstance(line, dict) and line.get("event") != "ready"]
            self._process = None

    def shown(self, exe=None):
        """Windows shown while watching; exe filters by program file name."""
        return [e for e in self.events if e["event"] == "shown"
                and (exe is None or e.get("exe", "").lower() in (exe.lower(), ""))]
