#!/usr/bin/env bash
# The built-in help names every key of the README's key table: each key of the
# table's first column (split at commas) appears in the help source as a name of
# its own (Ins inside Shift+Ins does not count), ignoring the highlight marks and
# letter case.
set -uo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
help=$(tr -d '~\r' < "$here/help/miro.hlp")
keys=$(awk -F'|' '
    /^\| *Key *\|/ { table = 1; next }
    table && !/^\|/ { exit }
    table && !/^\|[-| ]*$/ { print $2 }' "$here/README.md" | tr ',' '\n' | sed 's/`//g; s/^ *//; s/ *$//' | grep -v '^$')
[ -n "$keys" ] || { echo "no key table found in README.md"; exit 1; }
fail=0
while IFS= read -r key; do
    pattern=$(sed 's/[]\\[^$.*+?(){}|/]/\\&/g' <<< "$key")
    grep -qiE -- "(^|[^[:alnum:]+])$pattern(\$|[^[:alnum:]+])" <<< "$help" ||
        { echo "FAIL the help does not name $key"; fail=1; }
done <<< "$keys"
exit $fail
