#!/usr/bin/env python3
"""Checks that the exe's version information says what the uninstall entry says.

    check_version_info.py <tolmarin.exe> [--identity FILE]

The consent prompt shows the version information's FileDescription as the
program's name, and the file's properties show it with ProductName,
CompanyName and the versions. They must be the product name, publisher
and version that the entry in the system's list of programs shows, which
come from one header (--identity, default src/registry/product_identity.h):
the strings are read from the exe's resources and compared with the
header's macros, and the fixed version numbers with its version text (1.00
is 1.0.0.0).

Prints what it read; exits 1 with the differences, 2 when the exe or the
header cannot be read.
"""

import argparse
import os
import re
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_pe import PeFormatError, PeImage  # noqa: E402

DIRECTORY_RESOURCE = 2
RT_VERSION = 16
FIXED_FILE_INFO_SIGNATURE = 0xFEEF04BD
IDENTITY_DEFAULT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "src", "registry",
                                "product_identity.h")

# Which string of the version information shows which value of the header.
EXPECTED_STRINGS = (
    ("ProductName", "TOLMARIN_PRODUCT_NAME"),
    ("FileDescription", "TOLMARIN_PRODUCT_NAME"),
    ("CompanyName", "TOLMARIN_PUBLISHER"),
    ("ProductVersion", "TOLMARIN_VERSION_TEXT"),
    ("FileVersion", "TOLMARIN_VERSION_TEXT"),
)


class VersionInfo:
    def __init__(self, file_version, product_version, strings):
        self.file_version = file_version        # (a, b, c, d)
        self.product_version = product_version  # (a, b, c, d)
        self.strings = strings                  # {name: text} of every string table


def version_resource(image):
    """The bytes of the first RT_VERSION resource."""
    base, size = image.directory(DIRECTORY_RESOURCE)
    if not base or not size:
        raise PeFormatError(f"{image.path}: no resources")

    def entries(rva):
        named, numbered = struct.unpack("<HH", image.read_rva(rva + 12, 4))
        for i in range(named + numbered):
            name, target = struct.unpack("<II", image.read_rva(rva + 16 + 8 * i, 8))
            yield name, target

    def first_leaf(target):
        while target & 0x80000000:
            target = next(entries(base + (target & 0x7FFFFFFF)), (None, None))[1]
            if target is None:
                raise PeFormatError(f"{image.path}: an empty resource directory")
        data_rva, data_size = struct.unpack("<II", image.read_rva(base + target, 8))
        return image.read_rva(data_rva, data_size)

    for name, target in entries(base):
        if name == RT_VERSION:
            return first_leaf(target)
    raise PeFormatError(f"{image.path}: no version information")


def blocks(data, start, end):
    """(key, value bytes, value length, type, children start, end) of each block in data[start:end]."""
    while start + 6 <= end:
        length, value_length, kind = struct.unpack_from("<HHH", data, start)
        if length < 6 or start + length > end:
            raise PeFormatError(f"a version block at {start} has a length of {length}")
        key_end = start + 6
        while data[key_end:key_end + 2] != b"\0\0":
            key_end += 2
            if key_end >= start + length:
                raise PeFormatError(f"a version block's key at {start} runs past the block")
        key = data[start + 6:key_end].decode("utf-16-le")
        value_start = (key_end + 2 + 3) & ~3
        # A text value's length counts UTF-16 units, a binary one's bytes.
        value_bytes = value_length * 2 if kind == 1 else value_length
        children = (value_start + value_bytes + 3) & ~3
        yield key, data[value_start:value_start + value_bytes], kind, children, start + length
        start = (start + length + 3) & ~3


def read_version_info(path):
    data = version_resource(PeImage(path))
    root = list(blocks(data, 0, len(data)))
    if not root or root[0][0] != "VS_VERSION_INFO":
        raise PeFormatError(f"{path}: the version resource does not start with VS_VERSION_INFO")
    key, fixed, _, children, end = root[0]
    if len(fixed) < 52 or struct.unpack_from("<I", fixed)[0] != FIXED_FILE_INFO_SIGNATURE:
        raise PeFormatError(f"{path}: no fixed file information")
    file_ms, file_ls, product_ms, product_ls = struct.unpack_from("<IIII", fixed, 8)

    def numbers(ms, ls):
        return (ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF)

    strings = {}
    for key, _, _, tables_start, tables_end in blocks(data, children, end):
        if key != "StringFileInfo":
            continue
        for _, _, _, strings_start, strings_end in blocks(data, tables_start, tables_end):
            for name, value, _, _, _ in blocks(data, strings_start, strings_end):
                strings[name] = value.decode("utf-16-le").rstrip("\0")
    return VersionInfo(numbers(file_ms, file_ls), numbers(product_ms, product_ls), strings)


def read_identity(path):
    """{macro: value} of the header: texts (adjacent literals joined) and lists of numbers."""
    with open(path, encoding="utf-8") as f:
        text = f.read()
    values = {}
    for name, body in re.findall(r"^#define\s+(TOLMARIN_\w+)\s+(.+)$", text, re.MULTILINE):
        literals = re.findall(r'"((?:[^"\\]|\\.)*)"', body)
        if literals:
            values[name] = "".join(literals)
        else:
            values[name] = tuple(int(n) for n in re.findall(r"\d+", body))
    return values


def version_numbers(text):
    """The four numbers a version text such as 1.00 stands for: 1.0.0.0."""
    match = re.fullmatch(r"(\d+)\.(\d+)", text)
    if not match:
        return None
    return (int(match.group(1)), int(match.group(2)), 0, 0)


def compare(info, identity):
    """The differences between the version information and the header, as lines."""
    problems = []
    for string, macro in EXPECTED_STRINGS:
        if macro not in identity:
            problems.append(f"the header defines no {macro}")
        elif info.strings.get(string) != identity[macro]:
            problems.append(f"{string} is {info.strings.get(string)!r}, the header's {macro} {identity[macro]!r}")
    numbers = identity.get("TOLMARIN_VERSION_NUMBERS")
    text = identity.get("TOLMARIN_VERSION_TEXT")
    if isinstance(text, str) and numbers != version_numbers(text):
        problems.append(f"the header's TOLMARIN_VERSION_NUMBERS {numbers} do not stand for its version text {text!r}")
    for name, fixed in (("FILEVERSION", info.file_version), ("PRODUCTVERSION", info.product_version)):
        if fixed != numbers:
            problems.append(f"{name} is {'.'.join(map(str, fixed))}, the header's TOLMARIN_VERSION_NUMBERS {numbers}")
    return problems


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("exe")
    parser.add_argument("--identity", default=IDENTITY_DEFAULT, help="the header with the product's identity")
    args = parser.parse_args(argv)
    try:
        info = read_version_info(args.exe)
        identity = read_identity(args.identity)
    except (OSError, PeFormatError, UnicodeDecodeError) as error:
        print(f"check_version_info: {error}", file=sys.stderr)
        return 2
    print(f"FILEVERSION {'.'.join(map(str, info.file_version))}, "
          f"PRODUCTVERSION {'.'.join(map(str, info.product_version))}")
    for name, value in sorted(info.strings.items()):
        print(f"  {name}: {value}")
    problems = compare(info, identity)
    if problems:
        print(f"FAILED: the version information of {args.exe} is not what the uninstall entry shows:",
              file=sys.stderr)
        for problem in problems:
            print(f"  - {problem}", file=sys.stderr)
        return 1
    print(f"ok: the version information says what {os.path.basename(args.identity)} says")
    return 0


if __name__ == "__main__":
    sys.exit(main())
