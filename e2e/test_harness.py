"""The harness itself, against winhelper's stand-in window and message box.

If these fail, a failing scenario says nothing about the program.
"""

import json
import os
import time
import unittest

from harness import LEFT, RIGHT, WineTestCase
from harness.config import Config
from winedriver import Display, DisplayError, pixel, pristine_prefix
from winedriver.display import display_in_use, display_range, window_manager_running

STAND_IN_TITLE = "Stand-in – Été window"  # non-ASCII on purpose: titles go through UTF-8


class IsolationTest(WineTestCase):
    def test_only_the_tests_folders_are_reachable(self):
        mapped = self.folder("mapped", drive="e")
        with open(os.path.join(mapped, "marker.txt"), "w") as f:
            f.write("x")

        result = self.wine.run(["cmd", "/c", "if exist Z:\\ (echo z-present) else (echo z-absent)"
                                " & if exist E:\\marker.txt (echo e-present)"])
        output = result.stdout.decode("ascii", "replace")
        self.assertIn("z-absent", output)
        self.assertIn("e-present", output)
        self.assertEqual(self.wine.host_links(), [])
        self.assertFalse(os.path.lexists(os.path.join(self.wine.path, "dosdevices", "z:")))

    def test_host_files_reach_the_prefix_only_with_the_wine_users_rights(self):
        # \\?\unix\ paths reach the host without a drive letter; only the
        # file's own rights stop a program there, so Wine must not run as root.
        if not self.account.switch:
            self.skipTest("Wine runs as the harness's own user, who may read the harness's files")
        cases = (("readable.txt", 0o644, {"read": True, "text": "for everyone"}),
                 ("root-only.txt", 0o600, {"read": False, "error": 5}))  # access denied
        for name, mode, expected in cases:
            with self.subTest(name):
                path = os.path.join(self.test_dir, name)
                with open(path, "w") as f:
                    f.write(expected.get("text", "for root only"))
                os.chown(path, 0, 0)
                os.chmod(path, mode)
                unix_path = "\\\\?\\unix" + path.replace("/", "\\")
                result = self.wine.run([self.config.winhelper, "read", unix_path])
                self.assertEqual(json.loads(result.stdout), expected)

    def test_a_test_cannot_change_what_the_next_prefix_starts_from(self):
        # Wine's own programs are hard links to the pristine prefix's, which
        # the test's programs can neither write nor delete.
        name = os.path.join("drive_c", "windows", "system32", "notepad.exe")
        pristine = os.path.join(pristine_prefix(self.config.wine_dir, self.account), name)
        copy = os.path.join(self.wine.path, name)
        with open(pristine, "rb") as f:
            before = f.read()
        self.assertEqual(os.stat(pristine).st_ino, os.stat(copy).st_ino)

        self.wine.run(["cmd", "/c", "echo changed>> C:\\windows\\system32\\notepad.exe"
                       " & del /f C:\\windows\\system32\\notepad.exe"], check=False)
        with open(pristine, "rb") as f:
            self.assertEqual(f.read(), before, "the pristine prefix's file was written")
        self.assertTrue(os.path.exists(copy), "deleted in the copy")
        self.assertEqual(os.stat(pristine).st_ino, os.stat(copy).st_ino)

    def test_program_starts_in_the_folder_asked_for(self):
        for cwd, expected in ((self.folder("start", drive="e"), "E:\\"),
                              (self.c_folder("C:\\FS95"), "C:\\FS95")):
            with self.subTest(expected=expected):
                process = self.wine.start([self.config.winhelper, "cwd"], cwd=cwd, read_lines=True)
                self.assertEqual(process.wait_line(lambda line: isinstance(line, str), 30), expected)
                process.wait(30)


class WindowTest(WineTestCase):
    def start_stand_in(self, width=300, height=200):
        process = self.wine.start([self.config.winhelper, "window", STAND_IN_TITLE, str(width), str(height)],
                                  read_lines=True, name="stand-in")
        window = self.desktop.wait_window(STAND_IN_TITLE, timeout=30, process=process)
        return process, window

    def test_presses_arrive_at_client_coordinates(self):
        process, window = self.start_stand_in()
        self.assertEqual(self.desktop.window_title(window), STAND_IN_TITLE)

        presses = [(LEFT, 150, 120, "left"), (RIGHT, 0, 0, "right"), (LEFT, 299, 199, "left")]
        for button, x, y, _ in presses:
            self.desktop.click(window, x, y, button)
        for _, x, y, name in presses:
            process.wait_line(lambda line, x=x, y=y, name=name: isinstance(line, dict)
                              and line == {"event": "press", "button": name, "x": x, "y": y}, 10)

        # A button of a normal window, clicked by its text without the "&".
        self.desktop.press_button(STAND_IN_TITLE, "Press")
        process.wait_line(lambda line: isinstance(line, dict) and line.get("event") == "command"
                          and line.get("id") == 101, 10)

        self.desktop.close(STAND_IN_TITLE)
        self.assertEqual(process.wait(15), 0)

    def test_message_box_is_read_exactly_and_answered(self):
        text = "First line\rSecond line – à é ü"
        process = self.wine.start([self.config.winhelper, "msgbox", "52", "Question", text],
                                  read_lines=True, name="msgbox")
        box = self.desktop.wait_message_box("Question", process=process)
        self.assertEqual(box["text"], text)
        self.assertEqual(box["buttons"], ["Yes", "No"])

        self.desktop.press_button(box["hwnd"], "No")
        pressed = time.monotonic()
        answer = process.wait_line(lambda line: isinstance(line, dict) and line.get("event") == "answer", 10)
        answered = time.monotonic() - pressed
        self.desktop.wait_gone(box["hwnd"])
        self.assertEqual(answer["code"], 7)
        # Without a window manager Wine waits 2 s for the hidden box to be
        # confirmed. Timed from the press, not from before it: starting the
        # press's own Wine program takes a second on a busy machine.
        self.assertLess(answered, 1.5, "the answer took as long as without a window manager")

    def test_watcher_sees_windows_come_and_go(self):
        with self.desktop.watch() as watcher:
            process, _ = self.start_stand_in()
            self.desktop.close(STAND_IN_TITLE)
            process.wait(15)
        shown = [e["title"] for e in watcher.shown(exe="winhelper.exe")]
        self.assertIn(STAND_IN_TITLE, shown)
        self.assertIn(STAND_IN_TITLE, [e["title"] for e in watcher.events if e["event"] == "destroyed"])

    def test_screenshot_shows_the_window(self):
        self.start_stand_in()
        left, top, right, bottom = self.desktop.find_dialog(STAND_IN_TITLE)["client"]
        path = self.desktop.screenshot(os.path.join(self.test_dir, "stand-in.png"))
        # The client area is painted white on Xvfb's black screen, under the
        # title bar the window manager draws.
        self.assertEqual(pixel(path, (left + right) // 2, (top + bottom) // 2), (255, 255, 255))
        self.assertEqual(pixel(path, left - 5, top), (0, 0, 0))
        self.assertNotEqual(pixel(path, (left + right) // 2, top - 8), (0, 0, 0), "no title bar")


class DisplayTest(unittest.TestCase):
    """Private displays: the range asked for, a window manager on each, nothing left after."""

    def test_a_display_of_the_range_asked_for_runs_a_window_manager(self):
        number = next(n for n in range(400, 600) if not display_in_use(n))
        folder = os.path.join(Config.from_environment().work_dir, "runs", "test_harness.DisplayTest")
        display = Display.start_private(folder, display_range({"TOLMARIN_DISPLAYS": str(number)}))
        try:
            self.assertEqual(display.name, f":{number}")
            self.assertTrue(window_manager_running(display.name))
            with self.assertRaisesRegex(DisplayError, "TOLMARIN_DISPLAYS"):
                Display.start_private(folder, (number, number))
        finally:
            display.stop()
        self.assertFalse(display_in_use(number))

    def test_a_number_another_server_holds_is_not_taken(self):
        # Two starts at once may try the same number: the one whose server
        # lost must not take the winner's display for its own.
        number = next(n for n in range(400, 600) if not display_in_use(n))
        folder = os.path.join(Config.from_environment().work_dir, "runs", "test_harness.DisplayTest")
        display = Display.start_private(folder, (number, number))
        try:
            self.assertIsNone(Display._start_xvfb(number, folder, timeout=15))
            self.assertTrue(window_manager_running(display.name))
        finally:
            display.stop()

    def test_the_range_is_read_or_refused_with_a_reason(self):
        cases = {"": (90, 299), "100-149": (100, 149), " 120 ": (120, 120)}
        for text, expected in cases.items():
            self.assertEqual(display_range({"TOLMARIN_DISPLAYS": text}), expected, text)
        for text in ("100-90", ":100", "100-", "a-b"):
            with self.subTest(text), self.assertRaisesRegex(DisplayError, "TOLMARIN_DISPLAYS"):
                display_range({"TOLMARIN_DISPLAYS": text})


class RegistryTest(WineTestCase):
    def test_values_are_written_read_and_deleted(self):
        key = r"HKLM\SOFTWARE\Ostrel\Harness Check"
        cases = {"Plain": "C:\\FS95\\Orvanne", "Spaces": "D:\\a folder\\", "Accents": "C:\\Été",
                 "Empty": ""}
        for name, data in cases.items():
            self.wine.reg_add(key, name, data)
        values = self.wine.reg_values(key)
        self.assertEqual({name: values[name] for name in cases}, {n: ("REG_SZ", d) for n, d in cases.items()})
        self.assertIsNone(self.wine.reg_query(key, "Missing"))

        self.wine.reg_delete(key, "Plain")
        self.assertIsNone(self.wine.reg_query(key, "Plain"))
        self.wine.reg_delete(key)
        self.assertIsNone(self.wine.reg_values(key))


if __name__ == "__main__":
    unittest.main()
