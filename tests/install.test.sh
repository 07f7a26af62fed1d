#!/usr/bin/env bash
# Installs into a temporary prefix and into a Debian package, and runs both
# programs from there: nothing of the source tree is needed at run time.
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
for f in bin/miro bin/zanth share/man/man1/miro.1 share/man/man1/zanth.1 share/doc/miro/README.md share/doc/miro/LICENSE; do
    [ -e "$work/prefix/$f" ] || { echo "not installed: $f"; exit 1; }
done
check_programs "$work/prefix/bin"

(cd "$build" && cpack -G DEB -B "$work/package" > /dev/null)
deb=$(ls "$work"/package/*.deb)
dpkg-deb --field "$deb" Package | grep -qx miro
# The dependencies are computed by dpkg-shlibdeps: a dynamically linked miro
# needs at least libc6; a static one needs nothing.
if ldd "$work/prefix/bin/zanth" > /dev/null 2>&1; then
    dpkg-deb --field "$deb" Depends | grep -q 'libc6' || { echo "dependencies were not computed"; exit 1; }
fi
dpkg-deb --field "$deb" Section | grep -qx editors
dpkg -x "$deb" "$work/root"
check_programs "$work/root/usr/bin"
