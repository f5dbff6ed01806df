#!/usr/bin/env bash
# The version resource follows VERSION and the checkout's commit, through
# every change a developer makes, in a copy of the tree under test
# (tests/build/copy_tree.sh) of which only the resources are built:
#  - a build names the commit: VERSION, "+", seven hex digits of its hash;
#  - a commit made after the configuration reaches the next build;
#  - a build with nothing new leaves the resources as they were;
#  - a tree that is no checkout of its own has the plain version, even
#    inside another repository;
#  - an edited VERSION reaches the next build without a configure by hand;
#  - a VERSION that is not three numbers stops the configuration.
set -euo pipefail
# windres's output is parsed: untranslated, whatever the caller's language.
export LC_ALL=C
here=$(cd "$(dirname "$0")" && pwd)
source "$here/copy_tree.sh"
rc=${RADIO_RC_COMPILER:-i686-w64-mingw32-windres}

work=$(mktemp -d "${TMPDIR:-/tmp}/radio-version.XXXXXX")
trap 'rm -rf "$work"' EXIT
tree=$work/tree
build=$work/build
resources=$build/app/CMakeFiles/app_resources.dir/__/res/resources.rc.res
copy_tree_under_test "$tree"
# The commits this check makes are its own, whoever runs it.
export GIT_AUTHOR_NAME=check GIT_AUTHOR_EMAIL=check@localhost
export GIT_COMMITTER_NAME=check GIT_COMMITTER_EMAIL=check@localhost

configure() {
  cmake -S "$tree" -B "$build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$tree/cmake/i686-w64-mingw32.cmake" -DCMAKE_BUILD_TYPE=Release \
    -DRADIO_BUILD_TESTS=OFF -DRADIO_BUILD_BENCH=OFF >"$work/configure.log" 2>&1
}
build_resources() {
  if ! cmake --build "$build" --target app_resources >"$work/build.log" 2>&1; then
    echo "FAIL: building the resources failed ($1):" >&2
    tail -30 "$work/build.log" >&2
    exit 1
  fi
}
# The version resource's value NAME, as windres reads the compiled resources back.
value() {
  "$rc" -J coff -O rc -i "$resources" | sed -n "s/^ *VALUE \"$1\", \"\(.*\)\"\$/\1/p"
}
numbers() {
  "$rc" -J coff -O rc -i "$resources" | sed -n 's/^ *FILEVERSION //p'
}
short_commit() {
  git -C "$tree" rev-parse HEAD | cut -c1-7
}

status=0
expect() {  # what, found, wanted
  if [ "$2" = "$3" ]; then
    echo "ok: $1: $2"
  else
    echo "FAIL: $1: \"$2\", not \"$3\"" >&2
    status=1
  fi
}

if ! configure; then
  echo "FAIL: the configuration failed:" >&2
  tail -30 "$work/configure.log" >&2
  exit 1
fi
version=$(tr -d '[:space:]' <"$tree/VERSION")
build_resources "first build"
expect "ProductVersion of a checkout" "$(value ProductVersion)" "$version+$(short_commit)"
expect "FileVersion" "$(value FileVersion)" "$version"
expect "FILEVERSION" "$(numbers)" "$(sed 's/\./, /g' <<<"$version"), 0"

before=$(stat -c %y "$resources")
build_resources "nothing new"
expect "the resources after a build with nothing new" "$(stat -c %y "$resources")" "$before"

git -C "$tree" commit --quiet --allow-empty -m "a commit after the configuration"
build_resources "a new commit"
expect "ProductVersion after a new commit" "$(value ProductVersion)" "$version+$(short_commit)"

rm -rf "$tree/.git"
git init --quiet "$work"
git -C "$work" commit --quiet --allow-empty -m "a repository around the tree"
build_resources "no checkout of its own"
expect "ProductVersion of a tree in another repository" "$(value ProductVersion)" "$version"

echo 2.3.4 >"$tree/VERSION"
build_resources "VERSION edited"
expect "ProductVersion after VERSION is edited" "$(value ProductVersion)" "2.3.4"
expect "FILEVERSION after VERSION is edited" "$(numbers)" "2, 3, 4, 0"

for bad in 2.3 2.3.4.5 2.3.4-rc1 v2.3.4 02.3.4 2.65536.4 ""; do
  printf '%s\n' "$bad" >"$tree/VERSION"
  if configure; then
    echo "FAIL: VERSION \"$bad\" was taken" >&2
    status=1
  elif ! grep -q "VERSION holds \"$bad\"" "$work/configure.log"; then
    echo "FAIL: VERSION \"$bad\" stopped the configuration without saying why:" >&2
    tail -10 "$work/configure.log" >&2
    status=1
  else
    echo "ok: VERSION \"$bad\" refused"
  fi
done
exit $status
