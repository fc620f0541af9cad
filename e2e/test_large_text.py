"""Large text: at 120 and 192 dots per inch (Wine's LogPixels) the windows,
their pictures and their texts grow together, the layout keeps its
proportions and the main window fits the screen; at 96 they are as drawn."""

import subprocess
import unittest

from harness import LANGUAGE_DIALOG_TITLE, TolmarinTestCase
from harness.install_page import SEASON_MESSAGES

SIMULATOR_FOLDER = "C:\\FS95"
# The page's picture in the client area: inside the picture box, which sits
# at (2, 1) pixels of the layout and has a sunken border of 2 screen pixels.
PICTURE = (361, 446)


def picture_place(scale):
    return (round(2 * scale) + 2, round(1 * scale) + 2, round(PICTURE[0] * scale),
            round(PICTURE[1] * scale))


def crop(shot, box, out):
    left, top, width, height = box
    subprocess.run(["convert", shot, "-crop", f"{width}x{height}+{left}+{top}", "+repage", out],
                   check=True)
    return out


def difference(first, second):
    """The root mean square difference of two pictures of one size, 0 (same) to 1."""
    result = subprocess.run(["compare", "-metric", "RMSE", first, second, "null:"],
                            capture_output=True, text=True)
    # "1234.5 (0.0188)": the second figure is the normalized one.
    return float(result.stderr.split("(")[1].rstrip(")"))


class LargeTextCase(TolmarinTestCase):
    def setUp(self):
        super().setUp()
        self.c_folder(SIMULATOR_FOLDER)
        self.make_package("d")
        self.set_simulator_folder(SIMULATOR_FOLDER)
        self.english = self.messages(0)

    def set_dpi(self, dpi):
        """The text size the next program started sees; Wine reads it when its server starts."""
        self.wine.run(["reg", "add", "HKCU\\Control Panel\\Desktop", "/v", "LogPixels",
                       "/t", "REG_DWORD", "/d", str(dpi), "/f"])
        self.wine.shutdown()

    def start(self):
        process = self.start_tolmarin("/INSTALLDIRD:\\")
        return process, self.wait_main_window(self.english[6], process)

    def main_window(self):
        """winhelper's description of the main window: rect and client rect on the screen."""
        for window in self.desktop.list_windows():
            if window["visible"] and window["class"] == "TolmarinWindow":
                return window
        self.fail("the main window is not shown")

    def shot_with_aircraft_selected(self, name):
        """The install page with the aircraft selected by a key, the focus frame drawn."""
        process, window = self.start()
        self.desktop.key(window, "Return")
        self.desktop.wait_title(window, self.english[30])
        shot = self.desktop.screenshot(f"{self.test_dir}/{name}.png", window)
        described = self.main_window()
        self.close_tolmarin(process, self.english[30])
        return shot, described


class LargeTextTest(LargeTextCase):
    screen = "1920x1200x24"

    def test_the_window_its_pictures_and_texts_grow_together(self):
        at96, window96 = self.shot_with_aircraft_selected("install-page-96-dpi")
        left, top, right, bottom = window96["client"]
        size96 = (right - left, bottom - top)

        for dpi in (120, 192):
            with self.subTest(dpi=dpi):
                scale = dpi / 96
                self.set_dpi(dpi)
                shot, window = self.shot_with_aircraft_selected(f"install-page-{dpi}-dpi")
                left, top, right, bottom = window["client"]
                self.assertAlmostEqual(right - left, size96[0] * scale, delta=3 * scale)
                self.assertAlmostEqual(bottom - top, size96[1] * scale, delta=3 * scale)

                # The page's picture, brought back to 96's size, is the same
                # picture: nothing moved, nothing was cut off. Two resamplings
                # leave about 0.03 (at 2) to 0.065 (at 1.25); a picture one
                # pixel off leaves 0.14.
                grown = crop(shot, picture_place(scale), f"{self.test_dir}/picture-{dpi}.png")
                back = f"{self.test_dir}/picture-{dpi}-at-96.png"
                subprocess.run(["convert", grown, "-resize", f"{PICTURE[0]}x{PICTURE[1]}!", back],
                               check=True)
                original = crop(at96, picture_place(1), f"{self.test_dir}/picture-96.png")
                self.assertLess(difference(original, back), 0.1)

        # The season page at 192, with its season's name in a grown font.
        self.write_record(InstalledTo=SIMULATOR_FOLDER + "\\Orvanne", Season="3", Language="0",
                          Fs6InstalledTo=SIMULATOR_FOLDER)
        process = self.start_tolmarin("/INSTALLDIRD:\\")
        title = f"{self.english[22]} {self.english[8]}"
        window = self.desktop.wait_window(title, process=process)
        self.desktop.screenshot(f"{self.test_dir}/season-page-192-dpi.png", window)
        self.press_logo_twice_for_credits(window, process, title)
        self.close_tolmarin(process, self.english[29])

    def press_logo_twice_for_credits(self, window, process, title):
        """The credits at 192: their picture grows with the main window's."""
        # From winter, the page's first area, once the window has the focus,
        # back to the logo, the last.
        self.wait_focused(title, self.english[SEASON_MESSAGES[1]])
        self.desktop.key(window, "shift+Tab", "Return")
        self.desktop.wait_title(window, self.english[29])
        self.desktop.key(window, "Return")
        credits = self.desktop.wait_window(self.english[1], process=process)
        shot = self.desktop.screenshot(f"{self.test_dir}/credits-192-dpi.png", credits)
        width = int(subprocess.run(["identify", "-format", "%w", shot], capture_output=True,
                                   text=True, check=True).stdout)
        self.assertGreaterEqual(width, 2 * 361)
        self.desktop.key(credits, "Escape")


class LargeTextOnASmallScreenTest(LargeTextCase):
    def test_the_window_still_fits_the_screen(self):
        self.set_dpi(192)
        process = self.start_tolmarin("/INSTALLDIRD:\\")
        dialog = self.desktop.wait_window(LANGUAGE_DIALOG_TITLE, process=process)
        self.desktop.screenshot(f"{self.test_dir}/language-dialog-192-dpi.png", dialog)
        self.desktop.press_button(LANGUAGE_DIALOG_TITLE, self.language_name(0))
        self.desktop.wait_window(self.english[6], process=process)
        self.desktop.screenshot(f"{self.test_dir}/install-page-192-dpi-on-1024x768.png")
        # The window manager's frame is its own; the window's client area is on the screen whole.
        left, top, right, bottom = self.main_window()["client"]
        self.assertGreaterEqual(left, 0)
        self.assertGreaterEqual(top, 0)
        self.assertLessEqual(right, 1024)
        self.assertLessEqual(bottom, 768)
        self.assertGreater(bottom - top, 600, "grown as far as the screen allows")
        self.close_tolmarin(process, self.english[6])


if __name__ == "__main__":
    unittest.main()
