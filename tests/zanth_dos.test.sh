#!/usr/bin/env bash
# ZANTH.EXE in DOSBox beside the host's zanth: the same sources and command
# lines must leave the same files, the same standard output (with DOS's CR LF)
# and the same exit codes. Every case runs in one DOSBox session, through a
# batch file on the mounted drive that records each exit code with IF ERRORLEVEL.
set -uo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
zanth=$build/zanth
exe=$build/ZANTH.EXE

unavailable() { # reason: fails in CI, skips elsewhere
    if [ "${CI:-}" = true ]; then
        echo "FAIL $1"
        exit 1
    fi
    echo "skipped: $1"
    exit 0
}
command -v dosbox > /dev/null || unavailable "no dosbox (tools/install-deps.sh installs it)"
[ -f "$exe" ] || unavailable "no ZANTH.EXE (the DOS build needs g++-multilib)"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/host" "$work/dos" "$work/home"
fail=0

# The sources: the editor's help, the worked example, random ones, and the most
# topics ZANTH.EXE holds in its 64 KB data segment (names of up to 15 characters).
topics() { for i in $(seq "$1"); do printf '///1T%d\r\nline\r\n' "$i"; done; }
"$build/tests/zanth_dos/help_source_corpus" "$work/host" 200 1 || exit 1
cp "$here/../help/miro.hlp" "$work/host/MIRO.HLP"
printf '///1ONE\r\na\r\n///2two\r\nbc\r\n' > "$work/host/EXAMPLE.HLP"
cp "$work/host/EXAMPLE.HLP" "$work/host/SELF.HLP"
topics 512 > "$work/host/T512.HLP"
topics 513 > "$work/host/T513.HLP"
mkdir "$work/host/DIR.DAT"
cp -r "$work/host/." "$work/dos"

# NAME ARGUMENTS: each case's standard output goes to NAME.OUT, its exit code to
# NAME.RC. Names are DOS names; a host run reads "\" as "/".
cases=()
for source in "$work"/host/C*.HLP; do
    name=$(basename "$source" .HLP)
    cases+=("$name $name.HLP $name.DAT")
done
cases+=("MIRO MIRO.HLP MIRO.DAT" "EXAMPLE EXAMPLE.HLP EXAMPLE.DAT" "T512 T512.HLP T512.DAT"
        "NOSOURCE NONE.HLP NONE.DAT" "NODIR EXAMPLE.HLP NODIR\\OUT.DAT" "DIROUT EXAMPLE.HLP DIR.DAT"
        "DIRSRC DIR.DAT SRC.DAT" "SELF SELF.HLP SELF.HLP" "SELFPATH SELF.HLP .\\SELF.HLP"
        "NOARGS" "ONEARG EXAMPLE.HLP" "THREE EXAMPLE.HLP A.DAT B.DAT")
# Cases where DOS answers differently by design, with what it must do instead:
# too many topics for its memory, and a command line of 130 characters that DOS
# cuts to 126, inside the second name.
blanks=$(printf '%110s' '')
cases+=("T513 T513.HLP T513.DAT" "LONG EXAMPLE.HLP${blanks}LONG.DAT")

set -f
for case in "${cases[@]}"; do
    read -r name arguments <<< "$case"
    (cd "$work/host" && "$zanth" ${arguments//\\//} > "$name.OUT" 2> /dev/null; echo $? > "$name.RC")
done
set +f

# What DOS must leave: what the host left, apart from the two cases above.
cp -r "$work/host" "$work/expected"
banner=$'ZANTH help compiler for the MIRO editor\n\n'
rm "$work/expected/T513.DAT" "$work/expected/LONG.DAT"
printf '%sError 8 (Not enough memory): the source has too many topics for ZANTH on DOS\n' "$banner" \
    > "$work/expected/T513.OUT"
echo 8 > "$work/expected/T513.RC"
printf '%sUsage:\n\tZANTH infile.hlp outfile.dat\n' "$banner" > "$work/expected/LONG.OUT"
echo 1 > "$work/expected/LONG.RC"

{
    echo '@ECHO OFF'
    for case in "${cases[@]}"; do
        read -r name arguments <<< "$case"
        echo "ZANTH $arguments > $name.OUT"
        echo "CALL RC.BAT $name"
    done
} | sed 's/$/\r/' > "$work/dos/RUN.BAT"
{
    echo '@ECHO OFF'
    for code in $(seq 255 -1 1); do echo "IF ERRORLEVEL $code GOTO R$code"; done
    echo 'ECHO 0 > %1.RC'
    echo 'GOTO END'
    for code in $(seq 255 -1 1); do printf ':R%s\nECHO %s > %%1.RC\nGOTO END\n' "$code" "$code"; done
    echo ':END'
} | sed 's/$/\r/' > "$work/dos/RC.BAT"
cp "$exe" "$work/dos/ZANTH.EXE"

cat > "$work/dosbox.conf" << EOF
[sdl]
output=surface
[cpu]
core=dynamic
cycles=max
[mixer]
nosound=true
[dos]
xms=false
ems=false
umb=false
[autoexec]
mount c "$work/dos"
c:
CALL RUN.BAT
exit
EOF
start=$(date +%s%N)
HOME=$work/home SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
    timeout 300 dosbox -conf "$work/dosbox.conf" -noconsole > "$work/dosbox.log" 2>&1 ||
    { echo "FAIL dosbox did not finish"; cat "$work/dosbox.log"; exit 1; }
echo "DOSBox ran ${#cases[@]} cases in $(( ($(date +%s%N) - start) / 1000000 )) ms"
rm "$work/dos/RUN.BAT" "$work/dos/RC.BAT" "$work/dos/ZANTH.EXE"

# Compare: the same files and folders, byte for byte; standard output with
# DOS's line ends and "\" in names; the same exit codes.
differs() { # file, what DOS left, what the host left (as text)
    if [ "$2" != "$3" ]; then
        echo "FAIL $1 (< host, > DOS)"
        diff <(echo "$3") <(echo "$2") | head -20
        fail=1
    fi
}
listing() { (cd "$1" && find . -printf '%y %p\n' | sort); }
if ! diff <(listing "$work/expected") <(listing "$work/dos") > "$work/listing.diff"; then
    echo "FAIL files left (< expected, > left by ZANTH.EXE)"
    cat "$work/listing.diff"
    fail=1
fi
for expected in "$work"/expected/*; do
    [ -f "$expected" ] || continue
    file=$(basename "$expected")
    actual=$work/dos/$file
    [ -f "$actual" ] || continue
    case $file in
    *.OUT) differs "$file" "$(od -An -c "$actual")" "$(sed 's/$/\r/' "$expected" | tr / '\\' | od -An -c)" ;;
    *.RC) differs "$file" "$(tr -dc 0-9 < "$actual")" "$(cat "$expected")" ;;
    *) cmp -s "$actual" "$expected" || differs "$file" "other bytes" "" ;;
    esac
done
exit $fail
