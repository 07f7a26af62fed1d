#!/usr/bin/env bash
# Makes the README's picture of MIRO editing a C file: the editor runs in an
# 80x25 pseudo terminal (build/tests/e2e/miro_screenshot), its screen becomes an
# SVG of coloured cells and rsvg-convert (Debian: librsvg2-bin, installed here
# when run as root) turns that into a PNG.
#
#   tools/screenshot.sh [BUILD_DIR [OUTPUT.png]]    (defaults: build, doc/screenshot.png)
#
# Exit status 0 with a PNG written; 3 when the converter is missing and cannot be
# installed; anything else is a failure.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
output=${2:-$here/doc/screenshot.png}

if ! command -v rsvg-convert > /dev/null; then
    if [ "$(id -u)" -eq 0 ]; then
        export DEBIAN_FRONTEND=noninteractive
        apt-get install -y --no-install-recommends librsvg2-bin > /dev/null 2>&1 ||
            { apt-get update > /dev/null 2>&1 &&
                apt-get install -y --no-install-recommends librsvg2-bin > /dev/null 2>&1; } || true
    fi
    if ! command -v rsvg-convert > /dev/null; then
        echo "screenshot.sh: rsvg-convert is missing; install it as root with: apt-get install librsvg2-bin" >&2
        exit 3
    fi
fi

if [ ! -x "$build/tests/e2e/miro_screenshot" ] || [ ! -x "$build/miro" ]; then
    [ -f "$build/CMakeCache.txt" ] || cmake -S "$here" -B "$build" -G Ninja > /dev/null
    cmake --build "$build" --target miro miro_screenshot > /dev/null
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/tests/e2e/miro_screenshot" "$build/miro" "$work/screen.svg"
rsvg-convert --format png --output "$work/screen.png" "$work/screen.svg"
mkdir -p "$(dirname "$output")"
mv "$work/screen.png" "$output"
