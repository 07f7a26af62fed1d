#!/usr/bin/env bash
# The manual pages format without warnings and say what the programs do.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
for page in "$here"/doc/*.1; do
    out=$(groff -ww -z -man "$page" 2>&1)
    [ -z "$out" ] || { echo "$page: $out"; exit 1; }
done

fail=0
# A page as plain text, one line per paragraph, without hyphenation.
render() { groff -man -Tascii -P-cbou -rLL=5000n -rHY=0 "$here/doc/$1" 2>/dev/null | sed 's/^ *//'; }
section() { render "$1" | sed -n "/^$2\$/,/^[A-Z][A-Z ]*\$/p"; }

# The keys that need a terminal reporting modified keys are the README's
# "extended" keys.
readme_keys=$(awk -F'|' '
    /^\| *Key *\|/ { table = 1; next }
    table && !/^\|/ { exit }
    table && $4 ~ /^ *extended/ { print $2 }' "$here/README.md" | tr ',' '\n' | sed 's/^ *//; s/ *$//' | grep -v '^$' | sort)
page_keys=$(render miro.1 | grep 'need a terminal that reports modified keys' | sed 's/ need a terminal.*//' |
    sed 's/, /\n/g; s/ and /\n/g' | sort)
if [ "$readme_keys" != "$page_keys" ]; then
    echo "FAIL miro.1 names as needing modified keys: $(echo $page_keys); README: $(echo $readme_keys)"
    fail=1
fi

# Facts of the programs that their pages state: page, section, extended regex.
while IFS='|' read -r page name pattern; do
    section "$page" "$name" | grep -qE -- "$pattern" || { echo "FAIL $page $name does not say: $pattern"; fail=1; }
done <<'EOF_FACTS'
zanth.1|DESCRIPTION|Filler entries hold the name \$ and eleven blanks and zeros in the record, offset and level
zanth.1|DESCRIPTION|no CR.*warning on standard error
zanth.1|EXIT STATUS|(^|[^0-9])0 .*compiled file was written
zanth.1|EXIT STATUS|(^|[^0-9])1 .*wrong number of parameters
zanth.1|EXIT STATUS|(^|[^0-9])5 .*names the source
zanth.1|EXIT STATUS|(^|[^0-9])100 for a read error
zanth.1|EXIT STATUS|(^|[^0-9])201 .*8 MiB
EOF_FACTS
exit $fail
