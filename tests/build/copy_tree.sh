# Sourced by the build checks that build a copy of the tree under test.
#
# copy_tree_under_test DEST: DEST becomes a git clone of $RADIO_SOURCE_DIR at
# its commit, with the tree's uncommitted changes and new files laid over it.
# In CI, a clean clone, that is the commit alone. In a developer's tree with
# changes it is the tree as it is, which is what the tests' own build was made
# from: a clone of the commit alone would build another program and fail for
# that reason only. Such a copy is said so on the output, never silently.
# A tree that is no git checkout (a source archive) has no commit to copy: the
# check is then skipped, with exit code 77, and says why.
copy_tree_under_test() {
  local source=${RADIO_SOURCE_DIR:?} dest=$1 path changed=0
  if [ ! -e "$source/.git" ]; then
    echo "SKIP: $source is not a git checkout; this check builds a copy of its commit" >&2
    exit 77
  fi
  git clone --quiet --no-checkout "$source" "$dest"
  git -C "$dest" checkout --quiet --detach "$(git -C "$source" rev-parse HEAD)"
  while IFS= read -r -d '' path; do
    changed=1
    if [ -e "$source/$path" ] || [ -L "$source/$path" ]; then
      mkdir -p "$(dirname "$dest/$path")"
      cp -P "$source/$path" "$dest/$path"
    else
      rm -f "$dest/$path"
    fi
  done < <(
    git -C "$source" diff -z --name-only --no-renames HEAD
    git -C "$source" ls-files -z --others --exclude-standard
  )
  if ((changed)); then
    echo "note: $source has uncommitted changes; the copy in $dest carries them," \
      "so what it builds is not commit $(git -C "$source" rev-parse --short HEAD) alone"
  fi
}
