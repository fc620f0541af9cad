#!/usr/bin/env python3
"""Runs tolmarin.exe on the demo package, for a person to try or to look at.

    run_demo.py --build-dir build/win32 --out build/demo [--tour]

Writes OUT/package (the demo package with the exe in it, drive D:) and the
demo simulator OUT/simulator/FS95 (S:\\FS95, with the stand-in
fltsim95.exe), both afresh on each run, and uses one Wine prefix,
OUT/prefix, made on the first run and reused (no drive but C:, D: and S:;
run by the Wine user). The program's own registry record is cleared, so
each run starts on the install page.

With a display (DISPLAY set and answering) the program opens there and the
demo waits until it is closed. Without one, or with --tour, it plays a tour
on a private display (Xvfb with a window manager; TOLMARIN_DISPLAYS sets
the range): the install page, an install, the season page, a season
change and the credits, one screenshot a step in OUT/tour.
"""

import argparse
import os
import shutil
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))

from demo import demo_folders, make_demo_simulator, program  # noqa: E402
from winedriver import Account, AccountError, Desktop, Display, DisplayError, WinePrefix, inside  # noqa: E402
from winedriver import reaper  # noqa: E402
from winedriver.prefix import is_current  # noqa: E402

SIMULATOR_FOLDER = "S:\\FS95"
PAINT_SECONDS = 0.8  # a picture shown is painted a moment later


def shown(path):
    """A path as a person would type it from here."""
    relative = os.path.relpath(path)
    return path if relative.startswith("..") else relative


def fresh_folder(path, out_dir):
    """Empties one of the demo's own folders below out_dir."""
    if not inside(path, out_dir):
        raise RuntimeError(f"{path} is outside {out_dir}")
    if os.path.exists(path):
        shutil.rmtree(path)
    os.makedirs(path)


class Demo:
    def __init__(self, build_dir, out):
        self.build = os.path.abspath(build_dir)
        self.out = os.path.abspath(out)
        self.exe = os.path.join(self.build, "src", "tolmarin.exe")
        self.winhelper = os.path.join(self.build, "e2e", "winhelper.exe")
        self.fltsim95 = os.path.join(self.build, "demo", "fltsim95.exe")
        for path in (self.exe, self.winhelper, self.fltsim95):
            if not os.path.isfile(path):
                raise SystemExit(f"demo: {path} is missing: build the win32 preset's tolmarin, winhelper "
                                 "and fltsim95 targets first")
        self.package = os.path.join(self.out, "package")
        self.simulator_drive = os.path.join(self.out, "simulator")
        self.account = Account.for_wine()

    def make_files(self):
        os.makedirs(self.out, exist_ok=True)
        fresh_folder(self.package, self.out)
        program.make_package(self.package, self.exe, cache_dir=self.out)
        fresh_folder(self.simulator_drive, self.out)
        make_demo_simulator.make_simulator(os.path.join(self.simulator_drive, "FS95"), self.fltsim95,
                                           SIMULATOR_FOLDER)
        self.messages = program.language_messages(self.package, 0)

    def open_display(self, tour):
        display = os.environ.get("DISPLAY")
        if display and not tour:
            found = Display.existing(display, self.account, self.out)
            if found is not None:
                return found
            print(f"demo: the Wine user {self.account.name} may not draw on your display {display}; "
                  "playing the tour instead")
        return Display.start_private(os.path.join(self.out, "display"))

    def open_prefix(self, display):
        if not is_current(os.path.join(self.out, "prefix"), self.account):
            print("demo: making the Wine prefix (once; about 20 s)")
        wine = WinePrefix.made_once(self.out, self.account, display.client_env())
        wine.map_drive("d", self.package)
        wine.map_drive("s", self.simulator_drive)
        wine.start_session(self.winhelper)
        wine.reg_delete(program.RECORD_KEY)
        wine.reg_delete(program.UNINSTALL_KEY)
        wine.reg_add(program.SIMULATOR_KEY, "InstalledTo", SIMULATOR_FOLDER)
        return wine

    def report_files(self):
        print(f"demo: program    {shown(self.exe)}")
        print(f"demo: package    {shown(self.package)}  (drive D: in Wine)")
        print(f"demo: simulator  {shown(os.path.join(self.simulator_drive, 'FS95'))}  ({SIMULATOR_FOLDER}, "
              "with a stand-in fltsim95.exe that only notes each start)")
        print(f"demo: Wine       {shown(os.path.join(self.out, 'prefix'))}  (made once and reused; "
              f"Wine runs as {self.account.name})")

    def start(self, wine):
        return wine.start(["D:\\tolmarin.exe", "/INSTALLDIRD:\\"], cwd=self.package, name="tolmarin")

    # With the user's display.

    def play(self, wine, display):
        process = self.start(wine)
        print(f"demo: tolmarin.exe is open on your display {display.name}. Choose a language. On the install "
              "page, click the aircraft once to select it and again to install; the season page then "
              "changes the season (a season picture, twice), starts the demo simulator (the aircraft) "
              "and uninstalls (the trash can). The logo shows the credits. Close the window to end.")
        while process.running():
            time.sleep(0.5)

    # Without one: the tour.

    def tour(self, wine, display):
        m = self.messages
        desktop = Desktop(wine, display, self.winhelper)
        folder = os.path.join(self.out, "tour")
        fresh_folder(folder, self.out)
        steps = []

        def shot(name, what):
            time.sleep(PAINT_SECONDS)
            path = os.path.join(folder, f"{len(steps) + 1}-{name}.png")
            desktop.screenshot(path)
            steps.append((what, path))

        def click(window, point, title):
            """A first press selects a picture (the title says which), a second one clicks it."""
            desktop.click(window, *point)
            desktop.wait_title(window, title)
            desktop.click(window, *point)

        def message_box(title, previous=None):
            """The message box with this title (a new one when the previous one had it too)."""
            box = desktop.wait_message_box(title, process=process)
            while box["hwnd"] == previous:
                time.sleep(0.1)
                box = desktop.wait_message_box(title, process=process)
            return box

        print(f"demo: no display: a tour on the private display {display.name}, one screenshot a step")
        process = self.start(wine)
        name = program.language_name(self.package, 0)
        window = desktop.wait_window(m[6], timeout=60, process=process, answer={
            program.LANGUAGE_DIALOG_TITLE: lambda d: d.press_button(program.LANGUAGE_DIALOG_TITLE, name)})
        shot("install-page", "the install page")

        click(window, program.INSTALL_AIRCRAFT, m[30])
        question = message_box(m[14])
        shot("install-question", "the install's question")
        desktop.press_button(question["hwnd"], "Yes")
        done = message_box(m[14], previous=question["hwnd"])
        shot("installed", "the install done")
        desktop.press_button(done["hwnd"], "OK")

        today = program.season_today()
        desktop.wait_title(window, f"{m[22]} {m[program.SEASON_NAMES[today]]}")
        shot("season-page", "the season page")

        season = today % 4 + 1
        click(window, program.SEASON_POINTS[season], f"{m[22]} {m[program.SEASON_NAMES[season]]}")
        question = message_box(m[24])
        shot("season-question", "a season change asked")
        desktop.press_button(question["hwnd"], "Yes")
        done = message_box(m[24], previous=question["hwnd"])
        desktop.press_button(done["hwnd"], "OK")
        desktop.wait_gone(done["hwnd"])
        shot("season-changed", "the season changed")

        click(window, program.LOGO, m[29])
        desktop.wait_window(m[1], process=process)
        shot("credits", "the credits")
        desktop.close(m[1])
        desktop.close(m[29])
        process.wait(30)
        width = max(len(what) for what, _ in steps)
        for number, (what, path) in enumerate(steps, 1):
            print(f"  {number} {what:<{width}}  {shown(path)}")


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build-dir", required=True, help="the win32 build folder")
    parser.add_argument("--out", required=True, help="the demo's folder (package, simulator, prefix, tour)")
    parser.add_argument("--tour", action="store_true", help="play the tour even when there is a display")
    args = parser.parse_args(argv)
    reaper.install_signal_handlers()

    try:
        demo = Demo(args.build_dir, args.out)
        demo.make_files()
        display = demo.open_display(args.tour)
    except (AccountError, DisplayError, demo_folders.FolderError, OSError) as error:
        print(f"demo: {error}", file=sys.stderr)
        return 1
    try:
        wine = demo.open_prefix(display)
        demo.report_files()
        try:
            if display.private:
                demo.tour(wine, display)
            else:
                demo.play(wine, display)
        finally:
            wine.shutdown()
    except (AssertionError, TimeoutError, RuntimeError) as error:
        print(f"demo: the program did not do what the tour expected: {error}\n"
              f"demo: its logs are in {shown(os.path.join(demo.out, 'logs'))}", file=sys.stderr)
        return 1
    finally:
        display.stop()
    print(f"demo: to remove what the demo made: rm -rf {shown(demo.out)}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
