#!/usr/bin/env bash
# Fails when a line of C++ (.cpp, .h) changed since the base is not laid out as
# .clang-format says; prints the layout it wants as a diff. With --fix it
# rewrites those lines instead. Only changed lines are checked, so code written
# before the layout rules existed stays as it is until someone edits it.
#
# The base: the first argument (or MIRO_FORMAT_BASE) if given, else the commit
# that brought .clang-format into the current branch's first-parent history.
# On main that is the merge that added it: everything up to it is accepted, and
# every later change is checked. On a branch made from main the same commit is
# found, so the branch's own changes are checked. A fresh clone needs the full
# history (not --depth). The working tree is compared with the base, so
# uncommitted changes to tracked files count; a new file counts once it is
# added to the index (git add).
set -euo pipefail
cd "$(dirname "$0")/.."

fix=0
if [ "${1:-}" = --fix ]; then
    fix=1
    shift
fi
base=${1:-${MIRO_FORMAT_BASE:-}}
if [ -z "$base" ]; then
    base=$(git log --first-parent --diff-filter=A --format=%H -- .clang-format | tail -n 1)
    if [ -z "$base" ]; then
        echo "check-format: no commit of this branch adds .clang-format (a shallow clone?); name a base" >&2
        exit 2
    fi
fi

git_clang_format=(git-clang-format-14 --binary clang-format-14 --style file --extensions cpp,h)
if ! command -v git-clang-format-14 > /dev/null; then
    echo "check-format: git-clang-format-14 is missing: install Debian's clang-format-14" >&2
    exit 2
fi
if [ $fix -eq 1 ]; then
    exec "${git_clang_format[@]}" --force "$base" --
fi
report=$(mktemp)
trap 'rm -f "$report"' EXIT
# git-clang-format-14 exits 0 whether or not it wants changes: its diff tells.
GIT_PAGER=cat "${git_clang_format[@]}" --diff "$base" -- > "$report" 2>&1 || { cat "$report"; exit 2; }
if grep -q '^diff --git' "$report"; then
    cat "$report"
    echo "check-format: lines changed since ${base:0:12} are not laid out as .clang-format says;" \
        "tools/check-format.sh --fix rewrites them" >&2
    exit 1
fi
