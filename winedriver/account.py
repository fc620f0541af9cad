"""The account Wine's processes run as.

Run as root, Wine would open read-only files for writing and reach every
host file through \\\\?\\unix\\ paths. So when the driver runs as root,
every Wine process (and every folder made for one) belongs to an
unprivileged system user that scripts/install-deps.sh makes; run as
anyone else, Wine runs as that user.
"""

import os
import pwd
import stat
import subprocess
from dataclasses import dataclass

WINE_USER = "tolmarin-wine"
# A PATH the Wine user can search: root's own may lead through /root.
WINE_PATH = "/usr/local/bin:/usr/bin:/bin"


class AccountError(RuntimeError):
    """The Wine user is missing or cannot reach what it needs; the text says what to do."""


@dataclass(frozen=True)
class Account:
    name: str
    uid: int
    gid: int
    home: str
    switch: bool  # True when processes are started as this user (we are root)

    @classmethod
    def for_wine(cls, environ=os.environ):
        if os.geteuid() != 0:
            entry = pwd.getpwuid(os.geteuid())
            return cls(entry.pw_name, entry.pw_uid, entry.pw_gid, entry.pw_dir, switch=False)
        name = environ.get("TOLMARIN_WINE_USER", WINE_USER)
        try:
            entry = pwd.getpwnam(name)
        except KeyError:
            raise AccountError(f"there is no user {name!r} to run Wine as: run scripts/install-deps.sh "
                               "as root (it makes that system user)") from None
        if entry.pw_uid == 0:
            raise AccountError(f"{name!r} is root; Wine must run as an unprivileged user")
        return cls(entry.pw_name, entry.pw_uid, entry.pw_gid, entry.pw_dir, switch=True)

    def popen_args(self):
        """What subprocess.Popen needs to start a process as this user."""
        if not self.switch:
            return {}
        return {"user": self.uid, "group": self.gid, "extra_groups": []}

    def env(self):
        """The user's own names, for the environment of its processes."""
        return {"USER": self.name, "LOGNAME": self.name, "PATH": WINE_PATH}

    # Ownership. Links are never followed: a link's own owner changes, never its target's.

    def own(self, path):
        if self.switch:
            os.lchown(path, self.uid, self.gid)

    def own_tree(self, folder):
        """Gives everything below folder (and folder) to this user; returns how many changed.

        A file that a copied Wine prefix shares with its pristine one (a hard
        link, read-only to everyone; see prefix.py) stays as it is.
        """
        if not self.switch:
            return 0
        changed = 0
        for root, dirs, files in os.walk(folder):
            for name in [None] + dirs + files:
                path = root if name is None else os.path.join(root, name)
                try:
                    info = os.lstat(path)
                    if stat.S_ISREG(info.st_mode) and info.st_nlink > 1 and not info.st_mode & 0o222:
                        continue
                    if info.st_uid != self.uid or info.st_gid != self.gid:
                        os.lchown(path, self.uid, self.gid)
                        changed += 1
                except FileNotFoundError:
                    # A running program deleted it meanwhile: nothing to hand over.
                    continue
        return changed

    def make_folder(self, path):
        """Makes path and its missing parents, each owned by this user."""
        missing = []
        while not os.path.lexists(path):
            missing.append(path)
            path = os.path.dirname(path)
        for folder in reversed(missing):
            os.mkdir(folder)
            self.own(folder)

    # Access.

    def require_access(self, *paths):
        """Fails with a clear message unless this user can read each path (and enter each folder)."""
        if not self.switch:
            return
        for path in paths:
            test = "-x" if os.path.isdir(path) else "-r"
            result = subprocess.run(["test", test, path], stdin=subprocess.DEVNULL, cwd="/",
                                    **self.popen_args())
            if result.returncode != 0:
                raise AccountError(self._why_not(path))

    def _why_not(self, path):
        blocker = self._closed_ancestor(path)
        where = (f"{blocker} is closed to other users (mode {stat.S_IMODE(os.stat(blocker).st_mode):04o})"
                 if blocker else "it is not readable by other users")
        return (f"the Wine user {self.name!r} cannot reach {path}: {where}. Keep the repository in a "
                "folder other users may enter (such as /work or /tmp), or run as a user other than root.")

    def _closed_ancestor(self, path):
        folders = []
        folder = os.path.dirname(os.path.abspath(path))
        while True:
            folders.append(folder)
            if folder == "/":
                break
            folder = os.path.dirname(folder)
        for folder in reversed(folders):
            info = os.stat(folder)
            if info.st_uid == self.uid:
                bit = stat.S_IXUSR
            elif info.st_gid == self.gid:
                bit = stat.S_IXGRP
            else:
                bit = stat.S_IXOTH
            if not info.st_mode & bit:
                return folder
        return None


def owner_args(path):
    """Popen arguments that run a process as the owner of path (for its wineserver)."""
    if os.geteuid() != 0:
        return {}
    info = os.stat(path)
    if info.st_uid == 0:
        return {}
    return {"user": info.st_uid, "group": info.st_gid, "extra_groups": []}
