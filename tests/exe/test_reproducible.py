#!/usr/bin/env python3
"""Builds tolmarin.exe a second time and checks it is the same, byte for byte.

    test_reproducible.py EXE --source-dir DIR --work-dir DIR [--jobs N]

EXE is the build's own program. The second build is made from a copy of the
sources (the files git would commit, or the whole tree without git) in a
folder below --work-dir whose path differs in length from the first, with
the win32 preset, at a clock time years away (faketime), with no compiler
cache; only the program is built. Prints the SHA-256 of both, and where they
differ when they do (the header field or section of each differing byte).
The copy is removed when the two are the same and kept otherwise.

Exits 0 when they are the same, 1 when they differ, 2 when the second build
cannot be made.
"""

import argparse
import hashlib
import os
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_pe import PeFormatError, PeImage  # noqa: E402

# About five years and seven hours ahead: another day and another hour.
CLOCK_OFFSET_SECONDS = (5 * 365 * 24 + 7) * 3600 + 13 * 60
SHOWN_DIFFERENCES = 20

# Names of the PE header's fields by their offset from the PE signature.
HEADER_FIELDS = {4: "Machine", 6: "NumberOfSections", 8: "TimeDateStamp", 12: "PointerToSymbolTable",
                 16: "NumberOfSymbols", 20: "SizeOfOptionalHeader", 22: "Characteristics",
                 24 + 64: "CheckSum"}


def sha256(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def source_files(source_dir):
    """The files to copy, relative to source_dir."""
    try:
        listed = subprocess.run(["git", "-C", source_dir, "ls-files", "-z", "--cached", "--others",
                                 "--exclude-standard"], check=True, capture_output=True).stdout
        return [name for name in listed.decode().split("\0") if name]
    except (OSError, subprocess.CalledProcessError):
        files = []
        for folder, subfolders, names in os.walk(source_dir):
            subfolders[:] = [s for s in subfolders if s not in (".git", "__pycache__")
                             and not (folder == source_dir and s.startswith(("build", "out")))]
            files += [os.path.relpath(os.path.join(folder, name), source_dir) for name in names]
        return files


def copy_sources(source_dir, work_dir):
    """A copy of the sources in a folder whose path differs in length from source_dir's; its path."""
    copy = os.path.join(os.path.abspath(work_dir), "again")
    while len(copy) == len(os.path.abspath(source_dir)):
        copy += "-again"
    if os.path.exists(copy):
        shutil.rmtree(copy)
    for name in source_files(source_dir):
        source = os.path.join(source_dir, name)
        if not os.path.lexists(source):  # listed by git, deleted in the tree
            continue
        target = os.path.join(copy, name)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        shutil.copy2(source, target, follow_symlinks=False)
    return copy


def build_again(copy, jobs, log_path):
    """Configures and builds the copy's program under a shifted clock; its exe."""
    env = {name: value for name, value in os.environ.items()
           if not name.startswith("CCACHE_") and name != "SOURCE_DATE_EPOCH"}
    env["CCACHE_DISABLE"] = "1"
    clock = ["faketime", "-f", f"+{CLOCK_OFFSET_SECONDS}"]
    steps = [
        clock + ["date", "--utc"],
        clock + ["cmake", "--preset", "win32", "-DCMAKE_C_COMPILER_LAUNCHER=", "-DCMAKE_CXX_COMPILER_LAUNCHER="],
        clock + ["cmake", "--build", "--preset", "win32", "--target", "tolmarin", "-j", str(jobs)],
    ]
    with open(log_path, "w") as log:
        for step in steps:
            log.write("$ " + " ".join(step) + "\n")
            log.flush()
            started = time.monotonic()
            if subprocess.run(step, cwd=copy, env=env, stdout=log, stderr=subprocess.STDOUT).returncode:
                return None
            log.write(f"({time.monotonic() - started:.1f} s)\n")
    return os.path.join(copy, "build", "win32", "src", "tolmarin.exe")


def where(image, offset):
    """What the byte at offset belongs to: a header field, a section, or the rest."""
    header = image.header_offset - 4
    for start, name in HEADER_FIELDS.items():
        if header + start <= offset < header + start + (2 if start in (4, 6, 20, 22) else 4):
            return f"PE header {name}"
    for section in image.sections:
        if section.raw_offset <= offset < section.raw_offset + section.raw_size:
            return f"section {section.name} +0x{offset - section.raw_offset:x}"
    return "headers" if offset < header + 24 + 224 else "after the sections"


def differences(first, second):
    """Lines naming the first differing bytes of two files."""
    with open(first, "rb") as f:
        a = f.read()
    with open(second, "rb") as f:
        b = f.read()
    lines = []
    if len(a) != len(b):
        lines.append(f"sizes differ: {len(a)} and {len(b)} bytes")
    try:
        image = PeImage(first)
    except PeFormatError:
        image = None
    offsets = [i for i in range(min(len(a), len(b))) if a[i] != b[i]]
    for offset in offsets[:SHOWN_DIFFERENCES]:
        part = where(image, offset) if image else "?"
        lines.append(f"0x{offset:08x}: {a[offset]:02x} {b[offset]:02x}  {part}")
    if len(offsets) > SHOWN_DIFFERENCES:
        lines.append(f"... {len(offsets) - SHOWN_DIFFERENCES} more differing bytes")
    return lines


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("exe")
    parser.add_argument("--source-dir", required=True)
    parser.add_argument("--work-dir", required=True)
    parser.add_argument("--jobs", type=int, default=2)
    args = parser.parse_args(argv)
    if shutil.which("faketime") is None:
        print("test_reproducible: faketime not found (scripts/install-deps.sh installs it)", file=sys.stderr)
        return 2

    os.makedirs(args.work_dir, exist_ok=True)
    copy = copy_sources(args.source_dir, args.work_dir)
    log_path = os.path.join(args.work_dir, "build-again.log")
    again = build_again(copy, args.jobs, log_path)
    if again is None or not os.path.isfile(again):
        print(f"test_reproducible: the second build failed; its output is in {log_path}", file=sys.stderr)
        return 2
    with open(log_path) as log:
        lines = log.read().splitlines()
    times = [line for line in lines if line.startswith("(") and line.endswith(" s)")]
    print(f"second build in {copy}, clock: {lines[1]}; configure {times[1][1:-1]}, build {times[2][1:-1]}")
    print(f"{sha256(args.exe)}  {args.exe}")
    print(f"{sha256(again)}  {again}")
    found = differences(args.exe, again)
    if found:
        print("FAILED: the two builds differ:", file=sys.stderr)
        print("\n".join(found), file=sys.stderr)
        print(f"the second build is kept in {copy}", file=sys.stderr)
        return 1
    shutil.rmtree(copy)
    print("ok: the same bytes from both builds")
    return 0


if __name__ == "__main__":
    sys.exit(main())
