#!/usr/bin/env python3
"""Times tolmarin.exe's install, uninstall and start-up under Wine against
baselines and against an NSIS-built and an MSI installer of the same files,
all measured in the same run.

    install_bench.py [--build-dir build/win32] [--rounds N] [--only 85MB|5000-files]
                     [--json FILE] [--keep]

Packages: the demo package with about 85 MB of 1 MB files added, and the
demo package with 5,000 files of 2 KB added. For each, the files tolmarin
installs (the package lists: the scenery folder with SCENERY and TEXTURE,
the simulator's PILOTS, VIDEOS, ADV, ADV\\WAV, today's season's textures)
go into the same folders under C:\\FS95 in every contender:

  cp           plain cp on the host, one "cp -r" per folder
  loop         copy_loop.exe: a bare CopyFileA loop; its /DELETE mode, a
               bare DeleteFileA loop, is the uninstall's baseline
  loop-new     the same loop with CopyFileA's fail-if-exists (/NEW), as
               tolmarin copies a file it makes new
  tolmarin     tolmarin.exe driven as a user: the install from the Yes to
               the completion message, the uninstall (the system's list of
               removable programs) from the Yes to its last message
  nsis-silent  an NSIS setup (makensis, built here) run with /S, and its
               uninstaller with /S
  nsis-pages   the same setup with its pages, the buttons pressed as soon as
               each page shows (from the press of Install to its end)
  msi          an MSI (wixl, built here): msiexec /i ... /qn and /x ... /qn
  bare         bare_window.exe: a bare Win32 window program, for start-up
  earlier      with --earlier EXE: tolmarin as that other build of it, run
               as tolmarin is, to weigh a change against what it changes;
               earlier2, earlier3: a second and third --earlier, in order

--contenders keeps only the named ones (the peers are built only when
NSIS or the MSI is among them). --startup-only times only the start to the
first window (tolmarin, earlier, bare), and ends each program there.

Every contender runs in a fresh copy of the build's pristine prefix, as the
Wine user, on one private display with a window manager, with Wine's
desktop process already up (as on a user's machine); the order of the
contenders turns from round to round. Timed from the host: the copy phase
is the span of the copied files' change times (first to last), with the
time before the first copy and after the last one; start-up is from the
start of the process to its first visible window (xdotool); peak memory
is the Wine process's VmHWM (/proc). The package files are read once
before the rounds, so every run finds them in the host's cache. Before
each uninstall is timed, everything written is put on the disk (sync), as
on a user's machine long after the install. tolmarin's time before its
first copy is also split at the start of the copy with administrator
rights (its start time in /proc).

What the flushes cost: build tolmarin.exe apart with
-DTOLMARIN_BENCH_NO_FLUSH=ON (every flush skipped; for the bench only, never
shipped) and give it as an --earlier build.

At the end the tables are printed and a picture of them is written
(bench/last-run.svg, or --chart SVG): each package, measure and contender,
its median as a bar and its min-max as a line.

This is a measurement to read, not a test: it passes or fails nothing.
Everything is made below <build>/bench/run and removed at the end unless
--keep.
"""

import argparse
import datetime
import functools
import json
import os
import platform as host_platform
import shutil
import statistics
import subprocess
import sys
import threading
import time
import uuid

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE_DIR = os.path.dirname(HERE)
sys.path.insert(0, SOURCE_DIR)

from demo import make_demo_simulator, program  # noqa: E402
from demo.program import SIMULATOR_KEY, season_today  # noqa: E402
from winedriver import Account, Desktop, Display, WinePrefix, inside, pristine_prefix, reaper  # noqa: E402
from winedriver.prefix import wine_version  # noqa: E402
from winedriver.processes import prefix_programs  # noqa: E402

SIMULATOR = "C:\\FS95"
SCENERY = "Orvanne"  # the scenery folder below the simulator, as the install names it
# Package folder -> target below the simulator folder, as the install copies them.
TARGETS = {"SCENERY": "Orvanne\\SCENERY", "TEXTURE": "Orvanne\\TEXTURE", "MOD": "PILOTS",
           "VID": "VIDEOS", "ADV": "ADV", "WAV_WPP": "ADV\\WAV", "SC_BGL": "Orvanne"}
SEASON_FOLDERS = {1: "WINTER", 2: "SPRING", 3: "SUMMER", 4: "FALL"}
# The uninstall leaves the sound files, as tolmarin's does.
KEPT_BY_UNINSTALL = ("ADV\\WAV",)
PRODUCT = "Durirezo Orvanne"
EARLIER = ("earlier", "earlier2", "earlier3")  # the --earlier builds, in the order given
CONTENDERS = ("cp", "loop", "loop-new", "tolmarin", *EARLIER, "nsis-silent", "nsis-pages", "msi",
              "bare")
PACKAGE_DRIVE = "d"
INSTALLER_DRIVE = "i"
POLL = 0.01


def add_files(folder, count, size, prefix):
    os.makedirs(folder, exist_ok=True)
    for i in range(count):
        with open(os.path.join(folder, f"{prefix}{i:05d}.DAT"), "wb") as f:
            f.write(os.urandom(size))


def large_package(folder):
    """About 85 MB: the demo package and 1,000,000-byte files in six folders."""
    for name, count in (("SCENERY", 30), ("TEXTURE", 30), ("VID", 12), ("MOD", 5), ("ADV", 2),
                        ("SC_BGL", 3)):
        add_files(os.path.join(folder, name), count, 1_000_000, "BIG")


def small_package(folder):
    """5,000 files of 2 KB beside the demo package's own."""
    add_files(os.path.join(folder, "SCENERY"), 2500, 2048, "S")
    add_files(os.path.join(folder, "TEXTURE"), 2500, 2048, "T")


PACKAGES = {"85MB": large_package, "5000-files": small_package}


def copied_folders():
    """(package folder, target below the simulator) in the order the install copies them."""
    pairs = list(TARGETS.items())
    pairs.append((SEASON_FOLDERS[season_today()], "Orvanne\\TEXTURE"))
    return pairs


def plain_files(folder):
    return sorted(e.name for e in os.scandir(folder) if e.is_file())


def installed_files(package_dir, pairs):
    """{target file below the simulator: package file} as a copy of the lists leaves them
    (a later list's file of the same name replaces an earlier one's)."""
    files = {}
    for source, target in pairs:
        for name in plain_files(os.path.join(package_dir, source)):
            files[f"{target}\\{name}".upper()] = (f"{target}\\{name}", os.path.join(package_dir, source, name))
    return {shown: path for shown, path in files.values()}


def copy_phases(paths, began, ended):
    """The copy phase and what came before and after it, in seconds.

    A copy keeps the source's modification time, but the change time (ctime)
    of each new file is when it was written or had its attributes set: the
    span from the first to the last is the copy itself ("copy"), without
    starting the program or closing a box. "before" runs from began (the
    host's clock, time.time()) to the first copied file, "after" from the
    last one to ended.
    """
    times = [os.stat(path).st_ctime_ns / 1e9 for path in paths]
    return {"copy": max(times) - min(times), "before": min(times) - began, "after": ended - max(times)}


class PeakMemory:
    """Samples a process's VmHWM (its peak resident size) until it ends."""

    def __init__(self, pid):
        self.pid = pid
        self.kib = 0
        self._stop = threading.Event()
        self._thread = threading.Thread(target=self._sample, daemon=True)
        self._thread.start()

    def _sample(self):
        path = f"/proc/{self.pid}/status"
        while not self._stop.is_set():
            try:
                with open(path) as f:
                    for line in f:
                        if line.startswith("VmHWM:"):
                            self.kib = max(self.kib, int(line.split()[1]))
            except (OSError, ValueError):
                return
            self._stop.wait(0.02)

    def stop(self):
        self._stop.set()
        self._thread.join(2)
        return self.kib / 1024


# The peers: an NSIS script and a WiX source written from the file list.

def nsis_script(installed, out_exe):
    def q(text):
        return '"' + text.replace('$', '$$') + '"'
    lines = [
        f'Name "{PRODUCT}"', f"OutFile {q(out_exe)}", 'InstallDir "C:\\FS95"', "RequestExecutionLevel admin",
        "AutoCloseWindow true", "Page directory", "Page instfiles", "UninstPage uninstConfirm",
        "UninstPage instfiles", "", "Section"]
    folder = None
    for target, source in installed.items():
        where = target.rsplit("\\", 1)[0]
        if where != folder:
            lines.append(f'  SetOutPath "$INSTDIR\\{where}"')
            folder = where
        lines.append(f"  File {q(source)}")
    key = f"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\{PRODUCT}"
    lines += [f'  WriteUninstaller "$INSTDIR\\{SCENERY}\\uninst.exe"',
              f'  WriteRegStr HKLM "{key}" "DisplayName" "{PRODUCT}"',
              f'  WriteRegStr HKLM "{key}" "UninstallString" \'"$INSTDIR\\{SCENERY}\\uninst.exe"\'',
              "SectionEnd", "", "Section Uninstall", "  SetAutoClose true",
              '  GetFullPathName $R0 "$INSTDIR\\.."']
    for target in installed:
        if not target.upper().startswith(tuple(k.upper() + "\\" for k in KEPT_BY_UNINSTALL)):
            lines.append(f'  Delete "$R0\\{target}"')
    lines += ['  Delete "$INSTDIR\\uninst.exe"', '  RMDir "$INSTDIR\\SCENERY"', '  RMDir "$INSTDIR\\TEXTURE"',
              '  RMDir "$INSTDIR"', f'  DeleteRegKey HKLM "{key}"', "SectionEnd", ""]
    return "\n".join(lines)


def wix_source(installed, out_dir):
    """One component per folder, its first file the key. wixl has no permanent
    components: msiexec /x removes the sound files too."""
    def guid(text):
        return str(uuid.uuid5(uuid.NAMESPACE_URL, "tolmarin-bench:" + text)).upper()
    tree = {}
    for target, source in installed.items():
        where, name = target.rsplit("\\", 1)
        tree.setdefault(where, []).append((name, source))
    ids = {}

    def folder_id(path):
        return ids.setdefault(path, f"D{len(ids)}")

    def render(path, depth):
        pad = "  " * depth
        out = []
        children = sorted({p.split("\\")[path.count("\\") + 1 if path else 0]
                           for p in tree if (p.startswith(path + "\\") if path else True)})
        for child in children:
            full = f"{path}\\{child}" if path else child
            out.append(f'{pad}<Directory Id="{folder_id(full)}" Name="{child}">')
            if full in tree:
                out.append(f'{pad}  <Component Id="C{folder_id(full)}" Guid="{guid(full)}">')
                for i, (name, source) in enumerate(tree[full]):
                    key = ' KeyPath="yes"' if i == 0 else ""
                    out.append(f'{pad}    <File Id="F{folder_id(full)}_{i}" Name="{name}" '
                               f'Source="{os.path.relpath(source, out_dir)}"{key}/>')
                out.append(f"{pad}  </Component>")
            out += render(full, depth + 1)
            out.append(f"{pad}</Directory>")
        return out

    body = render("", 3)
    components = "\n".join(f'      <ComponentRef Id="C{folder_id(p)}"/>' for p in tree)
    return f"""<?xml version="1.0" encoding="utf-8"?>
<Wix xmlns="http://schemas.microsoft.com/wix/2006/wi">
  <Product Id="{guid('product')}" Name="{PRODUCT}" Language="1033" Version="1.0.0" Manufacturer="Ostrel"
           UpgradeCode="{guid('upgrade')}">
    <Package InstallerVersion="200" Compressed="yes" InstallScope="perMachine"/>
    <Media Id="1" Cabinet="files.cab" EmbedCab="yes"/>
    <Directory Id="TARGETDIR" Name="SourceDir">
      <Directory Id="SIMDIR" Name="FS95">
{chr(10).join(body)}
      </Directory>
    </Directory>
    <Feature Id="All" Level="1">
{components}
    </Feature>
  </Product>
</Wix>
"""


def build_peers(package_dir, out_dir, installed):
    os.makedirs(out_dir, exist_ok=True)
    setup = os.path.join(out_dir, "setup.exe")
    script = os.path.join(out_dir, "setup.nsi")
    with open(script, "w", encoding="cp1252") as f:
        f.write(nsis_script(installed, setup))
    subprocess.run(["makensis", "-V2", script], check=True, stdout=subprocess.DEVNULL)
    wxs = os.path.join(out_dir, "package.wxs")
    with open(wxs, "w", encoding="utf-8") as f:
        f.write(wix_source(installed, out_dir))
    msi = os.path.join(out_dir, "package.msi")
    # wixl takes the files' paths relative to the source's folder.
    subprocess.run(["wixl", "-o", msi, wxs], check=True, stdout=subprocess.DEVNULL, cwd=out_dir)
    for path in (out_dir, setup, msi):
        os.chmod(path, 0o755 if os.path.isdir(path) else 0o644)
    return setup, msi


def earlier_exe(name):
    """The file an --earlier build is copied to, beside tolmarin.exe in the package."""
    return f"tolmarin-{name}.exe"


class Bench:
    def __init__(self, build_dir, keep, contenders=CONTENDERS, earlier=(), startup_only=False):
        self.startup_only = startup_only
        if startup_only:
            contenders = [c for c in contenders if c in ("tolmarin", *EARLIER, "bare")]
        self.contenders = tuple(c for c in CONTENDERS if c in contenders)
        # Contender name -> the build it runs.
        self.earlier = {name: os.path.abspath(exe) for name, exe in zip(EARLIER, earlier or ())}
        if set(self.earlier) != {c for c in self.contenders if c in EARLIER}:
            raise SystemExit("install_bench: each contender earlier, earlier2, earlier3 needs its --earlier EXE,"
                             " and each --earlier its contender")
        self.build = os.path.abspath(build_dir)
        self.exe = os.path.join(self.build, "src", "tolmarin.exe")
        self.winhelper = os.path.join(self.build, "e2e", "winhelper.exe")
        self.loop = os.path.join(self.build, "bench", "copy_loop.exe")
        self.bare = os.path.join(self.build, "bench", "bare_window.exe")
        self.fltsim95 = os.path.join(self.build, "demo", "fltsim95.exe")
        for path in (self.exe, self.winhelper, self.loop, self.bare, self.fltsim95):
            if not os.path.isfile(path):
                raise SystemExit(f"install_bench: {path} is missing: build the win32 preset first")
        for tool in ("makensis", "wixl") if self.peers_needed() else ():
            if shutil.which(tool) is None:
                raise SystemExit(f"install_bench: {tool} is missing: run scripts/install-deps.sh as root")
        self.root = os.path.join(self.build, "bench", "run")
        self.keep = keep
        self.account = Account.for_wine()
        self.wine = None
        self.runs = 0

    def peers_needed(self):
        return any(c in self.contenders for c in ("nsis-silent", "nsis-pages", "msi"))

    def __enter__(self):
        if os.path.exists(self.root):
            self.remove(self.root)
        os.makedirs(self.root)
        os.chmod(self.root, 0o755)
        self.account.require_access(self.root, self.exe, self.winhelper, self.loop, self.bare)
        self.display = Display.start_private(os.path.join(self.root, "display"))
        self.pristine = pristine_prefix(os.path.join(self.build, "wine"), self.account)
        return self

    def __exit__(self, *exc):
        self.drop_prefix()
        self.display.stop()
        if not self.keep:
            self.remove(self.root)
        return False

    def remove(self, folder):
        if not inside(folder, self.build):
            raise RuntimeError(f"{folder} is outside {self.build}")
        shutil.rmtree(folder)

    # A fresh prefix for each contender's run.

    def fresh_prefix(self, case):
        self.drop_prefix()
        self.runs += 1
        root = os.path.join(self.root, f"prefix-{self.runs}")
        self.wine = WinePrefix.copy(self.pristine, root, self.account, self.display.client_env())
        self.wine.start_session(self.winhelper)
        self.desktop = Desktop(self.wine, self.display, self.winhelper)
        # Wine starts its desktop process (explorer.exe) with the first
        # window of a session; on a user's machine it is always running.
        self.desktop.list_windows()
        self.wine.map_drive(PACKAGE_DRIVE, case["package"], read_only=True)
        self.wine.map_drive(INSTALLER_DRIVE, case["peers"], read_only=True)
        return self.wine

    def drop_prefix(self):
        if self.wine is not None:
            self.wine.shutdown()
            if not self.keep:
                self.remove(self.wine.root)
            self.wine = None

    def host(self, windows_path):
        return self.wine.host_path(windows_path)

    def make_simulator(self):
        make_demo_simulator.make_simulator(self.host_folder(SIMULATOR), self.fltsim95, SIMULATOR)
        self.wine.reg_add(SIMULATOR_KEY, "InstalledTo", SIMULATOR)

    def host_folder(self, windows_path):
        path = self.host(windows_path)
        os.makedirs(path, exist_ok=True)
        return path

    def copied_paths(self, case, base=SIMULATOR):
        return [self.host(f"{base}\\{target}") for target in case["installed"]]

    def removed_all(self, case, base=SIMULATOR):
        left = [target for target in case["installed"]
                if not target.upper().startswith(tuple(k.upper() + "\\" for k in KEPT_BY_UNINSTALL))
                and os.path.exists(self.host(f"{base}\\{target}"))]
        if left:
            raise RuntimeError(f"the uninstall left {len(left)} files, such as {left[0]}")

    def start(self, args, name, cwd=None):
        """Starts a Windows program; (process, the host's clock at its start)."""
        self.wine.hand_over()
        # The driver hands the drives over again before each start; done
        # just now, it is left out of the timed span.
        self.wine.hand_over = lambda: None
        try:
            self.began = time.time()
            started = time.perf_counter()
            process = self.wine.start(args, cwd=cwd, name=name)
        finally:
            del self.wine.hand_over
        return process, started

    def first_window(self, process, started, timeout=60):
        """(seconds from the start to the first visible window of the process, its X id)."""
        deadline = time.monotonic() + timeout
        while True:
            # --all: xdotool's conditions are otherwise joined by "or".
            found = [int(i) for i in self.display.xdotool(
                "search", "--all", "--onlyvisible", "--pid", str(process.pid), "--name", "",
                check=False).stdout.split()]
            if found:
                return time.perf_counter() - started, found[0]
            if not process.running():
                raise RuntimeError(f"{process.name} ended before it showed a window")
            if time.monotonic() > deadline:
                raise RuntimeError(f"{process.name} showed no window within {timeout} s")
            time.sleep(POLL)

    def run_to_end(self, args, name, timeout=900):
        """Runs a program to its end; (seconds, peak MB). self.span: its start and end, time.time()."""
        process, started = self.start(args, name)
        began = self.began
        memory = PeakMemory(process.pid)
        code = process.wait(timeout)
        elapsed = time.perf_counter() - started
        self.span = (began, time.time())
        peak = memory.stop()
        if code != 0:
            raise RuntimeError(f"{name} ended with code {code}; see {process.log_path}")
        return elapsed, peak

    def wait_exit(self, process, started, memory, timeout=900):
        code = process.wait(timeout)
        elapsed = time.perf_counter() - started
        peak = memory.stop()
        if code != 0:
            raise RuntimeError(f"{process.name} ended with code {code}; see {process.log_path}")
        return elapsed, peak

    @staticmethod
    def settle():
        """Puts everything written so far on the disk (the host's sync) before an
        uninstall is timed: on a user's machine the installed files reached the
        disk long before, and a contender that did not flush them would
        otherwise delete files still only in memory, which costs less."""
        os.sync()

    # The contenders. Each returns {measure: seconds or MB}.

    def run_cp(self, case):
        target = os.path.join(self.root, "cp-target")
        if os.path.exists(target):
            self.remove(target)
        started = time.perf_counter()
        for source, to in case["pairs"]:
            destination = os.path.join(target, to.replace("\\", "/"))
            os.makedirs(destination, exist_ok=True)
            subprocess.run(["cp", "-r", os.path.join(case["package"], source) + "/.", destination], check=True)
        copied = time.perf_counter() - started
        self.settle()
        started = time.perf_counter()
        self.remove(target)
        return {"install": copied, "copy": copied, "uninstall": time.perf_counter() - started}

    def run_loop(self, case, new=False):
        self.fresh_prefix(case)
        base = "C:\\LOOP"
        args = []
        for source, to in case["pairs"]:
            self.host_folder(f"{base}\\{to}")
            args += [f"{PACKAGE_DRIVE.upper()}:\\{source}", f"{base}\\{to}"]
        whole, peak = self.run_to_end([self.loop, *(["/NEW"] if new else []), *args], "copy_loop")
        phases = copy_phases(self.copied_paths(case, base), *self.span)
        # Deepest first, so each folder is empty when it is removed.
        folders = sorted({to for _, to in case["pairs"] if to not in KEPT_BY_UNINSTALL},
                         key=lambda t: -t.count("\\"))
        self.settle()
        uninstall, _ = self.run_to_end([self.loop, "/DELETE", *[f"{base}\\{t}" for t in folders]],
                                       "copy_loop-delete")
        return {"install": whole, **phases, "uninstall": uninstall, "memory": peak}

    def run_loop_new(self, case):
        return self.run_loop(case, new=True)

    def run_earlier(self, case, name="earlier"):
        return self.run_tolmarin(case, earlier_exe(name))

    def run_tolmarin(self, case, exe_name="tolmarin.exe"):
        self.fresh_prefix(case)
        self.make_simulator()
        package = case["package"]
        messages = case["messages"]
        exe = self.wine.windows_path(os.path.join(package, exe_name))
        process, started = self.start([exe, f"/INSTALLDIR{PACKAGE_DRIVE.upper()}:\\"], "tolmarin", cwd=package)
        memory = PeakMemory(process.pid)
        startup, _ = self.first_window(process, started)
        if self.startup_only:
            memory.stop()
            return {"startup": startup}  # ended with the prefix
        name = program.language_name(package, 0)
        window = self.desktop.wait_window(messages[6], process=process, answer={
            program.LANGUAGE_DIALOG_TITLE: lambda d: d.press_button(program.LANGUAGE_DIALOG_TITLE, name)})
        self.desktop.click(window, *program.INSTALL_AIRCRAFT)
        self.desktop.wait_title(window, messages[30])
        self.desktop.click(window, *program.INSTALL_AIRCRAFT)
        question = self.desktop.wait_window(messages[14], process=process)
        # Both ends are seen from the host (xdotool), not from inside Wine,
        # so that nothing else runs in the prefix while it copies.
        install = self.answer_and_wait(question, messages[14], process)
        phases = copy_phases(self.copied_paths(case), *self.span)
        # Since the program runs with the user's own rights, the change and its
        # last message are a copy's that the program started with administrator
        # rights: the box is found by its title alone.
        handover = self.handover_seconds()
        box = self.desktop.wait_message_box(messages[14])
        if not box["text"].startswith(messages[17]):
            raise RuntimeError(f"the install did not complete: {box['text']!r}")
        season_page = messages[22] + " " + messages[program.SEASON_NAMES[season_today()]]
        handback, dark = self.hand_back(messages[14], window, season_page)
        self.desktop.close(season_page)
        process.wait(30)
        peak = memory.stop()

        # The uninstall as the system's list starts it, from the Uninstall copy.
        title = messages[27]
        self.settle()
        remover = self.wine.start(["uninstaller", "--remove", PRODUCT], name="uninstaller")
        question = self.desktop.wait_window(title, timeout=60, process=remover)
        uninstall = self.answer_and_wait(question, title, remover)
        box = self.desktop.wait_message_box(title)
        if box["text"] != messages[32]:
            raise RuntimeError(f"the uninstall did not complete: {box['text']!r}")
        self.desktop.press_button(box["hwnd"], "OK")
        remover.wait(60)
        self.removed_all(case)
        # The hand-over: from the Yes to the copy's start, and from there to its first file.
        if handover is not None:
            phases |= {"handover": handover, "copy-start": phases["before"] - handover}
        return {"install": install, **phases,
                "handback": handback, "dark": dark, "uninstall": uninstall, "startup": startup,
                "memory": peak}

    def program_pids(self):
        """The unix ids of the prefix's processes of the program: the user's and its copies."""
        return prefix_programs(self.wine.path, "tolmarin")

    def hand_back(self, box_title, window, page):
        """Answers the copy's last box from the host, as a user's Enter; (seconds from the box's
        going to the user's own window standing again on the page, the longest stretch meanwhile
        with no window of the program on the screen). One look at the screen's windows a poll."""
        def visible():
            return {int(i) for i in self.display.xdotool("search", "--onlyvisible", "--name", "",
                                                         check=False).stdout.split()}
        ours = {window}
        for pid in self.program_pids():
            ours |= {int(i) for i in self.display.xdotool("search", "--all", "--pid", str(pid), "--name", "",
                                                          check=False).stdout.split()}
        boxes = [w for w in self.desktop.find_windows(box_title) if w in ours]
        if not boxes:
            raise RuntimeError("the copy's last box is not found as a window of the program")
        self.desktop.key(boxes[0], "Return")
        gone = last_seen = None
        dark = 0.0
        started = time.perf_counter()
        while True:
            now = time.perf_counter()
            shown = visible()
            if gone is None and boxes[0] not in shown:
                gone = last_seen = now
            if gone is not None:
                if shown & ours:
                    last_seen = now
                else:
                    dark = max(dark, now - last_seen)
                if window in shown and self.desktop.window_title(window) == page:
                    return now - gone, dark
            if now - started > 60:
                raise RuntimeError(f"the window did not come back on {page!r}")

    def answer_and_wait(self, question, title, process):
        """Answers Yes; seconds until the next window of the same title shows (self.span: both ends)."""
        began = time.time()
        self.pressed_since_boot = time.clock_gettime(time.CLOCK_BOOTTIME)
        started = time.perf_counter()
        self.desktop.key(question, "y")
        while not [w for w in self.desktop.find_windows(title) if w != question]:
            if not process.running():
                raise RuntimeError(f"{process.name} ended before its last message")
            time.sleep(POLL)
        self.span = (began, time.time())
        return time.perf_counter() - started

    def handover_seconds(self):
        """Seconds from the Yes to the start of the copy with administrator rights,
        while that copy still shows its last box; None when the change ran in
        the program itself. From the copy's start time on the host (/proc, to
        the system's clock tick: 10 ms)."""
        starts = []
        for pid in prefix_programs(self.wine.path, "/tolmarin-elevated="):
            try:
                with open(f"/proc/{pid}/stat") as f:
                    ticks = int(f.read().rsplit(")", 1)[1].split()[19])
            except (OSError, ValueError, IndexError):
                continue
            starts.append(ticks / os.sysconf("SC_CLK_TCK"))
        return min(starts) - self.pressed_since_boot if starts else None

    def nsis_args(self, silent):
        setup = f"{INSTALLER_DRIVE.upper()}:\\setup.exe"
        return [setup] + (["/S"] if silent else []) + [f"/D={SIMULATOR}"]

    def uninst_args(self, silent):
        folder = f"{SIMULATOR}\\{SCENERY}"
        return [f"{folder}\\uninst.exe"] + (["/S"] if silent else []) + [f"_?={folder}"]

    def run_nsis_silent(self, case):
        self.fresh_prefix(case)
        self.make_simulator()
        install, peak = self.run_to_end(self.nsis_args(True), "nsis-setup")
        phases = copy_phases(self.copied_paths(case), *self.span)
        self.settle()
        uninstall, _ = self.run_to_end(self.uninst_args(True), "nsis-uninst")
        self.removed_all(case)
        return {"install": install, **phases, "uninstall": uninstall, "memory": peak}

    def run_nsis_pages(self, case):
        self.fresh_prefix(case)
        self.make_simulator()
        process, started = self.start(self.nsis_args(False), "nsis-setup")
        memory = PeakMemory(process.pid)
        startup, page = self.first_window(process, started)
        # Install is the directory page's default button; the page closes itself when done.
        began = time.time()
        pressed = time.perf_counter()
        self.desktop.key(page, "Return")
        _, peak = self.wait_exit(process, started, memory)
        install = time.perf_counter() - pressed
        phases = copy_phases(self.copied_paths(case), began, time.time())

        self.settle()
        process, started = self.start(self.uninst_args(False), "nsis-uninst")
        memory = PeakMemory(process.pid)
        _, page = self.first_window(process, started)
        pressed = time.perf_counter()
        self.desktop.key(page, "Return")
        self.wait_exit(process, started, memory)
        uninstall = time.perf_counter() - pressed
        self.removed_all(case)
        return {"install": install, **phases, "uninstall": uninstall, "startup": startup,
                "memory": peak}

    def run_msi(self, case):
        self.fresh_prefix(case)
        self.make_simulator()
        msi = f"{INSTALLER_DRIVE.upper()}:\\package.msi"
        install, peak = self.run_to_end(["msiexec", "/i", msi, "/qn", f"SIMDIR={SIMULATOR}\\"], "msiexec-i")
        phases = copy_phases(self.copied_paths(case), *self.span)
        self.settle()
        uninstall, _ = self.run_to_end(["msiexec", "/x", msi, "/qn"], "msiexec-x")
        self.removed_all(case)
        return {"install": install, **phases, "uninstall": uninstall, "memory": peak}

    def run_bare(self, case):
        self.fresh_prefix(case)
        process, started = self.start([self.wine.windows_path(self.bare_copy(case))], "bare_window")
        memory = PeakMemory(process.pid)
        startup, _ = self.first_window(process, started)
        self.desktop.close("bare window")
        self.wait_exit(process, started, memory, timeout=30)
        return {"startup": startup, "memory": memory.kib / 1024}

    def bare_copy(self, case):
        return os.path.join(case["peers"], "bare_window.exe")

    # One package.

    def prepare(self, label):
        package_dir = os.path.join(self.root, f"package-{label}")
        program.make_package(package_dir, self.exe, ("eng",), cache_dir=os.path.join(self.build, "bench"))
        PACKAGES[label](package_dir)
        pairs = copied_folders()
        installed = installed_files(package_dir, pairs)
        peers = os.path.join(self.root, f"peers-{label}")
        for name, exe in self.earlier.items():
            shutil.copy2(exe, os.path.join(package_dir, earlier_exe(name)))
        started = time.perf_counter()
        if self.peers_needed():
            setup, msi = build_peers(package_dir, peers, installed)
        else:
            os.makedirs(peers)
            setup = msi = None
        built = time.perf_counter() - started
        shutil.copy2(self.bare, os.path.join(peers, "bare_window.exe"))
        for folder, _, names in os.walk(package_dir):
            os.chmod(folder, 0o755)
            for name in names:
                os.chmod(os.path.join(folder, name), 0o644)
        self.account.require_access(package_dir, peers)
        sizes = [os.path.getsize(p) for p in installed.values()]
        # Reads every file once, so that all runs find them cached.
        for path in list(installed.values()) + [p for p in (setup, msi) if p]:
            with open(path, "rb") as f:
                while f.read(1 << 20):
                    pass
        return {"label": label, "package": package_dir, "peers": peers, "pairs": pairs,
                "installed": installed, "files": len(installed), "megabytes": sum(sizes) / 1e6,
                "messages": program.language_messages(package_dir, 0),
                "setup_mb": os.path.getsize(setup) / 1e6 if setup else 0,
                "msi_mb": os.path.getsize(msi) / 1e6 if msi else 0,
                "peers_built_s": built}

    def run_case(self, label, rounds):
        case = self.prepare(label)
        runners = {"cp": self.run_cp, "loop": self.run_loop, "loop-new": self.run_loop_new,
                   "tolmarin": self.run_tolmarin,
                   **{name: functools.partial(self.run_earlier, name=name) for name in EARLIER},
                   "nsis-silent": self.run_nsis_silent, "nsis-pages": self.run_nsis_pages,
                   "msi": self.run_msi, "bare": self.run_bare}
        chosen = self.contenders
        samples = {name: [] for name in chosen}
        for r in range(rounds):
            order = chosen[r % len(chosen):] + chosen[:r % len(chosen)]
            for name in order:
                result = runners[name](case)
                samples[name].append(result)
                print(f"{label} round {r + 1} {name}: " +
                      " ".join(f"{k} {v:.3f}" for k, v in result.items()), flush=True)
            self.drop_prefix()
        return {key: case[key] for key in ("label", "files", "megabytes", "setup_mb", "msi_mb",
                                           "peers_built_s")} | {"samples": samples}


MEASURES = (("install", "whole install, s"), ("copy", "copy phase, s"),
            ("before", "install before the first copy, s"),
            ("handover", "of it: Yes to the start of the copy with administrator rights, s"),
            ("copy-start", "of it: that copy's start to its first file, s"),
            ("after", "install after the last copy, s"),
            ("handback", "copy's last box gone to the user's window again, s"),
            ("dark", "no window of the program meanwhile, s"),
            ("uninstall", "whole uninstall, s"),
            ("startup", "start to first window, s"), ("memory", "peak memory, MB"))


def summary(values):
    return {"median": statistics.median(values), "min": min(values), "max": max(values), "n": len(values)}


def report(results, meta):
    """The tables as Markdown: medians with min-max, then ratios of medians:
    to the CopyFileA loop (the bare window for start-up), to the
    fail-if-exists loop, and tolmarin's to each contender (below 1: tolmarin
    takes less)."""
    lines = []
    for case in results:
        lines.append(f"### {case['label']}: {case['files']} files, {case['megabytes']:.1f} MB "
                     f"(NSIS setup {case['setup_mb']:.1f} MB, MSI {case['msi_mb']:.1f} MB)")
        lines.append("")
        stats = {}
        for name, runs in case["samples"].items():
            for measure, _ in MEASURES:
                values = [run[measure] for run in runs if measure in run]
                if values:
                    stats[(name, measure)] = summary(values)
        for measure, title in MEASURES:
            names = [n for n in CONTENDERS if (n, measure) in stats]
            if not names:
                continue
            base = "bare" if measure == "startup" else "loop"
            second = "" if measure == "startup" else "loop-new"
            lines.append(f"| {title} | median | min–max | × {base} |"
                         + (f" × {second} |" if second else "") + " tolmarin ÷ this |")
            lines.append("|---|---|---|---|" + ("---|" if second else "") + "---|")

            def ratio(top, bottom):
                if (top, measure) not in stats or (bottom, measure) not in stats:
                    return ""
                below = stats[(bottom, measure)]["median"]
                return f"{stats[(top, measure)]['median'] / below:.2f}" if below else ""
            for name in names:
                s = stats[(name, measure)]
                fmt = "{:.0f}" if measure == "memory" else "{:.3f}"
                lines.append(f"| {name} | {fmt.format(s['median'])} | {fmt.format(s['min'])}–"
                             f"{fmt.format(s['max'])} | {ratio(name, base)} |"
                             + (f" {ratio(name, second)} |" if second else "")
                             + f" {ratio('tolmarin', name)} |")
            lines.append("")
    return "\n".join(lines)


CHART_MEASURES = ("install", "copy", "uninstall", "startup")
CHART_COLOURS = {"tolmarin": "#1f5fa8", "earlier": "#7fa6d6", "earlier2": "#a9c4e6", "earlier3": "#cddcf0"}


def chart(results, meta):
    """An SVG picture of a run: for each package and measure, each
    contender's median as a bar and its min-max as a line across it."""
    from xml.sax.saxutils import escape
    width, label_w, value_w, row_h, gap = 760, 110, 80, 16, 10
    plot_w = width - label_w - value_w - 20
    parts, y = [], 30
    for case in results:
        for measure in CHART_MEASURES:
            rows = [(name, [run[measure] for run in runs if measure in run])
                    for name, runs in case["samples"].items()]
            rows = [(name, values) for name, values in rows if values]
            if not rows:
                continue
            title = dict(MEASURES)[measure]
            parts.append(f'<text x="10" y="{y + 12}" font-weight="bold">'
                         f'{escape(case["label"])}: {escape(title)}</text>')
            y += 20
            top = max(max(values) for _, values in rows) or 1.0
            for name, values in rows:
                s_ = summary(values)
                scale = plot_w / top
                colour = CHART_COLOURS.get(name, "#9a9a9a")
                parts.append(f'<text x="10" y="{y + 12}">{escape(name)}</text>')
                parts.append(f'<rect x="{label_w}" y="{y + 2}" width="{s_["median"] * scale:.1f}" '
                             f'height="{row_h - 4}" fill="{colour}"/>')
                mid = y + row_h / 2
                parts.append(f'<line x1="{label_w + s_["min"] * scale:.1f}" y1="{mid}" '
                             f'x2="{label_w + s_["max"] * scale:.1f}" y2="{mid}" stroke="black"/>')
                for end in (s_["min"], s_["max"]):
                    x = label_w + end * scale
                    parts.append(f'<line x1="{x:.1f}" y1="{y + 4}" x2="{x:.1f}" y2="{y + row_h - 4}" '
                                 f'stroke="black"/>')
                parts.append(f'<text x="{label_w + plot_w + 10}" y="{y + 12}">'
                             f'{s_["median"]:.3f} s</text>')
                y += row_h
            y += gap
    heading = (f'{meta.get("date", "")}: medians (bars) with min–max (lines), '
               f'{meta.get("rounds", "?")} rounds; load {meta.get("load_before", [0])[0]:.1f}')
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{y + 10}" '
            f'font-family="sans-serif" font-size="12">\n'
            f'<rect width="100%" height="100%" fill="white"/>\n'
            f'<text x="10" y="18">{escape(heading)}</text>\n' + "\n".join(parts) + "\n</svg>\n")


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build-dir", default=os.path.join(SOURCE_DIR, "build", "win32"))
    parser.add_argument("--rounds", type=int, default=5, help="rounds of every contender (medians)")
    parser.add_argument("--only", choices=sorted(PACKAGES), action="append", help="one package only")
    parser.add_argument("--json", help="also write every sample to this file")
    parser.add_argument("--keep", action="store_true", help="keep <build>/bench/run afterwards")
    parser.add_argument("--contenders", default=",".join(CONTENDERS),
                        help="the contenders to run, comma-separated (default: all but earlier)")
    parser.add_argument("--earlier", metavar="EXE", action="append", default=[],
                        help="another build of tolmarin.exe, run as the contender earlier; given again, as"
                             " earlier2 and earlier3")
    parser.add_argument("--startup-only", action="store_true",
                        help="only the start to the first window of tolmarin, earlier and bare")
    parser.add_argument("--chart", metavar="SVG", default=os.path.join(HERE, "last-run.svg"),
                        help="where the picture of the run goes (default: bench/last-run.svg)")
    parser.add_argument("--report", metavar="FILE", help="print the tables of a --json file again, run nothing")
    args = parser.parse_args(argv)
    if args.report:
        with open(args.report) as f:
            saved = json.load(f)
        print(report(saved["results"], saved["meta"]))
        with open(args.chart, "w") as f:
            f.write(chart(saved["results"], saved["meta"]))
        return 0
    reaper.install_signal_handlers()

    meta = {"date": datetime.datetime.now().isoformat(timespec="seconds"), "wine": wine_version(),
            "machine": f"{host_platform.node()} {host_platform.machine()}, {os.cpu_count()} cores",
            "load_before": os.getloadavg(), "rounds": args.rounds}
    results = []
    contenders = args.contenders.split(",")
    unknown = [c for c in contenders if c not in CONTENDERS]
    if unknown:
        parser.error(f"unknown contenders: {', '.join(unknown)}")
    if len(args.earlier) > len(EARLIER):
        parser.error(f"at most {len(EARLIER)} --earlier builds")
    given = EARLIER[:len(args.earlier)]
    contenders = [c for c in contenders if c not in EARLIER or c in given]
    contenders += [c for c in given if c not in contenders]
    with Bench(args.build_dir, args.keep, contenders, args.earlier, args.startup_only) as bench:
        for label in args.only or ("85MB", "5000-files"):
            results.append(bench.run_case(label, args.rounds))
    meta["load_after"] = os.getloadavg()
    print()
    print(f"{meta['date']}  {meta['wine']}  {meta['machine']}  rounds {args.rounds}  "
          f"load {meta['load_before'][0]:.2f} -> {meta['load_after'][0]:.2f}")
    print(report(results, meta))
    if args.json:
        with open(args.json, "w") as f:
            json.dump({"meta": meta, "results": results}, f, indent=1)
    with open(args.chart, "w") as f:
        f.write(chart(results, meta))
    return 0


if __name__ == "__main__":
    sys.exit(main())
