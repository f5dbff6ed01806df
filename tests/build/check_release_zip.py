#!/usr/bin/env python3
"""What a listener finds in the release zip.

    check_release_zip.py ZIP VERSION EPOCH EXE
        the zip holds EXE as MuravaRadio.exe and a README.txt that Notepad
        shows right, both with the UTC time of EPOCH (the commit's time)
    check_release_zip.py --list ZIP...
        each entry's name, time and fields, to see how two zips differ
"""

import datetime
import sys
import zipfile


def listing(path):
    print(path)
    with zipfile.ZipFile(path) as archive:
        for info in archive.infolist():
            print(f"  {info.filename}: {info.date_time}, system {info.create_system}, "
                  f"attributes {info.external_attr:#x}, method {info.compress_type}, "
                  f"{info.file_size} bytes, crc {info.CRC:08x}, extra {info.extra!r}")


def readme_faults(data, version, zip_name):
    bom = b"\xef\xbb\xbf"
    if not data.startswith(bom):
        # Notepad before Windows 10 would read it in the system's code page.
        yield "README.txt has no UTF-8 byte-order mark"
    try:
        text = data.removeprefix(bom).decode("utf-8")
    except UnicodeDecodeError as error:
        yield f"README.txt is not UTF-8: {error}"
        return
    if text.replace("\r\n", "").count("\n") or text.replace("\r\n", "").count("\r"):
        # Older Notepads run lines that end in a bare LF together.
        yield "README.txt has line ends other than CRLF"
    if "@VERSION@" in text or version not in text:
        yield f"README.txt does not name version {version}"
    for needed in ("MURAVA电台", "MuravaRadio.exe", zip_name):
        if needed not in text:
            yield f"README.txt does not mention {needed}"


def faults(zip_path, version, epoch, exe_path):
    zip_name = zip_path.rsplit("/", 1)[-1]
    when = datetime.datetime.fromtimestamp(epoch, datetime.timezone.utc)
    # A zip entry's time counts seconds in twos.
    expected_time = (when.year, when.month, when.day, when.hour, when.minute, when.second // 2 * 2)
    with zipfile.ZipFile(zip_path) as archive:
        names = archive.namelist()
        if names != ["MuravaRadio.exe", "README.txt"]:
            yield f"the zip holds {names}, not MuravaRadio.exe and README.txt"
            return
        for info in archive.infolist():
            if info.date_time != expected_time:
                yield (f"{info.filename} is dated {info.date_time}, not the commit's UTC time "
                       f"{expected_time}")
        with open(exe_path, "rb") as exe:
            if archive.read("MuravaRadio.exe") != exe.read():
                yield (f"the zip's MuravaRadio.exe is not {exe_path} (is the program under test "
                       "built from the sources as they are now?)")
        yield from readme_faults(archive.read("README.txt"), version, zip_name)


def main(argv):
    if argv[1:2] == ["--list"]:
        for path in argv[2:]:
            listing(path)
        return 0
    if len(argv) != 5:
        sys.exit(__doc__)
    found = list(faults(argv[1], argv[2], int(argv[3]), argv[4]))
    for fault in found:
        print(f"FAIL: {fault}", file=sys.stderr)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
