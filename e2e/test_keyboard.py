"""Without the mouse: the whole install, a season change, the credits and the
uninstall with keys only, and what a screen reader finds in the main window,
named in the chosen language."""

import os
import time
import unittest

from demo.program import RECORD_KEY, season_today
from harness import LANGUAGE_DIALOG_TITLE
from harness.install_page import SCENERY_FOLDER, SEASON_MESSAGES, InstallPageTestCase
from harness.installed_scenery import listing_difference

ROLE_PUSH_BUTTON = 43
SEASON_ORDER = (1, 2, 3, 4)  # the season page's Tab order starts winter, spring, summer, fall
LOGO_PLACE = 6               # then the aircraft, the trash can and the logo


class KeyboardTest(InstallPageTestCase):
    def keys(self, window, *keys):
        self.desktop.key(window, *keys)

    def box_with_text(self, title, text, process, timeout=60):
        """The X window of the box with this title and text, once it shows (the main
        window may have the same title: the one named by the selected area)."""
        deadline = time.monotonic() + timeout
        while True:
            box = self.message_box(title, process, timeout)
            boxes = [x for x in self.desktop.find_windows(title) if x != self.main_window]
            if box["text"] == text and boxes:
                return boxes[0]
            self.assertLess(time.monotonic(), deadline, f"the box {title!r} says {box['text']!r}")
            time.sleep(0.1)

    def wait_gone(self, title, timeout=30):
        deadline = time.monotonic() + timeout
        while self.desktop.find_windows(title):
            self.assertLess(time.monotonic(), deadline, f"{title!r} still shown")
            time.sleep(0.1)

    def test_install_season_change_credits_and_uninstall_with_keys_only(self):
        m = self.english
        self.make_simulator()
        before = self.simulator_listing()
        process = self.start_tolmarin("/INSTALLDIRD:\\")
        # The first language, English, has the focus in the language dialog.
        self.keys(self.desktop.wait_window(LANGUAGE_DIALOG_TITLE, process=process), "Return")
        window = self.main_window = self.desktop.wait_window(m[6], process=process)

        # Two presses of a key, as two clicks: the first selects the aircraft.
        self.keys(window, "Return")
        self.desktop.wait_title(window, m[30])
        self.desktop.screenshot(f"{self.test_dir}/install-aircraft-by-key.png", window)
        self.keys(window, "space")
        self.keys(self.box_with_text(m[14], self.confirmation(SCENERY_FOLDER), process), "y")
        today = season_today()
        self.keys(self.box_with_text(m[14], self.completion(today), process), "Return")
        season_title = f"{m[22]} {m[SEASON_MESSAGES[today]]}"
        self.desktop.wait_title(window, season_title, timeout=30)
        self.assertEqual(self.wine.reg_values(RECORD_KEY)["Season"], ("REG_SZ", str(today)))
        # The sound files the install adds to ADV\\WAV stay after an uninstall.
        sounds = {path: entry for path, entry in self.simulator_listing().items()
                  if path.upper().startswith("ADV\\WAV\\") and path not in before}

        # Another season: the focus is on winter, the first area of the page,
        # once the window has it back from the copy that made the change.
        target = 2 if today == 1 else 1
        name = m[SEASON_MESSAGES[target]]
        self.wait_focused(season_title, m[SEASON_MESSAGES[SEASON_ORDER[0]]])
        self.keys(window, *["Tab"] * SEASON_ORDER.index(target), "Return")
        self.desktop.wait_title(window, f"{m[22]} {name}")
        self.desktop.screenshot(f"{self.test_dir}/season-focused-by-key.png", window)
        self.keys(window, "Return")
        self.keys(self.box_with_text(m[24], f"{m[25]} {name} ?", process), "y")
        self.keys(self.box_with_text(m[24], m[26], process), "Return")
        self.wait_gone(m[24])
        self.assertEqual(self.wine.reg_values(RECORD_KEY)["Season"], ("REG_SZ", str(target)))
        self.assert_season_textures(target)

        # The credits, and Esc closes them.
        self.wait_focused(f"{m[22]} {name}", name)
        self.keys(window, *["Tab"] * (LOGO_PLACE - SEASON_ORDER.index(target)), "Return")
        self.desktop.wait_title(window, m[29])
        self.keys(window, "Return")
        credits = self.desktop.wait_window(m[1], process=process)
        self.keys(credits, "Escape")
        self.wait_gone(m[1])

        # The trash can, just before the logo: the uninstall ends the program.
        self.wait_focused(m[29], m[29])
        self.keys(window, "shift+Tab", "Return")
        self.desktop.wait_title(window, m[27])
        self.keys(window, "Return")
        self.keys(self.box_with_text(m[27], f"{m[27]} ?", process), "y")
        self.keys(self.box_with_text(m[27], m[32], process), "Return")
        self.assertEqual(process.wait(30), 0)
        deadline = time.monotonic() + 30
        while os.path.exists(self.host(SCENERY_FOLDER)):
            self.assertLess(time.monotonic(), deadline, "the scenery folder is still there")
            time.sleep(0.2)
        self.assertEqual(listing_difference(dict(before, **sounds), self.simulator_listing()), [])
        self.assert_no_keys()

    def test_a_screen_reader_hears_named_buttons_in_the_chosen_language(self):
        self.make_simulator()
        process = self.start_tolmarin("/INSTALLDIRD:\\")
        self.desktop.wait_dialog(LANGUAGE_DIALOG_TITLE, process=process)
        self.desktop.press_button(LANGUAGE_DIALOG_TITLE, self.language_name("deu"))
        german = self.messages("deu")
        title = self.english[6]  # the caption keeps language 0 until a press sets it anew
        window = self.desktop.wait_window(title, process=process)
        self.assertEqual(self.areas(title), [(german[30], ROLE_PUSH_BUTTON, False, True),
                                             (german[29], ROLE_PUSH_BUTTON, False, False)])
        self.keys(window, "Return")
        self.desktop.wait_title(window, german[30])
        self.assertEqual(self.areas(german[30])[0], (german[30], ROLE_PUSH_BUTTON, True, True),
                         "a selected area is reported as selected")
        self.close_tolmarin(process, german[30])

        # The season page: the stored season is the selected one.
        self.write_record(InstalledTo=SCENERY_FOLDER, Season="3", Language="0",
                          Fs6InstalledTo="C:\\FS95")
        m = self.english
        process = self.start_tolmarin("/INSTALLDIRD:\\")
        title = f"{m[22]} {m[8]}"
        self.desktop.wait_window(title, process=process)
        self.assertEqual([(name, selected) for name, role, selected, _ in self.areas(title)],
                         [(m[10], False), (m[7], False), (m[8], True), (m[9], False), (m[28], False),
                          (m[27], False), (m[29], False)])
        self.close_tolmarin(process, title)


if __name__ == "__main__":
    unittest.main()
