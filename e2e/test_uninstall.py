"""Uninstalling a scenery installed through the program's own install page:
from the trash can, from the system's list of removable programs with the
package's medium gone, through "cmd /c" as tools run the entry's commands,
with the user's own files to put back, with a file another program holds
open, with a link in place of a scenery folder, with a folder name that a
command line could misread, and with a DLL of every name the program loads
planted beside each copy of it; and the switch of the copy that removes the
uninstaller, given by someone else.

Every scenario compares the simulator's folder with a listing taken before
the install (sizes, attributes, SHA-256): the uninstall gives it back as it
was, but for the sound files the install added to ADV\\WAV, which stay.
"""

import os
import re
import shutil
import time
import unittest

from demo import make_demo_simulator, program
from harness import RECORD_KEY, UNINSTALL_KEY
from harness.installed_scenery import (PRODUCT, SCENERY_FOLDER, SIMULATOR_FOLDER, VENDOR_KEY,
                                       InstalledSceneryTestCase, listing, uninstaller_folder)

# The program's own texts, as the user reads them in English.
REMOVAL_INCOMPLETE = f"{PRODUCT} could not be removed completely."
IN_USE = "File {} was not deleted: the file is in use by another program."
LINK_LEFT = "{} is a link to another place; nothing was deleted through it."
REMOVED_EXCEPT = f"{PRODUCT} has been removed, except for what follows:"
CHANGED_LEFT = "{} was changed since the installation, so it was left in place."
LIST_LINKED = ("The scenery list {} still names \"{} V1.00\": the path goes through a link to another place (a "
               "symbolic link, a junction or a mount point), which the program does not write or delete through.")
RECORD_KEPT = ("The installation record and the entry in the system's list of removable programs stay, so "
               "that the uninstall can be run again to finish once this is mended.")

LOG_NAME = re.compile(r"Orvanne\\tolmarin-[0-9a-f]{16}\.log")

# The exit code of a start with a switch or value the program cannot use.
EXIT_INVALID = 87

# Every DLL the program's processes loaded under Wine's DLL-load trace
# (WINEDEBUG=+loaddll) in a whole install, uninstall from the system's list
# and removal of the uninstaller: the first start, its copy with
# administrator rights, and the remover.
LOADED_DLLS = ("advapi32.dll", "bcrypt.dll", "combase.dll", "comctl32.dll", "crypt32.dll", "gdi32.dll",
               "imm32.dll", "kernel32.dll", "kernelbase.dll", "msimg32.dll", "msvcrt.dll", "ole32.dll",
               "oleacc.dll", "oleaut32.dll", "rpcrt4.dll", "rsaenh.dll", "sechost.dll", "shcore.dll",
               "shell32.dll", "shlwapi.dll", "ucrtbase.dll", "user32.dll", "uxtheme.dll", "version.dll",
               "win32u.dll", "winex11.drv", "zlib1.dll")


def in_scenery_folder(path):
    """Whether a path of the simulator's listing is the scenery folder or below it."""
    return path == "Orvanne" or path.startswith("Orvanne\\")


# How long the copy of the program that removes the uninstaller may take,
# after the program ended, to take it and its folder away.
REMOVER_SECONDS = 15


class UninstallTest(InstalledSceneryTestCase):
    maxDiff = None

    def trash_can(self, window, language=0):
        m = self.messages(language)
        self.select_and_click(window, program.TRASH_CAN, m[27])

    def ask_and_answer(self, process, button, language=0):
        """The question before anything is removed, answered."""
        m = self.messages(language)
        self.answer(self.box(m[27], process, ["Yes", "No"], text=m[27] + " ?"), button)

    def final_box(self, process, shot, language=0, text=None):
        """The box that ends the uninstall (titled message 27), kept as a picture and answered."""
        m = self.messages(language)
        box = self.box(m[27], process, ["OK"], text=text)
        self.desktop.screenshot(f"{self.test_dir}/{shot}.png")
        self.answer(box, "OK")
        return box["text"]

    def wait_scenery_folder_gone(self, started, scenery_folder=SCENERY_FOLDER):
        """Seconds from started until the uninstaller's copy and the folders it ran from are gone."""
        while self.exists(uninstaller_folder(scenery_folder)) or self.exists(scenery_folder):
            if time.monotonic() - started > REMOVER_SECONDS:
                self.fail(f"{scenery_folder} is still there: {listing(self.host(scenery_folder))}")
            time.sleep(0.1)
        while self.remover_copies():
            self.assertLess(time.monotonic() - started, REMOVER_SECONDS,
                            f"the remover's copy stayed: {self.remover_copies()}")
            time.sleep(0.1)
        return time.monotonic() - started

    def uninstall_from_system_list(self, shot, language=0, scenery_folder=SCENERY_FOLDER):
        """Yes to the question, the completion told; the uninstaller and its folder
        gone a few seconds after. Only the boxes show, never the main window."""
        m = self.messages(language)
        with self.desktop.watch() as watcher:
            uninstaller = self.uninstall_through_system_list()
            self.ask_and_answer(None, "Yes", language)
            self.assertEqual(self.final_box(None, shot, language), m[32])
            answered = time.monotonic()
            self.wait_program_gone()
            uninstaller.wait(60)
        seconds = self.wait_scenery_folder_gone(answered, scenery_folder)
        print(f"\n{self.id()}: the uninstaller and its folder went {seconds:.1f} s after the last box")
        self.assertEqual([e for e in watcher.shown(exe="tolmarin.exe") if e["title"] != m[27]], [],
                         "the main window or another window was shown")

    def outside_scenery_folder(self):
        return {p: e for p, e in self.simulator_listing().items() if not in_scenery_folder(p)}

    @staticmethod
    def kept_for_a_second_uninstall(installed):
        """What a partial uninstall keeps in the scenery folder: the log (which
        the uninstall adds to) and the uninstaller's copy that the entry in the
        system's list runs."""
        return {p: "the log" if LOG_NAME.fullmatch(p) else e for p, e in installed.items()
                if p == "Orvanne" or p == "Orvanne\\Uninstall" or p.startswith("Orvanne\\Uninstall\\")
                or LOG_NAME.fullmatch(p)}

    def left_in_scenery_folder(self):
        return {p: "the log" if LOG_NAME.fullmatch(p) else e for p, e in self.simulator_listing().items()
                if in_scenery_folder(p)}

    def set_read_only(self, windows_path):
        self.wine.run(["attrib", "+r", windows_path])

    def plant_markers(self, folder):
        """A marker DLL under each name the program loads, in a host folder."""
        for name in LOADED_DLLS:
            shutil.copyfile(self.config.marker_dll, os.path.join(folder, name))

    @staticmethod
    def loaded_markers(folders):
        """The marker DLLs some process loaded: each leaves "<name>.loaded" beside itself."""
        return sorted(os.path.join(folder, name) for folder in folders if os.path.isdir(folder)
                      for name in os.listdir(folder) if name.endswith(".loaded"))

    # Scenarios.

    def test_trash_can_yes_removes_everything_and_ends(self):
        before = self.make_simulator()
        process, window = self.install()
        # Copies from a read-only medium keep that mark; they are the
        # installation's all the same, and go.
        for path in (SIMULATOR_FOLDER + "\\PILOTS\\ORVANNE1.STN", SCENERY_FOLDER + "\\TEXTURE\\ORVRWY.R8"):
            self.set_read_only(path)
        installed = self.simulator_listing()
        self.desktop.screenshot(f"{self.test_dir}/season-page.png", window)
        self.trash_can(window)
        self.desktop.screenshot(f"{self.test_dir}/question.png")
        self.ask_and_answer(process, "Yes")
        self.assertEqual(self.final_box(process, "completed"), self.english[32])
        self.assertEqual(process.wait(30), 0)
        self.assert_listing(self.with_sounds(before, installed))
        self.assert_no_keys()

    def test_trash_can_no_changes_nothing(self):
        self.make_simulator()
        self.close_season_page(*self.install())
        files_before = self.simulator_listing(), listing(self.package_dir)
        record_before = self.wine.reg_values(RECORD_KEY)
        entry_before = self.wine.reg_values(UNINSTALL_KEY)

        process = self.start_tolmarin("/INSTALLDIRD:\\")
        m = self.english
        window = self.desktop.wait_window(f"{m[22]} {m[program.SEASON_NAMES[program.season_today()]]}",
                                          process=process)
        self.trash_can(window)
        self.ask_and_answer(process, "No")
        time.sleep(1)
        self.assertTrue(process.running(), "a No ended the program")
        self.assertEqual((self.simulator_listing(), listing(self.package_dir)), files_before)
        self.assertEqual(self.wine.reg_values(RECORD_KEY), record_before)
        self.assertEqual(self.wine.reg_values(UNINSTALL_KEY), entry_before)
        self.close_tolmarin(process, m[27])

    def test_a_line_appended_to_the_log_is_not_acted_on(self):
        """Another user appends a line naming a file of theirs outside the installation:
        the uninstall deletes nothing by the changed log, says so, and asks before it
        takes the record away."""
        self.make_simulator()
        victim = SIMULATOR_FOLDER + "\\FS95.CFG"
        with open(self.host(victim), "wb") as f:
            f.write(b"the simulator's own settings")
        process, window = self.install()
        installed = self.simulator_listing()
        log = self.wine.reg_values(RECORD_KEY)["InstallLog"][1]
        with open(self.host(log), "rb") as f:
            lines = f.read().count(b"\n")
        with open(self.host(log), "ab") as f:
            f.write(f"{lines}\tfile\t{victim}\t{'0' * 64}\r\n".encode())

        self.trash_can(window)
        self.ask_and_answer(process, "Yes")
        m = self.english
        box = self.box(m[27], process, ["Yes", "No"])
        self.desktop.screenshot(f"{self.test_dir}/log-changed.png")
        self.assertIn(f"The installation log {log} was changed since the installation, so nothing it names "
                      "was deleted.", box["text"])
        self.answer(box, "No")
        time.sleep(1)
        with open(self.host(victim), "rb") as f:
            self.assertEqual(f.read(), b"the simulator's own settings")
        after = self.simulator_listing()
        self.assertEqual({p: e for p, e in after.items() if not LOG_NAME.fullmatch(p)},
                         {p: e for p, e in installed.items() if not LOG_NAME.fullmatch(p)})
        self.assertIsNotNone(self.wine.reg_values(RECORD_KEY))
        self.close_tolmarin(process, m[27])

    def test_system_list_without_the_package_in_the_installation_language(self):
        """Installed in Italian from D:, removed through the system's list once D: is gone."""
        italian = 1
        before = self.make_simulator()
        process, window = self.install(language=italian)
        uninstaller = uninstaller_folder(SCENERY_FOLDER) + "\\tolmarin.exe"
        entry = self.wine.reg_values(UNINSTALL_KEY)
        size = entry.pop("EstimatedSize")
        self.assertEqual(entry, {
            "DisplayName": ("REG_SZ", PRODUCT),
            "UninstallString": ("REG_SZ", f'"{uninstaller}" /UNINSTALL '
                                          f'/INSTALLDIR{uninstaller_folder(SCENERY_FOLDER)}'),
            "QuietUninstallString": ("REG_SZ", f'"{uninstaller}" /UNINSTALL /S '
                                               f'/INSTALLDIR{uninstaller_folder(SCENERY_FOLDER)}'),
            "ModifyPath": ("REG_SZ", f'"{uninstaller}" /REPAIR '
                                     f'/INSTALLDIR{uninstaller_folder(SCENERY_FOLDER)}'),
            "DisplayVersion": ("REG_SZ", "1.00"),
            "Publisher": ("REG_SZ", "Ostrel"),
            "DisplayIcon": ("REG_SZ", uninstaller),
            "InstallLocation": ("REG_SZ", SCENERY_FOLDER),
            "NoRepair": ("REG_DWORD", "0x1"),
        })
        self.assertEqual(size[0], "REG_DWORD")
        self.assertGreater(int(size[1], 16), 0)
        self.assertEqual(self.wine.reg_query(RECORD_KEY, "Language"), str(italian))
        self.close_season_page(process, window)
        installed = self.simulator_listing()

        italian_texts = self.messages(italian)
        self.remove_drive("d")
        read = self.wine.run([self.config.winhelper, "read", "D:\\tolmarin.ita"]).stdout
        self.assertIn(b'"read": false', read, "the package is still reachable")

        self.uninstall_from_system_list("completed-from-system-list", italian)
        self.assertNotEqual(italian_texts[32], self.english[32])
        self.assert_listing(self.with_sounds(before, installed))
        self.assert_no_keys()

    def test_the_users_own_files_and_munich_bgl_come_back(self):
        self.make_simulator()
        # Files of the user's where the package's go, with their own attributes.
        # Hidden before read-only: Wine keeps hidden where a read-only file takes no change.
        users = {"PILOTS\\ORVANNE1.STN": (b"the user's own station", ("+h", "+r")),
                 "VIDEOS\\ORVTOUR.VID": (b"the user's own tour video", ("+s",)),
                 "ADV\\ORVTOUR.APL": (b"the user's own adventure", ())}
        for name, (data, attributes) in users.items():
            with open(self.host(f"{SIMULATOR_FOLDER}\\{name}"), "wb") as f:
                f.write(data)
            for attribute in attributes:
                self.wine.run(["attrib", attribute, f"{SIMULATOR_FOLDER}\\{name}"])
        before = self.simulator_listing()
        self.assertEqual(before["PILOTS\\ORVANNE1.STN"][2], "0x23", "the user's file is not read-only and hidden")

        self.close_season_page(*self.install())
        installed = self.simulator_listing()
        for name in users:
            self.assertNotEqual(installed[name], before[name], f"the install did not replace {name}")
        self.assertNotEqual(installed["scenery\\munich.bgl"], before["scenery\\munich.bgl"])

        process = self.start_tolmarin("/UNINSTALL", "/INSTALLDIRD:\\", cwd=self.c_folder("C:\\"))
        self.ask_and_answer(process, "Yes")
        self.assertEqual(self.final_box(process, "completed"), self.english[32])
        self.assertEqual(process.wait(30), 0)
        self.assert_listing(self.with_sounds(before, installed))
        with open(self.host(SIMULATOR_FOLDER + "\\scenery\\munich.bgl"), "rb") as f:
            self.assertEqual(f.read(), make_demo_simulator.munich_bytes())
        self.assert_no_keys()

    def test_a_file_in_use_is_named_and_a_second_uninstall_finishes(self):
        held = SIMULATOR_FOLDER + "\\PILOTS\\ORVANNE2.STN"
        before = self.make_simulator()
        process, window = self.install()
        installed = self.simulator_listing()
        release = self.hold_open(held)

        self.trash_can(window)
        self.ask_and_answer(process, "Yes")
        self.answer_disk_errors("Path/File access error", process)
        report = self.final_box(process, "file-in-use-report")
        self.assertEqual(process.wait(30), program.host_exit(program.EXIT_FAILED))
        self.assertTrue(report.startswith(REMOVAL_INCOMPLETE + "\r"), report)
        self.assertIn("\r" + IN_USE.format(held) + "\r", report)
        self.assertTrue(report.endswith("\r\r" + RECORD_KEPT), report)
        self.assertNotIn(self.english[32], report)

        # The rest went; the record and the entry stay for a second uninstall.
        self.assertIsNotNone(self.wine.reg_values(RECORD_KEY))
        self.assertIsNotNone(self.wine.reg_values(UNINSTALL_KEY))
        self.assertIn(PRODUCT, self.wine.uninstaller_list())
        expected = self.with_sounds(before, installed)
        expected["PILOTS\\ORVANNE2.STN"] = installed["PILOTS\\ORVANNE2.STN"]
        self.assertEqual(self.outside_scenery_folder(), expected)
        self.assertEqual(self.left_in_scenery_folder(), self.kept_for_a_second_uninstall(installed))

        release()
        self.uninstall_from_system_list("completed-second-time")
        self.assert_listing(self.with_sounds(before, installed))
        self.assert_no_keys()

    def test_a_link_in_place_of_the_scenery_folder_is_named_and_nothing_goes_through_it(self):
        before = self.make_simulator()
        process, window = self.install()
        installed = self.simulator_listing()
        # Someone else's files, named like the package's, behind a link
        # where the SCENERY folder was.
        elsewhere = self.c_folder("C:\\ELSEWHERE")
        for name in sorted(os.listdir(os.path.join(self.package_dir, "SCENERY"))) + ["NOTES.TXT"]:
            with open(os.path.join(elsewhere, name), "wb") as f:
                f.write(b"someone else's " + name.encode())
        elsewhere_before = listing(elsewhere)
        shutil.rmtree(self.host(SCENERY_FOLDER + "\\SCENERY"))
        os.symlink(elsewhere, self.host(SCENERY_FOLDER + "\\SCENERY"))

        self.trash_can(window)
        self.ask_and_answer(process, "Yes")
        report = self.final_box(process, "link-report")
        self.assertEqual(process.wait(30), program.host_exit(program.EXIT_FAILED))
        self.assertTrue(report.startswith(REMOVAL_INCOMPLETE + "\r"), report)
        self.assertIn("\r" + LINK_LEFT.format(SCENERY_FOLDER + "\\SCENERY") + "\r", report)
        self.assertTrue(report.endswith("\r\r" + RECORD_KEPT), report)

        self.assertEqual(listing(elsewhere), elsewhere_before)
        self.assertTrue(os.path.islink(self.host(SCENERY_FOLDER + "\\SCENERY")), "the link went")
        self.assertIsNotNone(self.wine.reg_values(RECORD_KEY))
        self.assertIn(PRODUCT, self.wine.uninstaller_list())
        # Everything else of the installation's went.
        self.assertEqual(self.outside_scenery_folder(), self.with_sounds(before, installed))
        kept = self.kept_for_a_second_uninstall(installed)
        kept["Orvanne\\SCENERY"] = ("link", elsewhere)
        self.assertEqual(self.left_in_scenery_folder(), kept)

    def test_a_package_file_the_user_saved_over_stays_and_is_named(self):
        saved = SIMULATOR_FOLDER + "\\PILOTS\\ORVANNE2.STN"
        before = self.make_simulator()
        process, window = self.install()
        installed = self.simulator_listing()
        time.sleep(0.1)
        with open(self.host(saved), "wb") as f:
            f.write(b"the user's own changes")
        changed = self.simulator_listing()["PILOTS\\ORVANNE2.STN"]

        self.trash_can(window)
        self.ask_and_answer(process, "Yes")
        report = self.final_box(process, "changed-file-report")
        self.assertEqual(process.wait(30), 0)
        self.assertEqual(report, REMOVED_EXCEPT + "\r" + CHANGED_LEFT.format(saved))
        # All else went, the record and the entries too.
        expected = self.with_sounds(before, installed)
        expected["PILOTS\\ORVANNE2.STN"] = changed
        self.assert_listing(expected)
        self.assert_no_keys()

    def test_a_link_in_place_of_the_scenery_list_is_named_and_the_rest_goes(self):
        world_vis = SIMULATOR_FOLDER + "\\scenery\\world.vis"
        before = self.make_simulator()
        process, window = self.install()
        installed = self.simulator_listing()
        elsewhere = self.c_folder("C:\\ELSEWHERE")
        shutil.copyfile(self.host(world_vis), os.path.join(elsewhere, "world.vis"))
        elsewhere_before = listing(elsewhere)
        os.remove(self.host(world_vis))
        os.symlink(os.path.join(elsewhere, "world.vis"), self.host(world_vis))

        self.trash_can(window)
        self.ask_and_answer(process, "Yes")
        report = self.final_box(process, "list-link-report")
        self.assertEqual(process.wait(30), program.host_exit(program.EXIT_FAILED))
        self.assertTrue(report.startswith(REMOVAL_INCOMPLETE + "\r"), report)
        self.assertIn("\r" + LIST_LINKED.format(world_vis, PRODUCT) + "\r", report)
        self.assertTrue(report.endswith("\r\r" + RECORD_KEPT), report)

        self.assertEqual(listing(elsewhere), elsewhere_before)
        self.assertTrue(os.path.islink(self.host(world_vis)), "the link went")
        self.assertIsNotNone(self.wine.reg_values(RECORD_KEY))
        # Everything else of the installation's went.
        expected = self.with_sounds(before, installed)
        expected.pop("scenery\\world.vis")
        found = self.outside_scenery_folder()
        found.pop("scenery\\world.vis")
        self.assertEqual(found, expected)

    def run_through_cmd(self, command):
        """Starts "cmd /c <command>" as a tool does, cmd getting the command exactly as the entry holds it."""
        return self.wine.start([self.config.winhelper, "run", "C:\\windows\\system32\\cmd.exe", "/c " + command],
                               name="cmd", read_lines=True)

    def test_the_entrys_two_commands_run_through_cmd(self):
        """cmd keeps the quotes of a command only when there are exactly two, around a program: the
        entry holds no more, in a folder with blanks too."""
        simulator = "C:\\Flight Simulator 95"
        scenery = simulator + "\\Orvanne"
        folder = uninstaller_folder(scenery)
        before = self.make_simulator(simulator)
        for value in ("UninstallString", "QuietUninstallString"):
            self.close_season_page(*self.install(scenery_folder=scenery))
            installed = self.simulator_listing(simulator)
            command = self.wine.reg_query(UNINSTALL_KEY, value)
            quiet = "/S " if value == "QuietUninstallString" else ""
            self.assertEqual(command, f'"{folder}\\tolmarin.exe" /UNINSTALL {quiet}/INSTALLDIR{folder}')
            with self.desktop.watch() as watcher:
                cmd = self.run_through_cmd(command)
                if not quiet:
                    self.ask_and_answer(None, "Yes")
                    self.assertEqual(self.final_box(None, "completed-through-cmd"), self.english[32])
                ran = cmd.wait_line(lambda line: isinstance(line, dict) and "started" in line, 120)
                self.assertTrue(ran["started"], ran)
                # cmd need not wait for a program with windows: the program's end is waited for.
                deadline = time.monotonic() + 120
                while self.wine.reg_values(UNINSTALL_KEY) is not None:
                    self.assertLess(time.monotonic(), deadline, f"{value} run through cmd did not uninstall")
                    time.sleep(0.2)
                self.wait_program_gone()
            self.assertEqual([e for e in watcher.shown(exe="tolmarin.exe") if e["title"] != self.english[27]], [],
                             "the main window or another window was shown")
            if quiet:
                self.assertEqual(watcher.shown(exe="tolmarin.exe"), [], "the quiet command showed a window")
            self.wait_scenery_folder_gone(time.monotonic(), scenery)
            self.assert_listing(self.with_sounds(before, installed), simulator)
            self.assert_no_keys()

    def test_the_removers_switch_from_anyone_deletes_nothing(self):
        """The switch of the copy that removes the uninstaller after its end, given by
        someone else: with paths, alone, or with a ticket no uninstall wrote down, it is
        refused (87) and deletes nothing."""
        self.make_simulator()
        docs = self.c_folder("C:\\Docs")
        with open(os.path.join(docs, "other.doc"), "wb") as f:
            f.write(b"the user's document")
        mine = self.c_folder("C:\\users\\me")
        with open(os.path.join(mine, "notes.txt"), "wb") as f:
            f.write(b"the user's notes")
        before = listing(docs), listing(mine)
        ticket = "0123456789abcdef" * 4
        for tail in ('1 1 "C:\\Docs\\other.doc" "C:\\users\\me"', "", "1",
                     f'1 {ticket} "C:\\Docs\\other.doc"', f"1 {ticket}"):
            with self.subTest(tail):
                code = self.run_program("D:\\tolmarin.exe", f"/TOLMARIN-REMOVE-AFTER-EXIT {tail}".strip())
                self.assertEqual(code, EXIT_INVALID)
                self.assertEqual((listing(docs), listing(mine)), before)
        self.assertEqual(self.remover_copies(), [])
        self.assertIsNone(self.wine.reg_values(VENDOR_KEY + "\\Removal after exit"))

    def test_no_dll_planted_beside_a_copy_of_the_program_is_loaded(self):
        """A marker DLL under every name the program loads, beside the program on the package's
        medium, in the temp folder the remover starts in, and beside the uninstaller's copy:
        the install (the first start and its copy), the uninstall from the system's list (the
        uninstaller, its copy) and the remover load none of them."""
        before = self.make_simulator()
        temp = self.temp_folder()
        uninstaller = self.host(uninstaller_folder(SCENERY_FOLDER))
        folders = [self.package_dir, temp, uninstaller]
        try:
            self.plant_markers(self.package_dir)
            self.plant_markers(temp)
            process, window = self.install()
            installed = self.simulator_listing()
            self.close_season_page(process, window)
            self.plant_markers(uninstaller)

            run = self.uninstall_through_system_list()
            self.ask_and_answer(None, "Yes")
            self.assertEqual(self.final_box(None, "completed-with-dlls-planted"), self.english[32])
            self.wait_program_gone()
            run.wait(60)
            # The remover took the uninstaller's copy; the DLLs planted beside it keep its folder.
            deadline = time.monotonic() + REMOVER_SECONDS
            while self.exists(uninstaller_folder(SCENERY_FOLDER) + "\\tolmarin.exe") or self.remover_copies():
                self.assertLess(time.monotonic(), deadline, "the remover did not take the uninstaller")
                time.sleep(0.1)
        except Exception:
            self.assertEqual(self.loaded_markers(folders), [], "a planted DLL was loaded")
            raise
        self.assertEqual(self.loaded_markers(folders), [])
        self.assertEqual(sorted(os.listdir(uninstaller)), sorted(LOADED_DLLS))
        expected = self.with_sounds(before, installed)
        self.assertEqual(self.outside_scenery_folder(), {p: e for p, e in expected.items()
                                                         if not in_scenery_folder(p)})
        self.assert_no_keys()

    def test_a_folder_name_with_spaces_ampersand_and_percent_through_the_system_list(self):
        simulator = "C:\\Flight Sim 95 & Co %OS% 100%"
        scenery = simulator + "\\Orvanne"
        before = self.make_simulator(simulator)
        process, window = self.install(scenery_folder=scenery)
        folder = uninstaller_folder(scenery)
        # Each % of the folder is followed by "", so that no %NAME% in it is taken for a variable.
        quoted = folder.replace("%", '%""')
        self.assertEqual(self.wine.reg_query(UNINSTALL_KEY, "UninstallString"),
                         f'"{folder}\\tolmarin.exe" /UNINSTALL /INSTALLDIR"{quoted}"')
        self.close_season_page(process, window)
        installed = self.simulator_listing(simulator)

        self.uninstall_from_system_list("completed-odd-folder-name", scenery_folder=scenery)
        self.assert_listing(self.with_sounds(before, installed), simulator)
        self.assert_no_keys()


if __name__ == "__main__":
    unittest.main()
