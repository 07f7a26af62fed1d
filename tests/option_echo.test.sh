#!/usr/bin/env bash
# The option pass of the command line: every option word is echoed as its key and
# value lines, CR LF ended, before anything else happens.
set -euo pipefail
miro="$1/miro"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0

expect() { # expected bytes (printf format), then the arguments
    local expected=$1
    shift
    (cd "$work" && "$miro" "$@" > "$work/out" < /dev/null) || { echo "exit code $? for: $*"; fail=1; return; }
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

exit $fail
