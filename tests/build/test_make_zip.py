"""release/make_zip.py on small files: the same files and commit time give
the same zip whatever the packing machine's time zone, umask, file times and
argument order, and each entry has the commit's UTC time, floored at 1980."""

import os
import subprocess
import sys
import tempfile
import unittest
import zipfile

MAKE_ZIP = os.path.join(os.environ["RADIO_SOURCE_DIR"], "release", "make_zip.py")


def make_zip(out, epoch, files, tz="UTC", umask=0o022):
    """Runs make_zip.py in its own process, so that TZ and the umask are its own."""
    specs = [f"{name}={path}" for name, path in files]
    subprocess.run([sys.executable, MAKE_ZIP, out, str(epoch), *specs], check=True,
                   env=dict(os.environ, TZ=tz), preexec_fn=lambda: os.umask(umask))


class MakeZip(unittest.TestCase):
    def setUp(self):
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        self.folder = folder.name
        self.files = []
        contents = (("Program.exe", b"MZ\x90\x00" * 64), ("README.txt", b"\xef\xbb\xbfhi\r\n"))
        for name, data in contents:
            path = os.path.join(self.folder, name)
            with open(path, "wb") as file:
                file.write(data)
            self.files.append((name, path))

    def zip_path(self, name):
        return os.path.join(self.folder, name)

    def test_same_bytes_whatever_the_machine(self):
        make_zip(self.zip_path("a.zip"), 1765584000, self.files, tz="Pacific/Kiritimati",
                 umask=0o022)
        # The other machine: a zone a day behind, a strict umask, other file times and
        # modes, the files named in the other order.
        for _, path in self.files:
            os.chmod(path, 0o600)
            os.utime(path, (0, 0))
        make_zip(self.zip_path("b.zip"), 1765584000, list(reversed(self.files)),
                 tz="Pacific/Honolulu", umask=0o077)
        with open(self.zip_path("a.zip"), "rb") as a, open(self.zip_path("b.zip"), "rb") as b:
            self.assertEqual(a.read(), b.read())

    def test_entries_are_windows_files_stored_in_name_order(self):
        make_zip(self.zip_path("a.zip"), 1765584000, list(reversed(self.files)))
        with zipfile.ZipFile(self.zip_path("a.zip")) as archive:
            self.assertEqual(archive.namelist(), ["Program.exe", "README.txt"])
            for info in archive.infolist():
                with self.subTest(info.filename):
                    self.assertEqual(info.compress_type, zipfile.ZIP_STORED)
                    self.assertEqual(info.create_system, 0)  # MS-DOS: no Unix mode bits
                    self.assertEqual(info.external_attr, 0x20)  # FILE_ATTRIBUTE_ARCHIVE
                    self.assertEqual(info.extra, b"")
            self.assertEqual(archive.read("Program.exe"), b"MZ\x90\x00" * 64)
            self.assertIsNone(archive.testzip())

    def test_entry_time_is_the_commits_utc_time(self):
        cases = [
            # (why, commit time, entry time)
            ("before 1980: the format's floor", 0, (1980, 1, 1, 0, 0, 0)),
            ("the last second before the floor", 315532799, (1980, 1, 1, 0, 0, 0)),
            ("the floor itself", 315532800, (1980, 1, 1, 0, 0, 0)),
            # Past midnight already in the packing machine's zone (UTC+14), not in UTC.
            ("late in the UTC day", 1765670398, (2025, 12, 13, 23, 59, 58)),
            ("an odd second, which the format cannot hold", 1765670399, (2025, 12, 13, 23, 59, 58)),
        ]
        for why, epoch, expected in cases:
            with self.subTest(why):
                make_zip(self.zip_path("t.zip"), epoch, self.files, tz="Pacific/Kiritimati")
                with zipfile.ZipFile(self.zip_path("t.zip")) as archive:
                    self.assertEqual({info.date_time for info in archive.infolist()}, {expected})


if __name__ == "__main__":
    unittest.main()
