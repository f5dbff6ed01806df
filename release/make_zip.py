#!/usr/bin/env python3
"""Writes the release zip so that the same files and commit time give the same
bytes on any machine, whatever its time zone, umask, file times or zlib.

    make_zip.py OUT.zip EPOCH NAME=PATH...

EPOCH is the commit's time (seconds since 1970, UTC); each NAME=PATH puts the
file PATH into the zip as NAME.
"""

import os
import sys
import time
import zipfile

# The earliest time a zip entry can hold (its date counts years from 1980).
ZIP_FLOOR = (1980, 1, 1, 0, 0, 0)

# FILE_ATTRIBUTE_ARCHIVE: a plain file, as Windows' own zip writer marks one.
WINDOWS_PLAIN_FILE = 0x20


def entry_time(epoch):
    """The commit time's UTC fields: a zip entry's time has no zone, and the
    local time would give each machine's zone a zip of its own."""
    return max(time.gmtime(epoch)[:6], ZIP_FLOOR)


def entry(name, epoch):
    info = zipfile.ZipInfo(name, entry_time(epoch))
    # Stored, not deflated: deflate's output is not fixed by its format, and
    # zlib's releases and its faster forks give other bytes for the same file.
    info.compress_type = zipfile.ZIP_STORED
    # Made on Windows for Windows: Windows attributes, no Unix mode bits from
    # the packing machine's umask. zipfile would pick the host's system.
    info.create_system = 0
    info.external_attr = WINDOWS_PLAIN_FILE
    return info


def write_zip(out, epoch, files):
    """files: (name, path) pairs, written in name order whatever the order given."""
    partial = out + ".partial"
    with zipfile.ZipFile(partial, "w") as archive:
        for name, path in sorted(files):
            with open(path, "rb") as source:
                archive.writestr(entry(name, epoch), source.read())
    # A zip is there whole or not at all, never half written under its name.
    os.replace(partial, out)


def main(argv):
    if len(argv) < 4 or not all("=" in pair for pair in argv[3:]):
        sys.exit(__doc__)
    out, epoch = argv[1], int(argv[2])
    write_zip(out, epoch, [tuple(pair.split("=", 1)) for pair in argv[3:]])


if __name__ == "__main__":
    main(sys.argv)
