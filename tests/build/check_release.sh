#!/usr/bin/env bash
# The release zip. scripts/release.sh, run in two copies of the tree under
# test (tests/build/copy_tree.sh) in folders of other names and depths, under
# time zones a day apart and different umasks, must give the same zip, byte
# for byte, with a SHA256SUMS that sha256sum -c accepts. Its exe must be the
# exe the other tests test: a fresh build from a fresh folder gives the same
# bytes (the link writes no timestamp, the compiler no build paths). And its
# README.txt must be what Notepad shows right (check_release_zip.py).
set -euo pipefail
: "${RADIO_SOURCE_DIR:?}" "${RADIO_EXE:?}"
here=$(cd "$(dirname "$0")" && pwd)
source "$here/copy_tree.sh"

work=$(mktemp -d "${TMPDIR:-/tmp}/radio-release.XXXXXX")
trap 'rm -rf "$work"' EXIT
first=$work/first/MuravaRadio
second=$work/second/deeper/radio
copy_tree_under_test "$first"
copy_tree_under_test "$second"

# release_in TREE TZ UMASK: the release of TREE, built in its own folder
# whatever BUILD_DIR the tests were started with.
release_in() {
  if ! (cd "$1" && umask "$3" && TZ=$2 BUILD_DIR="$1/build" bash scripts/release.sh) \
    >"$1.log" 2>&1; then
    echo "FAIL: scripts/release.sh failed in $1:" >&2
    tail -30 "$1.log" >&2
    exit 1
  fi
}
release_in "$first" Pacific/Kiritimati 022
release_in "$second" Pacific/Honolulu 077

version=$(tr -d '[:space:]' <"$first/VERSION")
name=MuravaRadio-$version-win32.zip
zip=$first/dist/$name
if ! cmp "$zip" "$second/dist/$name"; then
  echo "FAIL: the two releases of the same tree differ:" >&2
  python3 "$here/check_release_zip.py" --list "$zip" "$second/dist/$name" >&2
  exit 1
fi
if ! (cd "$first/dist" && sha256sum -c SHA256SUMS); then
  echo "FAIL: sha256sum -c does not accept dist/SHA256SUMS:" >&2
  cat "$first/dist/SHA256SUMS" >&2
  exit 1
fi
python3 "$here/check_release_zip.py" "$zip" "$version" "$(git -C "$first" log -1 --format=%ct)" \
  "$RADIO_EXE"
echo "identical releases: $name, $(stat -c %s "$zip") bytes"
