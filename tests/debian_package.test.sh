#!/usr/bin/env bash
# Builds the Debian package, has lintian check it (any error or warning fails),
# installs it into a scratch root with dpkg, runs both programs from there and
# reads the manual page, then removes it and finds nothing left behind.
# Gets the build directory as $1.
set -euo pipefail
build="$1"
here=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
sanitized=$(grep -q '^MIRO_SANITIZE:BOOL=ON' "$build/CMakeCache.txt" && echo yes || echo no)

(cd "$build" && cpack -G DEB -B "$work/package" > /dev/null 2>&1)
deb=$(ls "$work"/package/*.deb)
field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = miro ] && [ "$(field Section)" = editors ] && [ "$(field Priority)" = optional ] ||
    { echo "control fields wrong"; exit 1; }
field Depends | grep -q 'libc6' || { echo "dependencies were not computed"; exit 1; }

# A sanitizer build packages instrumented programs; lintian judges the release build.
if [ "$sanitized" = no ]; then
    field Depends | grep -q 'libtinfo6' || { echo "miro does not link the terminfo library"; exit 1; }
    if ! lintian --fail-on error,warning "$deb" > "$work/lintian.out" 2>&1; then
        echo "lintian:"; cat "$work/lintian.out"; exit 1
    fi
fi

root="$work/root"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status" "$root/var/lib/dpkg/available"
# The scratch root has no libc6 of its own: its programs run on the machine's.
dpkg --root="$root" --force-depends --force-script-chrootless -i "$deb" > /dev/null

(cd "$work" && setsid -w "$root/usr/bin/miro" -a=1 < /dev/null > echo.out 2> /dev/null) || true
cmp -s "$work/echo.out" <(printf 'Key = [A]\r\nValue = [1]\r\n') || { echo "installed miro: option echo failed"; exit 1; }
"$root/usr/bin/zanth" "$here/help/miro.hlp" "$work/installed.dat" > /dev/null
"$build/zanth" "$here/help/miro.hlp" "$work/built.dat" > /dev/null
cmp -s "$work/installed.dat" "$work/built.dat" || { echo "installed zanth compiles differently"; exit 1; }
for page in miro zanth; do
    zcat "$root/usr/share/man/man1/$page.1.gz" | groff -man -Tutf8 -ww > /dev/null 2> "$work/groff.err"
    [ ! -s "$work/groff.err" ] || { echo "manual page $page:"; cat "$work/groff.err"; exit 1; }
done
[ -f "$root/usr/share/doc/miro/copyright" ] || { echo "no copyright file"; exit 1; }

dpkg --root="$root" --force-script-chrootless --purge miro > /dev/null
left=$(cd "$root" && find . -mindepth 1 -not -path './var' -not -path './var/lib' -not -path './var/lib/dpkg*')
[ -z "$left" ] || { echo "left after removal:"; echo "$left"; exit 1; }
echo "package checked"
