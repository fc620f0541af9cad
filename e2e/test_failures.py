"""Failures as the user meets them: one that unwinds out of a click on the
main window, which must end in a clear message and a clean exit rather than
a crash, and a failed install told in the language the user chose.
"""

import os
import re
import unittest

from demo import make_demo_package
from demo.program import EXIT_FAILED, host_exit
from harness import RECORD_KEY, UNINSTALL_KEY
from harness.installed_scenery import (POINTER_KEY, PRODUCT, SCENERY_FOLDER, SIMULATOR_FOLDER,
                                       InstalledSceneryTestCase, listing, sha256)

CANNOT_GO_ON = "{}\r\rThe program cannot go on and ends now."
NOT_READABLE = "The file {} could not be read: access is denied (it may be read-only)."

# What Wine, the C++ runtime and the system write when a program ends by a
# failure nobody caught.
CRASH_MARKS = ("Unhandled exception", "wine: Unhandled", "backtrace", "terminate called",
               "unusual way", "abnormal program termination")

GERMAN = make_demo_package.LANGUAGE_CODES.index("deu")
GERMAN_UNDONE = re.compile(r"Die Installation konnte nicht abgeschlossen werden: Kopieren von D:\\MOD\\(\S+) "
                           r"nach C:\\FS95\\PILOTS\\\1: Ordner nicht vorhanden\.\r"
                           r"Alle ihre Änderungen wurden rückgängig gemacht\.")


class FailureTest(InstalledSceneryTestCase):
    maxDiff = None

    def test_language_files_unreadable_at_the_refresh_after_an_install(self):
        """Started with /UNINSTALL and no record, the program shows the install
        page; the refresh after the install finds the record and reads the
        language files again, from a click handler: here they cannot be read."""
        self.make_simulator()
        exe = self.wine.windows_path(os.path.join(self.package_dir, "tolmarin.exe"))
        # Wine's own errors on, so that a crash report would be in the log.
        process = self.wine.start([exe, "/UNINSTALL"], cwd=self.package_dir, name="tolmarin",
                                  extra_env={"WINEDEBUG": "fixme-all"})
        window = self.wait_main_window(self.english[6], process)
        self.confirm_install(process, window)
        installed = self.wait_installed(process)
        language_files = [os.path.join(self.package_dir, f"tolmarin.{code}")
                          for code in make_demo_package.LANGUAGE_CODES]
        for path in language_files:
            os.chmod(path, 0)
        self.assertIn(b'"read": false', self.wine.run([self.config.winhelper, "read", "D:\\tolmarin.eng"]).stdout,
                      "the Wine user still reads the language file")
        self.answer(installed, "OK")

        failure = self.box(PRODUCT, process, ["OK"])
        self.desktop.screenshot(f"{self.test_dir}/failure.png")
        self.assertEqual(failure["text"], CANNOT_GO_ON.format(NOT_READABLE.format("D:\\tolmarin.eng")))
        self.answer(failure, "OK")
        self.assertEqual(process.wait(30), host_exit(EXIT_FAILED))
        log = process.log_text()
        for mark in CRASH_MARKS:
            self.assertNotIn(mark, log)
        self.assertEqual([w["title"] for w in self.desktop.list_windows()
                          if w.get("exe", "").lower() in ("winedbg.exe", "tolmarin.exe")], [])

        # The install it followed is whole, and nothing else was started.
        self.assertEqual(self.wine.reg_query(RECORD_KEY, "InstalledTo"), SCENERY_FOLDER)
        self.assertIsNotNone(self.wine.reg_values(UNINSTALL_KEY))
        self.assertIsNone(self.wine.reg_values(POINTER_KEY))
        for name in os.listdir(os.path.join(self.package_dir, "MOD")):
            self.assertEqual(sha256(self.host(f"{SIMULATOR_FOLDER}\\PILOTS\\{name}")),
                             sha256(os.path.join(self.package_dir, "MOD", name)))

    def test_a_failed_install_told_in_german(self):
        simulator = self.host(SIMULATOR_FOLDER)
        self.make_simulator()
        os.rmdir(os.path.join(simulator, "PILOTS"))
        before = listing(simulator)
        de = self.messages(GERMAN)

        process, window = self.start_install_page(language=GERMAN)
        self.confirm_install(process, window, GERMAN)
        # The file error dialog keeps its fixed English texts.
        self.answer_disk_errors("Path doesn't exist", process)
        told = self.box(de[14], process, ["OK"])
        self.desktop.screenshot(f"{self.test_dir}/german-failure.png")
        self.assertRegex(told["text"], "^" + GERMAN_UNDONE.pattern + "$")
        self.answer(told, "OK")

        self.desktop.wait_title(window, de[6])
        self.assert_listing(before)
        self.assert_no_keys()
        self.close_tolmarin(process, de[6])


if __name__ == "__main__":
    unittest.main()
