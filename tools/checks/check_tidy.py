#!/usr/bin/env python3
"""clang-tidy with the repository's .clang-tidy over the core, its in-memory
backend and the tools, as the native build compiles them. Prints every
finding (file:line) and exits 1 if there is any.

    check_tidy.py [BUILD_DIR]      (default build/native, configured)

The sources of one folder are read as one unit (a file that includes them
all, compiled with their flags), so that the standard headers they share
are read and searched once a folder rather than once a file: the whole run
then takes about a quarter of the time. Each finding still names the
source file and line it is in.
"""

import collections
import json
import os
import re
import shlex
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

TOP = os.path.realpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))


def folder_of(path):
    """The folder whose sources form one unit: src/<layer>, src/platform/<backend>, tools/<tool>."""
    parts = os.path.relpath(path, TOP).split(os.sep)
    depth = 3 if parts[1] == "platform" and len(parts) > 3 else 2
    return "/".join(parts[:depth])


UNITY_INCLUDE = re.compile(r'^#include "(.+)"', re.MULTILINE)


def sources_of(entry):
    """The entry for each source it compiles: a unit the build made of
    several sources (CMake's unity_*_cxx.cxx) stands for each of them."""
    path = entry["file"]
    if not re.fullmatch(r"unity_\w+_cxx\.cxx", os.path.basename(path)):
        return [entry]
    with open(path) as f:
        return [dict(entry, file=source, unit=path) for source in UNITY_INCLUDE.findall(f.read())]


def unit_command(entry, unit, output):
    """The entry's compile command, for `unit` instead of its own source."""
    words = shlex.split(entry["command"]) if "command" in entry else list(entry["arguments"])
    kept = []
    skip = False
    for word in words:
        if skip:
            skip = False
            continue
        if word in ("-o", "-MF", "-MT", "-MQ"):
            skip = True
            continue
        if word in ("-c", "-MD", "-MMD") or word in (entry["file"], entry.get("unit")):
            continue
        kept.append(word)
    return {"directory": entry["directory"], "file": unit,
            "command": shlex.join(kept + ["-c", unit, "-o", output])}


def main():
    build = os.path.realpath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(TOP, "build", "native"))
    commands = os.path.join(build, "compile_commands.json")
    if not os.path.isfile(commands):
        print(f"check_tidy: {commands} is missing; configure the native preset first", file=sys.stderr)
        return 2
    groups = collections.defaultdict(list)
    for entry in (source for listed in json.load(open(commands)) for source in sources_of(listed)):
        path = os.path.realpath(entry["file"])
        if path.startswith(os.path.join(TOP, "src") + os.sep) or path.startswith(os.path.join(TOP, "tools") + os.sep):
            groups[folder_of(path)].append(entry)
    units_dir = os.path.join(build, "tidy-units")
    os.makedirs(units_dir, exist_ok=True)
    unit_commands = []
    for folder, entries in sorted(groups.items()):
        unit = os.path.join(units_dir, folder.replace("/", "_") + ".cpp")
        text = "".join(f'#include "{entry["file"]}"  // NOLINT(bugprone-suspicious-include)\n'
                       for entry in sorted(entries, key=lambda e: e["file"]))
        with open(unit, "w") as f:
            f.write(text)
        unit_commands.append(unit_command(entries[0], unit, unit + ".o"))
    with open(os.path.join(units_dir, "compile_commands.json"), "w") as f:
        json.dump(unit_commands, f, indent=1)

    def tidy(command):
        run = subprocess.run(["clang-tidy", "-p", units_dir, "--quiet", "--extra-arg=-Wno-unknown-warning-option",
                              command["file"]], cwd=TOP, capture_output=True, text=True)
        return [line for line in run.stdout.splitlines() if ": warning: " in line or ": error: " in line]

    # The largest units first, so that the two workers end together.
    unit_commands.sort(key=lambda c: -os.path.getsize(c["file"]))
    with ThreadPoolExecutor(int(os.environ.get("TOLMARIN_JOBS", "2"))) as pool:
        findings = sorted({line for lines in pool.map(tidy, unit_commands) for line in lines})
    for line in findings:
        print(line)
    files = sum(len(entries) for entries in groups.values())
    if findings:
        print(f"check_tidy: {len(findings)} finding(s) in {files} files", file=sys.stderr)
        return 1
    print(f"check_tidy: {files} files in {len(groups)} folders, no findings")
    return 0


if __name__ == "__main__":
    sys.exit(main())
