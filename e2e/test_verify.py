"""Checking the installation against its log under Wine: a texture deleted
and the simulator's scenery file replaced by another program, then
"/VERIFY" started by the user names both in one box and changes nothing;
unattended, the same in its log and exit code 1610.
"""

import os
import re
import unittest

from harness import RECORD_KEY, UNINSTALL_KEY
from harness.installed_scenery import (PRODUCT, SCENERY_FOLDER, SIMULATOR_FOLDER, InstalledSceneryTestCase,
                                       uninstaller_folder)

EXIT_NOT_AS_INSTALLED = 1610
LOG_LINE = re.compile(r"^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d (.*)$")
MUNICH = SIMULATOR_FOLDER + "\\scenery\\munich.bgl"


class VerifyTest(InstalledSceneryTestCase):
    maxDiff = None

    def damaged(self):
        """An installation with a texture gone and munich.bgl of a version the patch does not know."""
        self.make_simulator()
        self.close_season_page(*self.install())
        textures = SCENERY_FOLDER + "\\TEXTURE"
        texture = textures + "\\" + sorted(os.listdir(self.host(textures)))[0]
        os.unlink(self.host(texture))
        with open(self.host(MUNICH), "wb") as f:
            f.write(b"another version of the simulator's scenery file")
        return (f"{PRODUCT} in {SCENERY_FOLDER} is no longer as its installation left it:\r\r"
                f"The texture {texture} is missing.\r"
                f"{MUNICH} is a version the scenery's patch does not know: it is neither the original nor "
                "the patched file.")

    def test_the_users_run_names_each_difference_in_one_box_and_changes_nothing(self):
        told = self.damaged()
        files = self.simulator_listing()
        keys = (self.wine.reg_values(RECORD_KEY), self.wine.reg_values(UNINSTALL_KEY))
        # From the uninstaller's copy: no package needed.
        program_path = uninstaller_folder(SCENERY_FOLDER) + "\\tolmarin.exe"
        process = self.wine.start([program_path, "/VERIFY"], name="tolmarin", extra_env=self.tolmarin_env)
        box = self.box(PRODUCT, process, ["OK"], text=told)
        self.desktop.screenshot(f"{self.test_dir}/verify-report.png")
        self.answer(box, "OK")
        self.assertEqual(process.wait(60), EXIT_NOT_AS_INSTALLED & 0xFF)
        self.assert_listing(files)
        self.assertEqual((self.wine.reg_values(RECORD_KEY), self.wine.reg_values(UNINSTALL_KEY)), keys)

    def test_unattended_the_report_is_in_the_log_and_the_exit_code_says_it_differs(self):
        told = self.damaged()
        files = self.simulator_listing()
        program_path = uninstaller_folder(SCENERY_FOLDER) + "\\tolmarin.exe"
        with self.desktop.watch() as watcher:
            code = self.run_program(program_path, "/VERIFY /S /LOG=C:\\verify.log")
        self.assertEqual(code, EXIT_NOT_AS_INSTALLED)
        self.assertEqual(watcher.shown(exe="tolmarin.exe"), [], "an unattended run showed a window")
        with open(self.host("C:\\verify.log"), "rb") as f:
            events = [LOG_LINE.match(line).group(1) for line in f.read().decode("utf-8").splitlines()]
        self.assertIn(f"{PRODUCT}: {told}".replace("\r", " | "), events)
        self.assertEqual(events[-1], f"The program ends with exit code {EXIT_NOT_AS_INSTALLED}.")
        self.assert_listing(files)


if __name__ == "__main__":
    unittest.main()
