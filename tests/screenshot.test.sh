#!/usr/bin/env bash
# The README's picture can be made: tools/screenshot.sh writes a PNG of the
# editor's screen. Passes without a check where the SVG converter cannot be
# installed (the script exits 3 then).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
"$here/tools/screenshot.sh" "$1" "$work/shot.png" || status=$?
if [ "$status" -eq 3 ]; then
    echo "skipped: no SVG converter"
    exit 0
fi
[ "$status" -eq 0 ] || { echo "screenshot.sh failed with $status"; exit 1; }
if [ "$(head -c 8 "$work/shot.png" | od -An -tx1 | tr -d ' \n')" != "89504e470d0a1a0a" ]; then
    echo "no PNG came out"
    exit 1
fi
# 800x500: 80x25 cells of 10x20 pixels (width and height follow the signature and the IHDR header).
if [ "$(od -An -tu1 -j16 -N8 "$work/shot.png" | tr -s ' ')" != " 0 0 3 32 0 0 1 244" ]; then
    echo "the PNG is not 800x500"
    exit 1
fi
