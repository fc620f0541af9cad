"""The install page driven as a user drives it, and what an install leaves
on the disk and in the registry: shared by the install and rollback
scenarios.

    class MyScenario(InstallPageTestCase):
        def test_it(self):
            self.make_simulator()                      # C:\\FS95, found through its registry value
            before = self.simulator_listing()
            process, window = self.start()
            self.answer_and_let_work(self.ask_to_install(window, process), "Yes")
"""

import hashlib
import os
import re
import signal
import stat
import subprocess
import time

from demo import make_demo_simulator, program
from demo.program import RECORD_KEY, UNINSTALL_KEY
from winedriver.processes import prefix_programs  # noqa: F401 (the scenarios take it from here)

from .case import TolmarinTestCase
from .installed_scenery import (DOS_ATTRIBUTES, HIDDEN, POINTER_KEY, PRODUCT, READ_ONLY, SCENERY_FOLDER,
                                SIMULATOR_FOLDER, SYSTEM, VENDOR_KEY, listing, listing_difference,
                                uninstaller_folder)

UNINSTALLER_FOLDER = uninstaller_folder(SCENERY_FOLDER)

# Client pixel of a point of the background picture: picSfondo sits at (2, 1)
# in the window and has a 2-pixel sunken border.
BACKGROUND_X, BACKGROUND_Y = 2 + 2, 1 + 2
INSTALL_AIRCRAFT = (180, 230)

SEASON_FOLDERS = {1: "WINTER", 2: "SPRING", 3: "SUMMER", 4: "FALL"}
SEASON_MESSAGES = program.SEASON_NAMES

# Where the install puts each package folder, below the simulator folder.
TARGETS = {"SCENERY": "Orvanne\\SCENERY", "TEXTURE": "Orvanne\\TEXTURE", "SC_BGL": "Orvanne",
           "MOD": "PILOTS", "VID": "VIDEOS", "ADV": "ADV", "WAV_WPP": "ADV\\WAV"}

UNDONE = ("The installation could not be completed: {}.\r"
          "Everything it had changed has been put back as it was.")
STOPPED_UNDONE = "The installation was stopped. Everything it had changed has been put back as it was."
STOP_QUESTION = "Stop the installation? Everything it has changed so far will be put back as it was."
RECOVERED_INSTALL = (f"An installation of {PRODUCT} was interrupted before it was complete. Everything it "
                     "had changed has been put back as it was.")
RECOVERED_FINISHED = f"An earlier change to {PRODUCT} was interrupted at its very end. It is complete now."


def sha1(path):
    with open(path, "rb") as f:
        return hashlib.sha1(f.read()).hexdigest()


def tree(folder):
    """{relative path: sha1} of every file below a host folder (folders as None)."""
    found = {}
    for root, dirs, files in os.walk(folder):
        for name in dirs:
            found[os.path.relpath(os.path.join(root, name), folder)] = None
        for name in files:
            found[os.path.relpath(os.path.join(root, name), folder)] = sha1(os.path.join(root, name))
    return found


def set_dos_attributes(path, attributes):
    """Gives a host file the attributes a Windows program would see (read-only, hidden, system)."""
    mode = stat.S_IMODE(os.lstat(path).st_mode)
    os.chmod(path, mode & ~0o222 if attributes & READ_ONLY else mode | 0o200)
    if attributes & (HIDDEN | SYSTEM):
        os.setxattr(path, DOS_ATTRIBUTES, f"0x{attributes & (HIDDEN | SYSTEM):x}".encode("ascii"))


def process_tree(pid):
    """pid and every process below it, read from /proc."""
    children = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
        except OSError:
            continue  # gone meanwhile
        children.setdefault(int(fields[1]), []).append(int(entry))
    found, waiting = [], [pid]
    while waiting:
        current = waiting.pop()
        found.append(current)
        waiting.extend(children.get(current, []))
    return found


def kill_tree(pid):
    """SIGKILL to a process and everything below it, each by its id."""
    for member in process_tree(pid):
        try:
            os.kill(member, signal.SIGKILL)
        except ProcessLookupError:
            pass


class InstallPageTestCase(TolmarinTestCase):
    """The package on D:, the demo simulator and the install page's controls."""

    def setUp(self):
        # Runs after the harness has stopped the prefix: a mounted drive is
        # released only once Wine lets go of it.
        self._mounts = []
        self.addCleanup(self._unmount)
        super().setUp()
        self.make_package("d")
        self.english = self.messages(0)
        self.simulator = make_demo_simulator
        self.fltsim95 = os.path.join(self.config.build_dir, "demo", "fltsim95.exe")
        if not os.path.isfile(self.fltsim95):
            raise FileNotFoundError(f"fltsim95.exe not found at {self.fltsim95}: build the win32 preset")

    def _unmount(self):
        for folder in reversed(self._mounts):
            subprocess.run(["umount", folder], check=False)

    # The simulator.

    def make_simulator(self, windows_folder=SIMULATOR_FOLDER, host_folder=None):
        """The demo simulator with the stand-in program, and its registry value."""
        folder = host_folder or self.c_folder(windows_folder)
        self.simulator.make_simulator(folder, self.fltsim95, windows_folder)
        self.set_simulator_folder(windows_folder)
        with open(os.path.join(folder, "scenery", "world.vis"), "rb") as f:
            self.list_before = f.read()
        return folder

    def small_drive(self, letter, megabytes=50):
        """A folder on a tmpfs of its own, mapped as a drive."""
        if os.geteuid() != 0:
            self.skipTest("mounting a small tmpfs drive needs root")
        folder = os.path.join(self.test_dir, "files", "small")
        os.makedirs(folder)
        subprocess.run(["mount", "-t", "tmpfs", "-o", f"size={megabytes}m", "tmpfs", folder], check=True)
        self._mounts.append(folder)
        self.wine.map_drive(letter, folder)
        return folder

    def host(self, windows_path):
        return self.wine.host_path(windows_path)

    def add_package_files(self, source, count, size, prefix):
        """count files of size bytes in a folder of the package, named prefix00000.DAT on."""
        folder = os.path.join(self.package_dir, source)
        os.makedirs(folder, exist_ok=True)
        for i in range(count):
            with open(os.path.join(folder, f"{prefix}{i:05d}.DAT"), "wb") as f:
                f.write(os.urandom(size))

    # Driving the program.

    def start(self):
        process = self.start_tolmarin("/INSTALLDIRD:\\")
        return process, self.wait_main_window(self.english[6], process)

    def press(self, window, point):
        self.desktop.click(window, BACKGROUND_X + point[0], BACKGROUND_Y + point[1])

    def kill_program(self, process):
        """Kills the program at once, as a crash would: the copy making a change first, then the
        program that started it."""
        for pid in prefix_programs(self.wine.path, "tolmarin.exe"):
            if pid not in process_tree(process.pid):
                kill_tree(pid)
        kill_tree(process.pid)

    def working_window(self, title_pattern, timeout=30):
        """The visible window whose title matches a POSIX extended regular expression: during a
        change, the main window of the copy that makes it, while the user's own is hidden.
        One search a look, so that a quick copy is still seen at work."""
        deadline = time.monotonic() + timeout
        while True:
            found = self.display.xdotool("search", "--onlyvisible", "--name", title_pattern, check=False)
            if found.stdout.split():
                return int(found.stdout.split()[0])
            self.assertLess(time.monotonic(), deadline, f"no window {title_pattern!r}; visible: "
                                                        f"{self.desktop.visible_titles()}")
            time.sleep(0.02)

    def select_and_click(self, window, point, title):
        """A press selects the area (its title shows); a second press clicks the shown picture."""
        self.press(window, point)
        self.desktop.wait_title(window, title)
        self.press(window, point)

    def message_box(self, title, process, timeout=30):
        # Watched for from the host first: every Wine program started, winhelper
        # included, hands the drives over to the Wine user, a walk that trips
        # over files the program removes meanwhile. Once the box shows, the
        # program waits for it.
        self.desktop.wait_window(title, timeout=timeout, process=process)
        # winhelper can list a box in the instant it turns visible without its
        # controls (it tests the visibility twice); the next look has them.
        for _ in range(20):
            try:
                return self.desktop.wait_message_box(title, timeout=timeout, process=process)
            except KeyError:
                time.sleep(0.1)
        return self.desktop.wait_message_box(title, timeout=timeout, process=process)

    def box(self, title, process, buttons, timeout=30):
        box = self.message_box(title, process, timeout)
        self.assertEqual(box["buttons"], buttons, box["text"])
        return box

    def answer(self, box, button, timeout=15):
        """Answers a box and waits until it is destroyed, not only hidden.

        A box without an owner (one shown after a dialog was hidden) is hidden
        at once but only destroyed, and its call returned, up to seconds later
        under Wine; a press meanwhile would reach a window that has not yet
        reacted to the answer.
        """
        self.desktop.press_button(box["hwnd"], button)
        deadline = time.monotonic() + timeout
        while any(w["hwnd"] == box["hwnd"] for w in self.desktop.list_windows()):
            self.assertLess(time.monotonic(), deadline, f"the box {box['title']!r} is still there")
            time.sleep(0.1)

    def answer_and_let_work(self, box, button, timeout=15):
        """Answers a box after which the program works on the disk, watching
        from the host until the box is hidden (see message_box)."""
        shown = set(self.desktop.find_windows(box["title"]))
        self.desktop.press_button(box["hwnd"], button)
        deadline = time.monotonic() + timeout
        while shown & set(self.desktop.find_windows(box["title"])):
            self.assertLess(time.monotonic(), deadline, f"the box {box['title']!r} is still shown")
            time.sleep(0.05)

    def answer_box(self, title, process, button="OK"):
        """Waits for a box with this title, answers it; its text."""
        box = self.message_box(title, process)
        self.answer(box, button)
        return box["text"]

    def confirmation(self, folder):
        m = self.english
        return f"{m[14]}  {m[15]}\r{folder}\r( 85{m[16]} )?"

    def ask_to_install(self, window, process, folder=SCENERY_FOLDER):
        """The presses on the aircraft (one when it is shown already); the confirmation, checked."""
        if self.desktop.window_title(window) == self.english[30]:
            self.press(window, INSTALL_AIRCRAFT)
        else:
            self.select_and_click(window, INSTALL_AIRCRAFT, self.english[30])
        question = self.box(self.english[14], process, ["Yes", "No"])
        self.assertEqual(question["text"], self.confirmation(folder))
        return question

    def completion(self, season, folder=SCENERY_FOLDER):
        m = self.english
        return f"{m[17]} {folder}\r{m[18]} : {m[SEASON_MESSAGES[season]]}"

    # What an install leaves.

    def simulator_listing(self, folder=SIMULATOR_FOLDER):
        return listing(self.host(folder))

    def assert_same_listing(self, before, folder=SIMULATOR_FOLDER):
        difference = listing_difference(before, self.simulator_listing(folder))
        self.assertEqual(difference, [], f"{folder} is not as it was: {len(difference)} entries differ")

    def assert_no_keys(self):
        """Neither the record, nor the uninstall entry, nor the pointer to unfinished work."""
        self.assertIsNone(self.wine.reg_values(RECORD_KEY))
        self.assertIsNone(self.wine.reg_values(UNINSTALL_KEY))
        self.assertIsNone(self.wine.reg_values(POINTER_KEY))
        self.assertIsNone(self.wine.reg_values(VENDOR_KEY), "the vendor key stayed behind, empty")
        self.assertNotIn(PRODUCT, self.wine.uninstaller_list())

    def assert_rolled_back(self, before, folder=SIMULATOR_FOLDER):
        self.assert_same_listing(before, folder)
        self.assert_no_keys()

    def estimated_size(self, season):
        """The uninstall entry's size: what the install copies, in kilobytes rounded up."""
        total = 0
        for source in list(TARGETS) + [SEASON_FOLDERS[season]]:
            for entry in os.scandir(os.path.join(self.package_dir, source)):
                total += entry.stat().st_size
        return (total + 1023) // 1024

    def assert_installed(self, season):
        for source, target in TARGETS.items():
            for name in sorted(os.listdir(os.path.join(self.package_dir, source))):
                copied = self.host(f"{SIMULATOR_FOLDER}\\{target}\\{name}")
                self.assertEqual(sha1(copied), sha1(os.path.join(self.package_dir, source, name)), copied)
        self.assert_season_textures(season)

        with open(os.path.join(self.package_dir, "mun_ptc.bin"), "rb") as f:
            patch = f.read()
        with open(self.host(SIMULATOR_FOLDER + "\\scenery\\munich.bgl"), "rb") as f:
            munich = f.read()
        original = self.simulator.munich_bytes()
        self.assertEqual(munich[:len(patch)], patch)
        self.assertEqual(munich[len(patch):], original[len(patch):], "the rest of munich.bgl changed")

        with open(self.host(SIMULATOR_FOLDER + "\\scenery\\world.vis"), "rb") as f:
            after = self.simulator.parse_world_vis(f.read())
        before = self.simulator.parse_world_vis(self.list_before)
        ours = (30, 1, SCENERY_FOLDER + "\\*.bgl", PRODUCT + " V1.00")
        self.assertEqual(after, dict(before, areas=[ours] + before["areas"]))

        # cmd's "date /t" writes today in the same short format, after a word or two.
        short_date = self.wine.run(["cmd", "/c", "date", "/t"]).stdout.decode("cp437").split()[-1]
        record = self.wine.reg_values(RECORD_KEY)
        log = record.pop("InstallLog", (None, ""))[1]
        digest = record.pop("InstallLogDigest", (None, ""))[1]
        self.assertEqual(record, {
            "InstalledTo": ("REG_SZ", SCENERY_FOLDER),
            "Fs6InstalledTo": ("REG_SZ", SIMULATOR_FOLDER),
            "Season": ("REG_SZ", str(season)),
            "Date": ("REG_SZ", short_date),
            "Version": ("REG_SZ", "V1.00"),
            "InstalledFrom": ("REG_SZ", "D:\\"),
            "Language": ("REG_SZ", "0"),
        })
        self.assert_installation_log(log, digest)

        uninstaller = UNINSTALLER_FOLDER + "\\tolmarin.exe"
        self.assertEqual(self.wine.reg_values(UNINSTALL_KEY), {
            "DisplayName": ("REG_SZ", PRODUCT),
            "UninstallString": ("REG_SZ", f'"{uninstaller}" /UNINSTALL /INSTALLDIR{UNINSTALLER_FOLDER}'),
            "QuietUninstallString": ("REG_SZ", f'"{uninstaller}" /UNINSTALL /S /INSTALLDIR{UNINSTALLER_FOLDER}'),
            "ModifyPath": ("REG_SZ", f'"{uninstaller}" /REPAIR /INSTALLDIR{UNINSTALLER_FOLDER}'),
            "DisplayVersion": ("REG_SZ", "1.00"),
            "Publisher": ("REG_SZ", "Ostrel"),
            "DisplayIcon": ("REG_SZ", uninstaller),
            "InstallLocation": ("REG_SZ", SCENERY_FOLDER),
            "EstimatedSize": ("REG_DWORD", hex(self.estimated_size(season))),
            "NoRepair": ("REG_DWORD", "0x1"),
        })
        self.assertIn(PRODUCT, self.wine.uninstaller_list())
        self.assertIsNone(self.wine.reg_values(POINTER_KEY), "the install left its work marked unfinished")

        # The uninstaller's own copy, so that the system's list works without the package.
        for name in ["tolmarin.exe"] + [f"tolmarin.{code}" for code in program.LANGUAGE_CODES]:
            self.assertEqual(sha1(self.host(f"{UNINSTALLER_FOLDER}\\{name}")),
                             sha1(os.path.join(self.package_dir, name)), name)

    def assert_installation_log(self, log, digest):
        """The log in the scenery folder, complete, with the digest the record keeps, and
        the backup folder beside it holding the list and the scenery file as they were."""
        match = re.fullmatch(re.escape(SCENERY_FOLDER) + r"\\tolmarin-([0-9a-f]{16})\.log", log)
        self.assertIsNotNone(match, f"InstallLog is {log!r}")
        with open(self.host(log), "rb") as f:
            contents = f.read()
        # Each line numbered and marked with its installation's key, which
        # only administrators may read.
        mark = rb"\t[0-9a-f]{64}\r\n"
        self.assertRegex(contents, re.compile(
            rb"\Atolmarin-log 2\t[0-9a-f]{16}" + mark + rb"1\tbegin\tinstall\t0\t" +
            re.escape(SCENERY_FOLDER.encode() + b"\t" + SIMULATOR_FOLDER.encode() + b"\tD:\\\tmade") +
            mark))
        self.assertRegex(contents, re.compile(rb"\r\n[0-9]+\tcommit" + mark + rb"\Z"))
        self.assertEqual(digest, hashlib.sha256(contents).hexdigest())

        backups = [name for name in os.listdir(self.host(SCENERY_FOLDER))
                   if re.fullmatch(r"tolmarin-[0-9a-f]{16}\.bak", name)]
        self.assertEqual(len(backups), 1, os.listdir(self.host(SCENERY_FOLDER)))
        kept = set()
        for entry in os.scandir(os.path.join(self.host(SCENERY_FOLDER), backups[0])):
            kept.add(sha1(entry.path))
        self.assertIn(hashlib.sha1(self.list_before).hexdigest(), kept,
                      "the scenery list as it was is not kept")
        self.assertIn(hashlib.sha1(self.simulator.munich_bytes()).hexdigest(), kept,
                      "munich.bgl as it was is not kept")

    def assert_season_textures(self, season):
        folder = SEASON_FOLDERS[season]
        for name in sorted(os.listdir(os.path.join(self.package_dir, folder))):
            self.assertEqual(sha1(self.host(f"{SCENERY_FOLDER}\\TEXTURE\\{name}")),
                             sha1(os.path.join(self.package_dir, folder, name)), f"{folder}\\{name}")
