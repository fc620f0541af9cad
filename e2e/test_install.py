"""Installing from the install page: the copy into the demo simulator, the
scenery list, the record and the uninstall entry; then every season and the
start of the simulator from the season page. Also a declined installation,
the refusals before the question, and a copy that fails half-way and is undone."""

import datetime
import os
import time
import unittest

from demo.program import EXIT_FAILED, host_exit, season_of
from harness import RECORD_KEY
from harness.install_page import (INSTALL_AIRCRAFT, PRODUCT, SCENERY_FOLDER, SEASON_FOLDERS, SEASON_MESSAGES,
                                  SIMULATOR_FOLDER, InstallPageTestCase, tree)

LAUNCHER_TITLE = PRODUCT + " FS Launcher"
FOLDER_DIALOG_TITLE = "Choose Flight Simulator directory"

NO_SPACE = (180, 127)
SEASON_AIRCRAFT = (80, 160)
# A point of each season's area that no other season picture covers.
SEASON_POINTS = {1: (220, 110), 2: (265, 110), 3: (296, 110), 4: (330, 110)}


class InstallTest(InstallPageTestCase):
    # Scenarios.

    def test_install_then_every_season_then_the_simulator(self):
        self.make_simulator()
        m = self.english
        process, window = self.start()
        self.desktop.screenshot(f"{self.test_dir}/install-page.png", window)

        self.select_and_click(window, INSTALL_AIRCRAFT, m[30])
        question = self.box(m[14], process, ["Yes", "No"])
        self.assertEqual(question["text"], self.confirmation(SCENERY_FOLDER))
        self.desktop.screenshot(f"{self.test_dir}/confirmation.png")
        self.answer_and_let_work(question, "Yes")

        today = season_of(datetime.date.today())
        done = self.box(m[14], process, ["OK"])
        self.assertEqual(done["text"], f"{m[17]} {SCENERY_FOLDER}\r{m[18]} : {m[SEASON_MESSAGES[today]]}")
        self.desktop.screenshot(f"{self.test_dir}/completed.png")
        self.answer(done, "OK")
        self.desktop.wait_title(window, f"{m[22]} {m[SEASON_MESSAGES[today]]}")
        self.desktop.screenshot(f"{self.test_dir}/season-page.png", window)
        self.assert_installed(today)

        for season in (2, 3, 4, 1):
            with self.subTest(season=SEASON_FOLDERS[season]):
                name = m[SEASON_MESSAGES[season]]
                self.select_and_click(window, SEASON_POINTS[season], f"{m[22]} {name}")
                question = self.box(m[24], process, ["Yes", "No"])
                self.assertEqual(question["text"], f"{m[25]} {name} ?")
                self.answer_and_let_work(question, "Yes")
                done = self.box(m[24], process, ["OK"])
                self.assertEqual(done["text"], m[26])
                self.answer(done, "OK")
                self.assert_season_textures(season)
                self.assertEqual(self.wine.reg_query(RECORD_KEY, "Season"), str(season))

        started = self.host(SIMULATOR_FOLDER + "\\fltsim95.started")
        self.select_and_click(window, SEASON_AIRCRAFT, m[28])
        question = self.box(LAUNCHER_TITLE, process, ["Yes", "No"])
        self.assertEqual(question["text"], m[28] + " ? ")
        self.answer(question, "No")
        time.sleep(2)
        self.assertFalse(os.path.exists(started), "No started the simulator")

        self.press(window, SEASON_AIRCRAFT)  # the picture is still shown: this is its click
        self.answer(self.box(LAUNCHER_TITLE, process, ["Yes", "No"]), "Yes")
        deadline = time.monotonic() + 30
        while not os.path.exists(started):
            self.assertLess(time.monotonic(), deadline, "the simulator was not started")
            time.sleep(0.2)
        time.sleep(0.5)
        with open(started, "rb") as f:
            record = f.read().decode("cp1252")
        self.assertIn("command line: \"C:\\FS95\\fltsim95.exe\"", record)
        self.assertIn("show: 1\r\n", record, "not started in a normal window")
        self.assertIn("current folder: C:\\FS95\r\n", record, "not started in its own folder")
        self.assertTrue(process.running(), "the launcher ended with the start")
        self.close_tolmarin(process, m[28])

    def test_no_space_another_folder_then_no_restores_the_default(self):
        small = self.small_drive("f")
        self.make_simulator("F:\\FS95", os.path.join(small, "FS95"))
        m = self.english
        process, window = self.start()
        self.desktop.screenshot(f"{self.test_dir}/no-space.png", window)
        refusal_text = f"{m[12]} F:\\FS95\\Orvanne\r{m[13]}"

        self.select_and_click(window, INSTALL_AIRCRAFT, m[30])
        self.assertEqual(self.answer_box(m[14], process), refusal_text)

        # The indicator: a folder on the package's drive, which has room.
        self.press(window, NO_SPACE)
        self.desktop.wait_dialog(m[20], process=process)
        self.desktop.press_button(m[20], "&OK")
        self.press(window, INSTALL_AIRCRAFT)  # still shown: this is its click
        question = self.box(m[14], process, ["Yes", "No"])
        self.assertEqual(question["text"], self.confirmation("D:\\Orvanne"))
        self.answer(question, "No")

        # The refresh put the default back, and with it the missing space; it
        # also hid the aircraft, so it takes two presses again.
        self.select_and_click(window, INSTALL_AIRCRAFT, m[30])
        self.assertEqual(self.answer_box(m[14], process), refusal_text)
        self.close_tolmarin(process, m[30])
        self.assertFalse(os.path.exists(os.path.join(self.package_dir, "Orvanne")))
        self.assertFalse(os.path.exists(os.path.join(small, "FS95", "Orvanne")))
        self.assertIsNone(self.wine.reg_values(RECORD_KEY))

    def test_refusals_without_a_simulator_or_its_scenery_list(self):
        m = self.english
        # No simulator value and the folder dialog cancelled: the install ends the program.
        process = self.start_tolmarin("/INSTALLDIRD:\\")
        self.desktop.wait_window(FOLDER_DIALOG_TITLE, process=process, answer={
            "LANGUAGE SELECTION": lambda d: d.press_button("LANGUAGE SELECTION", self.language_name(0))})
        self.desktop.press_button(FOLDER_DIALOG_TITLE, "&Cancel")
        self.assertEqual(self.answer_box(m[4], process), m[5] + " ")
        window = self.desktop.wait_window(m[6], process=process)
        self.select_and_click(window, INSTALL_AIRCRAFT, m[30])
        self.assertEqual(self.answer_box(m[14], process), m[19])
        self.assertEqual(process.wait(30), host_exit(EXIT_FAILED))

        # A simulator folder without its scenery list: told, and the program stays.
        empty = "C:\\EMPTYSIM"
        self.c_folder(empty)
        self.set_simulator_folder(empty)
        process, window = self.start()
        self.select_and_click(window, INSTALL_AIRCRAFT, m[30])
        self.assertEqual(self.answer_box(m[14], process), f"{m[5]} {empty}")
        time.sleep(1)
        self.assertTrue(process.running())
        self.close_tolmarin(process, m[30])
        self.assertEqual(tree(self.host(empty)), {})
        self.assertIsNone(self.wine.reg_values(RECORD_KEY))

    def test_a_missing_simulator_folder_stops_the_copy_and_nothing_is_recorded(self):
        folder = self.make_simulator()
        os.rmdir(os.path.join(folder, "PILOTS"))
        before = self.simulator_listing()
        m = self.english
        process, window = self.start()
        self.select_and_click(window, INSTALL_AIRCRAFT, m[30])
        self.answer_and_let_work(self.box(m[14], process, ["Yes", "No"]), "Yes")
        # The Disk Error dialog, retried twice, then the stop.
        for attempt in range(3):
            error = self.box("Disk Error", process, ["OK"])
            self.assertEqual(error["text"], "Path doesn't exist")
            if attempt == 0:
                self.desktop.screenshot(f"{self.test_dir}/disk-error.png")
            self.answer_and_let_work(error, "OK")
        stop = self.box(m[14], process, ["OK"])
        # The first name of the MOD list, in the order the file system lists it.
        self.assertRegex(stop["text"], r"^The installation could not be completed: copying D:\\MOD\\(\S+) to "
                                       r"C:\\FS95\\PILOTS\\\1: the folder does not exist\.\r"
                                       r"Everything it had changed has been put back as it was\.$")
        self.desktop.screenshot(f"{self.test_dir}/undone.png")
        self.answer(stop, "OK")
        self.desktop.wait_title(window, m[6])
        # What the copy had made in the scenery folder is gone with the folder.
        self.assert_rolled_back(before)
        self.close_tolmarin(process, m[6])


if __name__ == "__main__":
    unittest.main()
