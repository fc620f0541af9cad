"""What the demo run, the benchmark and the tests know of tolmarin.exe: the
package folder it runs from, its language texts and its registry keys."""

import datetime
import fcntl
import os
import re
import shutil
import subprocess
import sys

from . import make_demo_package

SOURCE_DIR = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
LANGUAGE_CODES = make_demo_package.LANGUAGE_CODES
LANGUAGE_DIALOG_TITLE = "LANGUAGE SELECTION"
MESSAGE_LINE = re.compile(r"^([1-9][0-9]*) (.*)$")

# Registry keys the program reads and writes.
RECORD_KEY = r"HKLM\SOFTWARE\Ostrel\Durirezo Orvanne"
UNINSTALL_KEY = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Durirezo Orvanne"
SIMULATOR_KEY = r"HKLM\SOFTWARE\Microsoft\Games\Flight Simulator\6.0"

BACKGROUNDS = ("inst_off.bmp", "seas_off.bmp")

# Exit codes: done, a switch or value it cannot use, declined (or stopped,
# or administrator rights refused), failed and put back, another copy runs.
EXIT_DONE, EXIT_INVALID, EXIT_DECLINED, EXIT_FAILED, EXIT_RUNNING = 0, 87, 1602, 1603, 1618


def host_exit(code):
    """What the host sees of a Windows exit code when Wine ends the program's process: its low byte."""
    return code & 0xFF


# Messages by number: the season names, winter to fall.
SEASON_NAMES = {1: 10, 2: 7, 3: 8, 4: 9}


def page_point(x, y):
    """The client pixel of a pixel of the page's picture (it sits at (2, 1) with a 2-pixel border)."""
    return (2 + 2 + x, 1 + 2 + y)


# Points inside the pictures a user clicks: the first press shows a picture
# (its title shows), the second one clicks it.
INSTALL_AIRCRAFT = page_point(180, 230)
LOGO = page_point(180, 25)  # the credits, on either page
SEASON_AIRCRAFT = page_point(80, 160)
TRASH_CAN = page_point(342, 402)
SEASON_POINTS = {1: page_point(220, 110), 2: page_point(265, 110), 3: page_point(296, 110),
                 4: page_point(330, 110)}


def season_of(day):
    """The season the program picks for a date (key = month * 31 + day)."""
    key = day.month * 31 + day.day
    return 2 if 114 <= key < 207 else 3 if 207 <= key < 300 else 4 if 300 <= key < 393 else 1


def season_today():
    return season_of(datetime.date.today())


def backgrounds(cache_dir, source_dir=SOURCE_DIR):
    """The two page backgrounds, drawn once into cache_dir (it takes seconds) and reused.

    A lock keeps scenarios that start at once from drawing into the same
    folder, or taking pictures that are only half written."""
    folder = os.path.join(cache_dir, "backgrounds")
    os.makedirs(cache_dir, exist_ok=True)
    with open(os.path.join(cache_dir, "backgrounds.lock"), "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        if not all(os.path.isfile(os.path.join(folder, name)) for name in BACKGROUNDS):
            os.makedirs(folder, exist_ok=True)
            generator = os.path.join(source_dir, "tools", "artwork", "make_artwork.py")
            subprocess.run([sys.executable, generator, "--backgrounds", folder], check=True,
                           stdout=subprocess.DEVNULL)
    return folder


def make_package(folder, exe, languages=LANGUAGE_CODES, cache_dir=None, source_dir=SOURCE_DIR):
    """Writes the demo package into folder and puts the program beside its files.

    With cache_dir, the page backgrounds are added too (drawn once there)."""
    make_demo_package.make_package(folder, languages)
    shutil.copy2(exe, os.path.join(folder, "tolmarin.exe"))
    if cache_dir is not None:
        drawn = backgrounds(cache_dir, source_dir)
        for name in BACKGROUNDS:
            shutil.copy2(os.path.join(drawn, name), os.path.join(folder, name))
    return folder


def read_language_file(path):
    """The message texts of one of the demo's language files, {number: text}.

    The demo's files are plain: one "<number> <text>" line per message. This
    reads them independently of the program, so a test compares what the
    program shows with what the file says.
    """
    with open(path, "rb") as f:
        text = f.read().decode("cp1252")
    messages = {}
    for line in text.split("\r\n"):
        match = MESSAGE_LINE.match(line)
        if match:
            messages[int(match.group(1))] = match.group(2).strip(" ")
    return messages


def language_messages(package_dir, language):
    """Messages of a language given by index (0 to 6) or code ("eng")."""
    code = LANGUAGE_CODES[language] if isinstance(language, int) else language
    return read_language_file(os.path.join(package_dir, f"tolmarin.{code}"))


def language_name(package_dir, language):
    """The display name a language file gives itself ("LanguageName = ...")."""
    code = LANGUAGE_CODES[language] if isinstance(language, int) else language
    with open(os.path.join(package_dir, f"tolmarin.{code}"), "rb") as f:
        for line in f.read().decode("cp1252").split("\r\n"):
            if "languagename" in line.lower():
                return line.split("=", 1)[-1].strip(" ")
    return ""
