"""Unattended runs with /S and /LOG: an install, a season switch and the
system list's quiet uninstall, each checked for its whole exit code, for
showing nothing, for its log and for the end state the clicked run leaves;
a failed install put back (1603), a second copy (1618) and a switch the
program does not know (87). Under Wine every run takes the way of a start
without administrator rights: the whole run is handed to a copy of the
program, and both write into the same log."""

import os
import re
import time
import unittest

from demo.program import EXIT_DONE, EXIT_FAILED, EXIT_INVALID, EXIT_RUNNING, SEASON_NAMES, season_today
from harness import RECORD_KEY, UNINSTALL_KEY
from harness.install_page import (PRODUCT, SCENERY_FOLDER, SEASON_FOLDERS, InstallPageTestCase,
                                  UNINSTALLER_FOLDER)

LOG_LINE = re.compile(r"^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d (.*)$")
REMOVER_SECONDS = 30


class UnattendedTest(InstallPageTestCase):
    def run_program(self, exe, arguments, timeout=120):
        """Runs a program with the arguments as one text, as a script would; its whole exit code.

        winhelper starts it and waits: the host sees only the low byte of an
        exit code of a program Wine ends.
        """
        runner = self.wine.start([self.config.winhelper, "run", exe, arguments], name="winhelper-run",
                                 read_lines=True)
        result = runner.wait_line(lambda line: isinstance(line, dict) and "started" in line, timeout)
        self.assertTrue(result["started"], result)
        return result["exit"]

    def run_tolmarin(self, arguments, timeout=120):
        return self.run_program("D:\\tolmarin.exe", arguments, timeout)

    def log_lines(self, windows_path):
        """The log's events, without their date and time; each line must have them."""
        with open(self.host(windows_path), "rb") as f:
            text = f.read().decode("utf-8")
        self.assertTrue(text.endswith("\r\n"), text[-200:])
        events = []
        for line in text[:-2].split("\r\n"):
            match = LOG_LINE.match(line)
            self.assertIsNotNone(match, line)
            events.append(match.group(1))
        return events

    def assert_handed_over(self, events, arguments, code):
        """A run handed over whole: its start, the hand-over, the copy's own lines, both ends."""
        self.assertEqual(events[0], f"{PRODUCT} V1.00, started with: {arguments}")
        self.assertEqual(events[1], "Handed to a copy of the program with administrator rights: the work its "
                                    "switches ask for.")
        self.assertRegex(events[2], rf"^{PRODUCT} V1\.00, started with: .*/TOLMARIN-ELEVATED=UNATTENDED")
        self.assertEqual(events[-2:], [f"The program ends with exit code {code}."] * 2)
        return events[3:-2]

    def sounds(self, before, installed):
        """The sound files the install added to ADV\\WAV: an uninstall leaves them."""
        return {path: entry for path, entry in installed.items()
                if path.upper().startswith("ADV\\WAV\\") and path not in before}

    def test_install_season_and_quiet_uninstall_end_as_the_clicked_ones(self):
        self.make_simulator()
        before = self.simulator_listing()
        m = self.english
        today = season_today()
        arguments = "/S /LOG=C:\\install.log /INSTALLDIRD:\\"
        with self.desktop.watch() as watcher:
            self.assertEqual(self.run_tolmarin(arguments), EXIT_DONE)
        self.assertEqual(watcher.shown(exe="tolmarin.exe"), [], "an unattended run showed a window")
        # What the install page's scenario checks of the clicked install.
        self.assert_installed(today)
        events = self.assert_handed_over(self.log_lines("C:\\install.log"), arguments, EXIT_DONE)
        self.assertEqual(events, [
            f"Begins: installation into {SCENERY_FOLDER}.",
            f"{m[14]}: {m[17]} {SCENERY_FOLDER} | {m[18]} : {m[SEASON_NAMES[today]]}",
            f"Ends: installation into {SCENERY_FOLDER}, done.",
        ])
        installed = self.simulator_listing()

        other = today % 4 + 1
        arguments = f"/LOG=C:\\season.log /S /SEASON={SEASON_FOLDERS[other].lower()} /INSTALLDIR\"D:\\\""
        with self.desktop.watch() as watcher:
            self.assertEqual(self.run_tolmarin(arguments), EXIT_DONE)
        self.assertEqual(watcher.shown(exe="tolmarin.exe"), [])
        self.assert_season_textures(other)
        self.assertEqual(self.wine.reg_query(RECORD_KEY, "Season"), str(other))
        events = self.assert_handed_over(self.log_lines("C:\\season.log"), arguments, EXIT_DONE)
        self.assertEqual(events, [f"Begins: season change to {m[SEASON_NAMES[other]]}.", f"{m[24]}: {m[26]}",
                                  f"Ends: season change to {m[SEASON_NAMES[other]]}, done."])

        # The system's list's quiet command: the copy in the scenery folder, the package's drive gone.
        command = self.wine.reg_query(UNINSTALL_KEY, "QuietUninstallString")
        uninstaller = UNINSTALLER_FOLDER + "\\tolmarin.exe"
        self.assertEqual(command, f'"{uninstaller}" /UNINSTALL /S /INSTALLDIR{UNINSTALLER_FOLDER}')
        os.unlink(os.path.join(self.wine.path, "dosdevices", "d:"))
        del self.wine.drives["d"]
        with self.desktop.watch() as watcher:
            # The folder runs to the end of the line: a switch of one's own goes before it.
            code = self.run_program(uninstaller, "/LOG=C:\\uninstall.log " + command[len(uninstaller) + 3:])
        self.assertEqual(code, EXIT_DONE)
        self.assertEqual(watcher.shown(exe="tolmarin.exe"), [])
        events = self.log_lines("C:\\uninstall.log")
        self.assertIn("Begins: uninstall.", events)
        self.assertIn(f"{m[27]}: {m[32]}", events)
        self.assertEqual(events[-1], "The program ends with exit code 0.")
        # The uninstaller's copy and its folders go once the program has ended.
        deadline = time.monotonic() + REMOVER_SECONDS
        while os.path.lexists(self.host(SCENERY_FOLDER)):
            self.assertLess(time.monotonic(), deadline, f"{SCENERY_FOLDER} is still there")
            time.sleep(0.2)
        expected = dict(before, **self.sounds(before, installed))
        self.assert_same_listing(expected)
        self.assert_no_keys()

    def test_a_failed_install_is_put_back_and_ends_with_1603(self):
        folder = self.make_simulator()
        os.rmdir(os.path.join(folder, "PILOTS"))
        before = self.simulator_listing()
        arguments = "/S /LOG=C:\\failed.log /INSTALLDIRD:\\"
        with self.desktop.watch() as watcher:
            self.assertEqual(self.run_tolmarin(arguments), EXIT_FAILED)
        self.assertEqual(watcher.shown(exe="tolmarin.exe"), [])
        self.assert_rolled_back(before)
        events = self.assert_handed_over(self.log_lines("C:\\failed.log"), arguments, EXIT_FAILED)
        self.assertEqual(len(events), 4, events)
        # A "Disk Error" is given up at once: nobody is there to mend its cause.
        self.assertEqual(events[1], "Disk Error: Path doesn't exist")
        self.assertRegex(events[2], rf"^{re.escape(self.english[14])}: The installation could not be completed: "
                                    r"copying D:\\MOD\\(\S+) to C:\\FS95\\PILOTS\\\1: the folder does not exist\. \| "
                                    r"Everything it had changed has been put back as it was\.$")
        self.assertEqual(events[3], f"Ends: installation into {SCENERY_FOLDER}, failed.")

    def test_a_second_copy_ends_with_1618_and_an_unknown_switch_with_87(self):
        self.make_simulator()
        process, window = self.start()
        self.assertEqual(self.run_tolmarin("/S /LOG=C:\\second.log /INSTALLDIRD:\\"), EXIT_RUNNING)
        self.assertEqual(self.log_lines("C:\\second.log")[1:], [
            "Another copy of the program is already running. This one ends without changing anything.",
            "The program ends with exit code 1618.",
        ])
        self.assertEqual(self.desktop.find_windows(self.english[6]), [window])
        self.close_tolmarin(process, self.english[6])

        with self.desktop.watch() as watcher:
            self.assertEqual(self.run_tolmarin("/S /SILENT /LOG=C:\\unknown.log /INSTALLDIRD:\\"), EXIT_INVALID)
        self.assertEqual(watcher.shown(exe="tolmarin.exe"), [])
        self.assertRegex(self.log_lines("C:\\unknown.log")[1],
                         rf'^{PRODUCT}: The program cannot use "/SILENT" from its command line\.')
        self.assertIsNone(self.wine.reg_values(RECORD_KEY))


if __name__ == "__main__":
    unittest.main()
