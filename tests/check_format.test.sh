#!/usr/bin/env bash
# The layout check of changed lines (tools/check-format.sh), run in a scratch
# repository: a badly laid out line fails only when a change since the base
# touches it, and --fix leaves nothing to report. Skips (exit 0) without
# git-clang-format-14.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
if ! command -v git-clang-format-14 > /dev/null || ! command -v git > /dev/null; then
    echo "SKIPPED: git or git-clang-format-14 is not installed"
    exit 0
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0
export GIT_AUTHOR_NAME=test GIT_AUTHOR_EMAIL=test@example.invalid
export GIT_COMMITTER_NAME=test GIT_COMMITTER_EMAIL=test@example.invalid
export GIT_CONFIG_GLOBAL=/dev/null GIT_CONFIG_NOSYSTEM=1

good='int Twice(int n) { return 2 * n; }'
bad='int  Twice( int n ){return 2*n;}'

# A repository whose first commit holds old.cpp (badly laid out, from before the
# rules) and whose second adds the rules; the case's change comes on top.
new_repository() {
    rm -rf "$work/repo"
    mkdir -p "$work/repo/tools"
    cd "$work/repo"
    git init -q -b main
    printf '%s\n%s\n' "$bad" 'int Other();' > old.cpp
    git add old.cpp && git commit -qm old
    cp "$here/.clang-format" . && cp "$here/tools/check-format.sh" tools/
    git add . && git commit -qm rules
}

expect() { # name, expected exit status, then the shell change to make
    local name=$1 expected=$2 status=0
    new_repository
    eval "$3"
    tools/check-format.sh > "$work/out" 2>&1 || status=$?
    if [ "$status" -ne "$expected" ]; then
        echo "FAIL $name: status $status, expected $expected"
        cat "$work/out"
        fail=1
    fi
}

expect "nothing changed" 0 ':'
expect "a line changed beside an old one" 0 'printf "%s\n%s\n" "$bad" "int Other(int);" > old.cpp'
expect "an edited old line is checked" 1 'printf "%s\n%s\n" "${bad/2/3}" "int Other();" > old.cpp'
expect "a new file is checked once added" 1 'echo "$bad" > new.h && git add new.h'
expect "a committed change is checked" 1 'echo "$bad" > new.cpp && git add new.cpp && git commit -qm new'
expect "a well laid out new file passes" 0 'echo "$good" > new.cpp && git add new.cpp'
expect "other files are not checked" 0 'echo "$bad" > new.txt && git add new.txt'
expect "a change merged before the rules arrived is accepted" 0 \
    'git branch rules && git reset -q --hard HEAD~1 && echo "$bad" > late.cpp && git add late.cpp &&
     git commit -qm late && git merge -q --no-ff --no-edit rules'
expect "--fix mends what the check reports" 0 'echo "$bad" > new.cpp && git add new.cpp && tools/check-format.sh --fix > /dev/null'
exit $fail
