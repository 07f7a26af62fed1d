#!/usr/bin/env bash
# ZANTH as a user runs it: the command line, the exit codes, and the compiled
# help it writes, checked byte by byte.
set -uo pipefail
zanth="$(cd "$1" && pwd)/zanth"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0
banner=$'ZANTH help compiler for the MIRO editor\n\n'

check() { # description, actual, expected
    if [ "$2" != "$3" ]; then
        echo "FAIL $1"
        echo "  expected: $3"
        echo "  actual:   $2"
        fail=1
    fi
}

hex() { # file, offset, count: the bytes as hex pairs without blanks
    od -An -v -tx1 -j "$2" -N "$3" "$1" | tr -d ' \n'
}

size() { stat -c %s "$1"; }

# Writes the source (a printf format) as NAME.hlp and compiles it to NAME.dat;
# the run must succeed silently, with nothing on standard error (NAME.err).
compile() { # name, source format
    printf "$2" > "$work/$1.hlp"
    local out
    out=$("$zanth" "$work/$1.hlp" "$work/$1.dat" 2> "$work/$1.err"; echo "exit $?")
    check "$1: quiet success" "$out" "${banner%$'\n\n'}"$'\n\n'"exit 0"
    check "$1: no warning" "$(cat "$work/$1.err")" ""
}

pad() { # count, byte (hex): that many copies as hex pairs
    printf "%0.s$2" $(seq "$1")
}

spaces() { pad "$1" 20; }
filler="24$(spaces 11)00000000"

# The worked example: two topics, index of 8 entries, 25 text bytes, 103 bytes 0x1A.
compile example '///1ONE\r\na\r\n///2two\r\nbc\r\n'
expected="4f4e45$(spaces 9)01000701"
expected+="54574f$(spaces 9)01001302"
expected+=$(pad 6 "$filler")
expected+=$(printf '///1ONE\r\na\r\n///2two\r\nbc\r\n' | od -An -v -tx1 | tr -d ' \n')
expected+=$(pad 103 1a)
check "worked example" "$(hex "$work/example.dat" 0 1000)" "$expected"

# No headers: eight fillers, then the text and its padding.
compile noheaders 'plain\r\ntext\r\n'
check "no headers: index" "$(hex "$work/noheaders.dat" 0 128)" "$(pad 8 "$filler")"
check "no headers: text" "$(hex "$work/noheaders.dat" 128 13)" "$(printf 'plain\r\ntext\r\n' | od -An -tx1 | tr -d ' \n')"
check "no headers: size" "$(size "$work/noheaders.dat")" 256

# Topic counts: the index holds the smallest multiple of 8 entries above the count.
for topics in 7 8 16; do
    source=""
    for i in $(seq "$topics"); do source+="///1T$i\\r\\nline $i\\r\\n"; done
    compile "topics$topics" "$source"
    entries=$(( (topics / 8 + 1) * 8 ))
    dat="$work/topics$topics.dat"
    check "$topics topics: first filler" "$(hex "$dat" $((topics * 16)) 16)" "$filler"
    check "$topics topics: last filler" "$(hex "$dat" $((entries * 16 - 16)) 16)" "$filler"
    check "$topics topics: text after the index" "$(hex "$dat" $((entries * 16)) 4)" 2f2f2f31
    # Every entry points at the CR LF ending its own header line.
    for i in $(seq "$topics"); do
        entry=$(hex "$dat" $(((i - 1) * 16 + 12)) 4)
        position=$(( 0x${entry:2:2}${entry:0:2} * 128 + 0x${entry:4:2} ))
        header="///1T$i"
        check "$topics topics: topic $i position" "$(hex "$dat" $((position - ${#header})) $((${#header} + 2)))" \
            "$(printf '%s\r\n' "$header" | od -An -tx1 | tr -d ' \n')"
    done
done

# Names: cut to 12 characters, a..z upper-cased only, level digit 0 accepted.
compile names '///1about\r\n///1ABOUT\r\n///0abcdefghijklmnopq\r\n///9x\xe9y\r\n'
check "names: about" "$(hex "$work/names.dat" 0 12)" "41424f5554$(spaces 7)"
check "names: ABOUT" "$(hex "$work/names.dat" 16 12)" "41424f5554$(spaces 7)"
check "names: long name cut" "$(hex "$work/names.dat" 32 12)" "$(printf 'ABCDEFGHIJKL' | od -An -tx1 | tr -d ' \n')"
check "names: level 0" "$(hex "$work/names.dat" 47 1)" 00
check "names: level 9, other bytes kept" "$(hex "$work/names.dat" 48 12)$(hex "$work/names.dat" 63 1)" \
    "58e959$(spaces 9)09"

# Lines that start no topic: no digit, nothing after the digit, too few slashes.
compile notheaders '///Atext\r\n///1\r\n//1ab\r\n ///1ab\r\n'
check "not headers: index" "$(hex "$work/notheaders.dat" 0 16)" "$filler"

# An 81-character line is cut to 80, and later positions still match.
long=$(printf 'x%.0s' $(seq 81))
compile long "$long\\r\\n///1AFTER\\r\\n"
check "long line cut" "$(hex "$work/long.dat" 128 82)" "$(pad 80 78)0d0a"
check "long line: later topic" "$(hex "$work/long.dat" 12 4)" "0100$(printf %02x $((82 + 9)))01"
check "long line: text length" "$(size "$work/long.dat")" 256

# A text that ends exactly on a record boundary gets a whole record of 0x1A.
compile boundary "$(printf 'y%.0s' $(seq 78))\\r\\n$(printf 'z%.0s' $(seq 46))\\r\\n"
check "boundary: size" "$(size "$work/boundary.dat")" 384
check "boundary: padding" "$(hex "$work/boundary.dat" 256 128)" "$(pad 128 1a)"

# Lines before the first header are text of no topic.
compile preamble 'intro\r\n///1A\r\nbody\r\n'
check "preamble: position" "$(hex "$work/preamble.dat" 12 4)" "01000c01"
check "preamble: text" "$(hex "$work/preamble.dat" 128 7)" "$(printf 'intro\r\n' | od -An -tx1 | tr -d ' \n')"

# Line ends: a last line without one gets CR LF; a lone LF is an ordinary
# character; CR alone ends a line; 0x1A ends the source.
compile ends 'a\nb\rc\r\nlast'
check "line ends" "$(hex "$work/ends.dat" 128 15)" "$(printf 'a\nb\r\nc\r\nlast\r\n\x1a' | od -An -tx1 | tr -d ' \n')"
compile eof 'one\r\n\x1atwo\r\n'
check "0x1A ends the source" "$(hex "$work/eof.dat" 128 6)" "$(printf 'one\r\n\x1a' | od -An -tx1 | tr -d ' \n')"

# A source with LF line ends and no CR is one line, as ZANTH reads lines, but a
# host's text files look like that: it compiles unchanged, with one warning line
# naming the source on standard error. Any CR, or no line end at all, is quiet.
for case in "lfonly:one\\ntwo\\n:1" "lfonce:///1A\\n:1" "crlf:one\\r\\n:0" "cronly:one\\rtwo\\r:0" \
            "mixed:one\\ntwo\\r\\n:0" "noend:one:0" "lfafterend:one\\x1a\\n:0"; do
    IFS=: read -r name source warned <<< "$case"
    printf "$source" > "$work/$name.hlp"
    out=$("$zanth" "$work/$name.hlp" "$work/$name.dat" 2> "$work/$name.err"; echo "exit $?")
    check "$name: success" "$out" "${banner%$'\n\n'}"$'\n\n'"exit 0"
    check "$name: warning lines" "$(grep -c . "$work/$name.err")" "$warned"
    [ "$warned" = 0 ] || check "$name: warning names the source" "$(grep -c "$work/$name.hlp" "$work/$name.err")" 1
done
check "LF only: compiled as one line" "$(hex "$work/lfonly.dat" 128 11)" "$(printf 'one\ntwo\n\r\n\x1a' | od -An -tx1 | tr -d ' \n')"

# The editor's own help source compiles without a warning.
out=$("$zanth" "$(dirname "$0")/../help/miro.hlp" "$work/miro.dat" 2>&1; echo "exit $?")
check "miro.hlp: quiet success" "$out" "${banner%$'\n\n'}"$'\n\n'"exit 0"

# An index entry reaches 65536 records of 128 bytes: the last topic position it
# can hold is 8 MiB - 1. One byte more would wrap to record 0, offset 0, the end
# mark, and hide the topic: such a source is refused with 201, nothing written.
# Lines of 78 x and CR LF fill the text up to the last line before the header.
big() { # name, length of the last text line
    { yes "$(printf 'x%.0s' $(seq 78))"$'\r' | head -n 104855; printf '%*s\r\n///1LATE\r\nend\r\n' "$2" ""; } \
        > "$work/$1.hlp"
}
big reachable 69
out=$("$zanth" "$work/reachable.hlp" "$work/reachable.dat" 2>&1; echo "exit $?")
check "last reachable topic: success" "$out" "${banner%$'\n\n'}"$'\n\n'"exit 0"
check "last reachable topic: entry" "$(hex "$work/reachable.dat" 0 16)" "4c415445$(spaces 8)ffff7f01"
big unreachable 70
out=$("$zanth" "$work/unreachable.hlp" "$work/unreachable.dat" 2> "$work/unreachable.err")
code=$?
check "unreachable topic: exit code" "$code" 201
check "unreachable topic: one report line" "$(printf '%s\n' "$out" | tail -n +3 | grep -c "unreachable.hlp")" 1
check "unreachable topic: no warning" "$(cat "$work/unreachable.err")" ""
check "unreachable topic: no output" "$(ls "$work/unreachable.dat" 2>/dev/null)" ""

# Wrong parameter counts: banner, usage, exit code 1, nothing written.
for args in "" "one" "one two three"; do
    out=$(cd "$work" && "$zanth" $args; echo "exit $?")
    check "usage for [$args]" "$out" "${banner%$'\n\n'}"$'\n\n'$'Usage:\n\tZANTH infile.hlp outfile.dat\nexit 1'
done
check "usage writes nothing" "$(ls "$work" | grep -c '^two$\|^three$')" 0

# A source that cannot be opened: silent, exit 0, no output file.
out=$("$zanth" "$work/missing.hlp" "$work/missing.dat"; echo "exit $?")
check "missing source" "$out" "${banner%$'\n\n'}"$'\n\n'"exit 0"
check "missing source: no output" "$(ls "$work/missing.dat" 2>/dev/null)" ""

# An output that cannot be created: its DOS error code and a one-line report.
mkdir "$work/directory.dat"
for case in "nodir/out.dat 3" "directory.dat 5"; do
    set -- $case
    out=$("$zanth" "$work/example.hlp" "$work/$1")
    code=$?
    check "cannot create $1: exit code" "$code" "$2"
    check "cannot create $1: one report line" "$(printf '%s\n' "$out" | tail -n +3 | wc -l)" 1
done

# The output named as the source is refused before the source is destroyed.
cp "$work/example.hlp" "$work/self.hlp"
"$zanth" "$work/self.hlp" "$work/self.hlp" > /dev/null
check "output is the source: exit code" "$?" 5
check "output is the source: source kept" "$(cmp -s "$work/self.hlp" "$work/example.hlp"; echo $?)" 0

exit $fail
