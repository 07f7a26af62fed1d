#!/usr/bin/env bash
# The option pass of the command line: every option word is echoed as its key and
# value lines, CR LF ended, before anything else happens. The runs have no
# controlling terminal (setsid): the echo must still come out exactly, and
# stdout must hold nothing else. Without a terminal the editor may stop after
# the echo with exit code 1 and one line on stderr (the terminal face does so
# when it first needs the terminal); with only options it may also end with 0.
set -euo pipefail
miro="$1/miro"
probe="$1/tests/e2e/terminal_probe"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0

# Runs a program without a controlling terminal; sets status.
run_detached() {
    status=0
    (cd "$work" && setsid -w "$@" > "$work/out" 2> "$work/err" < /dev/null) || status=$?
}

# One clear line on stderr for a run that stopped for want of a terminal.
check_no_terminal_message() {
    if [ "$(wc -l < "$work/err")" -ne 1 ] || ! grep -q 'terminal' "$work/err"; then
        echo "expected one line about the terminal on stderr, got:"
        cat "$work/err"
        fail=1
    fi
}

expect() { # expected bytes (printf format), then the arguments
    local expected=$1
    shift
    run_detached "$miro" "$@"
    if [ "$status" -ne 0 ] && [ "$status" -ne 1 ]; then
        echo "exit code $status for: $*"
        fail=1
    fi
    [ "$status" -eq 1 ] && check_no_terminal_message
    if ! cmp -s "$work/out" <(printf "$expected"); then
        echo "wrong output for: $*"
        od -c "$work/out" | head -5
        fail=1
    fi
}

expect 'Key = [A]\r\nValue = [1]\r\nKey = [MODE]\r\nValue = []\r\n' -a=1 /Mode
expect 'Key = []\r\nValue = [x]\r\n' -=x
expect 'Key = [=]\r\nValue = []\r\n' -=
expect 'Key = []\r\nValue = []\r\n' -
expect 'Key = [A]\r\nValue = [b=c]\r\n' -a=b=c
expect 'Key = [AZ{]\r\nValue = [Mixed Case]\r\n' '/az{=Mixed Case'
expect '' ''
long=$(printf 'k%.0s' $(seq 300))
expect "Key = [$(printf 'K%.0s' $(seq 254))]\r\nValue = []\r\n" "-$long"

# A program on the terminal face that shows the screen at once: without a
# controlling terminal it stops with exit code 1, writing nothing to stdout.
if [ -x "$probe" ]; then
    run_detached "$probe"
    if [ "$status" -ne 1 ] || [ -s "$work/out" ]; then
        echo "terminal face without a terminal: exit code $status, stdout:"
        od -c "$work/out" | head -5
        fail=1
    fi
    check_no_terminal_message
fi

exit $fail
