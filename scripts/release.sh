#!/usr/bin/env bash
# The release a listener downloads. Builds the program alone (no tests, no
# benchmark) in a build folder of its own, $BUILD_DIR/release, and writes to
# dist/ the zip of the exe and the listeners' README.txt, with SHA256SUMS
# beside it. The same commit gives the same zip, byte for byte, on any machine.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}/release
dist=$root/dist
bash "$root/scripts/setup.sh"

# The zip's times are the commit's, and the program names its commit: a
# release is made from a git checkout.
if [ ! -e "$root/.git" ]; then
  echo "release: $root is not a git checkout; a release is made from a commit" >&2
  exit 1
fi
if [ -n "$(git -C "$root" status --porcelain)" ]; then
  echo "release: warning: the tree has uncommitted changes; the zip holds them," \
    "so it is not the release of commit $(git -C "$root" rev-parse --short HEAD)" >&2
fi

BUILD_DIR="$build" bash "$root/scripts/build.sh" -DRADIO_BUILD_TESTS=OFF -DRADIO_BUILD_BENCH=OFF

version=$(tr -d '[:space:]' <"$root/VERSION")
epoch=$(git -C "$root" log -1 --format=%ct)
zip_name=MuravaRadio-$version-win32.zip

# For Notepad: a byte-order mark, so that every Windows since XP reads the
# file as UTF-8 whatever its own code page, and CRLF line ends, without which
# Notepad before Windows 10 shows the whole file as one line.
readme=$build/README.txt
{
  printf '\xef\xbb\xbf'
  LC_ALL=C sed -e "s/@VERSION@/$version/g" -e 's/\r$//' -e 's/$/\r/' "$root/release/README.txt"
} >"$readme"

mkdir -p "$dist"
# An earlier version's zip would stand beside a SHA256SUMS that no longer names it.
rm -f "$dist"/MuravaRadio-*-win32.zip
python3 "$root/release/make_zip.py" "$dist/$zip_name" "$epoch" \
  MuravaRadio.exe="$build/app/MuravaRadio.exe" README.txt="$readme"
(cd "$dist" && sha256sum "$zip_name" >SHA256SUMS)
echo "release: $dist/$zip_name, $(stat -c %s "$dist/$zip_name") bytes"
cat "$dist/SHA256SUMS"
