"""Unattended runs with /S and /LOG: an install, a season switch and the
system list's quiet uninstall, each checked for its whole exit code, for
showing nothing, for its log and for the end state the clicked run leaves;
a failed install put back (1603), a second copy (1618), a switch with a
value it cannot use (87), a log named through a link (87, nothing written
through it), and the copy that does the work killed half-way (put back at
once, 1603). Under Wine every run takes the way of a start without
administrator rights: the whole run is handed to a copy of the program,
which sends its lines over their channel to the run that started it, and
that run alone writes the log."""

import os
import re
import time
import unittest

from harness.install_page import kill_tree, prefix_programs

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

    def test_a_second_copy_ends_with_1618_and_a_value_it_cannot_use_with_87(self):
        self.make_simulator()
        process, window = self.start()
        self.assertEqual(self.run_tolmarin("/S /LOG=C:\\second.log /INSTALLDIRD:\\"), EXIT_RUNNING)
        self.assertEqual(self.log_lines("C:\\second.log")[1:], [
            "Another copy of the program is already running. This one ends without changing anything.",
            "The program ends with exit code 1618.",
        ])
        self.assertEqual(self.desktop.find_windows(self.english[6]), [window])
        self.close_tolmarin(process, self.english[6])

        # A switch it does not know is left alone and named in the log; a known one
        # with a value it cannot use refuses the run, with no box even before the /S.
        with self.desktop.watch() as watcher:
            self.assertEqual(self.run_tolmarin("/SEASON=AUTUMN /SILENT /S /LOG=C:\\unusable.log /INSTALLDIRD:\\"),
                             EXIT_INVALID)
        self.assertEqual(watcher.shown(exe="tolmarin.exe"), [])
        events = self.log_lines("C:\\unusable.log")
        self.assertEqual(events[1], "Not a switch of the program, left alone: /SILENT")
        self.assertRegex(events[2], rf'^{PRODUCT}: The program cannot use "/SEASON=AUTUMN" from its command line\.')
        self.assertIsNone(self.wine.reg_values(RECORD_KEY))

    def test_a_log_named_through_a_link_is_refused_and_nothing_is_written_through_it(self):
        self.make_simulator()
        before = self.simulator_listing()
        elsewhere = self.c_folder("C:\\elsewhere")
        target = os.path.join(elsewhere, "system.ini")
        with open(target, "wb") as f:
            f.write(b"[drivers]\r\n")
        os.symlink(target, self.host("C:\\run.log"))
        os.symlink(elsewhere, self.host("C:\\logs"))
        for log in ("C:\\run.log", "C:\\logs\\run.log", "C:\\logs\\new.log"):
            with self.subTest(log):
                with self.desktop.watch() as watcher:
                    self.assertEqual(self.run_tolmarin(f"/S /LOG={log} /INSTALLDIRD:\\"), EXIT_INVALID)
                self.assertEqual(watcher.shown(exe="tolmarin.exe"), [])
                with open(target, "rb") as f:
                    self.assertEqual(f.read(), b"[drivers]\r\n")
                self.assertEqual(sorted(os.listdir(elsewhere)), ["system.ini"])
                self.assert_rolled_back(before)

    def copy_pids(self):
        """The processes of the copy a run handed its work to, found by their command line."""
        return prefix_programs(self.wine.path, "/TOLMARIN-ELEVATED=")

    def test_a_copy_killed_half_way_is_put_back_and_the_run_ends_with_1603(self):
        self.make_simulator()
        self.add_package_files("SCENERY", 3000, 2048, "S")
        before = self.simulator_listing()
        arguments = "/S /LOG=C:\\killed.log /INSTALLDIRD:\\"
        runner = self.wine.start([self.config.winhelper, "run", "D:\\tolmarin.exe", arguments],
                                 name="winhelper-run", read_lines=True)
        scenery = self.host(SCENERY_FOLDER + "\\SCENERY")
        deadline = time.monotonic() + 120
        while not (os.path.isdir(scenery) and len(os.listdir(scenery)) > 300):
            self.assertLess(time.monotonic(), deadline, "the copy did not get to the scenery files")
            time.sleep(0.02)
        copies = self.copy_pids()
        self.assertEqual(len(copies), 1, "one copy at work")
        for pid in copies:
            kill_tree(pid)
        result = runner.wait_line(lambda line: isinstance(line, dict) and "started" in line, 300)
        self.assertTrue(result["started"], result)
        self.assertEqual(result["exit"], EXIT_FAILED)
        self.assert_rolled_back(before)
        events = self.log_lines("C:\\killed.log")
        self.assertEqual(events[0], f"{PRODUCT} V1.00, started with: {arguments}")
        self.assertIn(f"Begins: installation into {SCENERY_FOLDER}.", events)
        said = [i for i, event in enumerate(events) if re.fullmatch(
            r"The copy of the program with administrator rights ended without saying how its work ended "
            r"\(exit code \d+\)\.", event)]
        self.assertEqual(len(said), 1, events)
        interrupted = said[0]
        self.assertNotIn(f"Ends: installation into {SCENERY_FOLDER}, done.", events)
        # Put back at once by a copy started for that, which says so.
        self.assertEqual(events[interrupted + 1], "Handed to a copy of the program with administrator rights: "
                                                  "completion of interrupted work.")
        self.assertIn(f"{PRODUCT}: An installation of {PRODUCT} was interrupted before it was complete. "
                      "Everything it had changed has been put back as it was.", events[interrupted:])
        self.assertEqual(events[-2:], ["Ends: the work its switches ask for, failed.",
                                       "The program ends with exit code 1603."])


if __name__ == "__main__":
    unittest.main()
