#!/usr/bin/env bash
# The code page's GB18030 tables as checked in are what their generator
# makes from Python's codecs.
set -euo pipefail
source_dir=${RADIO_SOURCE_DIR:?}
if ! python3 "$source_dir/ui/text/make_gb18030_tables.py" | diff -u "$source_dir/ui/text/Gb18030Tables.h" -; then
  echo "ui/text/Gb18030Tables.h differs from what ui/text/make_gb18030_tables.py makes" >&2
  exit 1
fi
