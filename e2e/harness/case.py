"""The base class of the end-to-end scenarios.

One private display (Xvfb with openbox) per test class; one fresh Wine
prefix per test, copied from the build's pristine one, with only the
test's own folders as drives, run by the Wine user (winedriver.Account).
Everything a test makes is below <build>/e2e/work/runs/<module>.<class>/<test>/:
the prefix, the drives' folders (files/), the logs and a final screenshot.
A test's folder is emptied when it starts again; its prefix is removed
when it passes and kept for a look when it fails.
"""

import json
import os
import shutil
import time
import unittest

from demo import program
from winedriver import (Account, Desktop, Display, NoWindowShown, WinePrefix, inside, pristine_prefix,
                        stop_wineserver)
from winedriver.prefix import remove_prefix

from .config import Config

LANGUAGE_DIALOG_TITLE = program.LANGUAGE_DIALOG_TITLE


class WineTestCase(unittest.TestCase):
    """A display, a private prefix and the window helpers; no program of ours yet."""

    needs = ("winhelper",)
    screen = None  # the display's "WIDTHxHEIGHTxDEPTH", 1024x768x24 unless a class says

    @classmethod
    def setUpClass(cls):
        cls.config = Config.from_environment()
        cls.config.require(*cls.needs)
        cls.account = Account.for_wine()
        cls.class_dir = os.path.join(cls.config.work_dir, "runs", f"{cls.__module__}.{cls.__name__}")
        os.makedirs(cls.class_dir, exist_ok=True)
        cls.account.require_access(cls.class_dir, *(getattr(cls.config, name) for name in cls.needs))
        # Earlier harnesses kept their own pristine prefix here; the build's one replaces it.
        remove_prefix(os.path.join(cls.config.work_dir, "pristine-prefix"),
                      os.path.join(cls.config.work_dir, "pristine-home"), cls.config.work_dir)
        # Parts of one module that run at once each keep their display's files apart.
        part = os.environ.get("TOLMARIN_E2E_PART")
        display_dir = os.path.join(cls.class_dir, f"display-{part}") if part else cls.class_dir
        cls.display = (Display.start_private(display_dir, screen=cls.screen) if cls.screen
                       else Display.start_private(display_dir))
        cls.addClassCleanup(cls.display.stop)

    def setUp(self):
        self.test_dir = os.path.join(self.class_dir, self._testMethodName)
        self._remove_test_dir()
        pristine = pristine_prefix(self.config.wine_dir, self.account)
        self.wine = WinePrefix.copy(pristine, self.test_dir, self.account, self.display.client_env())
        self.addCleanup(self._finish)
        self.wine.start_session(self.config.winhelper)
        self.desktop = Desktop(self.wine, self.display, self.config.winhelper)

    def _remove_test_dir(self):
        if not os.path.exists(self.test_dir):
            return
        if not inside(self.test_dir, self.config.work_dir):
            raise RuntimeError(f"{self.test_dir} is outside {self.config.work_dir}")
        # A wineserver left by a run that was killed would keep the old prefix busy.
        stop_wineserver(os.path.join(self.test_dir, "prefix"), os.path.join(self.test_dir, "home"))
        shutil.rmtree(self.test_dir)

    def _finish(self):
        try:
            self.desktop.screenshot(os.path.join(self.test_dir, "final.png"))
            with open(os.path.join(self.wine.logs, "windows.json"), "w") as f:
                json.dump(self.desktop.list_windows(), f, indent=1, ensure_ascii=False)
        except Exception as error:  # the record is a help, not part of the test
            print(f"harness: could not record the final state: {error}")
        self.wine.shutdown()
        leaks = self.wine.host_links()
        if self._passed() and not os.environ.get("TOLMARIN_E2E_KEEP"):
            self.wine.remove()
        self.assertEqual(leaks, [], "the prefix reaches host folders outside the test")

    def _passed(self):
        outcome = getattr(self, "_outcome", None)
        return bool(getattr(outcome, "success", False))

    # Folders and drives.

    def folder(self, name, drive=None):
        """A new folder of the test (below files/), mapped as a drive when given."""
        path = os.path.join(self.test_dir, "files", name)
        if os.path.lexists(path):
            raise FileExistsError(f"{path} exists; a test folder is made once")
        self.account.make_folder(path)
        if drive:
            self.wine.map_drive(drive, path)
        return path

    def c_folder(self, windows_path):
        """A folder on the prefix's C: drive, made if missing; its host path."""
        path = self.wine.host_path(windows_path)
        self.account.make_folder(path)
        return path


class TolmarinTestCase(WineTestCase):
    """Adds the package folder and tolmarin.exe to WineTestCase."""

    needs = ("winhelper", "exe")

    def make_package(self, drive="d", languages=program.LANGUAGE_CODES):
        """The demo package with tolmarin.exe in it, mapped as a drive; its host path."""
        self.package_dir = self.folder("package")
        program.make_package(self.package_dir, self.config.exe, languages, cache_dir=self.config.work_dir,
                             source_dir=self.config.source_dir)
        self.wine.map_drive(drive, self.package_dir)
        return self.package_dir

    def messages(self, language=0):
        """{number: text} of a language (index or code) as the package's file holds it."""
        return program.language_messages(self.package_dir, language)

    def language_name(self, language=0):
        return program.language_name(self.package_dir, language)

    def areas(self, title):
        """(name, role, selected, focused) of each area a screen reader finds, in Tab order."""
        return [(a["name"], a["role"], "selected" in a["state"], "focused" in a["state"])
                for a in self.desktop.accessible(title)
                if a.get("class") == "TolmarinArea" and "invisible" not in a["state"]]

    def wait_focused(self, title, name, timeout=30):
        """Waits until the area called name has the focus: a window gets it a
        moment after it shows, or after a box over it closes, and a key
        pressed before then goes elsewhere, a user's as well as a test's."""
        deadline = time.monotonic() + timeout
        while not any(area[0] == name and area[3] for area in self.areas(title)):
            self.assertLess(time.monotonic(), deadline, f"{name!r} never had the focus")
            time.sleep(0.1)

    # What tolmarin.exe gets in its environment besides Wine's own (a system locale).
    tolmarin_env = {}

    def start_tolmarin(self, *args, cwd=None):
        """Starts the package's tolmarin.exe; cwd (a host folder on a drive) defaults to the package."""
        exe = self.wine.windows_path(os.path.join(self.package_dir, "tolmarin.exe"))
        return self.wine.start([exe, *args], cwd=cwd or self.package_dir, name="tolmarin",
                               extra_env=self.tolmarin_env)

    def wait_main_window(self, title, process, language=0, timeout=30):
        """Waits for the main window's title, answering the language question on the way.

        Seen in three of about a dozen runs of the whole test command, with
        the scenarios and a build sharing two cores: a program runs and shows
        no window, while Wine holds its window shown, and every later test on
        the same display fails alike, its screen never changing again. The
        display's window manager had stopped mapping windows. What the
        session held is printed, the window manager is started again, and so
        is the program, in place.
        """
        name = self.language_name(language)
        answer = {LANGUAGE_DIALOG_TITLE: lambda desktop: desktop.press_button(LANGUAGE_DIALOG_TITLE, name)}
        try:
            return self.desktop.wait_window(title, timeout=timeout, process=process, answer=answer)
        except NoWindowShown as hung:
            print(f"\n{self.id()}: {hung}\nthe window manager and the program started once more")
            self.display.restart_window_manager()
            process.restart()
            return self.desktop.wait_window(title, timeout=timeout, process=process, answer=answer)

    def close_tolmarin(self, process, window_title, timeout=15):
        """Closes the program through its main window, as the close box does."""
        self.desktop.close(window_title)
        return process.wait(timeout)

    # Registry.

    def set_simulator_folder(self, windows_path):
        """The simulator's own registry value, so the program finds it without asking."""
        self.wine.reg_add(program.SIMULATOR_KEY, "InstalledTo", windows_path)

    def write_record(self, **values):
        """Values of the installation record, as REG_SZ (InstalledTo="C:\\FS95\\Orvanne", ...)."""
        for name, data in values.items():
            self.wine.reg_add(program.RECORD_KEY, name, data)
