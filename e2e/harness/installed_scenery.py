"""An installed scenery made as a user makes it, through the install page of
the real program, and what the uninstall scenarios check it against: a
listing of the simulator's folder as a Windows program sees it, the
product's registry keys, and the boxes the program shows.

    class MyScenario(InstalledSceneryTestCase):
        def test_it(self):
            before = self.make_simulator()              # C:\\FS95, its listing
            process, window = self.install()            # now on the season page
            installed = self.simulator_listing()
"""

import hashlib
import os
import re
import shutil
import stat
import time

from demo import make_demo_simulator, program
from demo.program import RECORD_KEY, UNINSTALL_KEY

from .case import TolmarinTestCase

PRODUCT = "Durirezo Orvanne"
SIMULATOR_FOLDER = "C:\\FS95"
SCENERY_FOLDER = SIMULATOR_FOLDER + "\\Orvanne"
VENDOR_KEY = r"HKLM\SOFTWARE\Ostrel"
# Where the program notes work it has not finished, for the next start.
POINTER_KEY = VENDOR_KEY + r"\Tolmarin"
MESSAGE_BOX_CLASS = "#32770"
DISK_ERROR = "Disk Error"

# Wine keeps the hidden and system attributes in this extended attribute;
# read-only is the file's write permission.
DOS_ATTRIBUTES = "user.DOSATTRIB"
READ_ONLY, HIDDEN, SYSTEM, DIRECTORY, ARCHIVE = 0x1, 0x2, 0x4, 0x10, 0x20

# The copy of the program that removes the uninstaller after it ended waits
# in a folder of its own in the temp folder, named like this, and goes too.
REMOVER_FOLDER = re.compile(r"tolmarin-[0-9a-f]{16}\.tmp", re.IGNORECASE)


def uninstaller_folder(scenery_folder):
    return scenery_folder + "\\Uninstall"


def sha256(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def dos_attributes(path, info):
    """The attributes a Windows program under Wine reads for a host file or folder."""
    attributes = DIRECTORY if stat.S_ISDIR(info.st_mode) else ARCHIVE
    if not info.st_mode & 0o222:
        attributes |= READ_ONLY
    try:
        text = os.getxattr(path, DOS_ATTRIBUTES, follow_symlinks=False).rstrip(b"\0").decode("ascii")
        attributes |= int(text, 16) & (HIDDEN | SYSTEM)
    except (OSError, ValueError):
        pass
    return attributes


def listing(folder):
    """{relative path: entry} of everything below a host folder, links listed
    as links and never followed: ("file", size, attributes, SHA-256),
    ("folder", attributes) or ("link", target)."""
    found = {}
    for root, dirs, files in os.walk(folder):
        for name in dirs + files:
            path = os.path.join(root, name)
            info = os.lstat(path)
            relative = os.path.relpath(path, folder).replace(os.sep, "\\")
            if stat.S_ISLNK(info.st_mode):
                found[relative] = ("link", os.readlink(path))
            elif stat.S_ISDIR(info.st_mode):
                found[relative] = ("folder", hex(dos_attributes(path, info)))
            else:
                found[relative] = ("file", info.st_size, hex(dos_attributes(path, info)), sha256(path))
    return found


def listing_difference(expected, actual):
    """The entries that differ, one line each, for a failure message."""
    return [f"{path}: {expected.get(path, 'absent')} -> {actual.get(path, 'absent')}"
            for path in sorted(set(expected) | set(actual)) if expected.get(path) != actual.get(path)]


class InstalledSceneryTestCase(TolmarinTestCase):
    """The package on D:, the demo simulator on C:, and the steps around an install."""

    def setUp(self):
        super().setUp()
        self.make_package("d")
        self.english = self.messages(0)

    def host(self, windows_path):
        return self.wine.host_path(windows_path)

    def exists(self, windows_path):
        return os.path.lexists(self.host(windows_path))

    # The simulator.

    def make_simulator(self, windows_folder=SIMULATOR_FOLDER):
        """The demo simulator and its registry value; its listing as it is now."""
        folder = self.c_folder(windows_folder)
        make_demo_simulator.make_simulator(folder, None, windows_folder)
        self.set_simulator_folder(windows_folder)
        self.wine.hand_over()
        return listing(folder)

    def simulator_listing(self, windows_folder=SIMULATOR_FOLDER):
        return listing(self.host(windows_folder))

    def assert_listing(self, expected, windows_folder=SIMULATOR_FOLDER):
        difference = listing_difference(expected, self.simulator_listing(windows_folder))
        self.assertEqual(difference, [], f"{windows_folder} is not as expected")

    def with_sounds(self, before, installed):
        """The listing an uninstall leaves: the one before the install, and the
        sound files the install added to ADV\\WAV, which stay."""
        sounds = {path: entry for path, entry in installed.items()
                  if path.upper().startswith("ADV\\WAV\\") and path not in before}
        self.assertTrue(sounds, "the install added no sound files")
        return dict(before, **sounds)

    # Boxes and the main window.

    def wait_box(self, title, process=None, text=None, timeout=30):
        """A shown message box with this title (and text, when given), with its buttons.

        Told apart by class from the main window, which can carry the same title.
        """
        deadline = time.monotonic() + timeout
        while True:
            for w in self.desktop.list_windows():
                if not (w["visible"] and w["title"] == title and w["class"] == MESSAGE_BOX_CLASS):
                    continue
                buttons = [c["text"].replace("&", "") for c in w.get("children", [])
                           if c["class"].lower() == "button" and c["visible"]]
                # A box can be listed in the instant it shows, before its controls.
                if buttons and (text is None or w.get("text") == text):
                    return dict(w, buttons=buttons)
            if process is not None and not process.running():
                raise AssertionError(f"{process.name} ended (code {process.returncode}) before a box "
                                     f"{title!r}; shown: {self.shown_titles()!r}")
            self.assertLess(time.monotonic(), deadline, f"no box {title!r}; shown: {self.shown_titles()!r}")
            time.sleep(0.1)

    def shown_titles(self):
        return [w["title"] for w in self.desktop.list_windows() if w["visible"]]

    def box(self, title, process, buttons, text=None, timeout=30):
        box = self.wait_box(title, process, text, timeout)
        self.assertEqual(box["buttons"], buttons, box["text"])
        return box

    def answer(self, box, button, timeout=15):
        """Answers a box and waits until it is destroyed, not only hidden: its
        call returns only then, and a press meanwhile would reach a window that
        has not yet seen the answer."""
        self.desktop.press_button(box["hwnd"], button)
        deadline = time.monotonic() + timeout
        while any(w["hwnd"] == box["hwnd"] for w in self.desktop.list_windows()):
            self.assertLess(time.monotonic(), deadline, f"the box {box['title']!r} is still there")
            time.sleep(0.1)

    def answer_disk_errors(self, text, process=None, times=3):
        """The "Disk Error" box of one failing step, answered OK (try again) each time."""
        for _ in range(times):
            error = self.box(DISK_ERROR, process, ["OK"])
            self.assertEqual(error["text"], text)
            self.answer(error, "OK")

    def select_and_click(self, window, point, title):
        """A press selects the area (its title shows); a second press clicks the shown picture."""
        self.desktop.click(window, *point)
        self.desktop.wait_title(window, title)
        self.desktop.click(window, *point)

    def wait_program_gone(self, timeout=30):
        """No window of tolmarin.exe is left, shown or not."""
        deadline = time.monotonic() + timeout
        while [w for w in self.desktop.list_windows() if w.get("exe", "").lower() == "tolmarin.exe"]:
            self.assertLess(time.monotonic(), deadline, "tolmarin.exe still has windows")
            time.sleep(0.2)

    # The install.

    def start_install_page(self, *args, language=0):
        """Starts the program from the package; its install page, once the language is chosen.

        The title is set before the language is asked, so it is the first language's.
        """
        process = self.start_tolmarin(*(args or ("/INSTALLDIRD:\\",)))
        window = self.wait_main_window(self.english[6], process, language)
        return process, window

    def confirm_install(self, process, window, language=0, scenery_folder=SCENERY_FOLDER):
        """The presses on the aircraft and Yes to the confirmation, checked."""
        m = self.messages(language)
        self.select_and_click(window, program.INSTALL_AIRCRAFT, m[30])
        question = self.box(m[14], process, ["Yes", "No"])
        self.assertEqual(question["text"], f"{m[14]}  {m[15]}\r{scenery_folder}\r( 85{m[16]} )?")
        self.answer(question, "Yes")

    def wait_installed(self, process, language=0, scenery_folder=SCENERY_FOLDER):
        """The box that tells the install is complete, not yet answered."""
        m = self.messages(language)
        season = m[program.SEASON_NAMES[program.season_today()]]
        return self.box(m[14], process, ["OK"], timeout=120,
                        text=f"{m[17]} {scenery_folder}\r{m[18]} : {season}")

    def install(self, *args, language=0, scenery_folder=SCENERY_FOLDER):
        """A whole install through the install page; the program, now on its season page."""
        process, window = self.start_install_page(*args, language=language)
        self.confirm_install(process, window, language, scenery_folder)
        self.answer(self.wait_installed(process, language, scenery_folder), "OK")
        m = self.messages(language)
        self.desktop.wait_title(window, f"{m[22]} {m[program.SEASON_NAMES[program.season_today()]]}")
        self.assertEqual(self.wine.reg_query(RECORD_KEY, "InstalledTo"), scenery_folder)
        return process, window

    def close_season_page(self, process, window):
        self.desktop.close(self.desktop.window_title(window))
        self.assertEqual(process.wait(15), 0)

    # The uninstall.

    def uninstall_through_system_list(self):
        """Starts the uninstall as the system's list of removable programs does."""
        self.assertIn(PRODUCT, self.wine.uninstaller_list())
        return self.wine.start(["uninstaller", "--remove", PRODUCT], name="uninstaller")

    def remove_drive(self, letter):
        """Takes a drive away from the prefix, as a medium taken out of its drive."""
        os.unlink(os.path.join(self.wine.path, "dosdevices", letter.lower() + ":"))
        del self.wine.drives[letter.lower()]

    def hold_open(self, windows_path):
        """Another Wine program keeps the file open, without leave to delete it,
        until the box it shows is answered; returns the release."""
        tools = self.c_folder("C:\\TOOLS")
        helper = os.path.join(tools, "winhelper.exe")
        if not os.path.exists(helper):
            shutil.copyfile(self.config.winhelper, helper)
        title = "Holding-" + windows_path.rsplit("\\", 1)[-1]
        # cmd opens what it reads a program's input from without sharing its deletion.
        holder = self.wine.start(["cmd", "/c", f"C:\\TOOLS\\winhelper.exe msgbox 0 {title} held "
                                               f"< {windows_path}"], name="holder")
        box = self.box(title, holder, ["OK"])

        def release():
            self.answer(box, "OK")
            self.assertEqual(holder.wait(30), 0)
        return release

    def remover_copies(self):
        """Copies of the program waiting in a temp folder to remove the uninstaller."""
        found = []
        for root, _, files in os.walk(os.path.join(self.wine.drives["c"], "users")):
            if REMOVER_FOLDER.fullmatch(os.path.basename(root)):
                found += [os.path.join(root, name) for name in files if name.lower() == "tolmarin.exe"]
        return found

    def temp_folder(self):
        """The host folder of the Wine user's temp folder, where the remover's copy starts."""
        for root, dirs, _ in os.walk(os.path.join(self.wine.drives["c"], "users")):
            if os.path.basename(root).lower() == "temp":
                return root
            dirs[:] = [d for d in dirs if d.lower() != "public"]
        self.fail("the Wine user has no temp folder")

    def run_program(self, windows_exe, arguments, timeout=120):
        """Runs a program with the arguments as one text, as a script would; its whole exit code
        (winhelper starts it and waits: the host sees only the low byte of the code of a program
        Wine ends)."""
        runner = self.wine.start([self.config.winhelper, "run", windows_exe, arguments], name="winhelper-run",
                                 read_lines=True)
        result = runner.wait_line(lambda line: isinstance(line, dict) and "started" in line, timeout)
        self.assertTrue(result["started"], result)
        return result["exit"]

    def assert_no_keys(self):
        """Neither the record, nor the uninstall entry, nor the pointer, nor the vendor's key."""
        self.assertIsNone(self.wine.reg_values(RECORD_KEY))
        self.assertIsNone(self.wine.reg_values(UNINSTALL_KEY))
        self.assertIsNone(self.wine.reg_values(POINTER_KEY))
        self.assertIsNone(self.wine.reg_values(VENDOR_KEY), "the vendor's key stayed behind")
        self.assertNotIn(PRODUCT, self.wine.uninstaller_list())
