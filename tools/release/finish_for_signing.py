#!/usr/bin/env python3
"""Makes a PE image ready to be signed and to be compared once it is.

    finish_for_signing.py EXE

An Authenticode signature is appended at an 8-byte boundary: a signing tool
pads an image whose length is not a multiple of 8 before it appends, and
keeps the padding when the signature is removed again, with the checksum
recomputed over the longer file. The stripped program ends with the
section names' string table and so at any length. This pads it with zero
bytes to the boundary and writes the image's checksum, so that removing the
signature from a signed copy gives back exactly these bytes. An image that
is finished already is left as it is; running this twice changes nothing.
"""

import struct
import sys

ALIGNMENT = 8
PE_SIGNATURE = b"PE\0\0"
CHECKSUM_OFFSET = 24 + 64  # from the PE signature: its 4 bytes, the file header, then 64 bytes in


class NotAnImage(Exception):
    pass


def checksum_offset(data):
    if len(data) < 0x40 or data[:2] != b"MZ":
        raise NotAnImage("no MZ header")
    (pe_offset,) = struct.unpack_from("<I", data, 0x3C)
    if data[pe_offset:pe_offset + 4] != PE_SIGNATURE or pe_offset + CHECKSUM_OFFSET + 4 > len(data):
        raise NotAnImage("no PE header")
    return pe_offset + CHECKSUM_OFFSET


def pe_checksum(data, offset):
    """The image checksum: 16-bit words summed with carry, the field itself as 0, plus the length."""
    padded = data[:offset] + b"\0\0\0\0" + data[offset + 4:]
    if len(padded) % 2:
        padded += b"\0"
    total = 0
    for (word,) in struct.iter_unpack("<H", padded):
        total += word
        total = (total & 0xFFFF) + (total >> 16)
    return ((total & 0xFFFF) + (total >> 16) + len(data)) & 0xFFFFFFFF


def finish(data):
    """The image padded to the boundary with its checksum right."""
    offset = checksum_offset(data)
    data = bytearray(data)
    data += bytes(-len(data) % ALIGNMENT)
    struct.pack_into("<I", data, offset, pe_checksum(bytes(data), offset))
    return bytes(data)


def main(argv):
    if len(argv) != 2:
        print(__doc__.strip().splitlines()[2].strip(), file=sys.stderr)
        return 2
    path = argv[1]
    try:
        with open(path, "rb") as f:
            data = f.read()
        finished = finish(data)
    except (OSError, NotAnImage) as error:
        print(f"finish_for_signing: {path}: {error}", file=sys.stderr)
        return 1
    if finished != data:
        with open(path, "wb") as f:
            f.write(finished)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
