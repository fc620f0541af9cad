"""Private 32-bit Wine prefixes that reach no host file outside their folder.

A prefix is made with wineboot (about 10 s) and then copied (a tenth of a
second) or reused. Wine's own programs and libraries in a prefix, about 580
of its 590 MB, are never written after wineboot made them: the pristine
prefix seals them (read-only to everyone, and root's when the Wine user is
another), and its copies share them as hard links, so a copy costs almost
nothing and no copy can change what the next one starts from. Everything
else (the registry files, the settings, the user folders) is copied. Wine
links more than Z: to the host: the user folders
under drive_c/users/<name> point into $HOME. Every prefix the driver makes
or copies has both cut (dosdevices keeps only c: and the drives mapped
later; every link under drive_c that leaves the prefix becomes an empty
folder) and is then checked for any way out left. Wine's processes get a
HOME of the prefix's own and run as the Wine user (account.py), which owns
the prefix and every drive folder.
"""

import fcntl
import os
import re
import shutil
import stat
import subprocess
import time

from . import processes, reaper
from .account import owner_args

# Raise when the preparation of a prefix changes, so old ones are made again.
PREFIX_FORMAT = 3
STAMP_NAME = ".winedriver-stamp"
# The files below drive_c that copies share with the pristine prefix.
SHARED_SUFFIXES = (".dll", ".exe", ".drv", ".sys", ".nls", ".ocx", ".acm", ".cpl", ".tlb", ".vxd",
                   ".msstyles")

# Wine's reg.exe writes to a pipe in the prefix's OEM code page.
REG_OUTPUT_ENCODING = "cp437"
REG_VALUE_LINE = re.compile(r"^ {4}(.*?) {4}(REG_[A-Z_]+) {4}(.*)$")
# A string value's line in reg export's file: "name"="text", both with \\ and \" escaped.
REG_EXPORT_STRING = re.compile(r'"((?:[^"\\]|\\.)*)"="((?:[^"\\]|\\.)*)"')


class HostLinkError(RuntimeError):
    """A prefix reaches host folders it must not reach."""


def reg_unescape(text):
    """A name or text of reg export's file as it is stored."""
    return re.sub(r"\\(.)", r"\1", text)


def wine_version():
    return subprocess.run(["wine", "--version"], capture_output=True, text=True,
                          timeout=30, stdin=subprocess.DEVNULL).stdout.strip()


def base_env(prefix_dir, home_dir, account):
    """The environment of every Wine process: only what Wine needs, no DISPLAY."""
    env = {
        "HOME": home_dir,
        "LANG": "C.UTF-8",
        "WINEARCH": "win32",
        "WINEPREFIX": prefix_dir,
        "WINEDEBUG": os.environ.get("TOLMARIN_E2E_WINEDEBUG", "-all"),
        # No Mono or Gecko download prompts, no menu entries or desktop files.
        "WINEDLLOVERRIDES": "mscoree,mshtml=;winemenubuilder.exe=d",
    }
    env.update(account.env())
    return env


def inside(path, folder):
    path = os.path.realpath(path)
    folder = os.path.realpath(folder)
    return path == folder or path.startswith(folder + os.sep)


def cut_host_links(prefix_dir, account, keep=("c:",)):
    """Removes every way out of the prefix that Wine set up by itself."""
    dosdevices = os.path.join(prefix_dir, "dosdevices")
    for entry in os.listdir(dosdevices):
        if entry not in keep:
            os.unlink(os.path.join(dosdevices, entry))
    drive_c = os.path.join(prefix_dir, "drive_c")
    for folder, dirs, files in os.walk(drive_c):
        for name in dirs + files:
            path = os.path.join(folder, name)
            if os.path.islink(path) and not inside(path, prefix_dir):
                os.unlink(path)
                os.mkdir(path)
                account.own(path)


def host_links(prefix_dir, allowed=()):
    """Links of the prefix that lead outside it and outside the allowed folders.

    Serial and parallel port links (com1, lpt1) that Wine adds on its own are
    devices, not files, and are not counted.
    """
    found = []
    dosdevices = os.path.join(prefix_dir, "dosdevices")
    if not os.path.isdir(dosdevices):
        return found
    for entry in os.listdir(dosdevices):
        path = os.path.join(dosdevices, entry)
        if re.fullmatch(r"(com|lpt)\d+", entry) and os.readlink(path).startswith("/dev/"):
            continue
        if not inside(path, prefix_dir) and not any(inside(path, a) for a in allowed):
            found.append(f"{path} -> {os.path.realpath(path)}")
    for folder, dirs, files in os.walk(os.path.join(prefix_dir, "drive_c")):
        for name in dirs + files:
            path = os.path.join(folder, name)
            if os.path.islink(path) and not inside(path, prefix_dir):
                found.append(f"{path} -> {os.path.realpath(path)}")
    return found


def check_host_links(prefix_dir, allowed=()):
    found = host_links(prefix_dir, allowed)
    if found:
        raise HostLinkError(f"the Wine prefix {prefix_dir} reaches host folders: " + "; ".join(found))


def stamp_text(account):
    return f"{wine_version()} format {PREFIX_FORMAT} user {account.name}\n"


def is_current(prefix_dir, account):
    """True for a finished prefix of this Wine version and format, owned by account."""
    try:
        with open(os.path.join(prefix_dir, STAMP_NAME)) as f:
            stamp = f.read()
        owner = os.stat(prefix_dir).st_uid
    except OSError:
        return False
    return stamp == stamp_text(account) and owner == account.uid


def remove_prefix(prefix_dir, home_dir, within):
    """Stops a prefix's wineserver and removes the prefix; only below the folder within."""
    if not os.path.lexists(prefix_dir):
        return
    if not inside(prefix_dir, within):
        raise RuntimeError(f"{prefix_dir} is outside {within}")
    stop_wineserver(prefix_dir, home_dir)
    shutil.rmtree(prefix_dir)


def make_prefix(prefix_dir, home_dir, account, log_path):
    """A new prefix in prefix_dir (which must not exist) with wineboot; its stamp is written last."""
    account.make_folder(home_dir)
    account.make_folder(prefix_dir)  # Wine refuses a prefix its user does not own
    env = base_env(prefix_dir, home_dir, account)
    started = time.monotonic()
    with open(log_path, "ab") as log:
        for args, timeout in ((["wineboot", "-i"], 300), (["wineserver", "-w"], 120)):
            code = subprocess.run(args, env=env, cwd=prefix_dir, stdin=subprocess.DEVNULL, stdout=log,
                                  stderr=log, timeout=timeout, **account.popen_args()).returncode
            if code != 0:
                raise RuntimeError(f"{' '.join(args)} failed with code {code} for {prefix_dir}; "
                                   f"see {log_path}")
    cut_host_links(prefix_dir, account)
    check_host_links(prefix_dir)
    seal_shared_files(prefix_dir, account)
    write_stamp(prefix_dir, account)
    return time.monotonic() - started


def seal_shared_files(prefix_dir, account):
    """Makes Wine's programs and libraries of a new pristine prefix read-only to everyone,
    and root's when the Wine user is another, so that copies can share them."""
    for folder, _, files in os.walk(os.path.join(prefix_dir, "drive_c")):
        for name in files:
            path = os.path.join(folder, name)
            info = os.lstat(path)
            if not stat.S_ISREG(info.st_mode) or not name.lower().endswith(SHARED_SUFFIXES):
                continue
            if account.switch:
                os.chown(path, 0, 0)
            os.chmod(path, stat.S_IMODE(info.st_mode) & ~0o222)


def write_stamp(prefix_dir, account):
    path = os.path.join(prefix_dir, STAMP_NAME)
    with open(path, "w") as f:
        f.write(stamp_text(account))
    account.own(path)


def pristine_prefix(cache_dir, account):
    """The path of the pristine prefix below cache_dir, made first if needed.

    A lock file keeps two processes from making it at the same time; the
    stamp, written last, names the Wine version, the format and the user,
    so a half-made or outdated prefix is made again.
    """
    os.makedirs(cache_dir, exist_ok=True)
    pristine = os.path.join(cache_dir, "pristine-prefix")
    with open(os.path.join(cache_dir, "pristine.lock"), "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        if is_current(pristine, account):
            return pristine
        building = os.path.join(cache_dir, "pristine-prefix.new")
        home = os.path.join(cache_dir, "pristine-home")
        for old in (building, pristine):
            remove_prefix(old, home, cache_dir)
        if os.path.exists(home):
            shutil.rmtree(home)
        seconds = make_prefix(building, home, account, os.path.join(cache_dir, "wineboot.log"))
        os.rename(building, pristine)
        shutil.rmtree(home)
        print(f"winedriver: made the pristine Wine prefix in {seconds:.1f} s")
        return pristine


def copy_prefix(source, prefix_dir, account):
    """A copy of a finished prefix in prefix_dir (which must not exist), checked for host links.

    Its sealed files are hard links to the source's; everything else is a
    copy of its own, the Wine user's. Links are copied as links.
    """
    if os.path.lexists(prefix_dir):
        raise FileExistsError(f"{prefix_dir} exists; a copy needs a new folder")
    for folder, dirs, files in os.walk(source):
        relative = os.path.relpath(folder, source)
        target = prefix_dir if relative == "." else os.path.join(prefix_dir, relative)
        os.mkdir(target)
        for name in dirs + files:
            path = os.path.join(folder, name)
            copy = os.path.join(target, name)
            info = os.lstat(path)
            if stat.S_ISLNK(info.st_mode):
                os.symlink(os.readlink(path), copy)
            elif stat.S_ISDIR(info.st_mode):
                continue  # made when the walk gets there
            elif (stat.S_ISREG(info.st_mode) and not info.st_mode & 0o222 and name.lower().endswith(SHARED_SUFFIXES)
                  and (info.st_uid == 0 or not account.switch)):
                os.link(path, copy)  # sealed: shared, and the copy's user cannot write it
                continue
            else:
                shutil.copy2(path, copy, follow_symlinks=False)
            account.own(copy)
        shutil.copystat(folder, target)
        account.own(target)
    cut_host_links(prefix_dir, account)
    check_host_links(prefix_dir)


def stop_wineserver(prefix_dir, home_dir):
    """Ends the wineserver of one private prefix, and with it its processes.

    It runs as the prefix's owner: a wineserver serves only its own user.
    """
    if not os.path.isdir(prefix_dir):
        return
    env = {"PATH": "/usr/local/bin:/usr/bin:/bin", "HOME": home_dir, "WINEPREFIX": prefix_dir,
           "WINEARCH": "win32"}
    as_owner = owner_args(prefix_dir)
    processes.run(["wineserver", "-k"], env=env, cwd="/", timeout=30, check=False, popen_args=as_owner)
    processes.run(["wineserver", "-w"], env=env, cwd="/", timeout=60, check=False, popen_args=as_owner)


class WinePrefix:
    """One prefix in use: drives, programs and registry.

    root holds the prefix, the HOME Wine gets and the logs; every drive
    maps a folder below root. C: is the prefix's own drive_c.
    """

    def __init__(self, root, account, display_env=None):
        self.root = os.path.abspath(root)
        self.account = account
        self.path = os.path.join(self.root, "prefix")
        self.home = os.path.join(self.root, "home")
        self.logs = os.path.join(self.root, "logs")
        self.display_env = dict(display_env or {})
        self.drives = {"c": os.path.join(self.path, "drive_c")}
        self._read_only = set()
        self._processes = []
        self._server_key = None

    @classmethod
    def copy(cls, pristine, root, account, display_env=None):
        """A fresh copy of a pristine prefix in root/prefix (which must not exist yet)."""
        prefix = cls(root, account, display_env)
        account.make_folder(prefix.root)
        account.make_folder(prefix.home)
        os.makedirs(prefix.logs, exist_ok=True)
        account.require_access(prefix.root)
        copy_prefix(pristine, prefix.path, account)
        return prefix

    @classmethod
    def made_once(cls, root, account, display_env=None):
        """The prefix in root/prefix, made there the first time and reused after.

        A reused prefix loses the drives of its last use and is checked again.
        """
        prefix = cls(root, account, display_env)
        account.make_folder(prefix.root)
        os.makedirs(prefix.logs, exist_ok=True)
        account.require_access(prefix.root)
        if is_current(prefix.path, account):
            stop_wineserver(prefix.path, prefix.home)
            account.make_folder(prefix.home)
            cut_host_links(prefix.path, account)
            check_host_links(prefix.path)
        else:
            remove_prefix(prefix.path, prefix.home, prefix.root)
            make_prefix(prefix.path, prefix.home, account, os.path.join(prefix.logs, "wineboot.log"))
        return prefix

    def start_session(self, winhelper):
        """A running wineserver and session, so that each later program starts fast.

        While one program of ours runs, Wine's services stay up: later
        programs start in a fraction of the time, and the services are not
        started by (and tied to the output pipes of) a caller's program.
        """
        # The server puts itself in the background; it must not hold our pipes.
        subprocess.run(["wineserver", "-p"], env=self.env(), cwd="/", stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=30, check=True,
                       **self.account.popen_args())
        self._server_key = reaper.register(lambda: stop_wineserver(self.path, self.home))
        self.start([winhelper, "idle"], name="session-keeper")
        self.run([winhelper, "cwd"], timeout=120)

    def env(self, extra=None):
        env = base_env(self.path, self.home, self.account)
        env.update(self.display_env)
        env.update(extra or {})
        return env

    # Drives and paths.

    def map_drive(self, letter, host_dir, read_only=False):
        """Maps a folder as a drive (d, e, ...).

        A folder below root becomes the Wine user's. With read_only, a
        folder made elsewhere (a build folder) is mapped as it is: the Wine
        user reads it with the rights it has and owns nothing there.
        """
        letter = letter.lower()
        if not re.fullmatch(r"[d-y]", letter):
            raise ValueError(f"drive letter {letter!r}: use d to y (c is the prefix's own)")
        if letter in self.drives:
            raise ValueError(f"drive {letter}: is already mapped to {self.drives[letter]}")
        if not os.path.isdir(host_dir) or os.path.islink(host_dir):
            raise FileNotFoundError(f"{host_dir} is not a folder")
        host_dir = os.path.realpath(host_dir)
        if inside(host_dir, self.path) or not (read_only or inside(host_dir, self.root)):
            raise ValueError(f"{host_dir}: a drive maps a folder below {self.root}, outside the prefix")
        link = os.path.join(self.path, "dosdevices", letter + ":")
        os.symlink(host_dir, link)
        self.account.own(link)
        self.drives[letter] = host_dir
        if read_only:
            self._read_only.add(letter)
        else:
            self.hand_over()

    def hand_over(self):
        """Gives every file and folder on the drives (but read-only ones) to the Wine user.

        Whatever the caller wrote there as root (a package, a simulator, a
        list to patch) is then the program's to change or delete, as on a
        user's own disk. Runs before each Wine program; links are not followed.
        """
        for letter, folder in self.drives.items():
            if letter not in self._read_only:
                self.account.own_tree(folder)

    def windows_path(self, host_path):
        """The Windows path of a host path on a mapped drive."""
        real = os.path.realpath(host_path)
        for letter, folder in sorted(self.drives.items(), key=lambda item: -len(item[1])):
            folder = os.path.realpath(folder)
            if inside(real, folder):
                rest = os.path.relpath(real, folder)
                return f"{letter.upper()}:\\" + ("" if rest == "." else rest.replace("/", "\\"))
        raise ValueError(f"{host_path} is on no mapped drive")

    def host_path(self, windows_path):
        """The host path of a Windows path on a mapped drive (letter case kept as given)."""
        match = re.fullmatch(r"([A-Za-z]):\\?(.*)", windows_path)
        if not match or match.group(1).lower() not in self.drives:
            raise ValueError(f"{windows_path} is on no mapped drive")
        rest = match.group(2).replace("\\", "/")
        drive = self.drives[match.group(1).lower()]
        return os.path.join(drive, rest) if rest else drive

    def host_links(self):
        """Ways out of the prefix's folders; empty unless something is wrong."""
        return host_links(self.path, [self.root] + [self.drives[letter] for letter in self._read_only])

    # Programs.

    def start(self, args, cwd=None, name=None, read_lines=False, extra_env=None, write_lines=False):
        """Starts `wine args...` without waiting; cwd is a host folder on a mapped drive."""
        cwd = cwd or self.drives["c"]
        self.windows_path(cwd)  # raises when Wine could not start there
        self.hand_over()
        name = name or os.path.basename(args[0].replace("\\", "/"))
        log = os.path.join(self.logs, f"{name}.{len(self._processes) + 1}.log")
        process = processes.Process(["wine", *args], env=self.env(extra_env), cwd=cwd, log_path=log,
                                    read_lines=read_lines, name=name, popen_args=self.account.popen_args(),
                                    write_lines=write_lines)
        self._processes.append(process)
        return process

    def run(self, args, cwd=None, timeout=60, check=True):
        """Runs `wine args...` to its end; returns its CompletedProcess."""
        self.hand_over()
        return processes.run(["wine", *args], env=self.env(), cwd=cwd or self.drives["c"],
                             timeout=timeout, check=check, popen_args=self.account.popen_args())

    # Registry, through Wine's reg.exe.

    def reg_add(self, key, name, data, kind="REG_SZ"):
        self.run(["reg", "add", key, "/v", name, "/t", kind, "/d", data, "/f"])

    def reg_delete(self, key, name=None):
        """Deletes a value, or the whole key with name None; a missing one is no error."""
        args = ["reg", "delete", key] + (["/v", name] if name is not None else []) + ["/f"]
        self.run(args, check=False)

    def reg_values(self, key):
        """All values of a key as {name: (type, data)}; None when the key is missing."""
        result = self.run(["reg", "query", key], check=False)
        if result.returncode != 0:
            return None
        values = {}
        for line in result.stdout.decode(REG_OUTPUT_ENCODING).splitlines():
            match = REG_VALUE_LINE.match(line)
            if match:
                values[match.group(1)] = (match.group(2), match.group(3))
        return values

    def reg_query(self, key, name):
        """The data of one value as text; None when the key or value is missing."""
        values = self.reg_values(key)
        if values is None or name not in values:
            return None
        return values[name][1]

    def reg_strings(self, key):
        """The REG_SZ values of a key as {name: text}, any letters kept (reg query writes
        in the OEM code page); None when the key is missing. Read through reg export,
        which writes UTF-16, into the prefix's own drive."""
        name = f"reg-export-{os.getpid()}-{len(self._processes)}.reg"
        host = os.path.join(self.drives["c"], name)
        result = self.run(["reg", "export", key, "C:\\" + name, "/y"], check=False)
        if result.returncode != 0 or not os.path.exists(host):
            return None
        with open(host, "rb") as f:
            text = f.read().decode("utf-16")
        os.unlink(host)
        values = {}
        for line in text.splitlines():
            match = REG_EXPORT_STRING.fullmatch(line)
            if match:
                values[reg_unescape(match.group(1))] = reg_unescape(match.group(2))
        return values

    def uninstaller_list(self):
        """The system's list of removable programs, one display name per line."""
        result = self.run(["uninstaller", "--list"], check=False)
        lines = result.stdout.decode(REG_OUTPUT_ENCODING, "replace").splitlines()
        return [line.split("|||", 1)[-1].strip() for line in lines if line.strip()]

    # End.

    def shutdown(self):
        """Kills the processes this prefix started, by id, then its own wineserver."""
        for process in self._processes:
            process.kill()
        stop_wineserver(self.path, self.home)
        if self._server_key is not None:
            reaper.forget(self._server_key)
            self._server_key = None

    def remove(self):
        """Removes the prefix (the logs stay). Links are removed, never followed."""
        if os.path.exists(self.path):
            shutil.rmtree(self.path)
