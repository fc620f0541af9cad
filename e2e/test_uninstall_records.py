"""Uninstalling from a record the program has no trustworthy log for: the
scenery folder deleted by hand, a record changed by hand to name a folder of
someone else's, and a hand-written record whose scenery folder is empty.
Nothing is deleted in any folder; the user is told which folder was left
alone and asked whether to remove the record and the entries all the same.
And the entry in the system's list that outlived its record: "/UNINSTALL"
removes it, and the scenery's entry in the simulator's scenery list, after
the user's Yes (or unattended), and deletes no file.
"""

import os
import shutil
import unittest

import re

from demo import make_demo_simulator, program
from harness import RECORD_KEY, UNINSTALL_KEY
from harness.installed_scenery import (PRODUCT, SCENERY_FOLDER, SIMULATOR_FOLDER, InstalledSceneryTestCase, listing,
                                       uninstaller_folder)

NO_LOG = ("The folder \"{}\", named as the scenery's folder, holds no installation log of this program, so nothing "
          "in it was deleted.")
REMOVE_ANYWAY = ("Remove the installation record, the entry in the system's list of removable programs and the "
                 "scenery's entry in the simulator's scenery list all the same?")
OUR_TITLE = PRODUCT + " V1.00"
# The end: what went, and that every file stays.
REMOVED = (f"The installation record of {PRODUCT} and its entry in the system's list of removable programs have "
           f"been removed. Its entry in the simulator's scenery list {SIMULATOR_FOLDER}\\scenery\\world.vis has been "
           "removed too.\r\r")
NO_FILE_IN = (f"No file was deleted or put back: the folder \"{{}}\" and whatever the installation copied into the "
              f"simulator's folder \"{SIMULATOR_FOLDER}\" or changed there stay as they are. Remove by hand what you "
              "no longer need.")
NO_FILE = (f"No file was deleted or put back: whatever the installation copied into the simulator's folder "
           f"\"{SIMULATOR_FOLDER}\" or changed there stays as it is. Remove by hand what you no longer need.")
# A record whose "InstalledTo" is empty names no folder at all.
NAMES_NO_FOLDER = ("The value \"InstalledTo\" of the installation record HKEY_LOCAL_MACHINE\\SOFTWARE\\Ostrel\\"
                   f"{PRODUCT} is empty: it names no scenery folder, so no file was deleted.")
LIST = "scenery\\world.vis"
# The entry without its record.
STALE_QUESTION = (f"The installation record of {PRODUCT} is gone, but the system's list of removable programs still "
                  "holds its entry. Remove that entry and the scenery's entry in the simulator's scenery list? No file "
                  "will be deleted.")
STALE_REMOVED = (f"The entry of {PRODUCT} in the system's list of removable programs has been removed. Its entry in "
                 f"the simulator's scenery list {SIMULATOR_FOLDER}\\scenery\\world.vis has been removed too.\r\r")
LOG_LINE = re.compile(r"^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d (.*)$")


def write_list(areas):
    """A scenery list of another simulator's, holding `areas`: written with the
    demo simulator's generator, independently of the program."""
    return make_demo_simulator.world_vis_bytes({
        "header_value2": 0x1234, "text1": "C:\\FS95\\SCENERY", "text2": "World", "values": [1, 500],
        "texts": ["kept"], "areas": areas, "records": [(1, 65535, 2, 3, "first", "record")]})


class UninstallRecordTest(InstalledSceneryTestCase):
    maxDiff = None

    def question_box(self, process, folder, answer, shot, why=None):
        """Yes to "uninstall?", then the question about the record, checked and answered."""
        m = self.english
        self.answer(self.box(m[27], process, ["Yes", "No"], text=m[27] + " ?"), "Yes")
        question = self.box(m[27], process, ["Yes", "No"])
        self.desktop.screenshot(f"{self.test_dir}/{shot}.png")
        self.assertEqual(question["text"], (why or NO_LOG.format(folder)) + "\r\r" + REMOVE_ANYWAY)
        self.answer(question, answer)

    def completed(self, process, folder=None):
        """The last box: what was removed, and that no file went (never "has been removed")."""
        told = REMOVED + (NO_FILE_IN.format(folder) if folder else NO_FILE)
        self.answer(self.box(self.english[27], process, ["OK"], text=told), "OK")
        self.assertEqual(process.wait(30), 0)

    def uninstall_from_package(self):
        return self.start_tolmarin("/UNINSTALL", "/INSTALLDIRD:\\", cwd=self.c_folder("C:\\"))

    def with_list_of(self, files, before):
        """files, with the scenery list as it was before the install."""
        return dict(files, **{LIST: before[LIST]})

    def test_scenery_folder_deleted_by_hand(self):
        before = self.make_simulator()
        self.close_season_page(*self.install())
        shutil.rmtree(self.host(SCENERY_FOLDER))
        installed = self.simulator_listing()

        process = self.uninstall_from_package()
        self.question_box(process, SCENERY_FOLDER, "Yes", "no-log-question")
        self.completed(process)
        # Without the log nothing can be told apart: the package's files in
        # the simulator's folders stay; the list's entry and the keys go.
        self.assert_listing(self.with_list_of(installed, before))
        self.assert_no_keys()

    def test_a_record_naming_someone_elses_folder(self):
        before = self.make_simulator()
        self.close_season_page(*self.install())
        installed = self.simulator_listing()
        # A folder of the user's, with files named and placed like the package's.
        documents = self.c_folder("C:\\My Documents")
        for name in ("LETTER.DOC", "SCENERY\\ORVANNE.BGL", "TEXTURE\\ORVRWY.R8", "Uninstall\\tolmarin.exe"):
            path = os.path.join(documents, *name.split("\\"))
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb") as f:
                f.write(b"the user's own " + name.encode())
        documents_before = listing(documents)
        self.wine.reg_add(RECORD_KEY, "InstalledTo", "C:\\My Documents")
        record = self.wine.reg_values(RECORD_KEY)
        entry = self.wine.reg_values(UNINSTALL_KEY)

        # No: nothing changes, and the program started to uninstall ends.
        process = self.uninstall_from_package()
        self.question_box(process, "C:\\My Documents", "No", "no-log-question")
        self.assertEqual(process.wait(30), program.host_exit(program.EXIT_DECLINED))
        self.assertEqual(listing(documents), documents_before)
        self.assert_listing(installed)
        self.assertEqual(self.wine.reg_values(RECORD_KEY), record)
        self.assertEqual(self.wine.reg_values(UNINSTALL_KEY), entry)

        # Yes, from the trash can: the keys and the list's entry go, no file.
        process = self.start_tolmarin("/INSTALLDIRD:\\")
        m = self.english
        window = self.desktop.wait_window(f"{m[22]} {m[program.SEASON_NAMES[program.season_today()]]}",
                                          process=process)
        self.select_and_click(window, program.TRASH_CAN, m[27])
        self.question_box(process, "C:\\My Documents", "Yes", "no-log-question-yes")
        self.completed(process, "C:\\My Documents")
        self.assertEqual(listing(documents), documents_before)
        self.assert_listing(self.with_list_of(installed, before))
        self.assert_no_keys()

    def test_empty_installed_to_deletes_nothing_anywhere(self):
        """A hand-written record, as an older installation left it, naming no folder."""
        simulator = self.c_folder(SIMULATOR_FOLDER)
        self.set_simulator_folder(SIMULATOR_FOLDER)
        for name in ("FLTSIM95.EXE", "PILOTS\\ORVANNE1.STN", "VIDEOS\\ORVTOUR.VID", "ADV\\WAV\\ORVTWR01.WAV",
                     "scenery\\munich.bgl", "Orvanne\\SCENERY\\ORVANNE.BGL", "Orvanne\\ORVAREA.BGL"):
            path = os.path.join(simulator, *name.split("\\"))
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb") as f:
                f.write(b"there before: " + name.encode())
        other_areas = [(10, 1, "C:\\FS95\\SCENERY\\*.bgl", "Default Scenery"),
                       (20, 2, "D:\\ADDON\\LAKES\\*.bgl", "Lakes")]
        listed = write_list([other_areas[0], (30, 1, SCENERY_FOLDER + "\\*.bgl", OUR_TITLE), other_areas[1]])
        with open(os.path.join(simulator, *LIST.split("\\")), "wb") as f:
            f.write(listed)
        self.write_record(InstalledTo="", Fs6InstalledTo=SIMULATOR_FOLDER, Season="3", Date="15/07/2026",
                          Version="V1.00", InstalledFrom="D:\\", Language="0")
        self.wine.reg_add(UNINSTALL_KEY, "DisplayName", PRODUCT)
        self.wine.reg_add(UNINSTALL_KEY, "UninstallString", '"D:\\tolmarin.exe" /UNINSTALL /INSTALLDIRD:\\')

        started_in = self.folder("start", drive="e")
        # A canary in the root of every drive and in the SCENERY and TEXTURE
        # folders there; the package itself lies in D:'s root.
        for letter, folder in self.wine.drives.items():
            for name in ("CANARY.TXT", "SCENERY\\CANARY.BGL", "TEXTURE\\CANARY.R8"):
                path = os.path.join(folder, *name.split("\\"))
                os.makedirs(os.path.dirname(path), exist_ok=True)
                with open(path, "wb") as f:
                    f.write(b"canary")
        # Wine changes its own files below C:\windows and C:\users meanwhile.
        kept = {letter: self.drive_listing(letter) for letter in self.wine.drives}

        process = self.start_tolmarin("/UNINSTALL", "/INSTALLDIRD:\\", cwd=started_in)
        self.question_box(process, "", "Yes", "empty-folder-question", NAMES_NO_FOLDER)
        self.completed(process)

        for letter in self.wine.drives:
            expected, now = kept[letter], self.drive_listing(letter)
            if letter == "c":
                expected.pop("FS95\\" + LIST)
                now.pop("FS95\\" + LIST)
            self.assertEqual(now, expected, f"drive {letter}:")
        with open(os.path.join(simulator, *LIST.split("\\")), "rb") as f:
            read = make_demo_simulator.parse_world_vis
            self.assertEqual(read(f.read()), dict(read(listed), areas=other_areas))
        self.assert_no_keys()

    def installed_without_record(self):
        """An installation made through the install page, whose record someone deleted; the listing
        before the install, and the one after it."""
        before = self.make_simulator()
        self.close_season_page(*self.install())
        installed = self.simulator_listing()
        self.wine.reg_delete(RECORD_KEY)
        self.assertIsNone(self.wine.reg_values(RECORD_KEY))
        self.assertIn(PRODUCT, self.wine.uninstaller_list())
        return before, installed

    def test_an_entry_without_its_record_goes_after_the_users_yes_and_no_file_does(self):
        before, installed = self.installed_without_record()
        entry = self.wine.reg_values(UNINSTALL_KEY)
        m = self.english

        # No: nothing changes, and the program ends.
        uninstaller = self.uninstall_through_system_list()
        question = self.box(m[27], None, ["Yes", "No"], text=STALE_QUESTION)
        self.desktop.screenshot(f"{self.test_dir}/stale-entry-question.png")
        self.answer(question, "No")
        self.wait_program_gone()
        uninstaller.wait(60)
        self.assert_listing(installed)
        self.assertEqual(self.wine.reg_values(UNINSTALL_KEY), entry)

        # Yes: the entry and the list's entry go; every file stays, and the words say so.
        with self.desktop.watch() as watcher:
            uninstaller = self.uninstall_through_system_list()
            self.answer(self.box(m[27], None, ["Yes", "No"], text=STALE_QUESTION), "Yes")
            told = self.box(m[27], None, ["OK"], text=STALE_REMOVED + NO_FILE_IN.format(SCENERY_FOLDER))
            self.desktop.screenshot(f"{self.test_dir}/stale-entry-removed.png")
            self.answer(told, "OK")
            self.wait_program_gone()
            uninstaller.wait(60)
        self.assertEqual([e for e in watcher.shown(exe="tolmarin.exe") if e["title"] != m[27]], [],
                         "the main window or another window was shown")
        self.assert_listing(self.with_list_of(installed, before))
        self.assert_no_keys()

    def test_an_entry_without_its_record_goes_unattended(self):
        before, installed = self.installed_without_record()
        program_path = uninstaller_folder(SCENERY_FOLDER) + "\\tolmarin.exe"
        command = self.wine.reg_query(UNINSTALL_KEY, "QuietUninstallString")
        self.assertTrue(command.startswith(f'"{program_path}" '), command)
        # The folder runs to the end of the line: a switch of one's own goes before it.
        arguments = "/LOG=C:\\stale.log " + command[len(program_path) + 3:]
        with self.desktop.watch() as watcher:
            runner = self.wine.start([self.config.winhelper, "run", program_path, arguments], name="winhelper-run",
                                     read_lines=True)
            result = runner.wait_line(lambda line: isinstance(line, dict) and "started" in line, 120)
        self.assertEqual(result, {"started": True, "exit": program.EXIT_DONE})
        self.assertEqual(watcher.shown(exe="tolmarin.exe"), [], "an unattended run showed a window")
        with open(self.host("C:\\stale.log"), "rb") as f:
            events = [LOG_LINE.match(line).group(1) for line in f.read().decode("utf-8").splitlines()]
        self.assertIn("Begins: uninstall.", events)
        self.assertIn(f"{self.english[27]}: {STALE_REMOVED}{NO_FILE_IN.format(SCENERY_FOLDER)}".replace("\r", " | "),
                      events)
        self.assertEqual(events[-1], "The program ends with exit code 0.")
        self.assert_listing(self.with_list_of(installed, before))
        self.assert_no_keys()

    def drive_listing(self, letter):
        found = listing(self.wine.drives[letter])
        if letter == "c":
            found = {p: e for p, e in found.items() if p.startswith("FS95") or "CANARY" in p}
        return found


if __name__ == "__main__":
    unittest.main()
