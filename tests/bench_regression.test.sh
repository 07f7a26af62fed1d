#!/usr/bin/env bash
# Instruction counts of short scripted MIRO runs under callgrind, compared with
# bench/baseline.json: fails when one grows by more than 20%. Skips (exit 0)
# when valgrind is missing, the build is of another kind than the baseline's,
# or MIRO cannot run its editor yet. Gets the build directory as $1.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
if ! command -v python3 > /dev/null; then
    echo "SKIPPED: python3 is not installed"
    exit 0
fi
exec python3 "$here/bench/regression.py" --build "$1"
