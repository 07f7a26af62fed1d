#!/usr/bin/env bash
# The manual pages format without warnings.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
for page in "$here"/doc/*.1; do
    out=$(groff -ww -z -man "$page" 2>&1)
    [ -z "$out" ] || { echo "$page: $out"; exit 1; }
done
