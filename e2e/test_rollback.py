"""An install that cannot be completed puts everything back: a simulator
folder missing half-way, a full disk, the user stopping it, the program
killed at any moment (the next start puts it back, or finds it complete).
Links planted beside the files the install replaces are never written
through, and a scenery list that does not read cleanly is refused before
anything changes.

After each, the simulator's folder is compared with a listing taken before
the install: every file and folder, with sizes, attributes and SHA-256.

TOLMARIN_E2E_SEED repeats the kill test's random delays.
"""

import datetime
import json
import os
import random
import re
import shutil
import struct
import subprocess
import time
import unittest

from demo.program import season_of
from harness import LANGUAGE_DIALOG_TITLE, UNINSTALL_KEY
from harness.install_page import (HIDDEN, PRODUCT, READ_ONLY, RECOVERED_FINISHED, RECOVERED_INSTALL,
                                  SCENERY_FOLDER, SEASON_MESSAGES, SIMULATOR_FOLDER, STOP_QUESTION,
                                  STOPPED_UNDONE, UNDONE, VENDOR_KEY, InstallPageTestCase, kill_tree, listing,
                                  listing_difference, prefix_programs, process_tree, set_dos_attributes, sha1)
from winedriver.desktop import ere_escape

KILLS = 20
# Names a program might write beside the scenery list and the scenery file
# to replace them; each is planted as a link to a file of the user's.
LINK_NAMES = ("world.vis.new", "world.vis.bak", "world.vis.tmp", "world.new", "world.bak", "world.tmp",
              "munich.bgl.new", "munich.bgl.bak", "munich.bgl.tmp", "munich.new", "munich.bak",
              "munich.tmp", "tolmarin.new", "tolmarin.bak", "tolmarin.tmp", "tolmarin.log")
# A user's own files under the names of package files.
USERS_TOUR = "VIDEOS\\ORVTOUR.VID"
USERS_PILOT = "PILOTS\\ORVANNE1.STN"


def list_section_offsets(data):
    return list(struct.unpack_from("<6H", data, 4))


def with_section_offset(data, section, offset):
    """The list with one section's offset in its header changed."""
    changed = bytearray(data)
    struct.pack_into("<H", changed, 4 + 2 * (section - 1), offset)
    return bytes(changed)


class RollbackTest(InstallPageTestCase):
    def setUp(self):
        super().setUp()
        self.today = season_of(datetime.date.today())

    # Set-up.

    def users_file(self, folder, relative, text, attributes):
        """A file of the user's in the simulator, under a package file's name."""
        path = os.path.join(folder, *relative.split("\\"))
        with open(path, "wb") as f:
            f.write(text)
        set_dos_attributes(path, attributes)
        return path

    def reset_simulator(self):
        """The simulator and the registry as before any install."""
        folder = self.host(SIMULATOR_FOLDER)
        if os.path.exists(folder):
            shutil.rmtree(folder)
        for key in (UNINSTALL_KEY, VENDOR_KEY):
            self.wine.reg_delete(key)
        folder = self.make_simulator()
        self.users_file(folder, USERS_TOUR, b"the user's own tour", READ_ONLY | HIDDEN)
        return self.simulator_listing()

    # Steps.

    def yes_to_install(self, process, window, folder=SCENERY_FOLDER):
        self.answer_and_let_work(self.ask_to_install(window, process, folder), "Yes")

    def undone_box(self, process, stop):
        """The box that says the install was undone; stop is a pattern for what stopped it."""
        box = self.box(self.english[14], process, ["OK"])
        self.assertRegex(box["text"], "^" + re.escape(UNDONE).replace(re.escape("{}"), stop) + "$")
        return box

    def wait_copying(self, timeout=30):
        """Waits until a title names a file being copied; that window, the working copy's."""
        return self.working_window("^" + ere_escape(self.english[31]) + " ", timeout)

    def close_box(self, window):
        """Presses the close box the window manager draws at the right end of the title bar."""
        geometry = self.display.xdotool("getwindowgeometry", str(window)).stdout.decode()
        width = int(re.search(r"Geometry: (\d+)x\d+", geometry).group(1))
        frame = subprocess.run(["xprop", "-id", str(window), "_NET_FRAME_EXTENTS"], capture_output=True,
                               check=True, timeout=10, env=dict(os.environ, **self.display.client_env()))
        left, right, top, bottom = (int(n) for n in re.findall(rb"\d+", frame.stdout.split(b"=", 1)[1]))
        self.display.xdotool("mousemove", "--window", str(window), str(width + right - 11), str(-top // 2),
                             "click", "1")

    def install_until_done(self, process, window):
        """Yes to the question; the seconds until the completion box shows."""
        m = self.english
        question = self.yes_by_key(process, window)
        started = time.monotonic()
        # A look is a program started on the host: a tenth of a second apart, as
        # every wait looks, so that they leave the install the processor.
        while not [w for w in self.desktop.find_windows(m[14]) if w != question]:
            self.assertTrue(process.running(), "the program ended during the install")
            time.sleep(0.1)
        seconds = time.monotonic() - started
        done = self.box(m[14], process, ["OK"])
        self.assertEqual(done["text"], self.completion(self.today))
        self.answer(done, "OK")
        return seconds

    def yes_by_key(self, process, window):
        """Answers the question with its key, seen from the host; the question's X window."""
        self.ask_to_install(window, process)
        question = self.desktop.wait_window(self.english[14], process=process)
        self.desktop.key(question, "y")
        return question

    def start_after_kill(self):
        """A normal start after the kill: what it told, and the page it shows."""
        m = self.english
        process = self.start_tolmarin("/INSTALLDIRD:\\")
        pages = {m[6]: "install", f"{m[22]} {m[SEASON_MESSAGES[self.today]]}": "season"}
        told = None
        deadline = time.monotonic() + 120
        while True:
            self.assertLess(time.monotonic(), deadline,
                            f"no page after the kill; shown: {self.desktop.visible_titles()}")
            self.assertTrue(process.running(), "the program ended after the kill")
            if told is None and self.desktop.find_windows(PRODUCT):
                box = self.box(PRODUCT, process, ["OK"])
                told = box["text"]
                name = {RECOVERED_INSTALL: "recovered-install", RECOVERED_FINISHED: "recovered-finished"}
                shot = f"{self.test_dir}/{name.get(told, 'told')}.png"  # one of each text
                if not os.path.exists(shot):
                    self.desktop.screenshot(shot)
                self.answer(box, "OK")
            if self.desktop.find_windows(LANGUAGE_DIALOG_TITLE):
                try:
                    self.desktop.press_button(LANGUAGE_DIALOG_TITLE, self.language_name(0))
                except RuntimeError:
                    pass  # on the screen still, in Wine gone already (or not yet made): looked at again
            shown = [title for title in pages if self.desktop.find_windows(title)]
            if shown:
                return process, told, pages[shown[0]], shown[0]
            time.sleep(0.1)

    # Scenarios.

    def test_a_missing_sound_folder_after_the_others_were_written_is_undone(self):
        folder = self.make_simulator()
        os.rmdir(os.path.join(folder, "ADV", "WAV"))
        users = self.users_file(folder, USERS_TOUR, b"the user's own tour", READ_ONLY | HIDDEN)
        before = self.simulator_listing()
        m = self.english
        process, window = self.start()
        self.yes_to_install(process, window)

        error = self.box("Disk Error", process, ["OK"])
        self.assertEqual(error["text"], "Path doesn't exist")
        self.desktop.screenshot(f"{self.test_dir}/disk-error.png")
        # PILOTS, VIDEOS and ADV are written by now, the user's tour replaced by the package's.
        for name in os.listdir(os.path.join(self.package_dir, "ADV")):
            self.assertEqual(sha1(os.path.join(folder, "ADV", name)),
                             sha1(os.path.join(self.package_dir, "ADV", name)))
        self.assertEqual(sha1(users), sha1(os.path.join(self.package_dir, "VID", "ORVTOUR.VID")))
        first_sound = sorted(os.listdir(os.path.join(self.package_dir, "WAV_WPP")))[0]
        # The file the error is about is the one the title names.
        self.working_window(f"^{ere_escape(m[31])} {ere_escape(first_sound)} [0-9]+%$", timeout=0)
        self.answer_and_let_work(error, "OK")
        for _ in range(2):
            self.answer_and_let_work(self.box("Disk Error", process, ["OK"]), "OK")

        stop = (f"copying D:\\WAV_WPP\\{first_sound} to C:\\FS95\\ADV\\WAV\\{first_sound}: "
                "the folder does not exist")
        box = self.undone_box(process, re.escape(stop))
        self.desktop.screenshot(f"{self.test_dir}/undone.png")
        self.answer(box, "OK")
        self.desktop.wait_title(window, m[6])
        self.assert_rolled_back(before)
        self.close_tolmarin(process, m[6])

    def test_a_full_disk_is_undone(self):
        drive = self.small_drive("s", megabytes=110)
        folder = self.make_simulator("S:\\FS95", os.path.join(drive, "FS95"))
        self.users_file(folder, USERS_PILOT, b"the user's own pilot", READ_ONLY)
        # More than the drive holds, though the 85 MB the program asks for are free.
        self.add_package_files("VID", 13, 10_000_000, "BIG")
        before = listing(drive)
        m = self.english
        process, window = self.start()
        self.yes_to_install(process, window, "S:\\FS95\\Orvanne")

        full = self.box("Disk Error", process, ["Yes", "No", "Cancel"], timeout=120)
        self.assertEqual(full["text"], "Disk full, continue?")
        self.desktop.screenshot(f"{self.test_dir}/disk-full.png")
        self.assertEqual(sha1(os.path.join(folder, *USERS_PILOT.split("\\"))),
                         sha1(os.path.join(self.package_dir, "MOD", "ORVANNE1.STN")),
                         "PILOTS is not written yet")
        self.answer_and_let_work(full, "Yes")
        box = self.undone_box(process, r"copying D:\\VID\\(BIG\d{5}\.DAT) to S:\\FS95\\VIDEOS\\\1: "
                                       r"the disk is full")
        self.desktop.screenshot(f"{self.test_dir}/undone.png")
        self.answer(box, "OK")
        self.desktop.wait_title(window, m[6])
        self.assertEqual(listing_difference(before, listing(drive)), [])
        self.assert_no_keys()
        self.close_tolmarin(process, m[6])

    def stop_then_go_on(self, stop):
        """Asks to stop during the copy: Yes puts everything back; asked again, No goes on."""
        before = self.reset_simulator()
        # Enough files that the copy is still at work when the stop arrives: a copy of the
        # program makes it, and its window is found by a search of the display's windows.
        self.add_package_files("SCENERY", 4000, 2048, "S")
        m = self.english
        process, window = self.start()

        self.yes_to_install(process, window)
        stop(self.wait_copying())
        question = self.box(m[14], process, ["Yes", "No"])
        self.assertEqual(question["text"], STOP_QUESTION)
        self.desktop.screenshot(f"{self.test_dir}/stop-question.png")
        self.answer_and_let_work(question, "Yes")
        box = self.box(m[14], process, ["OK"])
        self.assertEqual(box["text"], STOPPED_UNDONE)
        self.desktop.screenshot(f"{self.test_dir}/stopped.png")
        self.answer(box, "OK")
        self.desktop.wait_title(window, m[6])
        self.assert_rolled_back(before)

        self.yes_to_install(process, window)
        stop(self.wait_copying())
        self.answer_and_let_work(self.box(m[14], process, ["Yes", "No"]), "No")
        done = self.box(m[14], process, ["OK"], timeout=60)
        self.assertEqual(done["text"], self.completion(self.today))
        self.answer(done, "OK")
        self.assert_installed(self.today)
        self.close_tolmarin(process, f"{m[22]} {m[SEASON_MESSAGES[self.today]]}")

    def test_esc_during_the_copy_asks_to_stop(self):
        self.stop_then_go_on(lambda window: self.desktop.key(window, "Escape"))

    def test_the_close_box_during_the_copy_asks_to_stop(self):
        self.stop_then_go_on(self.close_box)

    def test_killed_at_random_moments_the_next_start_puts_back_or_completes(self):
        # A large install: 5,000 small files in every folder it writes, and a few large ones.
        for source, count, size, prefix in (("SCENERY", 2400, 2048, "S"), ("TEXTURE", 1400, 2048, "T"),
                                            ("MOD", 400, 2048, "M"), ("VID", 8, 2_000_000, "V"),
                                            ("VID", 200, 2048, "V"), ("ADV", 300, 2048, "A"),
                                            ("WAV_WPP", 300, 2048, "W")):
            self.add_package_files(source, count, size, prefix)
        seed = int(os.environ.get("TOLMARIN_E2E_SEED") or time.time_ns() % 1_000_000)
        delays = random.Random(seed)

        # Measured on the second install, with the package in the system's cache as for the kills.
        for _ in range(2):
            self.reset_simulator()
            process, window = self.start()
            duration = self.install_until_done(process, window)
            self.assert_installed(self.today)
            self.close_tolmarin(process, self.desktop.window_title(window))

        runs = []
        before = None  # what the next run starts from; None while the installation is there
        for _ in range(KILLS):
            # A run that was put back left the simulator and the registry as a
            # new one starts from them, as its checks showed: the next goes on from there.
            if before is None:
                before = self.reset_simulator()
            process, window = self.start()
            delay = delays.uniform(0, duration)
            self.yes_by_key(process, window)
            started = time.monotonic()
            time.sleep(delay)
            self.kill_program(process)
            killed = time.monotonic() - started
            process.wait(30)
            process, told, page, title = self.start_after_kill()
            outcome = {(RECOVERED_INSTALL, "install"): "restored", (None, "install"): "nothing begun",
                       (RECOVERED_FINISHED, "season"): "finished by the start",
                       (None, "season"): "complete"}.get((told, page))
            runs.append({"delay": round(delay, 3), "killed after": round(killed, 3), "outcome": outcome,
                         "told": told, "page": page})
            self.assertIsNotNone(outcome, runs[-1])
            if page == "install":
                self.assert_rolled_back(before)
            else:
                self.assert_installed(self.today)
                before = None
            self.close_tolmarin(process, title)

        counts = {}
        for run in runs:
            counts[run["outcome"]] = counts.get(run["outcome"], 0) + 1
        report = {"seed": seed, "install seconds": round(duration, 3), "counts": counts, "runs": runs}
        with open(os.path.join(self.test_dir, "kills.json"), "w") as f:
            json.dump(report, f, indent=1)
        print(f"\nkills (seed {seed}, install {duration:.2f} s): {counts}; delays "
              f"{sorted(run['delay'] for run in runs)}")

    def test_a_copy_killed_half_way_is_put_back_at_once_and_the_window_shows_the_install_page(self):
        """Only the copy that makes the change is killed: the program that started it has
        the work put back at once by a copy started for that, which says so, and shows the
        install page again."""
        before = self.reset_simulator()
        self.add_package_files("SCENERY", 3000, 2048, "S")
        m = self.english
        process, window = self.start()
        self.yes_by_key(process, window)
        scenery = self.host(SCENERY_FOLDER + "\\SCENERY")
        deadline = time.monotonic() + 120
        while not (os.path.isdir(scenery) and len(os.listdir(scenery)) > 300):
            self.assertLess(time.monotonic(), deadline, "the copy did not get to the scenery files")
            time.sleep(0.02)
        copies = [pid for pid in prefix_programs(self.wine.path, "tolmarin.exe")
                  if pid not in process_tree(process.pid)]
        self.assertEqual(len(copies), 1, "one copy at work")
        kill_tree(copies[0])
        box = self.box(PRODUCT, process, ["OK"], timeout=60)
        self.assertEqual(box["text"], RECOVERED_INSTALL)
        self.desktop.screenshot(f"{self.test_dir}/put-back.png")
        self.answer(box, "OK")
        self.desktop.wait_title(window, m[6])
        self.assertIn(window, self.desktop.find_windows(m[6]))
        self.desktop.screenshot(f"{self.test_dir}/install-page-again.png")
        self.assertTrue(process.running())
        self.assert_rolled_back(before)
        self.close_tolmarin(process, m[6])

    def test_a_line_appended_to_the_log_of_unfinished_work_is_not_acted_on(self):
        """Killed during the install, its log is added to by another user, naming a file
        of the simulator's: the next start undoes the install by its own lines only, and
        says which lines it left alone."""
        folder = self.make_simulator()
        victim = os.path.join(folder, "FS95.CFG")
        with open(victim, "wb") as f:
            f.write(b"the simulator's own settings")
        self.add_package_files("SCENERY", 600, 2048, "S")
        before = self.simulator_listing()
        process, window = self.start()
        self.yes_by_key(process, window)
        scenery = os.path.join(folder, "Orvanne")
        deadline = time.monotonic() + 60
        log = None
        while log is None or open(log, "rb").read().count(b"\n") < 4:
            self.assertLess(time.monotonic(), deadline, "no log was begun")
            names = [n for n in os.listdir(scenery) if n.endswith(".log")] if os.path.isdir(scenery) else []
            log = os.path.join(scenery, names[0]) if names else None
            time.sleep(0.05)
        self.kill_program(process)
        process.wait(30)
        with open(log, "rb") as f:
            contents = f.read()
        contents = contents[:contents.rfind(b"\n") + 1]  # a line the kill cut short stays out
        lines = contents.count(b"\n")
        with open(log, "wb") as f:
            f.write(contents + f"{lines}\tfile\t{SIMULATOR_FOLDER}\\FS95.CFG\t{'0' * 64}\r\n".encode())

        process, told, page, title = self.start_after_kill()
        self.assertEqual(page, "install")
        self.assertIsNotNone(told)
        self.assertTrue(told.startswith(RECOVERED_INSTALL), told)
        self.assertIn(f"From line {lines + 1} on, the installation log", told)
        self.assertIn("holds lines the program did not write; they were not acted on.", told)
        with open(victim, "rb") as f:
            self.assertEqual(f.read(), b"the simulator's own settings")
        self.assert_rolled_back(before)
        self.close_tolmarin(process, title)

    def test_links_beside_the_list_and_the_scenery_file_are_left_alone(self):
        drive = self.folder("drive", drive="e")
        folder = self.make_simulator("E:\\FS95", os.path.join(drive, "FS95"))
        scenery = os.path.join(folder, "scenery")
        # The links' targets: the user's files on the same drive, outside the simulator.
        elsewhere = os.path.join(drive, "elsewhere")
        os.makedirs(os.path.join(elsewhere, "folder"))
        links = {}
        for number, name in enumerate(LINK_NAMES):
            target = os.path.join(elsewhere, f"file{number}")
            with open(target, "wb") as f:
                f.write(f"the user's file {number}".encode("ascii"))
            links[name] = os.path.relpath(target, scenery)
        links["tolmarin"] = os.path.relpath(os.path.join(elsewhere, "folder"), scenery)
        for name, target in links.items():
            os.symlink(target, os.path.join(scenery, name))
        targets_before = listing(elsewhere)
        m = self.english
        process, window = self.start()
        self.yes_to_install(process, window, "E:\\FS95\\Orvanne")
        done = self.box(m[14], process, ["OK"], timeout=60)
        self.assertEqual(done["text"], self.completion(self.today, "E:\\FS95\\Orvanne"))
        self.answer(done, "OK")

        self.assertEqual(listing_difference(targets_before, listing(elsewhere)), [])
        for name, target in links.items():
            self.assertEqual(os.readlink(os.path.join(scenery, name)), target, name)
        # The list and the scenery file themselves were written.
        with open(os.path.join(scenery, "world.vis"), "rb") as f:
            areas = self.simulator.parse_world_vis(f.read())["areas"]
        self.assertEqual(areas[0], (30, 1, "E:\\FS95\\Orvanne\\*.bgl", PRODUCT + " V1.00"))
        with open(os.path.join(self.package_dir, "mun_ptc.bin"), "rb") as f:
            patch = f.read()
        with open(os.path.join(scenery, "munich.bgl"), "rb") as f:
            self.assertEqual(f.read(len(patch)), patch)
        # The season page follows the box; on a busy machine it may not be there yet.
        season_page = f"{m[22]} {m[SEASON_MESSAGES[self.today]]}"
        self.desktop.wait_title(window, season_page, timeout=30)
        self.close_tolmarin(process, season_page)

    def test_a_list_with_overlapping_sections_is_refused_and_left_as_it_is(self):
        folder = self.make_simulator()
        good = self.list_before
        offsets = dict(zip(range(1, 7), list_section_offsets(good)))
        # The demo list's section 4 (its areas) takes bytes 93 to 282, section 5 (records) 283 to 333.
        cases = (
            ("section 4 at section 5", with_section_offset(good, 4, offsets[5]),
             "sections 4 and 5 overlap (section 4 takes bytes 283 to 302, section 5 bytes 283 to 333)"),
            ("section 4 in the header", with_section_offset(good, 4, 0),
             "the offset of section 4 (0) lies inside the 36-byte header"),
            ("section 5 in an area's text", with_section_offset(good, 5, offsets[4] + 6),
             "sections 4 and 5 overlap (section 4 takes bytes 93 to 282, section 5 bytes 99 to 117)"),
        )
        path = os.path.join(folder, "scenery", "world.vis")
        process, window = self.start()
        for name, data, reason in cases:
            with self.subTest(name):
                with open(path, "wb") as f:
                    f.write(data)
                before = self.simulator_listing()
                self.yes_to_install(process, window)
                refusal = self.box("Scenery List", process, ["OK"])
                self.desktop.screenshot(f"{self.test_dir}/refused-{name.replace(' ', '-')}.png")
                self.answer(refusal, "OK")
                self.assertEqual(refusal["text"], f"The scenery list C:\\FS95\\scenery\\world.vis cannot be "
                                                  f"handled: {reason}.\rThe file was not changed.")
                with open(path, "rb") as f:
                    self.assertEqual(f.read(), data)
                self.assert_rolled_back(before)
        self.assertTrue(process.running())
        self.close_tolmarin(process, self.desktop.window_title(window))


if __name__ == "__main__":
    unittest.main()
