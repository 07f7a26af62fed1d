#!/usr/bin/env bash
# Installs into a temporary prefix and runs both programs from there: nothing
# of the source tree is needed at run time. (The Debian package has a test of
# its own.)
set -euo pipefail
build="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

check_programs() { # bin directory
    local bin=$1
    (cd "$work" && setsid -w "$bin/miro" -a=1 < /dev/null > echo.out 2> /dev/null) || true
    cmp -s "$work/echo.out" <(printf 'Key = [A]\r\nValue = [1]\r\n') || { echo "miro echo failed from $bin"; exit 1; }
    printf '///1ONE\r\na\r\n' > "$work/src.hlp"
    "$bin/zanth" "$work/src.hlp" "$work/out.dat" > /dev/null
    [ "$(stat -c %s "$work/out.dat")" -eq 256 ] || { echo "zanth output wrong from $bin"; exit 1; }
}

cmake --install "$build" --prefix "$work/prefix" > /dev/null
for f in bin/miro bin/zanth share/man/man1/miro.1.gz share/man/man1/zanth.1.gz share/doc/miro/copyright share/doc/miro/changelog.gz share/doc/miro/README.md share/doc/miro/LICENSE; do
    [ -e "$work/prefix/$f" ] || { echo "not installed: $f"; exit 1; }
done
check_programs "$work/prefix/bin"

