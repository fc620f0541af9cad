"""Any letters and any depth in the folders: an install and an uninstall with
folders named in Cyrillic and with accents (the package, the simulator, the
temp folder the uninstaller's remover runs from), on a system whose ANSI
code page is Cyrillic and on a Western one, the simulator lying deeper than
MAX_PATH; and a scenery folder the simulator could not read from its list,
refused before anything changes."""

import os
import time
import unittest

from demo import make_demo_simulator, program
from harness import RECORD_KEY, TolmarinTestCase
from harness.installed_scenery import PRODUCT, InstalledSceneryTestCase, listing, uninstaller_folder
from winedriver import locales

PACKAGE = "Пакет Été"  # the package's folder on D:
REMOVER_SECONDS = 15
# Boxes are answered by their buttons' ids: on a Cyrillic system their texts are Russian.
YES, OK = "6", "1"
FOLDER_REFUSED = ("The scenery cannot be installed in {}: the simulator could not read the name of this "
                  "folder, which has letters outside the character set it uses on this system. Choose "
                  "a folder whose name has none of them.")


class AnyLettersTest(InstalledSceneryTestCase):
    maxDiff = None

    def setUp(self):
        TolmarinTestCase.setUp(self)  # the package goes into a folder of its own, below
        self.package_dir = os.path.join(self.folder("package-drive", "d"), PACKAGE)
        program.make_package(self.package_dir, self.config.exe, cache_dir=self.config.work_dir,
                             source_dir=self.config.source_dir)
        self.english = self.messages(0)
        self.code_page = "cp1252"

    def cyrillic_system(self):
        why = locales.available()
        if why:
            self.fail(f"a Cyrillic system locale cannot be built: {why} (scripts/install-deps.sh)")
        self.tolmarin_env = locales.compiled(os.path.join(self.config.work_dir, "locales"))
        self.code_page = "cp1251"

    def make_simulator(self, windows_folder, listed_as=None):
        """The demo simulator, its list written in the system's code page; its listing."""
        folder = self.c_folder(windows_folder)
        make_demo_simulator.make_simulator(folder, None, listed_as or windows_folder, self.code_page)
        self.set_simulator_folder(windows_folder)
        self.wine.hand_over()
        with open(os.path.join(folder, "scenery", "world.vis"), "rb") as f:
            self.list_before = f.read()
        return listing(folder)

    def temp_folder(self, windows_folder):
        """The Wine user's temp folder, where the uninstaller's remover runs from."""
        self.c_folder(windows_folder)
        for name in ("TEMP", "TMP"):
            self.wine.reg_add("HKCU\\Environment", name, windows_folder)
        # What a program started now gets (cmd's echo writes in the ANSI code page, 1252 here).
        seen = self.wine.run(["cmd", "/c", "echo %TEMP%"]).stdout.decode("cp1252", "replace").strip()
        self.assertEqual(seen, windows_folder.encode("cp1252", "replace").decode("cp1252"))
        return self.host(windows_folder)

    def install_from_package(self, simulator):
        scenery = simulator + "\\Orvanne"
        process, window = self.start_install_page(f"/INSTALLDIRD:\\{PACKAGE}\\")
        m = self.english
        self.select_and_click(window, program.INSTALL_AIRCRAFT, m[30])
        self.answer(self.wait_box(m[14], process, f"{m[14]}  {m[15]}\r{scenery}\r( 85{m[16]} )?"), YES)
        season = m[program.SEASON_NAMES[program.season_today()]]
        self.answer(self.wait_box(m[14], process, f"{m[17]} {scenery}\r{m[18]} : {season}", 120), OK)
        self.desktop.wait_title(window, f"{m[22]} {m[program.SEASON_NAMES[program.season_today()]]}")
        return process, window

    def assert_recorded(self, simulator):
        scenery = simulator + "\\Orvanne"
        record = self.wine.reg_strings(RECORD_KEY)
        self.assertEqual((record["InstalledTo"], record["Fs6InstalledTo"], record["InstalledFrom"]),
                         (scenery, simulator, f"D:\\{PACKAGE}\\"))
        with open(self.host(simulator + "\\scenery\\world.vis"), "rb") as f:
            written = f.read()
        # This scenery's entry in the system's code page, every other entry as it was.
        self.assertIn(b"\x01\x1e\x01" + (scenery + "\\*.bgl").encode(self.code_page) + b"\0", written)
        before = make_demo_simulator.parse_world_vis(self.list_before, self.code_page)
        after = make_demo_simulator.parse_world_vis(written, self.code_page)
        ours = (30, 1, scenery + "\\*.bgl", PRODUCT + " V1.00")
        self.assertEqual(after, dict(before, areas=[ours] + before["areas"]))

    def wait_scenery_folder_gone(self, scenery, temp):
        deadline = time.monotonic() + REMOVER_SECONDS
        while os.path.lexists(self.host(scenery)) or [n for n in os.listdir(temp) if n.endswith(".exe")]:
            self.assertLess(time.monotonic(), deadline,
                            f"left: {listing(self.host(scenery)) if os.path.lexists(self.host(scenery)) else ''}"
                            f" {os.listdir(temp)}")
            time.sleep(0.1)

    def assert_uninstalled(self, simulator, before, installed):
        self.assert_listing(self.with_sounds(before, installed), simulator)
        self.assert_no_keys()
        with open(self.host(simulator + "\\scenery\\world.vis"), "rb") as f:
            self.assertEqual(make_demo_simulator.parse_world_vis(f.read(), self.code_page),
                             make_demo_simulator.parse_world_vis(self.list_before, self.code_page))

    def test_cyrillic_and_accents_on_a_cyrillic_system(self):
        """The system's list uninstalls, its uninstaller run from a folder named in Cyrillic."""
        self.cyrillic_system()
        simulator = "C:\\Игры\\Полёт й"
        temp = self.temp_folder("C:\\Временные Été")
        before = self.make_simulator(simulator)
        self.close_season_page(*self.install_from_package(simulator))
        self.assert_recorded(simulator)
        installed = self.simulator_listing(simulator)

        m = self.english
        uninstaller = self.wine.start(["uninstaller", "--remove", PRODUCT], name="uninstaller",
                                      extra_env=self.tolmarin_env)
        self.answer(self.wait_box(m[27], None, m[27] + " ?"), YES)
        final = self.wait_box(m[27], None, m[32])
        self.desktop.screenshot(f"{self.test_dir}/uninstalled.png")
        self.answer(final, OK)
        self.wait_program_gone()
        uninstaller.wait(60)
        self.wait_scenery_folder_gone(simulator + "\\Orvanne", temp)
        self.assertFalse(os.path.lexists(self.host(uninstaller_folder(simulator + "\\Orvanne"))))
        self.assert_uninstalled(simulator, before, installed)

    def test_accents_deeper_than_max_path_on_a_western_system(self):
        """The trash can uninstalls; the remover takes the uninstaller from down there."""
        simulator = "C:\\Jeux Été\\" + "\\".join(
            f"Dossier très profond {'x' * 40} {depth}" for depth in range(4)) + "\\FS95"
        self.assertGreater(len(simulator + "\\Orvanne\\Uninstall\\tolmarin.exe"), 260)
        temp = self.temp_folder("C:\\Temp Été Временные")
        before = self.make_simulator(simulator)
        process, window = self.install_from_package(simulator)
        self.assert_recorded(simulator)
        installed = self.simulator_listing(simulator)

        m = self.english
        self.select_and_click(window, program.TRASH_CAN, m[27])
        self.answer(self.wait_box(m[27], process, m[27] + " ?"), YES)
        self.answer(self.wait_box(m[27], process, m[32]), OK)
        self.assertEqual(process.wait(30), 0)
        self.wait_scenery_folder_gone(simulator + "\\Orvanne", temp)
        self.assert_uninstalled(simulator, before, installed)

    def test_a_folder_the_simulator_could_not_read_is_refused_before_any_change(self):
        simulator = "C:\\Игры\\FS95"
        before = self.make_simulator(simulator, listed_as="C:\\FS95")
        process, window = self.start_install_page(f"/INSTALLDIRD:\\{PACKAGE}\\")
        self.select_and_click(window, program.INSTALL_AIRCRAFT, self.english[30])
        refusal = self.wait_box(self.english[14], process)
        self.assertEqual(refusal["text"], FOLDER_REFUSED.format(simulator + "\\Orvanne"))
        self.desktop.screenshot(f"{self.test_dir}/refused.png")
        self.answer(refusal, OK)
        self.desktop.wait_title(window, self.english[30])
        self.assert_listing(before, simulator)
        self.assert_no_keys()
        self.close_tolmarin(process, self.english[30])


if __name__ == "__main__":
    unittest.main()
