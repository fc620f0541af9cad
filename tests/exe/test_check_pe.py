#!/usr/bin/env python3
"""The hardening check fails on what it must catch, on the real exe of the build.

    test_check_pe.py <tolmarin.exe> <work folder> [unittest options]

Each case copies the exe and its debug copy into a folder of its own below
the work folder, breaks one thing in the copies, and expects the check to
name it. The unchanged pair must pass, so a case's failure is its change's.
"""

import os
import shutil
import struct
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import check_pe  # noqa: E402

SOURCE_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "src")
EXE = None
WORK_DIR = None


def patch(path, offset, data):
    with open(path, "r+b") as stream:
        stream.seek(offset)
        stream.write(data)


def patch_u16(path, offset, change):
    image = check_pe.PeImage(path)
    (value,) = struct.unpack("<H", image.data[offset:offset + 2])
    patch(path, offset, struct.pack("<H", change(value)))


def offset_of(path, needle, start=0, end=None):
    with open(path, "rb") as stream:
        data = stream.read()
    offset = data.find(needle, start, end)
    if offset < 0:
        raise AssertionError(f"{needle!r} not found in {path}")
    return offset


def section_range(path, name):
    image = check_pe.PeImage(path)
    section = next(s for s in image.sections if s.name == name)
    return section.raw_offset, section.raw_offset + section.raw_size


def clear_dll_flag(bit):
    def change(exe, debug):
        image = check_pe.PeImage(exe)
        patch_u16(exe, image.optional_header_offset + 70, lambda value: value & ~bit)
    return change


def set_subsystem_console(exe, debug):
    patch_u16(exe, check_pe.PeImage(exe).optional_header_offset + 68, lambda value: 3)


def set_machine_x64(exe, debug):
    patch_u16(exe, check_pe.PeImage(exe).header_offset, lambda value: 0x8664)


def drop_relocation_directory(exe, debug):
    directory = check_pe.PeImage(exe).optional_header_offset + 96 + 8 * check_pe.DIRECTORY_BASERELOC
    patch(exe, directory, struct.pack("<II", 0, 0))


def mark_relocations_stripped(exe, debug):
    image = check_pe.PeImage(exe)
    patch_u16(exe, image.header_offset + 18, lambda value: value | check_pe.FILE_RELOCS_STRIPPED)


def import_a_foreign_dll(exe, debug):
    start, end = section_range(exe, ".idata")
    patch(exe, offset_of(exe, b"msvcrt.dll\0", start, end), b"evilrt.dll\0")


def import_a_dll_the_program_folder_may_hold(exe, debug):
    start, end = section_range(exe, ".idata")
    patch(exe, offset_of(exe, b"msvcrt.dll\0", start, end), b"shcore.dll\0")


def ship_the_debug_copy(exe, debug):
    shutil.copyfile(debug, exe)


def remove_the_debug_copy(exe, debug):
    os.remove(debug)


def strip_the_debug_copy(exe, debug):
    shutil.copyfile(exe, debug)


def change_the_debug_copys_code(exe, debug):
    start, end = section_range(debug, ".text")
    with open(debug, "rb") as stream:
        stream.seek((start + end) // 2)
        byte = stream.read(1)
    patch(debug, (start + end) // 2, bytes([byte[0] ^ 0xFF]))


def rename_the_stack_guard(exe, debug):
    image = check_pe.PeImage(debug)
    strings = image.symbol_table_offset + check_pe.SYMBOL_SIZE * image.symbol_count
    patch(debug, offset_of(debug, b"__stack_chk_guard\0", strings) + len("__stack_chk_"), b"gXard")


def move_the_stack_guard(exe, debug):
    """The guard's symbol points four bytes on, where no code reads."""
    image = check_pe.PeImage(debug)
    strings = image.symbol_table_offset + check_pe.SYMBOL_SIZE * image.symbol_count
    name = struct.pack("<II", 0, offset_of(debug, b"___stack_chk_guard\0", strings) - strings)
    for index in range(image.symbol_count):
        record = image.symbol_table_offset + check_pe.SYMBOL_SIZE * index
        if image.data[record:record + 8] == name:
            (value,) = struct.unpack("<I", image.data[record + 8:record + 12])
            patch(debug, record + 8, struct.pack("<I", value + 4))
            return
    raise AssertionError("no stack guard symbol in the debug copy")


class HardeningCheck(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="case-", dir=WORK_DIR)
        self.addCleanup(shutil.rmtree, self.folder)
        self.exe = os.path.join(self.folder, "tolmarin.exe")
        self.debug = os.path.join(self.folder, "tolmarin.debug.exe")
        shutil.copyfile(EXE, self.exe)
        shutil.copyfile(os.path.splitext(EXE)[0] + ".debug.exe", self.debug)

    def failures(self, source_dir=SOURCE_DIR):
        return check_pe.run(self.exe, self.debug, source_dir).failures

    def test_the_unchanged_exe_passes(self):
        self.assertEqual(self.failures(), [])

    def test_each_fault_is_named(self):
        cases = (
            ("no DYNAMIC_BASE", clear_dll_flag(0x0040), ["lacks DYNAMIC_BASE"]),
            ("no NX_COMPAT", clear_dll_flag(0x0100), ["lacks NX_COMPAT"]),
            ("no TERMINAL_SERVER_AWARE", clear_dll_flag(0x8000), ["lacks TERMINAL_SERVER_AWARE"]),
            ("console", set_subsystem_console, ["subsystem is 3"]),
            ("x64", set_machine_x64, ["not i386"]),
            ("no .reloc", drop_relocation_directory, ["no base relocations"]),
            ("relocs stripped", mark_relocations_stripped, ["relocations were stripped"]),
            ("foreign DLL", import_a_foreign_dll, ["from the program's folder: evilrt.dll"]),
            ("no known DLL", import_a_dll_the_program_folder_may_hold,
             ["from the program's folder: shcore.dll"]),
            ("unstripped", ship_the_debug_copy, ["has a COFF symbol table", "has debug sections: .debug_",
                                                 "names other than its sections'"]),
            ("no debug copy", remove_the_debug_copy, ["no debug copy at"]),
            ("stripped debug copy", strip_the_debug_copy, ["has no symbol table", "has no debug sections"]),
            ("stale debug copy", change_the_debug_copys_code, ["not the same build"]),
            ("no guard", rename_the_stack_guard, ["defines no __stack_chk_guard"]),
            ("guard unread", move_the_stack_guard, ["no stack protection in src/app/"]),
        )
        with open(self.exe, "rb") as exe, open(self.debug, "rb") as debug:
            pristine = (exe.read(), debug.read())
        for label, change, expected in cases:
            with self.subTest(label):
                with open(self.exe, "wb") as stream:
                    stream.write(pristine[0])
                with open(self.debug, "wb") as stream:
                    stream.write(pristine[1])
                change(self.exe, self.debug)
                failures = self.failures()
                for text in expected:
                    self.assertTrue(any(text in failure for failure in failures),
                                    f"{text!r} not among {failures}")

    def test_a_folder_of_unguarded_code_is_named(self):
        # The C runtime's start-up file is in every MinGW program and is never
        # built with our flags: as a folder of ours, it is one without them.
        sources = os.path.join(self.folder, "src")
        os.makedirs(os.path.join(sources, "startup"))
        open(os.path.join(sources, "startup", "crtexe.c"), "w").close()
        self.assertEqual(self.failures(sources), ["no stack protection in src/startup/ (crtexe.c)"])

    def test_sources_absent_from_the_image_fail(self):
        sources = os.path.join(self.folder, "src")
        os.makedirs(sources)
        failures = self.failures(sources)
        self.assertEqual(len(failures), 1)
        self.assertIn("name none of the source files", failures[0])

    def test_unreadable_files_end_with_a_reason(self):
        def truncate(path):
            with open(path, "r+b") as stream:
                stream.truncate(0x100)

        def not_an_image(path):
            patch(path, 0, b"ZM")

        def broken_relocation_block(path):
            image = check_pe.PeImage(path)
            rva, _ = image.directory(check_pe.DIRECTORY_BASERELOC)
            section = image.section_at(rva)
            patch(path, section.raw_offset + rva - section.virtual_address + 4, struct.pack("<I", 2))

        cases = (
            (truncate, "lie outside the file"),
            (not_an_image, "no MZ header"),
            (broken_relocation_block, "has a size of 2"),
        )
        for change, expected in cases:
            with self.subTest(change.__name__):
                shutil.copyfile(EXE, self.exe)
                change(self.exe)
                with self.assertRaises(check_pe.PeFormatError) as raised:
                    check_pe.run(self.exe, self.debug, SOURCE_DIR)
                self.assertIn(expected, str(raised.exception))


if __name__ == "__main__":
    if len(sys.argv) < 3:
        print(__doc__.strip().splitlines()[2].strip(), file=sys.stderr)
        sys.exit(2)
    EXE = os.path.abspath(sys.argv[1])
    WORK_DIR = os.path.abspath(sys.argv[2])
    os.makedirs(WORK_DIR, exist_ok=True)
    unittest.main(argv=[sys.argv[0]] + sys.argv[3:])
