"""What the demo generators share: writing files whole, making folders, and
bytes that depend only on a seed."""

import hashlib
import os


class FolderError(Exception):
    """A folder that cannot be written as asked; the text says why."""


def deterministic_bytes(seed, size):
    """size bytes that depend only on seed (SHA-256 in counter mode)."""
    out = bytearray()
    counter = 0
    while len(out) < size:
        out += hashlib.sha256(f"{seed}/{counter}".encode("ascii")).digest()
        counter += 1
    return bytes(out[:size])


def write_file(path, data):
    """Writes data to path whole: into a temporary name beside it, then renamed."""
    if os.path.isdir(path):
        raise FolderError(f"{path} is a folder; a file of that name was to be written")
    temporary = os.path.join(os.path.dirname(path), "." + os.path.basename(path) + ".tmp")
    with open(temporary, "wb") as f:
        f.write(data)
    os.replace(temporary, path)


def make_folder(path):
    if os.path.exists(path) and not os.path.isdir(path):
        raise FolderError(f"{path} exists and is not a folder")
    os.makedirs(path, exist_ok=True)


def check_out_folder(out_dir, looks_right, kind):
    """out_dir must be missing, or a folder that is empty or already a `kind`
    (looks_right says which), so that nothing else is written over."""
    if os.path.exists(out_dir):
        if not os.path.isdir(out_dir):
            raise FolderError(f"{out_dir} exists and is not a folder")
        if not looks_right(out_dir):
            raise FolderError(f"{out_dir} is neither empty nor {kind}; choose a new or empty folder")
