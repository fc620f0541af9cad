#!/usr/bin/env python3
"""Checks from its PE headers that the shipped tolmarin.exe is hardened.

    check_pe.py <tolmarin.exe> [--debug-copy FILE] [--source-dir DIR]

The shipped exe: a 32-bit x86 GUI image whose base may be moved (with the
relocations to move it), no-execute compatible, terminal-server aware,
without a symbol table or debug sections, importing only DLLs that Windows
always takes from its own folder.

The debug copy (default: <name>.debug.exe beside the exe): the same image
with its symbol table and debug information.

Stack protection is read from the debug copy's symbols and the exe's own
relocations: every read of the stack guard's address from code carries a
base relocation, so those relocations are the protected prologues and
epilogues, and the symbol table names the function and the source file
(its .file record) of each. Every folder of our sources (--source-dir,
default the repository's src/) with code in the image must have a guarded
function: a folder's files are built into libraries of their own, and a
library built without the flag has none, while a single file whose
functions hold no buffer is left unguarded by the compiler, rightly.

Prints what it found; exits 1 with the reasons when a check fails, 2 when a
file cannot be read as a PE image.
"""

import argparse
import bisect
import os
import struct
import sys

MACHINE_I386 = 0x14C
MAGIC_PE32 = 0x10B
SUBSYSTEM_WINDOWS_GUI = 2
FILE_RELOCS_STRIPPED = 0x0001
DLL_FLAGS = (
    (0x0040, "DYNAMIC_BASE"),
    (0x0100, "NX_COMPAT"),
    (0x8000, "TERMINAL_SERVER_AWARE"),
)
DIRECTORY_IMPORT = 1
DIRECTORY_BASERELOC = 5
DIRECTORY_DELAY_IMPORT = 13
RELOC_HIGHLOW = 3
SCN_MEM_EXECUTE = 0x20000000
SYMBOL_SIZE = 18
STORAGE_CLASS_FILE = 103
SYMBOL_TYPE_FUNCTION = 0x20

# DLLs that Windows always takes from its own folder (its known DLLs, on
# every version the program runs on): one of any other name beside the
# program would be loaded in its place before the program's first line runs.
# shell32.dll is a known DLL too, but Wine's brings shcore.dll, which Wine
# takes from beside the program: it is bound late, as every other DLL is.
SYSTEM_DLLS = ("advapi32.dll", "gdi32.dll", "kernel32.dll", "msvcrt.dll", "ole32.dll", "oleaut32.dll",
               "user32.dll")

STACK_GUARD_NAMES = ("___stack_chk_guard", "__stack_chk_guard")
STACK_FAIL_NAMES = ("___stack_chk_fail", "__stack_chk_fail")


class PeFormatError(Exception):
    """The file is not a PE image this check can read."""


class Section:
    def __init__(self, name, virtual_address, virtual_size, raw_offset, raw_size, characteristics):
        self.name = name
        self.virtual_address = virtual_address
        self.virtual_size = virtual_size
        self.raw_offset = raw_offset
        self.raw_size = raw_size
        self.characteristics = characteristics

    def holds(self, rva):
        return self.virtual_address <= rva < self.virtual_address + max(self.virtual_size, self.raw_size)

    @property
    def executable(self):
        return bool(self.characteristics & SCN_MEM_EXECUTE)

    @property
    def is_debug(self):
        return self.name.startswith((".debug", ".zdebug", ".stab"))


class Symbol:
    def __init__(self, name, value, section_number, symbol_type, storage_class, source_file):
        self.name = name
        self.value = value
        self.section_number = section_number
        self.symbol_type = symbol_type
        self.storage_class = storage_class
        self.source_file = source_file


class PeImage:
    """The headers, sections, imports, relocations and symbols of one PE file."""

    def __init__(self, path):
        self.path = path
        with open(path, "rb") as stream:
            self.data = stream.read()
        if self._read(0, 2) != b"MZ":
            raise PeFormatError(f"{path}: no MZ header")
        (pe_offset,) = struct.unpack("<I", self._read(0x3C, 4))
        if self._read(pe_offset, 4) != b"PE\0\0":
            raise PeFormatError(f"{path}: no PE signature at 0x{pe_offset:x}")
        self.header_offset = pe_offset + 4
        (self.machine, section_count, _, self.symbol_table_offset, self.symbol_count,
         optional_size, self.characteristics) = struct.unpack("<HHIIIHH", self._read(pe_offset + 4, 20))
        optional = self.optional_header_offset = pe_offset + 24
        (self.magic,) = struct.unpack("<H", self._read(optional, 2))
        if self.magic != MAGIC_PE32:
            # The offsets below are those of PE32; a PE32+ header is reported as it is.
            self.image_base = self.subsystem = self.dll_characteristics = None
            self.directories = []
        else:
            (self.image_base,) = struct.unpack("<I", self._read(optional + 28, 4))
            self.subsystem, self.dll_characteristics = struct.unpack("<HH", self._read(optional + 68, 4))
            (directory_count,) = struct.unpack("<I", self._read(optional + 92, 4))
            directory_count = min(directory_count, (optional_size - 96) // 8)
            self.directories = [struct.unpack("<II", self._read(optional + 96 + 8 * i, 8))
                                for i in range(max(directory_count, 0))]
        self._string_table = self._load_string_table()
        self.sections = []
        table = optional + optional_size
        for i in range(section_count):
            raw_name, virtual_size, virtual_address, raw_size, raw_offset = struct.unpack(
                "<8sIIII", self._read(table + 40 * i, 24))
            (characteristics,) = struct.unpack("<I", self._read(table + 40 * i + 36, 4))
            self.sections.append(Section(self._section_name(raw_name), virtual_address, virtual_size,
                                         raw_offset, raw_size, characteristics))

    def _read(self, offset, size):
        if offset < 0 or offset + size > len(self.data):
            raise PeFormatError(f"{self.path}: {size} bytes at 0x{offset:x} lie outside the file")
        return self.data[offset:offset + size]

    def _load_string_table(self):
        if not self.symbol_table_offset:
            return b""
        start = self.symbol_table_offset + SYMBOL_SIZE * self.symbol_count
        (size,) = struct.unpack("<I", self._read(start, 4))
        return self._read(start, max(size, 4))

    def string_table_names(self):
        return {name.decode("latin-1") for name in self._string_table[4:].split(b"\0") if name}

    def _string_at(self, offset):
        if not 4 <= offset < len(self._string_table):
            return None
        end = self._string_table.find(b"\0", offset)
        return self._string_table[offset:end if end >= 0 else None].decode("latin-1")

    def _section_name(self, raw_name):
        name = raw_name.rstrip(b"\0").decode("latin-1")
        # Names longer than eight characters are "/<offset>" into the string table.
        if name.startswith("/") and name[1:].isdigit():
            return self._string_at(int(name[1:])) or name
        return name

    def directory(self, index):
        return self.directories[index] if index < len(self.directories) else (0, 0)

    def section_at(self, rva):
        for section in self.sections:
            if section.holds(rva):
                return section
        return None

    def read_rva(self, rva, size):
        section = self.section_at(rva)
        if section is None:
            raise PeFormatError(f"{self.path}: address 0x{rva:x} is in no section")
        offset = rva - section.virtual_address
        if offset + size > section.raw_size:
            return (self._read(section.raw_offset + offset, max(section.raw_size - offset, 0))
                    .ljust(size, b"\0"))
        return self._read(section.raw_offset + offset, size)

    def string_at_rva(self, rva):
        section = self.section_at(rva)
        if section is None:
            raise PeFormatError(f"{self.path}: name at 0x{rva:x} is in no section")
        start = section.raw_offset + rva - section.virtual_address
        end = self.data.find(b"\0", start, section.raw_offset + section.raw_size)
        if end < 0:
            raise PeFormatError(f"{self.path}: name at 0x{rva:x} runs past its section")
        return self.data[start:end].decode("latin-1")

    def section_contents(self, section):
        return self._read(section.raw_offset, min(section.raw_size, section.virtual_size or section.raw_size))

    def imported_dlls(self):
        names = []
        rva, size = self.directory(DIRECTORY_IMPORT)
        if rva and size:
            entry = rva
            while True:
                descriptor = struct.unpack("<IIIII", self.read_rva(entry, 20))
                if not any(descriptor):
                    break
                names.append(self.string_at_rva(descriptor[3]))
                entry += 20
        rva, size = self.directory(DIRECTORY_DELAY_IMPORT)
        if rva and size:
            entry = rva
            while True:
                descriptor = struct.unpack("<8I", self.read_rva(entry, 32))
                if not any(descriptor):
                    break
                name_rva = descriptor[1]
                if not descriptor[0] & 1:
                    # Old-style descriptors hold addresses, not RVAs.
                    name_rva -= self.image_base
                names.append(self.string_at_rva(name_rva) + " (delay-loaded)")
                entry += 32
        return names

    def base_relocations(self):
        """(rva, type) of every base relocation; raises on a malformed block."""
        relocations = []
        rva, size = self.directory(DIRECTORY_BASERELOC)
        position, end = rva, rva + size
        while position + 8 <= end:
            page, block_size = struct.unpack("<II", self.read_rva(position, 8))
            if block_size < 8 or position + block_size > end:
                raise PeFormatError(f"{self.path}: base relocation block at 0x{position:x} "
                                    f"has a size of {block_size}")
            entries = self.read_rva(position + 8, block_size - 8)
            for (entry,) in struct.iter_unpack("<H", entries[:len(entries) // 2 * 2]):
                relocations.append((page + (entry & 0xFFF), entry >> 12))
            position += block_size
        return relocations

    def symbols(self):
        """The COFF symbol table, each symbol with the .file record it follows."""
        symbols = []
        source_file = None
        index = 0
        while index < self.symbol_count:
            record = self._read(self.symbol_table_offset + SYMBOL_SIZE * index, SYMBOL_SIZE)
            raw_name, value, section_number, symbol_type, storage_class, aux_count = struct.unpack(
                "<8sIhHBB", record)
            if raw_name[:4] == b"\0\0\0\0":
                name = self._string_at(struct.unpack("<I", raw_name[4:])[0]) or ""
            else:
                name = raw_name.rstrip(b"\0").decode("latin-1")
            if storage_class == STORAGE_CLASS_FILE:
                aux = self._read(self.symbol_table_offset + SYMBOL_SIZE * (index + 1), SYMBOL_SIZE * aux_count)
                if aux[:4] == b"\0\0\0\0" and len(aux) >= 8:
                    # A long name: an offset into the string table, as for symbol names.
                    source_file = self._string_at(struct.unpack("<I", aux[4:8])[0])
                else:
                    source_file = aux.split(b"\0", 1)[0].decode("latin-1") or None
            else:
                symbols.append(Symbol(name, value, section_number, symbol_type, storage_class, source_file))
            index += 1 + aux_count
        return symbols

    def symbol_rva(self, symbol):
        if not 1 <= symbol.section_number <= len(self.sections):
            return None
        return self.sections[symbol.section_number - 1].virtual_address + symbol.value


class Check:
    """Collects what was found and what is wrong."""

    def __init__(self):
        self.found = []
        self.failures = []

    def note(self, text):
        self.found.append(text)

    def require(self, condition, failure):
        if not condition:
            self.failures.append(failure)
        return condition


def shortened(names, shown=5):
    if not names:
        return "none"
    more = f" and {len(names) - shown} more" if len(names) > shown else ""
    return " ".join(names[:shown]) + more


def check_image(exe, check):
    name = os.path.basename(exe.path)
    check.note(f"{name}: machine 0x{exe.machine:x}, optional header magic 0x{exe.magic:x}")
    check.require(exe.machine == MACHINE_I386, f"{name}: machine is 0x{exe.machine:x}, not i386 (0x14c)")
    if not check.require(exe.magic == MAGIC_PE32, f"{name}: optional header magic is 0x{exe.magic:x}, "
                         "not PE32 (0x10b)"):
        return
    check.note(f"  subsystem {exe.subsystem}")
    check.require(exe.subsystem == SUBSYSTEM_WINDOWS_GUI,
                  f"{name}: subsystem is {exe.subsystem}, not the Windows GUI (2)")
    present = [flag for bit, flag in DLL_FLAGS if exe.dll_characteristics & bit]
    check.note(f"  DllCharacteristics 0x{exe.dll_characteristics:04x}: {' '.join(present) or 'none'}")
    for bit, flag in DLL_FLAGS:
        check.require(exe.dll_characteristics & bit, f"{name}: DllCharacteristics lacks {flag} (0x{bit:x})")

    relocations = [rva for rva, kind in exe.base_relocations() if kind == RELOC_HIGHLOW]
    check.note(f"  base relocations: {len(relocations)}, {exe.directory(DIRECTORY_BASERELOC)[1]} bytes")
    check.require(relocations, f"{name}: no base relocations, so the image cannot be moved "
                  "and DYNAMIC_BASE does nothing")
    check.require(not exe.characteristics & FILE_RELOCS_STRIPPED,
                  f"{name}: the header says its relocations were stripped")

    # strip keeps the string table when a section's name is longer than eight
    # characters (.eh_frame): an empty symbol table with only those names is fine.
    section_names = {section.name for section in exe.sections}
    other_names = sorted(exe.string_table_names() - section_names)
    check.note(f"  COFF symbol table: {exe.symbol_count} symbols, at 0x{exe.symbol_table_offset:x}; "
               f"string table: {shortened(sorted(exe.string_table_names()))}")
    check.require(exe.symbol_count == 0, f"{name}: has a COFF symbol table ({exe.symbol_count} symbols)")
    check.require(not other_names, f"{name}: its string table holds names other than its sections': "
                  f"{shortened(other_names)}")
    check.note(f"  sections: {' '.join(section.name for section in exe.sections)}")
    debug_sections = [section.name for section in exe.sections if section.is_debug]
    check.require(not debug_sections, f"{name}: has debug sections: {' '.join(debug_sections)}")
    unnamed = [section.name for section in exe.sections if section.name.startswith("/")]
    check.require(not unnamed, f"{name}: section names without a string table: {' '.join(unnamed)}")

    dlls = exe.imported_dlls()
    check.note(f"  imports: {' '.join(dlls)}")
    foreign = [dll for dll in dlls if dll.lower() not in SYSTEM_DLLS]
    check.require(not foreign, f"{name}: imports DLLs that Windows may load from the program's folder: "
                  f"{' '.join(foreign)}")


def check_debug_copy(exe, debug, check):
    """True when the debug copy is the exe's own image with its symbols."""
    name = os.path.basename(debug.path)
    debug_sections = [section.name for section in debug.sections if section.is_debug]
    check.note(f"{name}: {debug.symbol_count} symbols, debug sections: {' '.join(debug_sections) or 'none'}")
    has_symbols = check.require(debug.symbol_count > 0, f"{name}: has no symbol table")
    check.require(debug_sections, f"{name}: has no debug sections")
    # strip drops the debug sections at the end and leaves the others as they are.
    same = (len(debug.sections) >= len(exe.sections)
            and all(a.name == b.name and a.virtual_address == b.virtual_address
                    and exe.section_contents(a) == debug.section_contents(b)
                    for a, b in zip(exe.sections, debug.sections)))
    check.require(same, f"{name}: is not the same build as {os.path.basename(exe.path)} "
                  "(its sections differ)")
    return has_symbols and same


def our_source_files(source_dir):
    """{file name: its folder below source_dir} of our .cpp and .c files, and
    of the unit the build compiles each folder's sources as
    (unity_tolmarin_<folder>_cxx.cxx, the folder's slashes as "_")."""
    files = {}
    for folder, _, names in os.walk(source_dir):
        relative = os.path.relpath(folder, source_dir)
        for name in names:
            if name.endswith((".cpp", ".c")):
                files[name] = relative
                files[f"unity_tolmarin_{relative.replace(os.sep, '_')}_cxx.cxx"] = relative
    return files


def our_source_file(recorded, ours):
    """Our file that a .file record names, or None.

    The linker keeps a name of up to 14 characters or of 19 and more; one of
    15 to 18 arrives cut to its first 14.
    """
    if recorded in ours:
        return recorded
    if recorded and len(recorded) == 14:
        candidates = [name for name in ours if name.startswith(recorded)]
        if len(candidates) == 1:
            return candidates[0]
    return None


def check_stack_protection(exe, debug, source_dir, check):
    symbols = debug.symbols()
    by_name = {symbol.name: symbol for symbol in symbols if symbol.section_number > 0}
    guard = next((by_name[n] for n in STACK_GUARD_NAMES if n in by_name), None)
    fail = next((by_name[n] for n in STACK_FAIL_NAMES if n in by_name), None)
    if not check.require(guard and fail, "no stack protection: the debug copy defines no "
                         "__stack_chk_guard and __stack_chk_fail"):
        return
    guard_address = exe.image_base + debug.symbol_rva(guard)

    functions = sorted(((debug.symbol_rva(s), s) for s in symbols
                        if s.symbol_type == SYMBOL_TYPE_FUNCTION and debug.symbol_rva(s) is not None),
                       key=lambda pair: pair[0])
    starts = [rva for rva, _ in functions]
    guarded = set()
    reads = 0
    for rva, kind in exe.base_relocations():
        if kind != RELOC_HIGHLOW:
            continue
        section = exe.section_at(rva)
        if section is None or not section.executable:
            continue
        if struct.unpack("<I", exe.read_rva(rva, 4))[0] != guard_address:
            continue
        reads += 1
        index = bisect.bisect_right(starts, rva) - 1
        if index >= 0:
            function = functions[index][1]
            guarded.add((function.name, function.source_file))
    check.note(f"stack protection: guard {guard.name} at 0x{guard_address:x}, read from code at "
               f"{reads} places in {len(guarded)} functions")
    check.require(reads, "no stack protection: no code reads the stack guard")

    # Each folder of src/ is built as one or more libraries of its own: a
    # folder without a single guarded function was built without the flag.
    ours = our_source_files(source_dir)
    in_image = {our_source_file(s.source_file, ours) for s in symbols} - {None}
    guarded_files = {our_source_file(source, ours) for _, source in guarded} - {None}
    check.note(f"  our source files in the image: {len(in_image)}, with guarded functions: "
               f"{len(guarded_files)}; without: {shortened(sorted(in_image - guarded_files), 8)}")
    check.require(in_image, f"the debug copy's symbols name none of the source files under {source_dir}")
    folders = {ours[name] for name in in_image}
    guarded_folders = {ours[name] for name in guarded_files}
    check.note(f"  folders with guarded functions: {' '.join(sorted(guarded_folders)) or 'none'}")
    for folder in sorted(folders - guarded_folders):
        files = sorted(name for name in in_image if ours[name] == folder)
        shown = os.path.normpath(os.path.join(os.path.basename(os.path.normpath(source_dir)), folder))
        check.require(False, f"no stack protection in {shown}/ ({' '.join(files)})")


def run(exe_path, debug_path, source_dir):
    """The Check of one exe and its debug copy; raises PeFormatError or OSError."""
    check = Check()
    exe = PeImage(exe_path)
    check_image(exe, check)
    if not os.path.isfile(debug_path):
        check.require(False, f"no debug copy at {debug_path}")
        return check
    debug = PeImage(debug_path)
    if check_debug_copy(exe, debug, check) and exe.magic == MAGIC_PE32:
        check_stack_protection(exe, debug, source_dir, check)
    return check


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("exe")
    parser.add_argument("--debug-copy", help="the unstripped copy (default: <name>.debug.exe beside the exe)")
    parser.add_argument("--source-dir", default=os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                                             "..", "..", "src"),
                        help="our sources, to tell our code from the runtime's")
    args = parser.parse_args(argv)
    debug_path = args.debug_copy or os.path.splitext(args.exe)[0] + ".debug.exe"
    try:
        check = run(args.exe, debug_path, args.source_dir)
    except (OSError, PeFormatError) as error:
        print(f"check_pe: {error}", file=sys.stderr)
        return 2
    print("\n".join(check.found))
    if check.failures:
        print(f"FAILED: {args.exe} is not hardened:", file=sys.stderr)
        for failure in check.failures:
            print(f"  - {failure}", file=sys.stderr)
        return 1
    print(f"ok: {args.exe} is hardened")
    return 0


if __name__ == "__main__":
    sys.exit(main())
