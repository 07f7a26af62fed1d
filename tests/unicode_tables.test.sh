#!/usr/bin/env bash
# The committed Unicode tables are what the generator makes from the installed
# Unicode character database. Skips (exit 0) without Debian's unicode-data.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
data=/usr/share/unicode
if [ ! -f "$data/UnicodeData.txt" ] || ! command -v python3 > /dev/null; then
    echo "SKIPPED: unicode-data or python3 is not installed"
    exit 0
fi
generated=$(mktemp)
trap 'rm -f "$generated"' EXIT
python3 "$here/tools/gen-unicode-tables.py" "$data" "$generated"
if ! diff -u "$here/text/unicode_tables.cpp" "$generated" > /dev/null; then
    echo "FAIL: text/unicode_tables.cpp differs from what tools/gen-unicode-tables.py makes; run it again"
    diff -u "$here/text/unicode_tables.cpp" "$generated" | head -20
    exit 1
fi
