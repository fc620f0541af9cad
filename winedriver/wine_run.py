"""Runs one Windows test program under Wine: the body of scripts/wine-run.

    python3 -m winedriver.wine_run <program.exe> [arguments...]

The program runs in a prefix private to its build folder (the nearest
ancestor of the program that holds CMakeCache.txt), as the Wine user, and
its exit code is this one's. Drives of <build>/wine/test-prefix:

  C:  the prefix's own drive_c (Windows folder, the prefix's registry files)
  T:  <build>/wine/scratch: scratch space, the Wine user's (with whatever a
      test's set-up put there); each test works in a subfolder of its own
      below T:\\ and removes it
  X:  <build>: the build folder, so Wine can reach the test programs; the
      Wine user reads it with the rights it has and writes nothing there

No other drive, and no link into a host folder, is left: the prefix is a
copy of the build's pristine one, checked before every run. The program
starts in its own folder (X:\\...). WINEDEBUG defaults to -all; DISPLAY is
unset unless WINE_RUN_DISPLAY names one.
"""

import fcntl
import os
import subprocess
import sys

from . import reaper
from .account import Account, AccountError
from .prefix import (HostLinkError, base_env, check_host_links, copy_prefix, is_current, pristine_prefix,
                     remove_prefix)

DRIVES = ("c:", "t:", "x:")


class UsageError(Exception):
    pass


def build_folder(program):
    folder = os.path.dirname(program)
    while not os.path.isfile(os.path.join(folder, "CMakeCache.txt")):
        if folder == "/":
            raise UsageError(f"{program} is not inside a CMake build folder")
        folder = os.path.dirname(folder)
    return folder


def relink(link, target, account):
    """Points a drive at target; left alone when right, so a program already running keeps it."""
    if os.path.islink(link) and os.readlink(link) == target:
        return
    if os.path.lexists(link):
        os.unlink(link)
    os.symlink(target, link)
    account.own(link)


def prepare(build, account):
    """The runner's prefix, made once and checked on every run; (prefix, home, scratch)."""
    wine_dir = os.path.join(build, "wine")
    prefix, home, scratch = (os.path.join(wine_dir, name) for name in ("test-prefix", "home", "scratch"))
    os.makedirs(wine_dir, exist_ok=True)
    # Several programs may start at once (ctest -j): one prepares, the others wait.
    with open(os.path.join(wine_dir, "prefix.lock"), "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        if not is_current(prefix, account):
            remove_prefix(prefix, home, wine_dir)
            copy_prefix(pristine_prefix(wine_dir, account), prefix, account)
        account.make_folder(home)
        account.make_folder(scratch)
        # A test's set-up may have put folders and links there as root.
        account.own_tree(scratch)
        devices = os.path.join(prefix, "dosdevices")
        for entry in os.listdir(devices):
            if entry.endswith(":") and entry not in DRIVES or entry.endswith("::"):
                os.unlink(os.path.join(devices, entry))
        relink(os.path.join(devices, "t:"), scratch, account)
        relink(os.path.join(devices, "x:"), build, account)
        check_host_links(prefix, allowed=[wine_dir, build])
    return prefix, home, scratch


def main(argv):
    if not argv:
        raise UsageError("usage: wine-run <program.exe> [arguments...]")
    program = os.path.realpath(argv[0])
    if not os.path.isfile(program):
        raise UsageError(f"no such program: {program}")
    build = build_folder(program)
    account = Account.for_wine()
    account.require_access(program)
    prefix, home, _ = prepare(build, account)

    env = base_env(prefix, home, account)
    env["WINEDEBUG"] = os.environ.get("WINEDEBUG", "-all")
    if os.environ.get("WINE_RUN_DISPLAY"):
        env["DISPLAY"] = os.environ["WINE_RUN_DISPLAY"]
    reaper.install_signal_handlers()
    popen = subprocess.Popen(["wine", program, *argv[1:]], env=env, cwd=os.path.dirname(program),
                             stdin=subprocess.DEVNULL, **account.popen_args())
    key = reaper.register(lambda: popen.poll() is None and popen.kill())
    code = popen.wait()
    reaper.forget(key)
    if code != 0:
        # A test whose cases all passed can still fail here, once the program
        # or Wine has ended badly: the code says which.
        print(f"wine-run: {os.path.basename(program)} ended with code {code} ({code & 0xFFFFFFFF:#x})",
              file=sys.stderr)
    return code


if __name__ == "__main__":
    try:
        sys.exit(main(sys.argv[1:]))
    except UsageError as error:
        print(f"wine-run: {error}", file=sys.stderr)
        sys.exit(2)
    except (AccountError, HostLinkError, RuntimeError, OSError) as error:
        print(f"wine-run: {error}", file=sys.stderr)
        sys.exit(1)
